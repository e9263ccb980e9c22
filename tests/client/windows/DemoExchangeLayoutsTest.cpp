// The demo's layouts of the shop, the loot window and the warehouse hold every slot area, count string
// and control those windows bind, with the slot areas of a kind apart from each other.
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/items/UIIconCodes.h"
#include "client/ui/CUIMsgBoxOkCancel.h"
#include "tests/support/WidgetTree.h"
#include "tools/demo/DemoExchangeLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Every slot of the kind has its area, and no two overlap.
void ExpectSlots(CR4UIWndBase& window, UIAreaType type, int slots)
{
    for (int i = 0; i < slots; ++i) {
        const CR4UIArea* area = window.GetChildAreaByIndex(type, i);
        ASSERT_NE(area, nullptr) << "area type " << int(type) << " slot " << i;
        for (int j = 0; j < i; ++j) {
            const UIRect a = area->Region(), b = window.GetChildAreaByIndex(type, j)->Region();
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                << "slots " << i << " and " << j << " of area type " << int(type);
        }
    }
}

TEST(DemoExchangeLayouts, HoldEveryControlTheExchangeWindowsBind)
{
    std::map<std::string, fixtures::UifElement> layouts;
    for (auto& [name, root] : demo::ExchangeLayouts())
        layouts[name] = root;

    CUITransactionDlg shop;
    ASSERT_TRUE(widgets::LoadWidgetTree(shop, layouts.at(demo::kShopLayout)));
    ExpectSlots(shop, AreaTypeStore, CUITransactionDlg::kSlotsPerPage);
    ExpectSlots(shop, AreaTypeStorePane, CUITransactionDlg::kPaneSlots);
    for (int i = 0; i < CUITransactionDlg::kPaneSlots; ++i)
        EXPECT_NE(shop.GetChildStringByIndex(i), nullptr) << "pane count " << i;
    for (const char* id : {"string_item_name", "string_page"})
        EXPECT_NE(shop.FindChildString(id), nullptr) << id;
    for (const char* id : {"btn_close", "btn_page_up", "btn_page_down"})
        EXPECT_NE(shop.FindChildButton(id), nullptr) << id;
    for (const char* id : {"img_blacksmith", "img_store", "img_inn"})
        EXPECT_NE(shop.FindChildImage(id), nullptr) << id;

    CUIWareHouseDlg ware;
    ASSERT_TRUE(widgets::LoadWidgetTree(ware, layouts.at(demo::kWareHouseLayout)));
    ExpectSlots(ware, AreaTypeStore, CUIWareHouseDlg::kSlotsPerPage);
    ExpectSlots(ware, AreaTypeStorePane, CUIWareHouseDlg::kPaneSlots);
    for (int i = 0; i < CUIWareHouseDlg::kPaneSlots; ++i)
        EXPECT_NE(ware.GetChildStringByIndex(i), nullptr) << "pane count " << i;
    for (int i = 100; i < 100 + CUIWareHouseDlg::kSlotsPerPage; ++i)
        EXPECT_NE(ware.GetChildStringByIndex(i), nullptr) << "page count " << i;
    for (const char* id : {"string_item_name", "string_wareitem_name", "string_page"})
        EXPECT_NE(ware.FindChildString(id), nullptr) << id;
    for (const char* id : {"btn_gold", "btn_gold_warehouse", "btn_close", "btn_page_up", "btn_page_down"})
        EXPECT_NE(ware.FindChildButton(id), nullptr) << id;

    CUIDroppedItemDlg loot;
    ASSERT_TRUE(widgets::LoadWidgetTree(loot, layouts.at(demo::kLootLayout)));
    ExpectSlots(loot, AreaTypeLoot, CUIDroppedItemDlg::kSlots);
    for (int i = 0; i < CUIDroppedItemDlg::kSlots; ++i)
        EXPECT_NE(loot.GetChildStringByIndex(i), nullptr) << "count " << i;

    const fixtures::UifElement& box = layouts.at(demo::kOkCancelLayout);
    for (const char* id : {"btn_ok", "btn_cancel", "text_msg"})
        EXPECT_TRUE(std::any_of(box.children.begin(), box.children.end(), [&](const auto& c) { return c.id == id; })) << id;
}

} // namespace
