#pragma once
// The demo's layouts of the head-up display and the windows of chat and character, each named for the
// window that loads it (written with the other layouts to ui\<name>), and the texts these windows show.
#include "tools/fixtures/UifWriter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// (file name below ui, root element) of the state bar with its minimap, the command bar, the target bar,
// the exit menu, the chat and message windows with their folded forms, the notice and help windows, the
// character window and its state and quest pages.
std::vector<std::pair<std::string, fixtures::UifElement>> HudLayouts();

// The texts these windows show (number, text).
const std::map<int, std::string>& HudTexts();

// Where the state bar's band puts things (DemoHudLayouts.cpp): its height, under which the hot-key bar
// stands; the row of the guide and store buttons, whose launchers follow them a step apart; the minimap's
// left edge.
inline constexpr int kStateBarHeight = 78;
// The row is short, so that the windows that open at the right edge below the band's top (the bag, the
// shop, the skill tree, the level guide and the others, up to 420 pixels wide) leave it free; its buttons
// are about square, as the launchers' pictures are.
inline constexpr int kLauncherLeft = 268, kLauncherTop = 48, kLauncherWidth = 32, kLauncherHeight = 28;
inline constexpr int kLauncherStep = 34;
inline constexpr int kMiniMapLeft = 884;
// Where play puts the chat and the message windows side by side, on the command bar: their top, the chat's
// width (the message window stands right of it) and the message window's width.
inline constexpr int kLogTop = 768 - 36 - 164 + 4, kChatWidth = 420, kMessageWidth = 380;
// The help window, which play centres; its Close button stands at its bottom right.
inline constexpr int kHelpWidth = 600, kHelpHeight = 370;

// The picture of the demo zone's minimap (named in its Zones row), below the data folder.
inline constexpr const char* kDemoMiniMapFile = "ui\\demo\\minimap_zone21.dxt";

} // namespace demo
