// The loot window: a bundle's items, pick-ups by a press and release on the same item, and the replies
// matched to the pick-up they answer.
#include "client/items/CUIDroppedItemDlg.h"
#include "tests/client/windows/ExchangeWindows.h"
#include "tests/support/LogCapture.h"

using namespace exchange;
using namespace item_rows;

namespace {

// Tests the loot window from a bundle's arrival to the last reply. Opening fills the slots, a
// press and release on one item sends a pick-up request, and the window remembers it as
// outstanding. The server's reply is then fed in by hand, and its result code decides whether the
// bag, the gold, the loot entry and the window's visibility change. Because two entries can have
// the same item id, the outstanding pick-ups are what ties a reply to its slot.
class Loot : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        SetUpLoot(loot);
    }
    // The index in the list is the loot slot, and an id of 0 leaves a gap there. Old entries are
    // cleared before the new ones go in, and the icons are updated once at the end.
    void Open(std::vector<std::pair<std::uint32_t, int>> items)
    {
        loot.SetVisible(true);
        loot.ClearItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].first)
                loot.AddToItemTable(std::int32_t(items[i].first), items[i].second, int(i));
        loot.InitIconUpdate();
    }
    // Both slots need an entry, since their icons are read. Without releaseOn the release lands on
    // the pressed item.
    void Click(int slot, int releaseOn = -1)
    {
        loot.ReceiveMessage(loot.items[std::size_t(slot)]->icon, UIMSG_ICON_GRAB);
        const int up = releaseOn < 0 ? slot : releaseOn;
        loot.ReceiveMessage(loot.items[std::size_t(up)]->icon, UIMSG_ICON_UP);
    }
    Bytes PickUp(std::uint32_t id) const { return Le().U8(0x26).U32(4242).U32(id).b; }

    CUIDroppedItemDlg loot;
};

TEST_F(Loot, ABundleFillsItsSlotsAndUnknownItemsAreLeftOut)
{
    LogCapture log;
    Open({{EquipKindItem(0), 1}, {0, 0}, {kGoldItem, 500}, {987654000, 1}, {0, 0}, {kArrows, 20}});
    // The unknown id is logged and leaves slot 3 empty. Later items do not move up, so the arrows
    // are still in slot 5.
    EXPECT_TRUE(log.Has("CUIDroppedItemDlg::AddToItemTable - Invalidate ItemID : 987654000"));
    EXPECT_EQ(loot.items[1], nullptr);
    EXPECT_EQ(loot.items[3], nullptr);
    ASSERT_NE(loot.items[5], nullptr);
    EXPECT_EQ(loot.items[5]->count, 20);
    EXPECT_EQ(loot.items[0]->icon->Region(), loot.GetChildAreaByIndex(AreaTypeLoot, 0)->Region());
}

TEST_F(Loot, OnlyAPressAndReleaseOnOneItemNotAskedForYetSendsAPickUp)
{
    Open({{EquipKindItem(0), 1}, {kArrows, 5}});
    // Pressed on one item and released on another: no request goes out, and item 0 can still be
    // asked for afterwards.
    Click(0, 1);
    EXPECT_TRUE(player.sent.empty());
    Click(0);
    EXPECT_EQ(player.sent, std::vector<Bytes>{PickUp(EquipKindItem(0))});
    // A second click while the first request is outstanding must not send it again.
    Click(0);
    EXPECT_EQ(player.sent.size(), 1u);
    // Skips slot 0, which has been asked for, and takes the arrows in slot 1.
    EXPECT_TRUE(loot.PickUpFirstItem());
    EXPECT_EQ(Last(), PickUp(kArrows));
    EXPECT_FALSE(loot.PickUpFirstItem()) << "everything asked for";
    EXPECT_EQ(player.sent.size(), 2u);
    EXPECT_EQ(loot.OutstandingPickUps(), 2u);
}

TEST_F(Loot, GoldTakenRemovesTheEntryOfItsPickUpAndAShareTheFirstGoldEntry)
{
    Open({{kGoldItem, 100}, {EquipKindItem(0), 1}, {kGoldItem, 300}});
    // Both gold entries have the same id, so the reply alone cannot tell them apart. The click on
    // slot 2 decides which one goes.
    Click(2);
    // The gold argument is the new total, not the amount gained: it is what the player holds
    // afterwards.
    loot.GetItemByIDToInventory(1, std::int32_t(kGoldItem), 100300, 0, 0, "");
    EXPECT_NE(loot.items[0], nullptr);
    EXPECT_EQ(loot.items[2], nullptr) << "the entry the pick-up named";
    EXPECT_EQ(me.m_iGold, 100300);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T6067 300"});
    // A share names no pick-up: the first gold entry goes.
    loot.GetItemByIDToInventory(2, std::int32_t(kGoldItem), 100400, 0, 0, "");
    EXPECT_EQ(loot.items[0], nullptr);
    EXPECT_TRUE(loot.IsVisible()) << "an item is left";
    // Gold taken with no pick-up of this window waiting changes only the gold.
    Open({{kGoldItem, 100}});
    loot.GetItemByIDToInventory(1, std::int32_t(kGoldItem), 100500, 0, 0, "");
    EXPECT_NE(loot.items[0], nullptr);
}

TEST_F(Loot, AnItemTakenGoesIntoTheBagAndTheLastOneClosesTheWindow)
{
    ItemSlot* held = Bag(7, kArrows, 5);
    Open({{kArrows, 20}, {EquipKindItem(0), 1}});
    Click(0);
    // The count is a new total too: 5 in the bag and 20 from the bundle make 25, and setting it
    // rather than adding keeps it from becoming 30.
    loot.GetItemByIDToInventory(1, std::int32_t(kArrows), 0, 7, 25, "");
    EXPECT_EQ(inventory.bag[7], held) << "the same item only counts up";
    EXPECT_EQ(held->count, 25);
    EXPECT_EQ(loot.items[0], nullptr);
    Click(1);
    // Slot 7 still holds the arrows, so the reply's slot wins over what is there. The pointer held
    // is not read from here on.
    loot.GetItemByIDToInventory(1, std::int32_t(EquipKindItem(0)), 0, 7, 1, "");
    ASSERT_NE(inventory.bag[7], nullptr);
    EXPECT_EQ(inventory.bag[7]->ItemID(), EquipKindItem(0)) << "another item replaces the entry";
    EXPECT_EQ(inventory.bag[7]->icon->Parent(), &inventory);
    EXPECT_FALSE(loot.IsVisible());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T6069 arrows", "T6069 equip0"}));
}

TEST_F(Loot, RepliesActOnlyOnThePickUpTheyMatch)
{
    LogCapture log;
    Open({{EquipKindItem(0), 1}, {EquipKindItem(1), 1}});
    // The one outstanding pick-up is for slot 1; the replies below are measured against it.
    Click(1);
    // A reply for an item nobody asked for puts it in the bag but removes no loot entry.
    loot.GetItemByIDToInventory(1, std::int32_t(EquipKindItem(0)), 0, 3, 1, "");
    EXPECT_NE(loot.items[0], nullptr);
    EXPECT_NE(loot.items[1], nullptr);
    // A bag position out of range is logged and changes nothing.
    loot.GetItemByIDToInventory(1, std::int32_t(EquipKindItem(1)), 0, 28, 1, "");
    EXPECT_TRUE(log.Has("CUIDroppedItemDlg::GetItemByIDToInventory - Invalidate Pos : 28"));
    EXPECT_NE(loot.items[1], nullptr);
    // Gone: the entry of the oldest pick-up goes, the window stays open even when empty.
    loot.GetItemByIDToInventory(4, 0, 0, 0, 0, "");
    EXPECT_EQ(loot.items[1], nullptr);
    Click(0);
    loot.GetItemByIDToInventory(5, std::int32_t(EquipKindItem(0)), 0, 9, 1, "");
    EXPECT_NE(loot.items[0], nullptr) << "result 5 keeps the loot entry";
    // Names the same item as the result 5 before it, and this time the entry goes.
    loot.GetItemByIDToInventory(3, std::int32_t(EquipKindItem(0)), 0, 0, 0, "bob");
    EXPECT_EQ(loot.items[0], nullptr);
    EXPECT_TRUE(loot.IsVisible()) << "results 3 and 4 never close";
    // Closes the window although its last entry went earlier, so closing here depends on the
    // result and not on an item being removed.
    loot.GetItemByIDToInventory(7, 0, 0, 0, 0, "");
    EXPECT_FALSE(loot.IsVisible());
}

} // namespace
