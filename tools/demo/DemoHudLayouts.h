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

// The picture of the demo zone's minimap (named in its Zones row), below the data folder.
inline constexpr const char* kDemoMiniMapFile = "ui\\demo\\minimap_zone21.dxt";

} // namespace demo
