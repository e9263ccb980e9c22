#pragma once
// The pieces the demo's layouts are made of: rectangles, images of the demo's pictures, strings in the
// demo's face, buttons with their four state images and a label, edit fields, framed panels and screens.
#include "tools/fixtures/UifWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demo::layout_kit {

using fixtures::UifElement;
using fixtures::UifRect;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
inline const char* const kFace = "Liberation Sans";

// String styles: one line, left or centred, centred vertically; or left-aligned lines that wrap.
constexpr std::uint32_t kLine = 0x100000 | 0x200000 | 0x4000000;
constexpr std::uint32_t kCentred = 0x100000 | 0x800000 | 0x4000000;
constexpr std::uint32_t kWrapped = 0x200000;

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kGold = 0xFFFFE080, kGrey = 0xFFB0B4C0;

// The rectangle of width w and height h at (x, y).
UifRect R(int x, int y, int w, int h);
// An image of the demo picture ui\demo\<texture>.dxt.
UifElement Image(const std::string& id, UifRect r, const std::string& texture, int role = 0);
UifElement Text(const std::string& id, UifRect r, const std::string& text, int height = 16,
                std::uint32_t colour = kWhite, std::uint32_t style = kLine);
// A button with an image for each of its four states and a centred label.
UifElement Button(const std::string& id, UifRect r, const std::string& label, int height = 16);
// A progress bar: a dark background (role 0) and its fill of the demo picture fill (role 1), left to right.
UifElement Bar(const std::string& id, UifRect r, const std::string& fill);
UifElement Edit(const std::string& id, UifRect r, bool password);
// A list of lines in the demo's face.
UifElement List(const std::string& id, UifRect r, int height = 14);
// An area of the type (icon slots of the item and skill windows) for the window's code to find by name.
UifElement Area(const std::string& id, UifRect r, int areaType = 0);
// A frame of two lines around r: a light one outside, a dark one inside.
std::vector<UifElement> FrameLines(const std::string& id, UifRect r);
// A see-through framed box of images only (images take no mouse input, so the box never hides the
// screen's own clicks).
std::vector<UifElement> Box(const std::string& id, UifRect r);
// A window panel: its fill, a frame of two lines, and with a title a strip along the top that holds it
// (an empty title: the strip alone, for a title string among the children). The children come in front
// of all that.
UifElement Panel(const std::string& id, UifRect r, std::vector<UifElement> children,
                 const std::optional<std::string>& title = std::nullopt);
// A panel the world shows through (the windows of chat and messages): the root r, a see-through fill and a
// frame over `drawn` (a part of r), and the children.
UifElement GlassPanel(const std::string& id, UifRect r, UifRect drawn, std::vector<UifElement> children);
// A screen-sized root with a picture behind everything.
UifElement Screen(const std::string& id, std::vector<UifElement> children, const std::string& background);

} // namespace demo::layout_kit
