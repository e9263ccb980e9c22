/*
 * Checks item entries, the lookups of the window that shows them, and the life of a move request.
 * The request lives in globals: BeginPendingMove fills PendingIconMove and raises
 * g_WaitingForServer, and EndPendingMove clears both. FreeEntry ties entries to those globals: it
 * tells the watchers while the records still name the entry, then clears the drags and the move
 * that name it. The PendingMoveRule fixture resets the move and the flag around each test, while
 * the drag records are left to the test that uses them.
 */
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CR4UIWndBase.h"

#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using widgets::Widget;

TEST(ItemSlot, CloneCopiesTheEntryAndGivesItsIconANewOneUnderTheOtherWindow)
{
    __TABLE_ITEM_BASIC basic{};
    basic.dwID = 120050000;
    ItemSlot plain;
    plain.iconFile = "UI\\ItemIcon_1_2005_00_0.dxt";
    // The entry only points at the table row, and a clone shares that pointer, so the row must
    // outlive both.
    plain.basic = &basic;
    plain.count = 7;
    plain.durability = 130;

    // No target window is needed here, because there is no icon to create under it.
    std::unique_ptr<ItemSlot> copy(plain.Clone(nullptr));
    EXPECT_EQ(copy->icon, nullptr) << "an entry without an icon is copied without one";
    EXPECT_EQ(copy->iconFile, plain.iconFile);
    EXPECT_EQ(copy->basic, &basic);
    EXPECT_EQ(copy->ext, nullptr);
    EXPECT_EQ(copy->count, 7);
    EXPECT_EQ(copy->durability, 130);

    CR4UIBase source, target;
    auto* icon = new CR4UIIcon();
    icon->Init(&source);
    // UV rect, style and visibility are all set explicitly before cloning, so that each can be
    // compared on the new icon.
    icon->SetUVRect({0, 0, 0.703125f, 0.703125f});
    icon->SetStyle(0x110 | UISTYLE_ICON_CERTIFICATION_NEED);
    icon->SetVisibleQuiet(false);
    // The entry gets its icon only now, since the first copy had to be made without one. The icon
    // remains a child of the source window.
    plain.icon = icon;

    std::unique_ptr<ItemSlot> withIcon(plain.Clone(&target));
    ASSERT_NE(withIcon->icon, nullptr);
    EXPECT_NE(withIcon->icon, icon);
    EXPECT_EQ(withIcon->icon->Parent(), &target);
    EXPECT_EQ(target.Children().size(), 1u);
    EXPECT_EQ(source.Children().size(), 1u) << "the copied entry's icon stays where it was";
    EXPECT_EQ(withIcon->icon->UIType(), UI_TYPE_ICON);
    // The source icon was never given a texture, so this name can only come from the entry's
    // iconFile.
    EXPECT_EQ(withIcon->icon->TextureName(), plain.iconFile);
    EXPECT_EQ(withIcon->icon->UVRect(), icon->UVRect());
    EXPECT_EQ(withIcon->icon->Style(), icon->Style());
    EXPECT_FALSE(withIcon->icon->IsVisible());
    EXPECT_EQ(withIcon->count, 7);
    // The new icon belongs to the target window and goes with it.
}

TEST(IconWindowBase, FindsSlotAreasAndStringsByTheDecimalTextOfTheIndex)
{
    CR4UIWndBase window;
    // The name 0 occurs as a bag area, a store area and a string, so a lookup must match kind and
    // type as well as name. The area 00 must not be taken for index 0. Each area has its own left
    // edge, by which the cases recognise it.
    ASSERT_TRUE(widgets::LoadWidgetTree(window, widgets::WidgetTree("base_icon", {0, 0, 300, 300},
                                                                    {
                                                                        {9, "0", {0, 0, 10, 10}, 2},
                                                                        {9, "-1", {10, 0, 20, 10}, 2},
                                                                        {9, "0", {20, 0, 30, 10}, 3},
                                                                        {9, "00", {30, 0, 40, 10}, 2},
                                                                        {9, "1", {40, 0, 50, 10}, 6},
                                                                        {6, "0", {0, 20, 50, 30}},
                                                                        {6, "12", {0, 40, 50, 50}},
                                                                    })));
    EXPECT_EQ(window.WndKind(), WndKindNone);
    struct Case {
        UIAreaType type;
        int index;
        int left; // of the area found; -1: none
    };
    // Index 1 exists only as a loot area: asking for it as a bag finds nothing, asking as loot
    // finds the one at 40. Index -1 is looked up like any other number and finds the bag area of
    // that name, but no store area.
    const Case cases[] = {
        {AreaTypeBag, 0, 0},  {AreaTypeBag, -1, 10}, {AreaTypeStore, 0, 20},
        {AreaTypeBag, 1, -1}, {AreaTypeLoot, 1, 40}, {AreaTypeStore, -1, -1},
    };
    for (const Case& c : cases) {
        CR4UIArea* area = window.GetChildAreaByIndex(c.type, c.index);
        if (c.left < 0) {
            EXPECT_EQ(area, nullptr) << c.type << " " << c.index;
        } else {
            ASSERT_NE(area, nullptr) << c.type << " " << c.index;
            EXPECT_EQ(area->Region().left, c.left) << c.type << " " << c.index;
        }
    }
    // Stops the test before the next line dereferences the result; the top edge of 40 then tells
    // string 12 from string 0 at 20.
    ASSERT_NE(window.GetChildStringByIndex(12), nullptr);
    EXPECT_EQ(window.GetChildStringByIndex(12)->Region().top, 40);
    EXPECT_EQ(window.GetChildStringByIndex(1), nullptr) << "an area named 1 is no string";

    window.InitIconWnd(WndKindWareHouse);
    EXPECT_EQ(window.WndKind(), WndKindWareHouse);
}

TEST(IconWindowBase, ClearingHighlightsTouchesOnlyTheIconsStyleBit)
{
    CR4UIWndBase window;
    auto* icon = new CR4UIIcon();
    icon->Init(&window);
    icon->SetStyle(0x110 | UISTYLE_ICON_HIGHLIGHT | UISTYLE_ICON_NO_DURABILITY);
    auto* other = new CR4UIBase();
    other->Init(&window);
    // A plain widget carrying the same bit. It must keep it, so the clearing has to look at the
    // kind of child and not just at its style.
    other->SetStyle(UISTYLE_ICON_HIGHLIGHT);
    window.ClearIconHighlights();
    EXPECT_EQ(icon->Style(), 0x110u | UISTYLE_ICON_NO_DURABILITY);
    EXPECT_EQ(other->Style(), UISTYLE_ICON_HIGHLIGHT);
}

} // namespace

namespace {

// The id is basic / 1000 * 1000 + ext % 1000 in unsigned arithmetic. For 120050000 and 1402 that
// is 120050000 + 402 = 120050402.
TEST(ItemSlot, ItemIdIsTheBasicIdRoundedDownPlusTheExtensionKey)
{
    struct Case {
        bool basic, ext;
        std::uint32_t basicId, extId, id;
    };
    const Case cases[] = {
        {false, true, 120050000, 7, 0},             // no basic row: no item
        {true, false, 120050000, 7, 120050000},     // no extension row: the basic id
        {true, false, 120050999, 0, 120050000},     // rounded down to a multiple of 1000
        {true, true, 120050000, 7, 120050007},      // the extension key added
        {true, true, 120050000, 1402, 120050402},   // only the extension id mod 1000 counts
        {true, true, 4294967000u, 295, 4294967295u}, // unsigned: the largest id is no negative number
    };
    for (const Case& c : cases) {
        // Both rows are filled in for every case, and only the entry's pointers decide which of
        // them count. In the first case the basic row has a valid id, but the entry does not point
        // to it, so the result is 0.
        __TABLE_ITEM_BASIC basic{};
        basic.dwID = c.basicId;
        __TABLE_ITEM_EXT ext{};
        ext.dwID = c.extId;
        ItemSlot entry;
        entry.basic = c.basic ? &basic : nullptr;
        entry.ext = c.ext ? &ext : nullptr;
        EXPECT_EQ(entry.ItemID(), c.id) << c.basicId << " + " << c.extId;
    }
}

// Gives each test a state with no move and no waiting request. Both are globals, so without this
// the outcome would depend on the order of the tests.
struct PendingMoveRule : ::testing::Test {
    void SetUp() override
    {
        PendingIconMove = {};
        g_WaitingForServer = false;
    }
    // Needed after the test as well: the first test ends with a move begun on a local entry, and
    // the record would go on pointing at it after the entry is gone.
    void TearDown() override { SetUp(); }
};

TEST_F(PendingMoveRule, OneRequestAtATimeAndARepliesOnlyToItsOwnWindowKind)
{
    ItemSlot first, second;
    // A refused move must leave the flag down, because no request would be under way whose end
    // could lower it again.
    EXPECT_FALSE(BeginPendingMove(nullptr, {WndKindInventory, IconAreaBag, 1})) << "nothing to move";
    EXPECT_FALSE(g_WaitingForServer);

    // The position is the window kind, the area and the slot within it. The kind is what
    // PendingMoveOf compares below.
    ASSERT_TRUE(BeginPendingMove(&first, {WndKindNpcShop, IconAreaStorePane, 4}));
    EXPECT_TRUE(g_WaitingForServer);
    EXPECT_EQ(PendingIconMove.moved, &first);
    EXPECT_EQ(PendingIconMove.movedFrom.slot, 4);
    EXPECT_EQ(PendingIconMove.swapped, nullptr);
    EXPECT_TRUE(PendingMoveOf(WndKindNpcShop));
    EXPECT_FALSE(PendingMoveOf(WndKindInventory)) << "the inventory's reply does not take the shop's move";

    // A second writer is refused while the first request waits; the record stays the first's.
    EXPECT_FALSE(BeginPendingMove(&second, {WndKindInventory, IconAreaBag, 2}));
    EXPECT_EQ(PendingIconMove.moved, &first);
    EXPECT_EQ(PendingIconMove.movedFrom.wndKind, WndKindNpcShop);

    // Beginning a move leaves this field null, so the displaced entry is filled in afterwards, and
    // ending the move must clear it too.
    PendingIconMove.swapped = &second;
    EndPendingMove();
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_EQ(PendingIconMove.swapped, nullptr);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_FALSE(PendingMoveOf(WndKindNpcShop)) << "no move waits";
    // The very call that was refused above succeeds once the first move has ended.
    EXPECT_TRUE(BeginPendingMove(&second, {WndKindInventory, IconAreaBag, 2}));
}

// A watcher that records what it was told and, like a count entry's Cancel, frees another entry it
// holds and tries the freed one again.
struct RecordingWatcher : ItemEntryWatcher {
    // Runs inside FreeEntry and calls it again, so it is entered a second time for the other
    // entry. That nested call does not match mine and only records.
    void ForgetEntry(const ItemSlot& entry) override
    {
        told.push_back(&entry);
        // What the watcher sees while it is told: the records still name the entry.
        sawPending |= PendingIconMove.moved == &entry || PendingIconMove.swapped == &entry;
        // Accumulates over the calls, so the nested call about the other entry cannot wipe out
        // what was seen for the first one.
        sawDrag |= SelectedIconInfo.entry == &entry;
        if (&entry == *mine) {
            FreeEntry(other);
            // The comparison has just shown that the owner's slot still names this entry, so this
            // really is a second free of an entry already being freed. It must neither tell the
            // watchers again nor delete twice.
            FreeEntry(*mine);
        }
    }
    std::vector<const ItemSlot*> told;
    // Points at the owner's pointer and not at the entry, so that FreeEntry can null it.
    // ForgetEntry dereferences it unchecked, so it must be set before an entry is freed.
    ItemSlot** mine = nullptr;
    ItemSlot* other = nullptr;
    bool sawPending = false, sawDrag = false;
};

TEST_F(PendingMoveRule, FreeingAnEntryEndsTheDragsAndTheMoveThatNameItAndTellsTheWatchersFirst)
{
    CR4UIBase window;
    auto* moved = new ItemSlot;
    auto* swapped = new ItemSlot;
    moved->icon = new CR4UIIcon();
    moved->icon->Init(&window);
    ASSERT_EQ(window.Children().size(), 1u);
    ASSERT_TRUE(BeginPendingMove(moved, {WndKindInventory, IconAreaBag, 1}));
    PendingIconMove.swapped = swapped;
    // The icon drag names the entry about to be freed and the skill drag names the other one, so
    // the first free has to clear one and leave the other.
    SelectedIconInfo = {{WndKindInventory, IconAreaBag, 1}, moved};
    g_SkillIconDrag = {{WndKindHotKey, 0, 2}, swapped};
    // Constructing the watcher is enough for it to be told; there is no separate registration
    // call.
    RecordingWatcher watcher;
    ItemSlot* held = moved; // the slot the watcher's owner keeps it in
    watcher.mine = &held;
    watcher.other = new ItemSlot;

    // FreeEntry takes the pointer by reference and nulls only this one. The variable moved keeps
    // its old value and must not be read after this line.
    FreeEntry(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(watcher.sawPending);
    EXPECT_TRUE(watcher.sawDrag);
    EXPECT_EQ(watcher.other, nullptr) << "a watcher may free other entries";
    EXPECT_EQ(SelectedIconInfo.entry, nullptr);
    EXPECT_EQ(SelectedIconInfo.pos.wndKind, WndKindNone);
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    // Ending the move drops the reference but does not free the displaced entry, which is used
    // again below.
    EXPECT_EQ(PendingIconMove.swapped, nullptr);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_TRUE(window.Children().empty()) << "the icon left its window";
    EXPECT_EQ(g_SkillIconDrag.entry, swapped) << "the other drag names another entry";

    EXPECT_EQ(watcher.told.size(), 2u) << "told once about each entry, the nested one included";

    // Freeing the entry a move displaces ends that move too, and the skill drag naming it.
    ItemSlot* next = new ItemSlot;
    ASSERT_TRUE(BeginPendingMove(next, {WndKindInventory, IconAreaBag, 3}));
    PendingIconMove.swapped = swapped;
    // The watcher hears of this one too, but its owner's slot is null by now, so it only records
    // and frees nothing.
    FreeEntry(swapped);
    EXPECT_EQ(swapped, nullptr);
    EXPECT_EQ(PendingIconMove.moved, nullptr);
    EXPECT_FALSE(g_WaitingForServer);
    EXPECT_EQ(g_SkillIconDrag.entry, nullptr);
    // Ending the move did not free the entry that was being moved, so the test still has to.
    FreeEntry(next);
    FreeEntry(swapped); // null: nothing
    // The fixture does not reset the two drag records, so the test leaves them empty itself.
    SelectedIconInfo = {};
    g_SkillIconDrag = {};
}

} // namespace
