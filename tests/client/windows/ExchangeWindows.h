#pragma once
// What the tests of the exchanging windows (count entry, NPC shop, warehouse, loot, player trade) share:
// their layouts written through the layout writer and loaded, and a world of play around them: the item
// rows, the own player with gold and a weight limit, the recording socket and message window, a host whose
// windows are the real ones (the trade's own windows included), the inventory and the one count entry.
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/items/CUITradeEditDlg.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CSubProcPerTrade.h"
#include "tests/support/ItemRows.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace exchange {

using Bytes = std::vector<std::uint8_t>;
using fixtures::UifElement;

inline UifElement Child(std::int32_t type, const std::string& id, fixtures::UifRect r, std::int32_t areaType = 0)
{
    UifElement e = fixtures::UifBase(id, r);
    e.type = type;
    e.clickRect = r;
    e.areaType = areaType;
    if (type == 1)
        e.style = 0x10000;
    return e;
}
// An edit with the string that holds its text.
inline UifElement Edit(const std::string& id, fixtures::UifRect r)
{
    UifElement e = Child(8, id, r);
    e.children.push_back(Child(6, "", r));
    return e;
}
// Slot areas of a type "first".."first+n-1" in a grid of 40-pixel cells from (x, y), 6 to a row.
inline void Areas(UifElement& root, std::int32_t areaType, int first, int n, int x, int y)
{
    for (int i = 0; i < n; ++i)
        root.children.push_back(Child(9, std::to_string(first + i),
                                      {x + (i % 6) * 40, y + (i / 6) * 40, x + (i % 6) * 40 + 32, y + (i / 6) * 40 + 32},
                                      areaType));
}
// The centre of a slot area of the grid above.
inline UIPoint Cell(int i, int x, int y) { return {x + (i % 6) * 40 + 16, y + (i / 6) * 40 + 16}; }
inline void Strings(UifElement& root, int first, int n)
{
    for (int i = 0; i < n; ++i)
        root.children.push_back(Child(6, std::to_string(first + i), {0, 0, 10, 10}));
}
inline void Named(UifElement& root, std::int32_t type, std::initializer_list<const char*> ids)
{
    for (const char* id : ids)
        root.children.push_back(Child(type, id, {0, 0, 10, 10}));
}

// Where the layouts put their slots.
constexpr int kStoreX = 0, kStoreY = 0, kPaneX = 0, kPaneY = 400, kOfferX = 300, kOfferY = 0;

inline UifElement CountEntryLayout()
{
    UifElement root = fixtures::UifBase("base_tradeedit", {0, 0, 100, 60});
    root.children.push_back(Edit("edit_trade", {10, 10, 90, 30}));
    Named(root, 6, {"String_PersonTradeEdit_Msg"});
    Named(root, 1, {"btn_ok", "btn_cancel"});
    return root;
}

inline UifElement TradeLayout()
{
    UifElement root = fixtures::UifBase("trade", {0, 0, 600, 700});
    Areas(root, 4, 0, 12, kOfferX, kOfferY);
    Areas(root, 4, 100, 12, kOfferX, kOfferY + 200);
    Areas(root, 12, 0, 28, kPaneX, kPaneY);
    Strings(root, 0, 12);
    Strings(root, 100, 12);
    Strings(root, 200, 28);
    Named(root, 1, {"btn_close", "btn_trade_my", "btn_trade_other", "btn_gold"});
    Named(root, 6, {"string_money_my", "string_money_other", "string_money_inv"});
    return root;
}

inline UifElement GoldEntryLayout()
{
    UifElement root = CountEntryLayout();
    root.children.push_back(Child(9, "area_trade_icon", {40, 40, 72, 72}));
    return root;
}

// The shop's and the warehouse's layout: 24 store areas, 28 pane areas, their count strings.
inline UifElement StoreLayout()
{
    UifElement root = fixtures::UifBase("store", {0, 0, 600, 700});
    Areas(root, 3, 0, 24, kStoreX, kStoreY);
    Areas(root, 11, 0, 28, kPaneX, kPaneY);
    Strings(root, 0, 28);
    Strings(root, 100, 24);
    Named(root, 1, {"btn_close", "btn_page_up", "btn_page_down", "btn_gold", "btn_gold_warehouse"});
    Named(root, 6, {"string_item_name", "string_wareitem_name", "string_page", "text_weight"});
    Named(root, 4, {"img_inn", "img_blacksmith", "img_store"});
    return root;
}

// A host whose trade builds the real trade windows from the test layouts.
class TradeHost : public RecordingMainProcHost {
public:
    std::unique_ptr<PerTradeWindow> MakePerTradeWindow(CSubProcPerTrade& trade) override
    {
        auto w = std::make_unique<CUIPerTradeDlg>(&trade);
        EXPECT_TRUE(widgets::LoadWidgetTree(*w, TradeLayout()));
        w->SetVisibleQuiet(false);
        w->InitIconWnd(WndKindPerTrade);
        tradeDlg = w.get();
        return w;
    }
    std::unique_ptr<TradeGoldWindow> MakeTradeGoldWindow(CSubProcPerTrade& trade) override
    {
        auto w = std::make_unique<CUITradeEditDlg>(&trade);
        EXPECT_TRUE(widgets::LoadWidgetTree(*w, GoldEntryLayout()));
        w->SetVisibleQuiet(false);
        w->InitControls();
        goldDlg = w.get();
        return w;
    }
    CUIPerTradeDlg* tradeDlg = nullptr;
    CUITradeEditDlg* goldDlg = nullptr;
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts these windows show, as "T<n>" with their arguments.
        const auto texts = NumberedTexts({{1701, 0}, {1702, 0}, {1703, 0}, {1705, 0}, {1706, 0}, {1708, 0}, {2301, 0},
                                          {2601, 0}, {3413, 2}, {6033, 0}, {6034, 0}, {6067, 1}, {6069, 1}, {11500, 1}});
        rows.Texts().insert(rows.Texts().end(), texts.begin(), texts.end());
        rows.Reload();
        OwnPlayer = &me;
        me.m_iGold = 100000;
        me.m_iWeight = 0;
        me.m_iWeightMax = 1000000;
        ASSERT_TRUE(widgets::LoadWidgetTree(count, CountEntryLayout()));
        count.SetVisibleQuiet(false);
        CountableItemEditDlg = &count;
        host.windows.inventory = &inventory;
        g_WaitingForServer = false;
        PendingIconMove = {};
        SelectedIconInfo = {};
    }
    void TearDown() override
    {
        CountableItemEditDlg = nullptr;
        OwnPlayer = nullptr;
        g_WaitingForServer = false;
        PendingIconMove = {};
        SelectedIconInfo = {};
    }

    // A bag entry with its icon under the inventory.
    ItemSlot* Bag(int slot, std::uint32_t itemId, int count = 1)
    {
        ItemSlot* e = rows.Entry(itemId, count);
        e->icon = new CR4UIIcon();
        e->icon->Init(&inventory);
        inventory.bag[std::size_t(slot)] = e;
        return e;
    }
    // Types a number into the count entry and presses a button of it.
    void Type(const std::string& text)
    {
        if (CR4UIEdit* edit = count.FindChildEdit("edit_trade"))
            edit->SetString(text);
    }
    void Press(CR4UIBase& window, const char* id) { window.ReceiveMessage(window.FindChildButton(id), UIMSG_PRESSED); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> texts;
        for (const auto& m : player.messages)
            texts.push_back(m.first);
        return texts;
    }
    Bytes Last() const { return player.sent.empty() ? Bytes{} : player.sent.back(); }
    // The loot window of six slots and six count strings as play's loot window, of bundle 4242; the
    // countable item and the gold get slots whose icons the file names know.
    void SetUpLoot(CUIDroppedItemDlg& loot)
    {
        TableCol::ItemSlot(rows.Basic(item_rows::kArrows)) = 10;
        TableCol::ItemSlot(rows.Basic(item_rows::kGoldItem)) = 16;
        rows.Reload();
        UifElement root = fixtures::UifBase("loot", {0, 0, 300, 100});
        Areas(root, 6, 0, 6, 0, 0);
        Strings(root, 0, 6);
        ASSERT_TRUE(widgets::LoadWidgetTree(loot, root));
        loot.InitIconWnd(WndKindLoot);
        host.windows.droppedItem = &loot;
        loot.BundleId = 4242;
    }

    item_rows::ItemTables rows;
    RecordingPlayerHost player;
    TradeHost host;
    CPlayerMySelf me;
    CUIInventory inventory;
    CCountableItemEditDlg count;
};

// The bytes of a little-endian request.
struct Le {
    Bytes b;
    Le& U8(std::uint8_t v) { b.push_back(v); return *this; }
    Le& U16(std::uint16_t v) { return U8(std::uint8_t(v)).U8(std::uint8_t(v >> 8)); }
    Le& U32(std::uint32_t v) { return U16(std::uint16_t(v)).U16(std::uint16_t(v >> 16)); }
};

} // namespace exchange
