#pragma once
// The demo's item upgrade windows: the choice window an upgrade NPC opens and the upgrade window with its
// target and result areas, the nine material areas, the bag pane of 28 slots, the covers and the frames of
// the result animation; their texts, and the icons of the upgrade materials, drawn in code.
#include "tools/demo/DemoAreas.h"
#include "tools/fixtures/UifWriter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

inline constexpr const char* kUpgradeSelectLayout = "demo_upgradeselect.uif";
inline constexpr const char* kItemUpgradeLayout = "demo_itemupgrade.uif";

// The choice window (centred on the screen) and its two choices, one above the other.
inline constexpr int kUpgradeSelectWidth = 260, kUpgradeSelectHeight = 170;
inline constexpr int kUpgradeChoiceX = 20, kUpgradeChoiceY = 44, kUpgradeChoiceStep = 38;
inline constexpr int kUpgradeChoiceWidth = 220, kUpgradeChoiceHeight = 30;
// The upgrade window (its right edge on the screen's, 10 pixels down), relative to its corner: the target
// and result areas, the first material area and the step to the next, the pane's first slot and the step
// between slots (7 to a row), the OK and Cancel buttons.
inline constexpr int kItemUpgradeWidth = 300, kItemUpgradeHeight = 404;
inline constexpr int kUpgradeTargetX = 40, kUpgradeResultX = 228, kUpgradeTargetY = 60;
inline constexpr int kUpgradeMaterialX = 24, kUpgradeMaterialY = 130, kUpgradeMaterialStep = 28, kUpgradeMaterial = 24;
inline constexpr int kUpgradePaneX = 16, kUpgradePaneY = 180, kUpgradePaneStep = 38;
inline constexpr int kUpgradeOkX = 60, kUpgradeCancelX = 160, kUpgradeButtonsY = 366;
inline constexpr int kUpgradeButtonWidth = 80, kUpgradeButtonHeight = 28;
inline constexpr int kUpgradeIcon = 32;

// (file name below ui, root element) of the two windows, written with the other layouts (after the plain
// panels of the same names).
std::vector<std::pair<std::string, fixtures::UifElement>> UpgradeLayouts();

// The texts of the upgrade's results and of its confirmation (number, text).
const std::map<int, std::string>& UpgradeTexts();

// Writes the icons of the upgrade materials and the picture of the failure frames.
bool WriteUpgradeWindows(const DemoContext& ctx, std::string* error);

} // namespace demo
