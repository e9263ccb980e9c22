#pragma once
// The demo's layouts of the item windows (the inventory, the NPC menu, the repair tooltip and the item
// tooltip), under the names the UIs rows give them, and the item icons of the demo items, drawn in code.
// They are written after the other layouts, so they take the place of any plain stand-in panel of the
// same name.
#include "tools/demo/DemoAreas.h"
#include "tools/fixtures/UifWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

inline constexpr const char* kInventoryLayout = "demo_inventory.uif";
inline constexpr const char* kNpcMenuLayout = "demo_npcmenu.uif";
inline constexpr const char* kRepairTooltipLayout = "demo_repairtip.uif";
inline constexpr const char* kItemTooltipLayout = "demo_itemtooltip.uif";

// (file name below ui, root element) of the four windows.
std::vector<std::pair<std::string, fixtures::UifElement>> ItemLayouts();

// The texts the item windows show (number, text): the NPC menu's titles, the repair tooltip's lines and the
// refusal of a repair the gold does not cover.
const std::map<int, std::string>& ItemTexts();

// Where the icon of a demo item without an extension lies below the folder (the name the game builds from the
// row's icon number, in the folder "ui" where the game finds "UI\\...").
std::string DemoItemIconPath(std::int32_t number);
// "ui/skillicon_<skill mod 100, two digits>_<skill / 100>.dxt": where a skill's icon lies in the demo folder.
std::string DemoSkillIconPath(std::int32_t skill);

// Writes the four layouts below ui, and the icon of every demo item under the name its row's icon number
// gives (UI\ItemIcon_....dxt).
bool WriteItemWindows(const DemoContext& ctx, std::string* error);

} // namespace demo
