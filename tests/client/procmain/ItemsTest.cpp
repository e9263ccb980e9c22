// The item windows' packets: loot bundles on characters and their contents, the NPC menus of the own
// target, shop and warehouse moves kept or undone, slots out of range dropped before a window sees them,
// count changes, the warehouse opening, the inn and the upgrade choice.
#include "R4Base/ui/UITypes.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIUpgradeSelect.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIInn.h"
#include "client/procmain/GameMainProcHost.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "tests/client/procmain/WorldKit.h"

namespace world = testserver::world;
using namespace worldkit;

namespace {

// Builds an entry of that item with extension row 0 of the first table. The rows are looked up at
// the call, so the callers below make their WorldKit first.
ItemSlot* Entry(std::uint32_t item)
{
    return new ItemSlot{nullptr, "", Tables().ItemBasic.Find(item), Tables().ItemExt[0].Find(0), 1, 10};
}

// A move a window made and sent: the entry from one slot to another, swapping with what was there.
void Pending(UIWndKind kind, UIIconArea area, ItemSlot* moved, int from, ItemSlot* swapped, int to)
{
    // The swapped entry's path is the mirror of the moved one's. With sword 2, ring 5 the record
    // reads: sword from 2 to 5, ring from 5 to 2. A null swapped entry means that the target slot
    // was empty, so undoing the move has to leave it empty.
    PendingIconMove = {moved, {kind, area, from}, {kind, area, to}, swapped, {kind, area, to}, {kind, area, from}, 0};
    // Stands for the request still in flight; the replies fed below are checked for clearing it.
    g_WaitingForServer = true;
}

} // namespace

TEST(Items, ABundleLiesOnAnNPCOrACorpse)
{
    WorldKit kit;
    CPlayerNPC* npc = kit.AddNPC(10001, {0, 0, 0});
    CPlayerOther* user = kit.AddUser(100, {0, 0, 0});
    // The user goes into the dying action and is then filed under the corpses, where the second
    // bundle has to find him by the same id, 100.
    user->Action(PSA_DYING, false, nullptr, true);
    kit.others.UserToCorpse(100);
    // Bundle 79 goes to id 555, which nobody here has; it has to pass without harm to the two
    // before it.
    kit.FeedAll(world::ItemBundleDrop(10001, 77), world::ItemBundleDrop(100, 78), world::ItemBundleDrop(555, 79));
    EXPECT_EQ(npc->m_iDroppedItemID, 77);
    EXPECT_EQ(kit.others.Corpses().at(100)->m_iDroppedItemID, 78);
}

TEST(Items, ABundlesContentsFillTheLootWindowAfresh)
{
    WorldKit kit;
    CUIDroppedItemDlg& loot = *kit.proc.m_pUIDroppedItemDlg;
    loot.SetVisible(false);
    // The position in the list is the loot slot: the sword lies in 0, the gold in 2, the ring in
    // 5. An item id of 0 leaves its slot null instead of moving the later items up.
    kit.Feed(world::ItemBundleOpen({{{kSword, 1}, {0, 0}, {kGoldItemID, 500}, {0, 0}, {0, 0}, {kRing, 2}}}));
    EXPECT_TRUE(loot.IsVisible());
    ASSERT_NE(loot.items[0], nullptr);
    EXPECT_EQ(loot.items[0]->ItemID(), kSword);
    EXPECT_EQ(loot.items[1], nullptr);
    ASSERT_NE(loot.items[5], nullptr);
    EXPECT_EQ(loot.items[5]->count, 2);

    // The sword and the ring still lie in slots 0 and 5 when this arrives, so null slots
    // afterwards prove that the old contents were cleared and not just overwritten.
    kit.Feed(world::ItemBundleOpen({}));
    EXPECT_TRUE(loot.IsVisible()) << "an empty bundle leaves the window open, empty";
    for (const ItemSlot* e : loot.items)
        EXPECT_EQ(e, nullptr);
}

TEST(Items, NPCMenusOpenForALivingTargetOnly)
{
    WorldKit kit;
    CPlayerNPC* npc = kit.AddNPC(10001, {0, 0, 0});
    CUINPCEvent& menu = *kit.proc.m_pUINpcEvent;
    menu.SetVisible(false);
    // The packet is built from a trade id alone. Which NPC it concerns comes from the own target,
    // and none has been set yet.
    kit.Feed(world::NpcEvent(300));
    EXPECT_FALSE(menu.IsVisible()) << "no target";
    kit.own.m_iIDTarget = 10001;
    kit.Feed(world::RepairNpcEvent(301));
    EXPECT_TRUE(menu.IsVisible());
    // The repair packet, unlike the plain one, has to show in the menu's kind; the trade id is
    // passed through as sent.
    EXPECT_EQ(menu.Kind(), 1);
    EXPECT_EQ(menu.TradeId(), 301);
    menu.SetVisible(false);
    // The target id stays 10001, so the NPC's death is the one thing that differs from the opening
    // above.
    npc->Action(PSA_DEAD, false, nullptr, true);
    kit.Feed(world::NpcEvent(300));
    EXPECT_FALSE(menu.IsVisible()) << "a dead NPC opens nothing";
}

TEST(Items, AShopPaneMoveIsKeptOrUndone)
{
    WorldKit kit;
    CUITransactionDlg& shop = *kit.proc.m_pUITransactionDlg;
    ItemSlot* sword = Entry(kSword);
    ItemSlot* ring = Entry(kRing);
    // The shop showed the sword moved from slot 2 to slot 5, where the ring was; the ring went to 2.
    shop.pane[5] = sword;
    shop.pane[2] = ring;
    Pending(WndKindNpcShop, IconAreaStorePane, sword, 2, ring, 5);
    // The window has already shown the move when the reply comes, so an acceptance has nothing to
    // place: it ends the wait and empties the record.
    kit.Feed(world::ShopPaneMove(true));
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(shop.pane[5], sword) << "taken: left where the shop put it";
    EXPECT_EQ(PendingIconMove.moved, nullptr) << "the move is over";
    // No new move was made pending here. If the acceptance had left the record filled, this
    // refusal would swap the sword and the ring back.
    kit.Feed(world::ShopPaneMove(false));
    EXPECT_EQ(shop.pane[5], sword) << "a late refusal undoes nothing";
    EXPECT_EQ(shop.pane[2], ring);

    // The sword is still in 5 and the ring in 2, so the same move can be put on record again, this
    // time to be refused.
    Pending(WndKindNpcShop, IconAreaStorePane, sword, 2, ring, 5);
    kit.Feed(world::ShopPaneMove(false));
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(shop.pane[2], sword);
    EXPECT_EQ(shop.pane[5], ring);
    EXPECT_EQ(PendingIconMove.moved, nullptr);

    // Refused without a swapped entry: the target slot is empty again.
    shop.pane[2] = nullptr;
    shop.pane[9] = sword;
    // The sword is shown in 9, come from 2, with no partner. The undo must write null into 9, or
    // the sword would be held by two slots.
    Pending(WndKindNpcShop, IconAreaStorePane, sword, 2, nullptr, 9);
    shop.pane[5] = ring;
    kit.Feed(world::ShopPaneMove(false));
    EXPECT_EQ(shop.pane[2], sword);
    EXPECT_EQ(shop.pane[9], nullptr);

    // A refusal with no pending move of the shop, or one naming slots the pane lacks, moves nothing.
    Pending(WndKindInventory, IconAreaBag, sword, 2, nullptr, 9);
    // The waiting move belongs to the inventory. Its slots 2 and 9 would be valid in the pane too,
    // so the shop has to tell by the window kind that the move is not its own.
    kit.Feed(world::ShopPaneMove(false));
    EXPECT_EQ(shop.pane[2], sword);
    // The pane has 28 slots, 0 to 27. With 40 as the target the move cannot be undone by index
    // without reaching past the array.
    Pending(WndKindNpcShop, IconAreaStorePane, sword, 2, nullptr, 40);
    kit.Feed(world::ShopPaneMove(false));
    EXPECT_EQ(shop.pane[2], sword);
    // The record outlives the kit, so it is emptied here to keep this test's sword out of the next
    // test.
    PendingIconMove = {};
}

TEST(Items, AShopClosedWhileAPaneMoveWaitsGivesTheBagBackAsTheReplyLeavesIt)
{
    WorldKit kit;
    kit.proc.Host()->Install(); // the windows reach the inventory through it, as in play
    CUIInventory& inventory = *kit.proc.m_pUIInventory;
    CUITransactionDlg& shop = *kit.proc.m_pUITransactionDlg;
    // The local pointers are kept to compare by identity later: the very same entries have to come
    // back, not equal copies.
    ItemSlot* sword = inventory.bag[2] = Entry(kSword);
    ItemSlot* ring = inventory.bag[5] = Entry(kRing);
    // Entering the shop moves the bag's entries into the pane at the same slot numbers, which the
    // next check confirms for slot 2.
    shop.EnterTransactionState(7000);
    ASSERT_EQ(shop.pane[2], sword);
    // The shop shows the sword moved onto the ring's slot and sends the move; the player closes the shop.
    std::swap(shop.pane[2], shop.pane[5]);
    Pending(WndKindNpcShop, IconAreaStorePane, sword, 2, ring, 5);
    // At this moment the pane shows the sword in 5 and the ring in 2, and the reply is still to
    // come.
    shop.LeaveTransactionState();
    EXPECT_FALSE(shop.IsVisible());
    // The refusal reaches a closed shop. The swap has to be undone as well as the bag given back;
    // without the undo the bag would end with the sword in 5 and the ring in 2.
    kit.Feed(world::ShopPaneMove(false));
    EXPECT_EQ(inventory.bag[2], sword);
    EXPECT_EQ(inventory.bag[5], ring);
    for (const ItemSlot* e : shop.pane)
        EXPECT_EQ(e, nullptr) << "no entry is left in the closed shop as well";
}

TEST(Items, ACountRecordThatEndsAClosedShopsSaleGivesItsPaneBack)
{
    WorldKit kit;
    kit.proc.Host()->Install();
    CUIInventory& inventory = *kit.proc.m_pUIInventory;
    CUITransactionDlg& shop = *kit.proc.m_pUITransactionDlg;
    ItemSlot* sword = inventory.bag[2] = Entry(kSword);
    ItemSlot* ring = inventory.bag[4] = Entry(kRing);
    shop.EnterTransactionState(7000);
    // The ring's sale is sent, then the shop closes: it keeps its pane for the reply.
    PendingIconMove = {ring, {WndKindNpcShop, IconAreaStorePane, 4}, {WndKindNpcShop, IconAreaStore, -1}, nullptr, {}, {}, 0};
    g_WaitingForServer = true;
    // The sale is unanswered, so closing must not hand the pane back yet; HoldsBag tells that the
    // shop still has it.
    shop.LeaveTransactionState();
    ASSERT_TRUE(shop.HoldsBag());
    // The server's count record says the ring is gone: the sale's record ends with it.
    kit.Feed(world::ItemCountChange({{1, 4, kRing, 0, 0, 0}}));
    // The record names area 1, the bag, slot 4, and a count of 0. It has to end the sale's wait
    // although no reply to the sale itself was fed.
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_FALSE(shop.HoldsBag());
    // What was not sold returns to its old slot, 2, and the sold ring's slot stays empty.
    EXPECT_EQ(inventory.bag[2], sword);
    EXPECT_EQ(inventory.bag[4], nullptr);
}

TEST(Items, SlotsOutOfRangeAreDroppedBeforeAWindowSeesThem)
{
    WorldKit kit;
    CUIInventory& inventory = *kit.proc.m_pUIInventory;
    inventory.equipment[0] = Entry(kCoat);
    // Equipment slots run from 0 to 13, so 14 is the first one outside. The second packet shows
    // that dropping one does not stop the next from being applied.
    kit.FeedAll(world::ItemDurabilityChange(14, 5), world::ItemDurabilityChange(0, 7));
    EXPECT_TRUE(kit.log.Has("MsgRecv_ItemDurabilityChange - equipment position 14 out of range, dropped"));
    EXPECT_EQ(inventory.equipment[0]->durability, 7);

    // The dropped durability change has just logged an "out of range" line, which the loop below
    // would otherwise find.
    kit.log.Clear();
    // None of these may be reported as out of range: 27 is the last bag slot, the two names come
    // with 40 and -3 beside the two letters "ab", and the last packet is a bare result.
    kit.FeedAll(world::ItemBundleTake(1, 27, kSword, 1, 0), world::ItemBundleTakeName(kSword, "ab", 40),
                world::ItemBundleTakeName(kSword, "ab", -3), world::ItemBundleTake(4));
    for (const std::string& line : kit.log.Lines())
        EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
}

TEST(Items, APickUpsGoldIsTakenWhateverItsBagSlotAndAnItemForNoBagSlotIsRefusedByTheLootWindow)
{
    WorldKit kit;
    CUIInventory& inventory = *kit.proc.m_pUIInventory;
    kit.own.m_iGold = 100;
    // The packet carries the new total, not the gain: 100 becomes 1500 and not 1600. Slot 0xFF
    // lies outside the bag, yet gold needs no slot and must not be refused for it.
    kit.Feed(world::ItemBundleTake(1, 0xFF, kGoldItemID, 0, 1500));
    EXPECT_EQ(kit.own.m_iGold, 1500);
    kit.Feed(world::ItemBundleTake(2, 200, kGoldItemID, 0, 1800));
    EXPECT_EQ(kit.own.m_iGold, 1800);

    // Results 1 and 5 both bring an item to place, so both have to meet the check; slot 28 is one
    // past the last. The log is cleared per round so that the second line is not the first one
    // found again.
    for (std::uint8_t result : {1, 5}) {
        kit.log.Clear();
        kit.Feed(world::ItemBundleTake(result, 28, kSword, 1, 0));
        EXPECT_TRUE(kit.log.Has("CUIDroppedItemDlg::GetItemByIDToInventory - Invalidate Pos : 28")) << int(result);
    }
    for (const ItemSlot* e : inventory.bag)
        EXPECT_EQ(e, nullptr);
    // The refused items came with a gold value of 0, which must not have been taken as the new
    // total.
    EXPECT_EQ(kit.own.m_iGold, 1800);
}

TEST(Items, CountChangesStopAtTheLastWholeEntry)
{
    WorldKit kit;
    // Text 7613 is set up with one argument, so its line reads "t7613 " followed by the item's
    // name, which is empty here.
    kit.PutTexts({{7613, 1}});
    CUIInventory& inventory = *kit.proc.m_pUIInventory;
    inventory.equipment[0] = Entry(kCoat);
    const testserver::Bytes changes = world::ItemCountChange({
        {1, 27, kSword, 3, 0, 40},      // the last bag slot
        {0, 13, kBoots, 1, 0, 50},      // the last equipment slot
        {0, 14, kRing, 1, 0, 0},        // no such equipment slot
        {2, 0, kRing, 1, 0, 0},         // no such area
        {1, 4, kRing, 2, 'd', 0},       // destroyed: its name is shown
        {0, 0, kCoat, 1, 0, 0},         // cut short below: never read
    });
    // One byte less leaves five whole entries and a broken sixth. Reading has to go by the bytes
    // that are there, not by the count of six at the front.
    kit.Feed(world::Cut(changes, changes.size() - 1));
    ASSERT_NE(inventory.bag[27], nullptr);
    EXPECT_EQ(inventory.bag[27]->count, 3);
    ASSERT_NE(inventory.equipment[13], nullptr);
    // The 'd' entry came with a count of 2 and is still stored like the others; the mark adds the
    // message and does not empty the slot.
    EXPECT_EQ(inventory.bag[4]->count, 2);
    EXPECT_TRUE(kit.log.Has("MsgRecv_ItemCountChange - area 0 slot 14 out of range, dropped"));
    EXPECT_TRUE(kit.log.Has("MsgRecv_ItemCountChange - area 2 slot 0 out of range, dropped"));
    EXPECT_EQ(inventory.equipment[0]->ItemID(), kCoat) << "the cut entry did not empty slot 0";
    // Comparing the whole list also proves that the four other whole entries gave no message.
    EXPECT_EQ(kit.host.messages, (decltype(kit.host.messages){{"t7613 ", 0xFFFFFF00}}));

    // The packet claims 5 entries and holds none; the next one claims -2. Neither may touch the
    // coat in slot 0.
    kit.Feed(world::ItemCountChange({}, 5));
    kit.Feed(world::ItemCountChange({}, -2));
    EXPECT_EQ(inventory.equipment[0]->ItemID(), kCoat);
}

TEST(Items, TheWarehouseOpensOnceAndItsMovesAreKeptOrUndone)
{
    WorldKit kit;
    CUIWareHouseDlg& ware = *kit.proc.m_pUIWareHouseDlg;
    ware.SetVisible(false);
    kit.proc.m_pUISkillTreeDlg->SetVisible(true);
    // The list index is the warehouse slot, so the ring lands in 2 behind an empty one. Its last
    // number, 3, is the count.
    kit.Feed(world::WareHouseOpen(1234, {{kSword, 10, 1}, {0, 0, 0}, {kRing, 5, 3}}));
    EXPECT_TRUE(ware.IsVisible());
    EXPECT_EQ(ware.StoredGold(), 1234);
    ASSERT_NE(ware.stored[2], nullptr);
    EXPECT_EQ(ware.stored[2]->count, 3);
    // The tree slides out over time, so the test asks for the start of the slide and not for a
    // hidden window.
    EXPECT_TRUE(kit.proc.m_pUISkillTreeDlg->slide.slidingOut) << "the warehouse closes the skill tree";
    // Gold of 9 and an empty list would both show if the second packet were taken; the 1234 has to
    // stay.
    kit.Feed(world::WareHouseOpen(9, {}));
    EXPECT_EQ(ware.StoredGold(), 1234) << "ignored while open";

    // The move from 0 to 7 is done by hand, as the window does it before asking the server.
    ItemSlot* sword = ware.stored[0];
    ware.stored[0] = nullptr;
    ware.stored[7] = sword;
    Pending(WndKindWareHouse, IconAreaStore, sword, 0, nullptr, 7);
    kit.Feed(world::WareHouseResult(4, 1));
    EXPECT_EQ(ware.stored[7], sword);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(PendingIconMove.moved, nullptr) << "the move is over";
    // The record was emptied by the acceptance, so this refusal finds nothing to put back.
    kit.Feed(world::WareHouseResult(4, 0));
    EXPECT_EQ(ware.stored[7], sword) << "a late refusal undoes nothing";
    EXPECT_EQ(ware.stored[0], nullptr);
    Pending(WndKindWareHouse, IconAreaStore, sword, 0, nullptr, 7);
    kit.Feed(world::WareHouseResult(4, 0));
    EXPECT_EQ(ware.stored[0], sword);
    EXPECT_EQ(ware.stored[7], nullptr);

    ItemSlot* ring = Entry(kRing);
    ware.pane[3] = ring;
    Pending(WndKindWareHouse, IconAreaStorePane, ring, 1, nullptr, 3);
    // This reply is for moves inside the pane, not the store. Its second value is 2 and it undoes
    // the move just as 0 did above: the ring goes back from 3 to 1, and 3 is emptied.
    kit.Feed(world::WareHouseResult(5, 2));
    EXPECT_EQ(ware.pane[1], ring);
    EXPECT_EQ(ware.pane[3], nullptr);
}

TEST(Items, TheInnAndTheUpgradeChoice)
{
    WorldKit kit;
    kit.Feed(world::WareHouseInn());
    EXPECT_TRUE(kit.proc.m_pUIInn->IsVisible());
    kit.Feed(world::UpgradeSelect(10007));
    EXPECT_TRUE(kit.proc.m_pUIUpgradeSelect->IsVisible());
    // The NPC's id has to reach the window unchanged.
    EXPECT_EQ(kit.proc.m_pUIUpgradeSelect->NpcId, 10007);
}
