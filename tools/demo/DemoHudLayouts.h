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
inline constexpr int kLauncherLeft = 268, kLauncherTop = 50, kLauncherWidth = 84, kLauncherHeight = 24;
inline constexpr int kLauncherStep = 88;
inline constexpr int kMiniMapLeft = 884;

// The picture of the demo zone's minimap (named in its Zones row), below the data folder.
inline constexpr const char* kDemoMiniMapFile = "ui\\demo\\minimap_zone21.dxt";

} // namespace demo
