#pragma once
// The demo's layouts of the windows that exchange items (the NPC shop, the loot window, the warehouse,
// the player trade and the count entry that the trade's gold entry shares) and of the OK/Cancel box the
// shop confirms a sale with, under the names the UIs rows give them, with the slot areas the windows find
// their slots by, and the icons of the demo's potion and gold, drawn in code. Written after the plain
// layouts, so they take the place of the plain panels of the same names.
#include "tools/demo/DemoAreas.h"
#include "tools/fixtures/UifWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

inline constexpr const char* kShopLayout = "demo_npcshop.uif";
inline constexpr const char* kLootLayout = "demo_loot.uif";
inline constexpr const char* kWareHouseLayout = "demo_warehouse.uif";
inline constexpr const char* kOkCancelLayout = "demo_okcancel.uif";
inline constexpr const char* kTradeLayout = "demo_trade.uif";
inline constexpr const char* kCountEntryLayout = "demo_countentry.uif";
// The count entry's root: while it is open the UI manager gives the mouse to this window alone.
inline constexpr const char* kCountEntryRoot = "base_tradeedit";

// (file name below ui, root element) of the six windows.
std::vector<std::pair<std::string, fixtures::UifElement>> ExchangeLayouts();

// Writes the six layouts below ui and the icons of the potion and the gold.
bool WriteExchangeWindows(const DemoContext& ctx, std::string* error);

} // namespace demo
