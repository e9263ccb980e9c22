#pragma once
// The demo's layouts of the item windows (the inventory, the NPC menu, the repair tooltip and the item
// tooltip), each named for the window that loads it (written with the other layouts to ui\<name>), and the
// item icons of the demo items, drawn in code.
#include "tools/demo/DemoAreas.h"
#include "tools/fixtures/UifWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

inline constexpr const char* kInventoryLayout = "demo_inventory.uif";
inline constexpr const char* kNpcMenuLayout = "demo_npcevent.uif";
inline constexpr const char* kRepairTooltipLayout = "demo_repairtooltip.uif";
inline constexpr const char* kItemTooltipLayout = "demo_itemtooltip.uif";

// (file name below ui, root element) of the four windows.
std::vector<std::pair<std::string, fixtures::UifElement>> ItemLayouts();

// The icon of every demo item, under the name its row's icon number gives (UI\ItemIcon_....dxt).
bool WriteItemArt(const DemoContext& ctx, std::string* error);

} // namespace demo
