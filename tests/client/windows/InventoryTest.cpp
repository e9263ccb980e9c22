// The inventory: the equip rules (slot of each equip kind, the hands, the pairs, the requirements), the
// move requests and their replies, the destroy confirmation, the entries the server drives (count and
// durability records), the slide and the close rules, repair mode with its cost, request, reply and
// tooltip, and the NPC menu that opens the shop or repair mode.
#include "client/items/CUIInventory.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/texts/Texts.h"
#include "client/input/CGameInput.h"
#include "client/items/CItemRepairMgr.h"
#include "client/entries/CR4UIIcon.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/entries/ItemSlot.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/items/UpgradeGlow.h"
#include "client/players/CPlayerMySelf.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/InventoryLayout.h"
#include "tests/support/ItemRows.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/WidgetTree.h"
#include "tools/demo/DemoItemLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace item_rows;
using Bytes = std::vector<std::uint8_t>;

using inventory_layout::BagCentre;
using inventory_layout::EquipCentre;
using inventory_layout::kCharArea;
// A drop at this point asks whether to destroy the dragged entry instead of moving it, so a drop
// there sends nothing until the question is confirmed.
constexpr UIPoint kSamma = inventory_layout::kConfirmArea;

// Holds one inventory window wired to a recording player host and a recording main host, so a test
// can compare the exact bytes sent, the messages shown and the calls made. The own player starts
// at level 10, class 101, with 5000 gold, and the cost and requirement cases below count on these
// numbers.
struct InventoryTest : ::testing::Test {
    void SetUp() override
    {
        // These three are globals that outlive a test. A waiting flag left over from an earlier
        // one would make the next drop refuse.
        g_WaitingForServer = false;
        PendingIconMove = {};
        SelectedIconInfo = {};
        OwnPlayer = &me;
        me.m_eRace = 1;
        me.m_eClass = 101;
        me.m_iLevel = 10;
        me.m_iGold = 5000;
        // The widget tree has to be there before InitIconWnd, which sets the window up over the
        // areas loaded from it.
        ASSERT_TRUE(widgets::LoadWidgetTree(inv, inventory_layout::Layout()));
        inv.InitIconWnd(WndKindInventory);
        host.windows.inventory = &inv;
    }
    // The globals point at the fixture's own player and at entries of its inventory, so they are
    // cleared before those members are destroyed.
    void TearDown() override
    {
        OwnPlayer = nullptr;
        g_WaitingForServer = false;
        PendingIconMove = {};
        SelectedIconInfo = {};
    }

    // Fills a slot through SetSlotItem, the same call that applies the server's count records, so
    // no request is sent. Area 0 is the equipment and 1 the bag. The slot is used unchecked as an
    // index afterwards and must be in range. A failed assertion here leaves only this helper, not
    // the calling test.
    void Put(int area, int slot, std::uint32_t id, int count = 1, int durability = 100)
    {
        inv.SetSlotItem(area, slot, count, id, durability);
        ASSERT_NE(area == CUIInventory::kAreaEquipment ? inv.equipment[std::size_t(slot)] : inv.bag[std::size_t(slot)],
                  nullptr);
    }
    // A drag of an entry of the window from its slot, dropped at a point.
    bool Drop(int area, int slot, const UIPoint& point)
    {
        ItemSlot* e = area == CUIInventory::kAreaEquipment ? inv.equipment[std::size_t(slot)] : inv.bag[std::size_t(slot)];
        // In play a left press fills this record. Setting it by hand gives ReceiveIconDrop the
        // source area and slot without running the mouse handling.
        SelectedIconInfo = {{WndKindInventory, std::uint8_t(area), slot}, e};
        return inv.ReceiveIconDrop(e, point);
    }
    // Calls AutoMove directly, without the press and release that lead to it in play; those are
    // covered by the mouse test further down.
    void RightClick(int area, int slot)
    {
        ItemSlot* e = area == CUIInventory::kAreaEquipment ? inv.equipment[std::size_t(slot)] : inv.bag[std::size_t(slot)];
        SelectedIconInfo = {{WndKindInventory, std::uint8_t(area), slot}, e};
        inv.AutoMove(e);
    }
    // The repair tooltip with its four texts, bound.
    static void LoadRepairTooltip(CUIRepairTooltipDlg& tip)
    {
        ASSERT_TRUE(widgets::LoadWidgetTree(tip, widgets::WidgetTree("base_repair", {0, 0, 150, 80},
                                                                      {{6, "string_repairgold", {0, 0, 150, 20}},
                                                                       {6, "string_dur_max", {0, 20, 150, 40}},
                                                                       {6, "string_dur_current", {0, 40, 150, 60}},
                                                                       {6, "string_title", {0, 60, 150, 80}}})));
        tip.InitControls();
    }
    // Builds the expected move request: 0x1F, the kind of move, the item id with its lowest byte
    // first, then the source and target slots. The tests use kind 1 for bag to equipment, 2 for
    // equipment to bag, 3 inside the bag and 4 inside the equipment. An id of 0x12345678 goes out
    // as 78 56 34 12, and the target slot is byte 7.
    static Bytes Move(std::uint8_t sub, std::uint32_t id, std::uint8_t from, std::uint8_t to)
    {
        return {0x1F, sub, std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16), std::uint8_t(id >> 24), from, to};
    }

    // Members are destroyed in reverse order, so the window declared last goes first, while the
    // item rows, the hosts and the player it works with still exist.
    ItemTables rows;
    RecordingPlayerHost player;
    RecordingMainProcHost host;
    CPlayerMySelf me;
    CUIInventory inv;
};

// --- equip rules ---

struct SlotCase {
    const char* name;
    int kind;
    std::vector<int> occupied; // equipment slots holding an item of equip kind 1 (slot 6) or 2 (slot 8) or 10
    // The equipment slot expected for the item, or -1 when it can't be equipped.
    int expected;
};

class EquipSlotTable : public InventoryTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(EquipSlotTable, GivesTheSlotOfEachEquipKind)
{
    const SlotCase& c = GetParam();
    // Each occupied slot gets an item whose equip kind belongs there: 1 in slot 6, 2 in slot 8, 10
    // in slots 0 and 2, and 12 in the remaining ones, which the table uses only for slot 9.
    for (int s : c.occupied)
        Put(0, s, EquipKindItem(s == 6 ? 1 : s == 8 ? 2 : s == 0 || s == 2 ? 10 : 12));
    // This entry is never put into the window, so the test owns it and frees it itself.
    ItemSlot* e = rows.Entry(EquipKindItem(c.kind));
    EXPECT_EQ(inv.GetEquipSlotForItem(e), c.expected);
    FreeEntry(e);
}

// Paired kinds take the first free slot of their pair and fall back to the first slot when both
// are full, so a ring with 0 and 2 occupied gets 0 again. Two-handed kinds differ: with one hand
// held the item still gets slot 6, but with both held the answer is -1, since two displaced items
// would not fit the one source slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, EquipSlotTable,
    ::testing::Values(SlotCase{"one_hand_to_right_hand", 0, {}, 6},
                      SlotCase{"one_hand_to_left_when_right_holds_another_kind", 0, {6}, 8},
                      SlotCase{"one_hand_to_right_when_both_hands_hold", 0, {6, 8}, 6},
                      SlotCase{"right_only", 1, {}, 6}, SlotCase{"left_only", 2, {6}, 8},
                      SlotCase{"two_handed_right", 3, {8}, 6}, SlotCase{"two_handed_with_both_hands_full", 3, {6, 8}, -1},
                      SlotCase{"two_handed_left_with_both_hands_full", 4, {6, 8}, -1}, SlotCase{"kind5", 5, {}, 4},
                      SlotCase{"kind6", 6, {}, 10}, SlotCase{"kind7", 7, {}, 1}, SlotCase{"kind8", 8, {}, 12},
                      SlotCase{"kind9", 9, {}, 13}, SlotCase{"ring_first", 10, {}, 0}, SlotCase{"ring_second", 10, {0}, 2},
                      SlotCase{"ring_both_full", 10, {0, 2}, 0}, SlotCase{"kind11", 11, {}, 3},
                      SlotCase{"earring_second", 12, {9}, 11}, SlotCase{"kind13", 13, {}, 5}, SlotCase{"kind14", 14, {}, 7},
                      SlotCase{"kind15_not_equipped", 15, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the class check alone first, then the level and strength checks, reading the text id of the
// first message to see which requirement refused.
TEST_F(InventoryTest, ClassGroupsLevelAndStatsDecideAndTellWhy)
{
    struct Case {
        int classValue, ownClass;
        bool allowed;
    };
    // Value 0 admits any class tried, value 1 admits 205 but not 102, value 7 admits 107 and 207
    // but not 101, and 203 admits 203 itself while refusing 103.
    for (const Case& c : {Case{0, 101, true}, Case{1, 205, true}, Case{1, 102, false}, Case{7, 107, true},
                          Case{7, 207, true}, Case{7, 101, false}, Case{203, 203, true}, Case{203, 103, false}}) {
        rows.Basic(EquipKindItem(5)).byCol14 = std::uint8_t(c.classValue);
        // The edited row counts only after a reload, and the row is looked up again below because
        // of it.
        rows.Reload();
        me.m_eClass = std::uint8_t(c.ownClass);
        // Cleared for each case, so that the first message is the one this case produced.
        player.messages.clear();
        EXPECT_EQ(inv.CheckItemRequirements(rows.Tables().ItemBasic.Find(EquipKindItem(5)), nullptr), c.allowed)
            << "class value " << c.classValue << " for class " << c.ownClass;
        if (!c.allowed) {
            EXPECT_EQ(player.messages.at(0).first, "T3028");
        }
    }
    // Class and class value go back to a passing pair, so that only the level and the stats can
    // refuse from here on.
    me.m_eClass = 101;
    rows.Basic(EquipKindItem(5)).byCol14 = 0;
    rows.Basic(EquipKindItem(5)).byCol26 = 50; // level 50, checked only for equip kind 17
    rows.Basic(EquipKindItem(17)).byCol26 = 50;
    rows.Basic(EquipKindItem(17)).byCol29 = 40; // strength 40
    rows.Reload();
    // The player is level 10 and the row asks for 50, yet equip kind 5 passes because its level
    // column is not checked.
    EXPECT_TRUE(inv.CheckItemRequirements(rows.Tables().ItemBasic.Find(EquipKindItem(5)), nullptr));
    player.messages.clear();
    EXPECT_FALSE(inv.CheckItemRequirements(rows.Tables().ItemBasic.Find(EquipKindItem(17)), nullptr));
    // Both level and strength fall short here, and the first message is the one about the level:
    // it is checked before the strength.
    EXPECT_EQ(player.messages.at(0), (std::pair<std::string, std::uint32_t>{"T3022", CUIInventory::kRefusalColor}));
    // Meeting the level exactly is enough. The refusal now moves on to the strength, with its own
    // text.
    me.m_iLevel = 50;
    player.messages.clear();
    EXPECT_FALSE(inv.CheckItemRequirements(rows.Tables().ItemBasic.Find(EquipKindItem(17)), nullptr));
    EXPECT_EQ(player.messages.at(0).first, "T3023");
    // Strength 40 against a required 40 passes as well, so both limits are inclusive.
    me.m_iStrength = 40;
    EXPECT_TRUE(inv.CheckItemRequirements(rows.Tables().ItemBasic.Find(EquipKindItem(17)), nullptr));
}

// --- moves and replies ---

TEST_F(InventoryTest, TwoHandedOntoRightHandDisplacesTheLeftHandIntoTheSourceSlotOrIsRefused)
{
    // Slot 8 is the left hand and slot 6, the target, is empty, so exactly one entry has to make
    // room.
    Put(0, 8, EquipKindItem(2));
    Put(1, 5, EquipKindItem(3));
    // The pointers are kept to show that the move hands the same entries around and creates no new
    // ones.
    ItemSlot* shield = inv.equipment[8];
    ItemSlot* twoHanded = inv.bag[5];
    ASSERT_TRUE(Drop(1, 5, EquipCentre(6)));
    // One request goes out and it names only the two-handed item. The displaced left-hand item
    // appears in no message of its own.
    EXPECT_EQ(player.sent, (std::vector<Bytes>{Move(1, EquipKindItem(3), 5, 6)}));
    EXPECT_EQ(inv.equipment[6], twoHanded);
    EXPECT_EQ(inv.equipment[8], nullptr);
    EXPECT_EQ(inv.bag[5], shield) << "the displaced entry goes to the source bag slot";
    // The window shows the move at once, before the server has answered, and this flag holds back
    // further requests until the reply comes.
    EXPECT_TRUE(g_WaitingForServer);
    EXPECT_EQ(twoHanded->icon->Region(), inv.SlotArea(0, 6)->Region());

    // Result 1 accepts the move: the entries stay where they are, the record of the move is
    // dropped, and the host is asked to check the skills again, since the equipment changed.
    inv.ReceiveResultFromServer(1);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_EQ(host.calls.back(), "skill checks");

    // Both hands occupied: a second two-handed item is refused and nothing is sent.
    Put(0, 8, EquipKindItem(2));
    // Slot 6 still holds the first two-handed item and slot 8 has just been filled again, which is
    // the table's case that gives -1.
    Put(1, 6, EquipKindItem(3));
    player.sent.clear();
    EXPECT_FALSE(Drop(1, 6, EquipCentre(6)));
    EXPECT_TRUE(player.sent.empty());
    EXPECT_FALSE(g_WaitingForServer);
    // A refused drop must leave no record behind, or a later reply could be taken for the answer
    // to it.
    EXPECT_EQ(PendingIconMove.moved, nullptr);
}

TEST_F(InventoryTest, AFailedReplyPutsTheMovedAndTheDisplacedEntryBack)
{
    Put(0, 4, EquipKindItem(5));
    // Both items have the same id, so only their pointers, or their durability of 50 against 100,
    // tell them apart. The checks below compare pointers.
    Put(1, 2, EquipKindItem(5), 1, 50);
    ItemSlot* worn = inv.equipment[4];
    ItemSlot* carried = inv.bag[2];
    // The drop point names no slot. The item's equip kind 5 picks slot 4, as in the slot table.
    ASSERT_TRUE(Drop(1, 2, kCharArea)) << "a drop on the character equips";
    EXPECT_EQ(player.sent.back(), Move(1, EquipKindItem(5), 2, 4));
    EXPECT_EQ(inv.equipment[4], carried);
    EXPECT_EQ(inv.bag[2], worn);

    // Result 0 undoes the move from the pending record. Both entries return to their slots and
    // both icons to the regions of those slots.
    inv.ReceiveResultFromServer(0);
    EXPECT_EQ(inv.equipment[4], worn);
    EXPECT_EQ(inv.bag[2], carried);
    EXPECT_EQ(carried->icon->Region(), inv.SlotArea(1, 2)->Region());
    EXPECT_EQ(worn->icon->Region(), inv.SlotArea(0, 4)->Region());
    EXPECT_FALSE(g_WaitingForServer);

    // A reply that finds no move of the inventory changes nothing.
    inv.ReceiveResultFromServer(0);
    // The record was used up by the first reply. If it were still there, this second one could
    // move the entries again.
    EXPECT_EQ(inv.equipment[4], worn);
    EXPECT_EQ(inv.bag[2], carried);
}

TEST_F(InventoryTest, EquipmentDroppedOnAnOccupiedBagSlotGoesToTheFirstEmptyOne)
{
    // Bag slots 0 and 3 are taken, so the first empty one is 1. The request must therefore name 1,
    // although the drop was on slot 3.
    Put(0, 10, EquipKindItem(6));
    Put(1, 0, kArrows, 10);
    Put(1, 3, kArrows, 10);
    ASSERT_TRUE(Drop(0, 10, BagCentre(3)));
    EXPECT_EQ(player.sent.back(), Move(2, EquipKindItem(6), 10, 1));
    EXPECT_NE(inv.bag[1], nullptr);
    // The entry landed in an empty slot, so there is nothing to swap back if the server refuses.
    EXPECT_EQ(PendingIconMove.swapped, nullptr);
    // Each move needs its reply before the next drop, because a waiting request refuses another
    // move.
    inv.ReceiveResultFromServer(1);

    // Bag to bag swaps; equipment to equipment only inside a pair.
    ASSERT_TRUE(Drop(1, 1, BagCentre(0)));
    EXPECT_EQ(player.sent.back(), Move(3, EquipKindItem(6), 1, 0));
    // The arrows that were in slot 0 have changed places with the dragged item.
    EXPECT_EQ(inv.bag[1]->ItemID(), kArrows);
    inv.ReceiveResultFromServer(1);
    Put(0, 0, EquipKindItem(10));
    // Slots 0 and 2 are the ring pair, so the ring may move between them. It sits in slot 2
    // afterwards, and from there slot 3 is refused below.
    ASSERT_TRUE(Drop(0, 0, EquipCentre(2)));
    EXPECT_EQ(player.sent.back(), Move(4, EquipKindItem(10), 0, 2));
    inv.ReceiveResultFromServer(1);
    player.sent.clear();
    EXPECT_FALSE(Drop(0, 2, EquipCentre(3)));
    EXPECT_TRUE(player.sent.empty());
}

TEST_F(InventoryTest, RingsEquippedByRightClickGoToZeroTwoThenZeroAgain)
{
    // Three different ids of the same equip kind, so that the rings can be told apart after they
    // have changed places.
    const std::uint32_t ring[3] = {EquipKindItem(10) + kPlain, EquipKindItem(10) + kPlus7, EquipKindItem(10) + kPlus8};
    for (int i = 0; i < 3; ++i)
        Put(1, i, ring[i]);
    // The third ring finds both slots full and falls back to slot 0, replacing the first.
    const std::uint8_t targets[3] = {0, 2, 0};
    for (int i = 0; i < 3; ++i) {
        RightClick(1, i);
        ASSERT_EQ(player.sent.size(), std::size_t(i + 1));
        EXPECT_EQ(player.sent.back()[7], targets[i]) << "ring " << i;
        // Without this reply the next right click would be refused as a second request in flight.
        inv.ReceiveResultFromServer(1);
    }
    EXPECT_EQ(inv.equipment[0]->ItemID(), ring[2]);
    EXPECT_EQ(inv.equipment[2]->ItemID(), ring[1]);
    // The third ring came from bag slot 2, so the ring it displaced takes that slot.
    EXPECT_EQ(inv.bag[2]->ItemID(), ring[0]) << "the first ring went back into the bag";

    // A right click on equipment takes it off into the first empty bag slot.
    RightClick(0, 2);
    // Bag slots 0 and 1 were emptied by the first two rings, and the lower one is taken.
    EXPECT_EQ(player.sent.back(), Move(2, ring[1], 2, 0));
}

// Drives the window through HandleMouse, with the press and the release as separate calls, unlike
// the Drop and RightClick helpers that go straight to the handlers.
TEST_F(InventoryTest, TheMouseGrabsDragsAndRightClicksPlaceItemSkillsOrEquip)
{
    CUIHotKeyDlg bar;
    ASSERT_TRUE(widgets::LoadWidgetTree(bar, widgets::WidgetTree("base_hotkey", {0, 700, 400, 740},
                                                                  {{9, "0", {10, 704, 42, 736}, AreaTypeHotKey},
                                                                   {9, "1", {50, 704, 82, 736}, AreaTypeHotKey}})));
    // The inventory reaches the bar through the host's window table, so it has to be registered
    // before the click.
    host.windows.hotKey = &bar;
    Put(1, 0, kScroll, 3);
    Put(1, 1, EquipKindItem(5));
    // A right click acts on its release, and only when press and release hit the same slot.
    // Separate points let the test pull the two apart.
    const auto rightClick = [&](UIPoint press, UIPoint release) {
        inv.HandleMouse(MOUSE_RBCLICK | MOUSE_RBDOWN, press, press);
        inv.HandleMouse(MOUSE_RBCLICKED, release, release);
    };

    rightClick(BagCentre(0), BagCentre(0));
    ASSERT_NE(bar.entries[0][0], nullptr) << "an item skill goes onto the bar's first empty slot";
    // The bar's new entry shows the icon of the skill, not that of the scroll.
    EXPECT_EQ(bar.entries[0][0]->iconFile, "UI\\skillicon_11_4900.dxt");
    EXPECT_EQ(bar.entries[0][0]->icon->Region(), bar.GetChildAreaByIndex(AreaTypeHotKey, 0)->Region());
    EXPECT_NE(inv.bag[0], nullptr) << "the item stays in the bag";
    EXPECT_TRUE(player.sent.empty());

    rightClick(BagCentre(1), BagCentre(2));
    EXPECT_TRUE(player.sent.empty()) << "released over another slot: nothing";
    rightClick(BagCentre(1), BagCentre(1));
    // The same item as in the attempt before, now released on its own slot: equip kind 5 goes to
    // equipment slot 4.
    EXPECT_EQ(player.sent.back(), Move(1, EquipKindItem(5), 1, 4));
    inv.ReceiveResultFromServer(1);

    // A left press grabs, the icon follows the cursor, and a release over no window puts it back.
    ItemSlot* scroll = inv.bag[0];
    inv.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, BagCentre(0), BagCentre(0));
    EXPECT_EQ(inv.State(), UI_STATE_ICON_MOVING);
    EXPECT_EQ(SelectedIconInfo.entry, scroll);
    EXPECT_EQ(SelectedIconInfo.pos.area, CUIInventory::kAreaBag);
    inv.HandleMouse(MOUSE_LBDOWN, {450, 500}, BagCentre(0));
    // The icon is centred on the cursor. With a 32 x 32 slot it reaches 16 to each side, so 450
    // gives 434 to 466 and 500 gives 484 to 516.
    EXPECT_EQ(scroll->icon->Region(), (UIRect{434, 484, 466, 516}));
    // No window takes the drop, so the inventory ends the drag itself and the icon returns to the
    // region of its slot.
    inv.HandleMouse(MOUSE_LBCLICKED, {450, 500}, {450, 500});
    EXPECT_EQ(inv.State(), UI_STATE_COMMON_NONE);
    EXPECT_EQ(scroll->icon->Region(), inv.SlotArea(CUIInventory::kAreaBag, 0)->Region());
}

// Sets everything up by hand without the fixture, because the layout has to be changed before the
// window loads it.
TEST(InventoryDrag, TheDraggedIconTakesTheSizeOfBagSlotZero)
{
    ItemTables rows;
    RecordingMainProcHost host;
    CPlayerMySelf me;
    OwnPlayer = &me;
    SelectedIconInfo = {};
    fixtures::UifElement layout = inventory_layout::Layout();
    // Makes equipment slot 0 larger than the bag slots. If the drag took its size from there, the
    // icon would be 40 wide and not 32.
    for (fixtures::UifElement& e : layout.children)
        if (e.type == 9 && e.areaType == AreaTypeEquipment && e.id == "0")
            e.region = e.clickRect = {10, 10, 50, 50}; // 40 x 40, the bag areas 32 x 32
    CUIInventory inv;
    ASSERT_TRUE(widgets::LoadWidgetTree(inv, layout));
    inv.InitIconWnd(WndKindInventory);
    inv.SetSlotItem(1, 3, 1, EquipKindItem(5), 100);
    inv.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, BagCentre(3), BagCentre(3));
    ASSERT_EQ(inv.State(), UI_STATE_ICON_MOVING);
    // The second point checks odd coordinates too: 451, 333 must give 435, 317, 467, 349.
    for (const UIPoint p : {UIPoint{450, 500}, UIPoint{451, 333}}) {
        inv.HandleMouse(MOUSE_LBDOWN, p, BagCentre(3));
        EXPECT_EQ(inv.bag[3]->icon->Region(), (UIRect{p.x - 16, p.y - 16, p.x + 16, p.y + 16}));
    }
    // Ends the drag before the window goes out of scope.
    inv.HandleMouse(MOUSE_LBCLICKED, {450, 500}, {450, 500});
    OwnPlayer = nullptr;
    SelectedIconInfo = {};
}

// The item and its target slot match, so this drop would succeed without the flag. The flag alone
// causes the refusal, and the entry stays in its slot.
TEST_F(InventoryTest, AWaitingRequestRefusesAnotherMove)
{
    Put(1, 0, EquipKindItem(5));
    g_WaitingForServer = true;
    EXPECT_FALSE(Drop(1, 0, EquipCentre(4)));
    EXPECT_TRUE(player.sent.empty());
    EXPECT_NE(inv.bag[0], nullptr);
}

// --- destroy ---

TEST_F(InventoryTest, DestroyConfirmationTakesEnterAndEscapeAndTheReplyRemovesTheEntry)
{
    Put(1, 4, kRelic);
    // The drop counts as taken although nothing is sent yet, since the question now decides what
    // happens to the entry.
    ASSERT_TRUE(Drop(1, 4, kSamma));
    EXPECT_TRUE(inv.DestroyConfirmShown());
    EXPECT_TRUE(player.sent.empty());
    EXPECT_EQ(inv.HandleMouse(MOUSE_LBCLICK, {20, 20}, {20, 20}), UI_MOUSEPROC_INREGION)
        << "outside the confirmation image only the window region answers";

    EXPECT_TRUE(inv.HandleKeyDown(1)); // Escape cancels
    EXPECT_FALSE(inv.DestroyConfirmShown());
    // Cancelling puts the icon back into its slot, because the drop had left the entry itself in
    // the bag.
    EXPECT_EQ(inv.bag[4]->icon->Region(), inv.SlotArea(1, 4)->Region());
    EXPECT_TRUE(player.sent.empty());

    // The cancelled question is gone, so the entry has to be dropped again before Enter has
    // something to confirm.
    ASSERT_TRUE(Drop(1, 4, kSamma));
    EXPECT_TRUE(inv.HandleKeyDown(28)); // Enter confirms
    const std::uint32_t id = kRelic;
    // After the two leading bytes come the slot, 4, and then the id with its lowest byte first.
    EXPECT_EQ(player.sent, (std::vector<Bytes>{{0x3F, 2, 4, std::uint8_t(id), std::uint8_t(id >> 8),
                                                std::uint8_t(id >> 16), std::uint8_t(id >> 24)}}));
    EXPECT_TRUE(g_WaitingForServer);
    // Enter only sends the request. The entry is removed when the server's result 1 arrives.
    inv.ReceiveDestroyResult(1);
    EXPECT_EQ(inv.bag[4], nullptr);
    EXPECT_FALSE(g_WaitingForServer);
}

// A count record that removes an entry ends whatever still names it: the drag stops, the move waiting
// for its reply ends (its reply then changes nothing), the destroy question closes.
struct FreedWhileNamed {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and reach the
    // window through the fixture passed in.
    void (*begin)(InventoryTest&); // names bag entry 0 (a sword) somehow
    void (*after)(InventoryTest&); // what the player or the server does next
};

class EntryFreedWhileNamed : public InventoryTest, public ::testing::WithParamInterface<FreedWhileNamed> {};

// Names the entry in one of several ways, removes it as the server would, and then lets the
// interrupted action run on. Neither the follow-up nor the drawing may bring the entry back.
TEST_P(EntryFreedWhileNamed, EndsEveryReferenceFirst)
{
    const FreedWhileNamed& c = GetParam();
    Put(1, 0, EquipKindItem(5));
    c.begin(*this);
    // The server says the sword is gone, wherever the client has it now.
    for (int i = 0; i < CUIInventory::kEquipmentSlots; ++i)
        if (inv.equipment[std::size_t(i)])
            inv.SetSlotItem(0, i, 0, EquipKindItem(5), 0);
    // In the two move cases the sword has already gone to equipment slot 4 and the loop above
    // removed it. In the other cases it still lies in bag slot 0.
    if (inv.bag[0])
        inv.SetSlotItem(1, 0, 0, EquipKindItem(5), 0);
    // Each of these can name the entry or wait for it, so all must be reset along with it,
    // whichever way the case began.
    EXPECT_EQ(SelectedIconInfo.entry, nullptr);
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_FALSE(inv.DestroyConfirmShown());
    EXPECT_EQ(inv.State(), UI_STATE_COMMON_NONE);
    // The late event comes when its entry is gone, so it has to find nothing to act on.
    c.after(*this);
    inv.Render();
    for (const ItemSlot* e : inv.equipment)
        EXPECT_EQ(e, nullptr);
    for (const ItemSlot* e : inv.bag)
        EXPECT_EQ(e, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Inventory, EntryFreedWhileNamed,
    ::testing::Values(
        FreedWhileNamed{"Dragged",
                        [](InventoryTest& t) {
                            t.inv.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, BagCentre(0), BagCentre(0));
                            ASSERT_EQ(t.inv.State(), UI_STATE_ICON_MOVING);
                        },
                        [](InventoryTest& t) {
                            // The player still holds the button and moves on, then lets go,
                            // although the dragged entry no longer exists.
                            t.inv.HandleMouse(MOUSE_LBDOWN, {450, 500}, BagCentre(0));
                            t.inv.HandleMouse(MOUSE_LBCLICKED, {450, 500}, {450, 500});
                        }},
        FreedWhileNamed{"MoveRefused",
                        [](InventoryTest& t) { ASSERT_TRUE(t.Drop(1, 0, EquipCentre(4))); },
                        [](InventoryTest& t) { t.inv.ReceiveResultFromServer(0); }},
        FreedWhileNamed{"MoveDone",
                        [](InventoryTest& t) { ASSERT_TRUE(t.Drop(1, 0, EquipCentre(4))); },
                        [](InventoryTest& t) { t.inv.ReceiveResultFromServer(1); }},
        FreedWhileNamed{"DestroyAsked",
                        [](InventoryTest& t) { ASSERT_TRUE(t.Drop(1, 0, kSamma)); },
                        [](InventoryTest& t) {
                            // The button belongs to the confirmation area and not to the window
                            // itself, so it is looked up in two steps.
                            CR4UIBase* samma = t.inv.FindChild(UI_TYPE_AREA, "area_samma");
                            ASSERT_NE(samma, nullptr);
                            CR4UIBase* cancel = samma->FindChild(UI_TYPE_BUTTON, "btn_Destroy_cancel");
                            ASSERT_NE(cancel, nullptr);
                            // Presses cancel on a question that has already closed with its entry.
                            t.inv.ReceiveMessage(cancel, UIMSG_PRESSED);
                        }}),
    [](const ::testing::TestParamInfo<FreedWhileNamed>& info) { return std::string(info.param.name); });

// The destroy question and a move share one pending record. A move reply has to tell them apart,
// or it would drop the record that the confirmation needs.
TEST_F(InventoryTest, AMoveReplyLeavesTheDestroyQuestionAlone)
{
    Put(1, 4, kRelic);
    ASSERT_TRUE(Drop(1, 4, kSamma));
    inv.ReceiveResultFromServer(1); // a reply to no move of this question
    EXPECT_EQ(PendingIconMove.moved, inv.bag[4]) << "the question keeps its record";
    // The question still works after the stray reply, and the entry goes only with its own result.
    EXPECT_TRUE(inv.HandleKeyDown(28)); // Enter confirms
    inv.ReceiveDestroyResult(1);
    EXPECT_EQ(inv.bag[4], nullptr);
    for (const ItemSlot* e : inv.equipment)
        EXPECT_EQ(e, nullptr);
}

// --- entries the server drives ---

TEST_F(InventoryTest, CountRecordsKeepReplaceOrRemoveEntriesAndBadSlotsAreLogged)
{
    Put(1, 0, kArrows, 10);
    ItemSlot* arrows = inv.bag[0];
    // A record with the same id keeps the entry and changes its count from 10 to 25. Pointers to
    // it, such as the one taken above, stay valid.
    inv.SetSlotItem(1, 0, 25, kArrows, 1);
    EXPECT_EQ(inv.bag[0], arrows);
    EXPECT_EQ(arrows->count, 25);
    EXPECT_EQ(inv.GetCountInInvByID(kArrows), 25);
    inv.SetSlotItem(1, 0, 0, kArrows, 1);
    EXPECT_EQ(inv.bag[0], nullptr) << "count 0 of the same item removes it";

    Put(1, 1, kArrows, 10);
    // The id differs from the arrows in the slot, so the record replaces the entry instead of
    // removing it, even with count 0.
    inv.SetSlotItem(1, 1, 0, kPotions, 1);
    ASSERT_NE(inv.bag[1], nullptr) << "count 0 of another item makes a new entry";
    EXPECT_EQ(inv.bag[1]->ItemID(), kPotions);
    EXPECT_EQ(inv.bag[1]->count, 0);
    EXPECT_NE(inv.bag[1]->icon, nullptr);

    Put(1, 2, kCharges, 1, 77);
    // The entry's count is 1, but for this kind of item the durability holds the number of uses,
    // so 77 is returned.
    EXPECT_EQ(inv.GetCountInInvByID(kCharges), 77) << "counted by its durability";
    EXPECT_EQ(inv.GetCountInInvByID(kRelic), 0);

    LogCapture log;
    // Five bad records in a row: two slots out of range, an unknown item id, an equipment slot
    // past the last one, and an empty equipment slot. Each is logged and changes nothing.
    inv.SetSlotItem(1, 28, 1, kArrows, 1);
    inv.SetSlotItem(0, -1, 1, kArrows, 1);
    inv.SetSlotItem(1, 3, 1, 123456000, 1);
    inv.DurabilityChange(14, 5);
    inv.DurabilityChange(3, 5);
    EXPECT_EQ(inv.bag[3], nullptr);
    EXPECT_TRUE(log.Contains("Unknown Item 123456000"));
    EXPECT_TRUE(log.Contains("Durability Change Item Index Weird. Slot(14) Durability(5)"));
    EXPECT_TRUE(log.Contains("NULL Slot. Slot(3) Durability(5)"));
    const auto lines = log.Lines();
    // Only the two SetSlotItem calls with slots 28 and -1 log this text. The two durability
    // records have messages of their own.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("out of range") != std::string::npos; }), 2);
}

TEST_F(InventoryTest, DurabilityFallingToZeroTintsTheIconRedUntilRepaired)
{
    Put(0, 4, EquipKindItem(5));
    // Falling to 0 tints the icon and shows a message that names the item.
    inv.DurabilityChange(4, 0);
    EXPECT_TRUE(inv.equipment[4]->icon->Style() & CR4UIIcon::kStyleRedTint);
    EXPECT_EQ(player.messages.back(), (std::pair<std::string, std::uint32_t>{"T6068 equip5", CUIInventory::kRefusalColor}));
    inv.DurabilityChange(4, 30);
    EXPECT_EQ(inv.equipment[4]->durability, 30);
    // DurabilityChange never clears the tint here, even at 30. A successful repair reply does, as
    // the repair test shows.
    EXPECT_TRUE(inv.equipment[4]->icon->Style() & CR4UIIcon::kStyleRedTint) << "a later change leaves the tint";
}

// --- drawing ---

TEST_F(InventoryTest, DrawsGlowsOverUpgradedIconsAndHidesTheCountOfADraggedEntry)
{
    // Records the draw calls instead of showing them, so the glow can be counted by its colour.
    wf::gfx::RecordingDevice device;
    EngineDevice = &device;
    device.BeginScene();
    Put(0, 6, EquipKindItem(1) + kPlus10); // level 10 glows at full strength
    Put(0, 4, EquipKindItem(5) + kPlain);  // no glow
    Put(1, 3, kArrows, 42);
    // Counts the triangle fans whose first vertex has the given colour, which is how the glow's
    // rectangles are told from the icons.
    const auto fans = [&](std::uint32_t colour) {
        return std::count_if(device.Draws().begin(), device.Draws().end(), [&](const wf::gfx::RecordedDraw& d) {
            return d.type == wf::gfx::PrimitiveType::TriangleFan && d.Diffuse(0) == colour;
        });
    };
    inv.Render();
    // Three entries are drawn but only the one at level 10 glows, so any glow on the other two
    // would raise these counts.
    EXPECT_EQ(fans(GlowColor(0.22f)), 1) << "one faint fill";
    EXPECT_EQ(fans(GlowColor(0.9f)), 4) << "and its four frame bars";
    // The count texts are indexed by bag slot, so text 3 belongs to the arrows in slot 3. Text 4
    // belongs to an empty slot and stays hidden.
    CR4UIString* count = inv.GetChildStringByIndex(3);
    EXPECT_TRUE(count->IsVisible());
    EXPECT_EQ(count->GetString(), "42");
    EXPECT_FALSE(inv.GetChildStringByIndex(4)->IsVisible());

    // Both the selection and the moving state are set, since together they mark the entry as being
    // dragged.
    SelectedIconInfo = {{WndKindInventory, CUIInventory::kAreaBag, 3}, inv.bag[3]};
    inv.SetState(UI_STATE_ICON_MOVING);
    inv.Render();
    EXPECT_FALSE(count->IsVisible()) << "hidden while its entry is dragged";
    inv.SetState(UI_STATE_COMMON_NONE);
    inv.Render();
    EXPECT_TRUE(count->IsVisible()) << "and back once it lands";

    // While the window slides nothing glows.
    const std::size_t before = device.Draws().size();
    inv.slide.StartIn();
    inv.Render();
    // The device keeps the draws of the earlier renders, which did glow, so only those recorded
    // after the slide began are counted.
    EXPECT_EQ(std::count_if(device.Draws().begin() + std::ptrdiff_t(before), device.Draws().end(),
                            [](const wf::gfx::RecordedDraw& d) { return d.Diffuse(0) == GlowColor(0.9f); }),
              0);
    device.EndScene();
    // The device is a local of this test, so the global pointer must not outlast it.
    EngineDevice = nullptr;
}

// --- open, close and slide ---

TEST_F(InventoryTest, SlidesInAndOutAndRepairModeSurvivesTheInventoryCommand)
{
    // A fixed frame time makes the slide advance by the same step on each tick, whatever the speed
    // of the machine.
    FrameTime = 0.01f;
    inv.Open(1);
    EXPECT_TRUE(inv.IsVisible());
    // The slide starts with the window just past the right edge of the 1024 wide screen.
    EXPECT_EQ(inv.Region().left, 1024);
    // The limit of 100 ticks turns a slide that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 100 && inv.slide.slidingIn; ++i)
        inv.Tick();
    EXPECT_FALSE(inv.slide.slidingIn);
    // The window is 600 wide, so it comes to rest at 424 with its right edge on the screen's.
    EXPECT_EQ(inv.Region().left, 1024 - 600);

    inv.Close(false);
    EXPECT_TRUE(inv.slide.slidingOut);
    inv.Tick();
    const float moved = inv.slide.slideOffset;
    EXPECT_TRUE(inv.HandleKeyDown(1));
    // The key still counts as handled, but the offset must not jump back to the start of a slide.
    EXPECT_EQ(inv.slide.slideOffset, moved) << "Escape while sliding out does not start another close";
    for (int i = 0; i < 100 && inv.slide.slidingOut; ++i)
        inv.Tick();
    EXPECT_FALSE(inv.IsVisible());

    inv.Open(2);
    // The argument marks the inventory command. In repair mode, mode 2, it is ignored, while the
    // plain close below goes through and sets mode 1 again.
    inv.Close(true);
    EXPECT_EQ(inv.Mode(), 2) << "the inventory command cannot close it while repairing";
    EXPECT_FALSE(inv.slide.slidingOut);
    inv.Close(false);
    EXPECT_EQ(inv.Mode(), 1);
}

// --- repair ---

TEST_F(InventoryTest, RepairCostFollowsTheFormulaInSixtyFourBits)
{
    struct Case {
        int maxDurability, durability, factor, price;
        std::int32_t cost;
    };
    // At factor 1 an item that has lost 60 of 100 points, with a price of 10000, costs 600, a
    // tenth of 60 percent of the price. Full durability, no maximum and a price of 0 all cost 0.
    // The fourth case goes far beyond 32 bits and is held at 2147483647, the largest signed value.
    for (const Case& c : {Case{100, 40, 1, 10000, 600}, Case{100, 100, 1, 10000, 0}, Case{0, 0, 1, 10000, 0},
                          Case{100, 0, 30000, 2000000000, 2147483647}, Case{100, 50, 1, 0, 0}}) {
        rows.Basic(EquipKindItem(5)).sCol19 = std::int16_t(c.maxDurability);
        rows.Basic(EquipKindItem(5)).iCol21 = c.price;
        rows.Ext(kMagic).sCol20 = std::int16_t(c.factor);
        rows.Reload();
        // The id joins a basic item and an extension, so the entry takes maximum durability and
        // price from one row and the factor from the other.
        ItemSlot* e = rows.Entry(EquipKindItem(5) + kMagic, 1, c.durability);
        EXPECT_EQ(RepairCost(*e), c.cost) << c.maxDurability << " " << c.durability << " " << c.price;
        FreeEntry(e);
    }
}

// Repair mode as the inventory's tick runs it: the mouse's press and its release come in frames of their
// own over the icons, the tooltip gets the hovered entry and its cost, and the request goes out only for a
// release on the entry pressed, at a cost above 0 that the own gold covers.
class RepairModeTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and registers the inventory. The mouse and the tooltip are
        // then added for the inventory's tick to use.
        InventoryTest::SetUp();
        GameInput = &input;
        host.windows.repairTooltip = &tip;
        FrameTime = 0.01f;
    }
    // Once the rows are as the test wants them: an item of cost 600 in equipment slot 4 and one in bag slot 0.
    void PutItems(int durability = 40)
    {
        Put(0, 4, EquipKindItem(5), 1, durability);
        Put(1, 0, EquipKindItem(6), 1, durability);
    }
    void TearDown() override
    {
        // The input object belongs to this class and is destroyed before the base members, so the
        // global is cleared first.
        GameInput = nullptr;
        InventoryTest::TearDown();
    }
    // Waits until the slide is over, because the icons move with the window and a point taken
    // during the slide would miss them.
    void OpenRepairMode()
    {
        inv.Open(2);
        for (int i = 0; i < 100 && inv.slide.slidingIn; ++i)
            inv.Tick();
        ASSERT_FALSE(inv.slide.slidingIn);
    }
    // Takes the centre from the icon's present region, so it has to be called after the window has
    // stopped.
    static UIPoint Over(const ItemSlot* e)
    {
        const UIRect& r = e->icon->Region();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // One frame with the cursor at a point and these mouse flags.
    void Frame(const UIPoint& at, std::uint32_t flags)
    {
        input.SetMousePos(at);
        input.SetMouseFlag(flags);
        inv.Tick();
        // The flags are cleared so that a later tick does not see the same press or release again.
        input.SetMouseFlag(0);
    }
    // Builds the expected repair request: 0x3B, the area, the slot, and the id with its lowest
    // byte first. The area is 1 for equipment and 2 for the bag here, one more than the window's
    // own area numbers.
    Bytes Request(std::uint8_t area, std::uint8_t slot, std::uint32_t id) const
    {
        return {0x3B, area, slot, std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16), std::uint8_t(id >> 24)};
    }

    CGameInput input;
    CUIRepairTooltipDlg tip;
};

TEST_F(RepairModeTest, APressAndReleaseOnOneItemSendsItsRepairAndTheReplyRestoresIt)
{
    PutItems();
    // Adds the tint of a broken item by hand, so that its removal by the reply can be seen.
    inv.equipment[4]->icon->SetStyle(inv.equipment[4]->icon->Style() | CR4UIIcon::kStyleRedTint);
    OpenRepairMode();
    // A frame without buttons only hovers, which is enough to hand the tooltip its entry and cost.
    Frame(Over(inv.equipment[4]), 0);
    EXPECT_TRUE(tip.showFlag);
    EXPECT_EQ(tip.entry, inv.equipment[4]);
    EXPECT_EQ(tip.cost, 600);
    EXPECT_TRUE(tip.affordable);

    host.calls.clear();
    Frame(Over(inv.equipment[4]), MOUSE_LBCLICK);
    EXPECT_TRUE(player.sent.empty()) << "the press alone sends nothing";
    Frame(Over(inv.equipment[4]), MOUSE_LBCLICKED);
    ASSERT_EQ(player.sent.size(), 1u);
    EXPECT_EQ(player.sent.back(), Request(1, 4, EquipKindItem(5)));
    EXPECT_TRUE(g_WaitingForServer);
    // Sending the request switches the cursor and locks it until the reply comes.
    EXPECT_EQ(host.calls, std::vector<std::string>{"cursor 6 lock"});
    // While the request waits the tick neither shows costs nor sends.
    tip.showFlag = false;
    // A complete click on another damaged item, which would send a second request if the first
    // were not waiting.
    Frame(Over(inv.bag[0]), MOUSE_LBCLICK);
    Frame(Over(inv.bag[0]), MOUSE_LBCLICKED);
    EXPECT_FALSE(tip.showFlag);
    EXPECT_EQ(player.sent.size(), 1u);

    host.calls.clear();
    // The reply carries the new total of gold and not the price: 5000 less 600 leaves 4400.
    inv.RepairMgr().ReceiveResultFromServer(1, 4400);
    EXPECT_EQ(inv.equipment[4]->durability, 100);
    EXPECT_FALSE(inv.equipment[4]->icon->Style() & CR4UIIcon::kStyleRedTint);
    EXPECT_EQ(me.m_iGold, 4400);
    EXPECT_EQ(inv.FindChildString("text_gold")->GetString(), "4,400");
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(host.calls, std::vector<std::string>{"cursor 7 lock"});

    // Another result changes only the gold.
    inv.equipment[4]->durability = 10;
    // Result 0 leaves the item at 10, but the total in the reply is still taken over.
    inv.RepairMgr().ReceiveResultFromServer(0, 4300);
    EXPECT_EQ(inv.equipment[4]->durability, 10);
    EXPECT_EQ(me.m_iGold, 4300);
}

struct RepairClickCase {
    const char* name;
    char press, release;    // 'e' equipment slot 4, 'b' bag slot 0, '-' no item
    int durability;         // of both items
    int maxDurability;      // of both items' basic rows
    std::int32_t gold;
    bool sent;
    bool refused;           // text 3801
};

class RepairClickTable : public RepairModeTest, public ::testing::WithParamInterface<RepairClickCase> {};

TEST_P(RepairClickTable, SendsOnlyForAReleaseOnThePressedItemThePlayerCanPay)
{
    const RepairClickCase& c = GetParam();
    // The maximum is changed and reloaded before PutItems makes the entries, so that they are
    // built on the new rows.
    for (std::uint32_t id : {EquipKindItem(5), EquipKindItem(6)})
        rows.Basic(id).sCol19 = std::int16_t(c.maxDurability);
    rows.Reload();
    PutItems(c.durability);
    me.m_iGold = c.gold;
    OpenRepairMode();
    const auto at = [&](char where) {
        // The point 2, 2 lies over no item's icon.
        return where == 'e' ? Over(inv.equipment[4]) : where == 'b' ? Over(inv.bag[0]) : UIPoint{2, 2};
    };
    Frame(at(c.press), MOUSE_LBCLICK);
    Frame(at(c.release), MOUSE_LBCLICKED);
    if (c.sent) {
        ASSERT_EQ(player.sent.size(), 1u);
        EXPECT_EQ(player.sent.back(), c.release == 'e' ? Request(1, 4, EquipKindItem(5)) : Request(2, 0, EquipKindItem(6)));
    } else {
        EXPECT_TRUE(player.sent.empty());
    }
    EXPECT_EQ(g_WaitingForServer, c.sent);
    const std::vector<std::pair<std::string, std::uint32_t>> refusal{{GetText(3801), 0xFFFF00FF}};
    // Compares the whole list, so cases that are neither sent nor refused, such as full
    // durability, must also pass without a message.
    EXPECT_EQ(player.messages, c.refused ? refusal : decltype(refusal){});
}

// The two gold cases stand on either side of the cost of 600: exactly 600 pays, 599 is refused
// with the text. Only that shortage shows a message, while a click that misses or costs nothing
// ends silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairClickTable,
    ::testing::Values(RepairClickCase{"equipment_item", 'e', 'e', 40, 100, 5000, true, false},
                      RepairClickCase{"bag_item", 'b', 'b', 40, 100, 5000, true, false},
                      RepairClickCase{"gold_just_enough", 'e', 'e', 40, 100, 600, true, false},
                      RepairClickCase{"pressed_on_one_released_on_another", 'b', 'e', 40, 100, 5000, false, false},
                      RepairClickCase{"pressed_on_no_item", '-', 'e', 40, 100, 5000, false, false},
                      RepairClickCase{"released_on_no_item", 'e', '-', 40, 100, 5000, false, false},
                      RepairClickCase{"full_durability_costs_nothing", 'e', 'e', 100, 100, 5000, false, false},
                      RepairClickCase{"no_maximum_durability", 'e', 'e', 0, 0, 5000, false, false},
                      RepairClickCase{"cost_above_the_gold", 'e', 'e', 40, 100, 599, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RepairModeTest, AReplyAfterRepairModeEndedTakesOnlyTheGold)
{
    LogCapture log;
    PutItems();
    OpenRepairMode();
    Frame(Over(inv.equipment[4]), MOUSE_LBCLICK);
    Frame(Over(inv.equipment[4]), MOUSE_LBCLICKED);
    ASSERT_TRUE(g_WaitingForServer);
    // Leaving repair mode is allowed while a request waits, so its reply can arrive when the mode
    // has already ended.
    EXPECT_TRUE(inv.HandleKeyDown(1)); // Escape leaves repair mode while the request waits
    EXPECT_EQ(inv.Mode(), 1);
    host.calls.clear();
    inv.RepairMgr().ReceiveResultFromServer(1, 4400);
    EXPECT_EQ(host.calls, std::vector<std::string>{}) << "the repair cursor stays restored and unlocked";
    EXPECT_EQ(me.m_iGold, 4400);
    EXPECT_EQ(inv.FindChildString("text_gold")->GetString(), "4,400");
    EXPECT_FALSE(g_WaitingForServer);
    // The item keeps its 40 although the result was 1, because after repair mode the reply updates
    // only the gold and the waiting flag.
    EXPECT_EQ(inv.equipment[4]->durability, 40);
    EXPECT_TRUE(log.Has("ItemRepair - result 1 after repair mode, only the gold taken"));
}

TEST_F(InventoryTest, RepairTooltipNamesCostOrNoRepairAndStaysOnANarrowScreen)
{
    CUIRepairTooltipDlg tip;
    LoadRepairTooltip(tip);
    Put(0, 4, EquipKindItem(5), 1, 40);
    Put(1, 0, kArrows, 5);
    tip.showFlag = true;
    tip.entry = inv.equipment[4];
    tip.cost = 600;
    tip.affordable = false;
    // To the right of x 1000 the 150 wide tooltip would reach 1150, past the screen's 1024, so it
    // is placed to the left and starts at 850.
    tip.cursor = {1000, 300};
    tip.Render();
    EXPECT_EQ(tip.Text(CUIRepairTooltipDlg::kRepairGold)->GetString(), "T6082 600");
    EXPECT_EQ(tip.Text(CUIRepairTooltipDlg::kRepairGold)->Color(), CUIRepairTooltipDlg::kUnaffordableColor);
    EXPECT_EQ(tip.Text(CUIRepairTooltipDlg::kDurCurrent)->GetString(), "T4524 40");
    EXPECT_EQ(tip.Region().left, 1000 - 150) << "flipped left of the cursor at the screen's edge";

    // Arrows can't be repaired, so the title says so and the cost line is hidden, even though the
    // cost of 600 is still set from before.
    tip.entry = inv.bag[0];
    tip.cursor = {5, 5};
    tip.Render();
    EXPECT_EQ(tip.Text(CUIRepairTooltipDlg::kTitle)->GetString(), "T6085");
    EXPECT_FALSE(tip.Text(CUIRepairTooltipDlg::kRepairGold)->IsVisible());
    // Near the top edge the tooltip must not be pushed above the screen.
    EXPECT_GE(tip.Region().top, 0);

    tip.showFlag = false;
    tip.Render();
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(InventoryTest, RepairTooltipOutlivesTheEntryItShowedLast)
{
    CUIRepairTooltipDlg tip;
    LoadRepairTooltip(tip);
    Put(1, 0, EquipKindItem(5), 1, 40);
    Put(1, 1, EquipKindItem(5), 1, 70);
    tip.showFlag = true;
    tip.entry = inv.bag[0];
    tip.cost = 600;
    tip.Render();
    EXPECT_EQ(tip.Text(CUIRepairTooltipDlg::kDurCurrent)->GetString(), "T4524 40");
    // Frees the entry that the tooltip drew last, while the tooltip still points to it.
    inv.SetSlotItem(1, 0, 0, EquipKindItem(5), 0); // used up or taken while shown
    // The new entry is set before the next render, which must then show 70 without reading
    // anything from the freed one.
    tip.entry = inv.bag[1];
    tip.Render();
    EXPECT_EQ(tip.Text(CUIRepairTooltipDlg::kDurCurrent)->GetString(), "T4524 70");
}

// --- NPC menu ---

TEST_F(InventoryTest, NpcMenuShowsRepairAtSmithsAndOpensRepairModeUnlessTheShopIsOpen)
{
    CUINPCEvent menu;
    ASSERT_TRUE(widgets::LoadWidgetTree(menu, widgets::WidgetTree("base_npcevent", {0, 0, 200, 120},
                                                                   {{1, "Btn_Sale", {0, 0, 100, 20}},
                                                                    {1, "Btn_Repair", {0, 20, 100, 40}},
                                                                    {6, "Text_Repair", {100, 20, 200, 40}},
                                                                    {6, "Text_Title", {0, 40, 200, 60}},
                                                                    {1, "btn_close", {0, 60, 100, 80}}})));
    // Registered with the host like the inventory, so that the windows can find each other through
    // its table.
    host.windows.npcEvent = &menu;
    // The first argument picks the kind of NPC: 0 hides the repair button and has its own title,
    // while 1 shows it. The second is the trade id that TradeId gives back.
    menu.Open(0, 77, -1);
    EXPECT_EQ(menu.FindChildString("Text_Title")->GetString(), "T3302");
    EXPECT_FALSE(menu.FindChildButton("Btn_Repair")->IsVisible());
    menu.Open(1, 77, 12);
    EXPECT_EQ(menu.FindChildString("Text_Title")->GetString(), "T3301");
    EXPECT_TRUE(menu.FindChildButton("Btn_Repair")->IsVisible());
    EXPECT_EQ(menu.TradeId(), 77);

    CUITransactionDlg shop;
    host.windows.transaction = &shop;
    // Only the shop's visibility matters to the menu, so it needs no layout.
    shop.SetVisibleQuiet(true);
    menu.ReceiveMessage(menu.FindChildButton("Btn_Repair"), UIMSG_PRESSED);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_FALSE(inv.IsVisible() && inv.Mode() == 2) << "with the shop open the button only hides the menu";

    shop.SetVisibleQuiet(false);
    // The inventory is hidden first, so that its being visible afterwards can only come from the
    // button.
    inv.SetVisibleQuiet(false);
    menu.Open(1, 77, 12);
    menu.ReceiveMessage(menu.FindChildButton("Btn_Repair"), UIMSG_PRESSED);
    EXPECT_TRUE(inv.IsVisible());
    EXPECT_EQ(inv.Mode(), 2);

    menu.Open(1, 77, 12);
    // The menu leaves Enter unhandled for others and takes only Escape, which closes it.
    EXPECT_FALSE(menu.HandleKeyDown(28));
    EXPECT_TRUE(menu.HandleKeyDown(1));
    EXPECT_FALSE(menu.IsVisible());
}

} // namespace

namespace {

// The demo's layouts of these windows hold every control the windows bind.
TEST(DemoItemLayouts, HoldEveryControlTheItemWindowsBind)
{
    // Collects the demo layouts by name. A name missing from them makes the at calls below throw,
    // which fails the test.
    std::map<std::string, fixtures::UifElement> layouts;
    for (auto& [name, root] : demo::ItemLayouts())
        layouts[name] = root;

    CUIInventory inv;
    ASSERT_TRUE(widgets::LoadWidgetTree(inv, layouts.at(demo::kInventoryLayout)));
    inv.InitIconWnd(WndKindInventory);
    EXPECT_EQ(inv.WndKind(), WndKindInventory) << "the character and confirmation areas are there";
    // A slot without an area would leave its entry nowhere to be drawn or dropped, so each one is
    // checked by its index.
    for (int i = 0; i < CUIInventory::kEquipmentSlots; ++i)
        EXPECT_NE(inv.SlotArea(CUIInventory::kAreaEquipment, i), nullptr) << "equipment " << i;
    for (int i = 0; i < CUIInventory::kBagSlots; ++i) {
        EXPECT_NE(inv.SlotArea(CUIInventory::kAreaBag, i), nullptr) << "bag " << i;
        // The count texts are found by bag slot number, so each slot needs a text with the same
        // index.
        EXPECT_NE(inv.GetChildStringByIndex(i), nullptr) << "count " << i;
    }
    EXPECT_NE(inv.WeightText(), nullptr);
    EXPECT_NE(inv.FindChildString("text_gold"), nullptr);

    CUINPCEvent menu;
    ASSERT_TRUE(widgets::LoadWidgetTree(menu, layouts.at(demo::kNpcMenuLayout)));
    for (const char* id : {"Btn_Sale", "Btn_Repair", "btn_close"})
        EXPECT_NE(menu.FindChildButton(id), nullptr) << id;

    CUIRepairTooltipDlg tip;
    ASSERT_TRUE(widgets::LoadWidgetTree(tip, layouts.at(demo::kRepairTooltipLayout)));
    // The tooltip's texts are bound by this call, so it has to come after the layout is loaded and
    // before Text is used.
    tip.InitControls();
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(tip.Text(i), nullptr) << i;
}

} // namespace
