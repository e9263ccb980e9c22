/*
 * Builds trees of UIF elements for the demo's windows: each function returns a finished element by
 * value, and the larger ones are put together from the smaller. All rectangles share one
 * coordinate space, so a child's rectangle is not relative to its parent's. Children are listed
 * from back to front, which makes the order of the push_back calls part of the result.
 */
#include "tools/demo/DemoLayoutKit.h"

namespace demo::layout_kit {

UifRect R(int x, int y, int w, int h)
{
    // A UifRect holds edges, not a size: R(20, 44, 200, 30) gives left 20, top 44, right 220,
    // bottom 74.
    return {x, y, x + w, y + h};
}

UifElement Image(const std::string& id, UifRect r, const std::string& texture, int role)
{
    return fixtures::UifImage(id, r, role, "ui\\demo\\" + texture + ".dxt");
}

UifElement Text(const std::string& id, UifRect r, const std::string& text, int height, std::uint32_t colour,
                std::uint32_t style)
{
    UifElement e = fixtures::UifString(id, r, text, style);
    e.face = kFace;
    e.fontHeight = height;
    e.color = colour;
    return e;
}

UifElement Button(const std::string& id, UifRect r, const std::string& label, int height)
{
    UifElement b = fixtures::UifButton(id, r);
    // The last argument is the image's role, which tells the four states apart: 0 normal, 1 down,
    // 2 on, 3 off. All four cover the whole button.
    b.children = {Image(id + "_normal", r, "button", 0), Image(id + "_down", r, "button_down", 1),
                  Image(id + "_on", r, "button_on", 2), Image(id + "_off", r, "button_off", 3)};
    // The label comes after the images so that it lies in front of them; an empty label adds no
    // string at all.
    if (!label.empty())
        b.children.push_back(Text(id + "_label", r, label, height, kWhite, kCentred));
    return b;
}

UifElement Bar(const std::string& id, UifRect r, const std::string& fill)
{
    UifElement p = fixtures::UifBase(id, r);
    p.type = 3;
    // Both images get the full rectangle; the roles tell the background (0) from the fill (1).
    p.children = {Image(id + "_back", r, "bar_back", 0), Image(id + "_fill", r, fill, 1)};
    return p;
}

UifElement Edit(const std::string& id, UifRect r, bool password)
{
    UifElement e = fixtures::UifBase(id, r);
    e.type = 8;
    e.style = password ? 0x10000000u : 0u;
    e.children = {Image(id + "_bg", r, "edit"),
                  Text(id + "_text", R(r.left + 6, r.top, r.right - r.left - 12, r.bottom - r.top), "")};
    return e;
}

UifElement List(const std::string& id, UifRect r, int height)
{
    UifElement l = fixtures::UifBase(id, r);
    l.type = 14;
    l.face = kFace;
    l.fontHeight = height;
    l.color = kWhite;
    return l;
}

UifElement Area(const std::string& id, UifRect r, int areaType)
{
    UifElement a = fixtures::UifBase(id, r);
    a.type = 9;
    a.areaType = areaType;
    return a;
}

std::vector<UifElement> FrameLines(const std::string& id, UifRect r)
{
    std::vector<UifElement> lines;
    const auto edges = [&](int inset, int thickness, const char* texture) {
        // Each inset takes its pixels off both sides. For a 440 by 166 rectangle at (0, 0), the
        // inner frame starts at (2, 2) and measures 436 by 162, so its bottom line lies at y =
        // 163.
        const int x = r.left + inset, y = r.top + inset, w = r.right - r.left - 2 * inset, h = r.bottom - r.top - 2 * inset;
        lines.push_back(Image(id + "_" + texture + "_top", R(x, y, w, thickness), texture));
        lines.push_back(Image(id + "_" + texture + "_bottom", R(x, y + h - thickness, w, thickness), texture));
        lines.push_back(Image(id + "_" + texture + "_left", R(x, y, thickness, h), texture));
        lines.push_back(Image(id + "_" + texture + "_right", R(x + w - thickness, y, thickness, h), texture));
    };
    // The outer lines are 2 thick, so the inner ones start at inset 2 and touch them without
    // overlap. The texture name is part of each id, which keeps the eight ids distinct.
    edges(0, 2, "frame");
    edges(2, 1, "frame_inner");
    return lines;
}

std::vector<UifElement> Box(const std::string& id, UifRect r)
{
    // The pieces come back as a flat list with no root, so the caller adds each one to its own
    // children.
    std::vector<UifElement> box{Image(id, r, "place")};
    for (auto& line : FrameLines(id, r))
        box.push_back(std::move(line));
    return box;
}

UifElement GlassPanel(const std::string& id, UifRect r, UifRect drawn, std::vector<UifElement> children)
{
    UifElement g = fixtures::UifBase(id, r);
    // Fill and frame follow `drawn`, while the root keeps all of r, so children may also stand
    // outside the visible box.
    g.children.push_back(Image(id + "_panel", drawn, "glass"));
    for (auto& line : FrameLines(id, drawn))
        g.children.push_back(std::move(line));
    for (auto& c : children)
        g.children.push_back(std::move(c));
    return g;
}

UifElement Panel(const std::string& id, UifRect r, std::vector<UifElement> children,
                 const std::optional<std::string>& title)
{
    UifElement g = fixtures::UifBase(id, r);
    const int w = r.right - r.left;
    g.children.push_back(Image(id + "_panel", r, "panel"));
    // No title and an empty title differ: the first leaves out the strip, the second draws it
    // without a string.
    if (title) {
        g.children.push_back(Image(id + "_title_bg", R(r.left, r.top, w, 36), "title"));
        if (!title->empty())
            g.children.push_back(Text(id + "_title", R(r.left + 16, r.top + 4, w - 32, 28), *title, 20, kGold, kCentred));
    }
    // The frame follows the title strip, so its lines stay visible along the strip's edges.
    for (auto& line : FrameLines(id, r))
        g.children.push_back(std::move(line));
    for (auto& c : children)
        g.children.push_back(std::move(c));
    return g;
}

UifElement Screen(const std::string& id, std::vector<UifElement> children, const std::string& background)
{
    UifElement s = fixtures::UifBase(id, R(0, 0, kWidth, kHeight));
    s.children.push_back(Image(id + "_bg", R(0, 0, kWidth, kHeight), background));
    for (auto& c : children)
        s.children.push_back(std::move(c));
    return s;
}

} // namespace demo::layout_kit
