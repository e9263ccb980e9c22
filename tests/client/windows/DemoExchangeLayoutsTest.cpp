// The demo's layouts of the shop, the loot window, the warehouse and the player trade hold every slot area,
// count string and control those windows bind, with the slot areas of a kind apart from each other; the
// count entry and the trade's gold entry hold theirs.
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/UIIconCodes.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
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
    // Slot i is compared only with the slots before it, so each pair is tested once: 4 slots give
    // 6 comparisons, and one slot gives none.
    for (int i = 0; i < slots; ++i) {
        const CR4UIArea* area = window.GetChildAreaByIndex(type, i);
        // ASSERT leaves only this helper, not the test that called it. A missing area ends the
        // check of this kind, and the caller goes on with its next lines.
        ASSERT_NE(area, nullptr) << "area type " << int(type) << " slot " << i;
        for (int j = 0; j < i; ++j) {
            // The area at j needs no null check here, because its own pass of the outer loop has
            // already asserted it.
            const UIRect a = area->Region(), b = window.GetChildAreaByIndex(type, j)->Region();
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Shared edges pass: a right edge of 40 next to a left edge of 40 is no overlap.
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                << "slots " << i << " and " << j << " of area type " << int(type);
        }
    }
}

// No button lies over a slot area (a press there would reach one or the other).
void ExpectButtonsClear(CR4UIWndBase& window)
{
    // The filter looks at UIType and not at the area type, so a button is held against slot areas
    // and any other area of the window alike.
    for (const CR4UIBase* button : window.Children()) {
        if (button->UIType() != UI_TYPE_BUTTON)
            continue;
        for (const CR4UIBase* area : window.Children()) {
            if (area->UIType() != UI_TYPE_AREA)
                continue;
            const UIRect a = button->Region(), b = area->Region();
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                << button->ID() << " over area " << area->ID();
        }
    }
}

TEST(DemoExchangeLayouts, HoldEveryControlTheExchangeWindowsBind)
{
    // Keyed by name so that each window below can pick its layout with at(), which throws on a
    // missing name and so fails the test instead of loading an empty element.
    std::map<std::string, fixtures::UifElement> layouts;
    for (auto& [name, root] : demo::ExchangeLayouts())
        layouts[name] = root;

    CUITransactionDlg shop;
    ASSERT_TRUE(widgets::LoadWidgetTree(shop, layouts.at(demo::kShopLayout)));
    ExpectSlots(shop, AreaTypeStore, CUITransactionDlg::kSlotsPerPage);
    ExpectSlots(shop, AreaTypeStorePane, CUITransactionDlg::kPaneSlots);
    // A pane slot and its count string share the same index.
    for (int i = 0; i < CUITransactionDlg::kPaneSlots; ++i)
        EXPECT_NE(shop.GetChildStringByIndex(i), nullptr) << "pane count " << i;
    for (const char* id : {"string_item_name", "string_page"})
        EXPECT_NE(shop.FindChildString(id), nullptr) << id;
    for (const char* id : {"btn_close", "btn_page_up", "btn_page_down"})
        EXPECT_NE(shop.FindChildButton(id), nullptr) << id;
    for (const char* id : {"img_blacksmith", "img_store", "img_inn"})
        EXPECT_NE(shop.FindChildImage(id), nullptr) << id;
    ExpectButtonsClear(shop);

    CUIWareHouseDlg ware;
    ASSERT_TRUE(widgets::LoadWidgetTree(ware, layouts.at(demo::kWareHouseLayout)));
    ExpectSlots(ware, AreaTypeStore, CUIWareHouseDlg::kSlotsPerPage);
    ExpectSlots(ware, AreaTypeStorePane, CUIWareHouseDlg::kPaneSlots);
    for (int i = 0; i < CUIWareHouseDlg::kPaneSlots; ++i)
        EXPECT_NE(ware.GetChildStringByIndex(i), nullptr) << "pane count " << i;
    // The page's count strings start at 100 to stay clear of the pane's, which start at 0: pane
    // slot 3 has string 3, page slot 3 has string 103.
    for (int i = 100; i < 100 + CUIWareHouseDlg::kSlotsPerPage; ++i)
        EXPECT_NE(ware.GetChildStringByIndex(i), nullptr) << "page count " << i;
    for (const char* id : {"string_item_name", "string_wareitem_name", "string_page"})
        EXPECT_NE(ware.FindChildString(id), nullptr) << id;
    for (const char* id : {"btn_gold", "btn_gold_warehouse", "btn_close", "btn_page_up", "btn_page_down"})
        EXPECT_NE(ware.FindChildButton(id), nullptr) << id;
    ExpectButtonsClear(ware);

    CUIDroppedItemDlg loot;
    ASSERT_TRUE(widgets::LoadWidgetTree(loot, layouts.at(demo::kLootLayout)));
    ExpectSlots(loot, AreaTypeLoot, CUIDroppedItemDlg::kSlots);
    for (int i = 0; i < CUIDroppedItemDlg::kSlots; ++i)
        EXPECT_NE(loot.GetChildStringByIndex(i), nullptr) << "count " << i;

    // The OK/Cancel layout is checked on the element tree itself, without a window. The search
    // covers the direct children of the root, so a control nested deeper would count as missing.
    const auto holds = [](const fixtures::UifElement& root, const char* id) {
        return std::any_of(root.children.begin(), root.children.end(), [&](const auto& c) { return c.id == id; });
    };
    for (const char* id : {"btn_ok", "btn_cancel", "text_msg"})
        EXPECT_TRUE(holds(layouts.at(demo::kOkCancelLayout), id)) << id;

    // The trade: own offers on areas 0..11 and the partner's on 100..111 of one type, apart from each other.
    CUIPerTradeDlg trade;
    ASSERT_TRUE(widgets::LoadWidgetTree(trade, layouts.at(demo::kTradeLayout)));
    // Both sides go into one list so that an own offer is also tested against the partner's
    // offers. ExpectSlots cannot do this, since it walks one unbroken run of indexes from 0.
    std::vector<const CR4UIArea*> offers;
    for (int i = 0; i < PerTradeWindow::OfferSlots; ++i)
        for (int base : {0, CUIPerTradeDlg::kPartnerIndexBase}) {
            // The pointer is stored before it is checked. That is harmless, because the ASSERT
            // ends the test before the overlap loop could use a null one.
            offers.push_back(trade.GetChildAreaByIndex(AreaTypeTradeOffer, base + i));
            ASSERT_NE(offers.back(), nullptr) << "offer area " << base + i;
        }
    // With 12 slots a side the list holds 24 areas, which makes 276 pairs.
    for (std::size_t i = 0; i < offers.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const UIRect a = offers[i]->Region(), b = offers[j]->Region();
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top) << i << " " << j;
        }
    // This compares the pane areas with each other, not with the offer areas above.
    ExpectSlots(trade, AreaTypeTradePane, PerTradeWindow::PaneSlots);
    for (int i = 0; i < PerTradeWindow::OfferSlots; ++i)
        for (int base : {0, CUIPerTradeDlg::kPartnerIndexBase})
            EXPECT_NE(trade.GetChildStringByIndex(base + i), nullptr) << "offer count " << base + i;
    // The trade has three runs of count strings, so the pane's start at their own base, apart from
    // the own offers at 0 and the partner's at kPartnerIndexBase.
    for (int i = 0; i < PerTradeWindow::PaneSlots; ++i)
        EXPECT_NE(trade.GetChildStringByIndex(CUIPerTradeDlg::kPaneCountBase + i), nullptr) << "pane count " << i;
    for (const char* id : {"string_money_my", "string_money_other", "string_money_inv"})
        EXPECT_NE(trade.FindChildString(id), nullptr) << id;
    for (const char* id : {"btn_close", "btn_trade_my", "btn_trade_other", "btn_gold"})
        EXPECT_NE(trade.FindChildButton(id), nullptr) << id;
    ExpectButtonsClear(trade);

    // The count entry (and the gold entry, which loads the same file) by the name the UI manager's modal
    // rule looks for.
    CCountableItemEditDlg count;
    ASSERT_TRUE(widgets::LoadWidgetTree(count, layouts.at(demo::kCountEntryLayout)));
    EXPECT_EQ(count.ID(), "base_tradeedit");
    EXPECT_NE(count.FindChildEdit("edit_trade"), nullptr);
    EXPECT_NE(count.FindChildString("String_PersonTradeEdit_Msg"), nullptr);
    EXPECT_NE(count.FindChildArea("area_trade_icon"), nullptr);
    for (const char* id : {"btn_ok", "btn_cancel"})
        EXPECT_NE(count.FindChildButton(id), nullptr) << id;
}

} // namespace
