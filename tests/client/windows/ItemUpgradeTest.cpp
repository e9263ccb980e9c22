// The upgrade choice and the item upgrade window: which bag items become the target or a material, the
// request's bytes, drags and drops (an occupied material area refuses), clearing the choice, and the
// server's results with their animation.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/input/CGameInput.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/items/CUIUpgradeSelect.h"
#include "tests/support/LogCapture.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "tests/support/ItemRows.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/WidgetTree.h"

#include <gtest/gtest.h>

namespace {

using namespace item_rows;
using Bytes = std::vector<std::uint8_t>;

// Drives the item upgrade window and the choice window before it through their widget messages,
// and checks the request bytes, the bag and the animation that follow. The fixture builds item
// tables, two widget trees and the globals the windows read. A test then fills the bag, shows the
// window, chooses a target and materials, and answers with a hand-built reply. The window keeps
// pane entries of its own, so pane and inventory are checked separately. A sent request keeps the
// window busy until the animation of its result has run out.
constexpr std::uint32_t kUniqueSword = EquipKindItem(0) + kUnique;
constexpr std::uint32_t kUniqueShield = EquipKindItem(1) + kUnique;
constexpr std::uint32_t kPlainSword = EquipKindItem(0) + kPlain;
constexpr std::uint32_t kStone = kMaterial + kPlain;         // a material of an ordinary kind
constexpr std::uint32_t kDust = kPotions + kPlain;           // a countable material of kind 255
constexpr std::uint32_t kPowder = kArrows + kPlain;          // a countable material

// Seven squares of 32 a row with a gap of 2. Slot 9 is column 2 of row 1, so it spans 78 to 110
// across and 234 to 266 down. SetUp lays out the widgets with the same function, so an icon that
// returns home can be compared exactly.
UIRect PaneSlot(int i) { return {10 + 34 * (i % 7), 200 + 34 * (i / 7), 42 + 34 * (i % 7), 232 + 34 * (i / 7)}; }
// Material 4 spans 146 to 178 across. The row ends at 132 down, well above the pane that starts at
// 200, so a drop point cannot hit both.
UIRect MaterialArea(int i) { return {10 + 34 * i, 100, 42 + 34 * i, 132}; }
constexpr UIRect kUpgradeArea{100, 20, 132, 52};
constexpr UIRect kResultArea{150, 20, 182, 52};
UIPoint Centre(const UIRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Builds a result payload of 1 + 4 + 1 + 9 * 5 = 51 bytes: the result, the item id, the target's
// bag slot, then nine pairs of material id and slot. The list is taken by value because it is
// padded here.
Bytes Reply(std::uint8_t result, std::uint32_t itemId, std::uint8_t target,
            std::vector<std::pair<std::uint32_t, std::uint8_t>> materials)
{
    Bytes b{result};
    // Lowest byte first, so 379010000 is written as 208, 59, 151, 22.
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    put(itemId);
    b.push_back(target);
    // An unused place is id 0 with slot 255, the same filler the request carries. A list of more
    // than nine would be cut to nine.
    materials.resize(9, {0, 255});
    for (const auto& [id, slot] : materials) {
        put(id);
        b.push_back(slot);
    }
    return b;
}

// Members are destroyed in reverse order, so the tables, declared first, outlive the inventory and
// the windows, whose entries point to table rows.
struct ItemUpgrade : ::testing::Test {
    void SetUp() override
    {
        // Potions get item kind 255 as well and arrows do not. That puts kDust and kPowder in
        // different groups, so one of each can be held together.
        TableCol::ItemUpgradeMaterial(rows.Basic(kPotions)) = 255;
        TableCol::ItemKind(rows.Basic(kPotions)) = 255;
        // Shows up in the success test, where the upgraded item's durability of 120 includes these
        // 20.
        TableCol::ExtDurabilityBonus(rows.Ext(kPlus7)) = 20;
        TableCol::ItemUpgradeMaterial(rows.Basic(kArrows)) = 255;
        for (int n = 6700; n <= 6705; ++n)
            rows.Texts().push_back(NumberedTexts({{n, 0}})[0]);
        rows.Reload();
        // The windows reach the player and the input through globals. Both point into this
        // fixture, so TearDown has to clear them before the fixture is destroyed.
        OwnPlayer = &own;
        own.m_eNation = 1;
        own.m_eRace = 1;
        own.m_iGold = 1234567;
        GameInput = &input;
        // Neither window is handed the other here; they are found through the host, which is how
        // the choice can open the upgrade.
        host.windows.inventory = &inventory;
        host.windows.itemUpgrade = &upgrade;
        host.windows.upgradeSelect = &select;

        std::vector<widgets::Widget> w;
        for (int i = 0; i < CUIItemUpgrade::kPaneSlots; ++i) {
            const UIRect r = PaneSlot(i);
            w.push_back({9, "a_slot_" + std::to_string(i), {r.left, r.top, r.right, r.bottom}});
            w.push_back({6, "s_count_" + std::to_string(i), {r.left, r.bottom - 8, r.right, r.bottom}});
        }
        for (int i = 0; i < CUIItemUpgrade::kMaterials; ++i) {
            const UIRect r = MaterialArea(i);
            w.push_back({9, "a_m_" + std::to_string(i), {r.left, r.top, r.right, r.bottom}});
        }
        for (int i = 0; i < CUIItemUpgrade::kFrames; ++i) {
            w.push_back({4, "img_f_load_" + std::to_string(i), {0, 0, 200, 100}});
            w.push_back({4, "img_s_load_" + std::to_string(i), {0, 0, 200, 100}});
        }
        // The covers are the upper and lower halves of the frame images. The failure test checks
        // that the first one ends at this place again after moving.
        w.push_back({4, "img_cover_01", {0, 0, 200, 50}});
        w.push_back({4, "img_cover_02", {0, 50, 200, 100}});
        w.push_back({9, "a_upgrade", {kUpgradeArea.left, kUpgradeArea.top, kUpgradeArea.right, kUpgradeArea.bottom}});
        w.push_back({9, "a_result", {kResultArea.left, kResultArea.top, kResultArea.right, kResultArea.bottom}});
        w.push_back({6, "text_gold", {10, 400, 100, 420}});
        for (const char* id : {"btn_ok", "btn_cancel", "btn_close"})
            w.push_back({1, id, {200, 400, 240, 420}});
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // child widgets without checking for null.
        ASSERT_TRUE(widgets::LoadWidgetTree(upgrade, widgets::WidgetTree("upgrade", {0, 0, 300, 450}, w)));
        // Starts hidden, so that SetVisible(true) in a test is a real opening and comes after the
        // bag has been filled.
        upgrade.SetVisibleQuiet(false);

        ASSERT_TRUE(widgets::LoadWidgetTree(select, widgets::WidgetTree("select", {0, 0, 100, 100},
                                                                        {{1, "upgrade_1", {0, 0, 10, 10}},
                                                                         {1, "upgrade_2", {0, 20, 10, 30}},
                                                                         {1, "btn_close", {0, 40, 10, 50}}})));
    }
    void TearDown() override
    {
        GameInput = nullptr;
        OwnPlayer = nullptr;
    }
    // Puts a bag item in place (before the window is shown) and returns it.
    ItemSlot* Bag(int slot, std::uint32_t itemId, int count = 1)
    {
        // A reference to the pointer, so the delete and the assignment act on the bag slot itself.
        // Deleting an empty slot's null is harmless, but a pointer returned earlier for the same
        // slot is dead afterwards.
        ItemSlot*& e = inventory.bag[std::size_t(slot)];
        delete e;
        e = rows.Entry(itemId, count);
        // Names an icon file but creates no icon. The last test of this fixture relies on the bag
        // entry having none.
        e->iconFile = "UI\\item.dxt";
        return e;
    }
    // Needs a pane entry in the slot. After a failed upgrade the target's entry is null, and this
    // would dereference it.
    CR4UIIcon* PaneIcon(int slot) const { return upgrade.PaneEntry(slot)->icon; }
    void RightClick(int slot) { upgrade.ReceiveMessage(PaneIcon(slot), UIMSG_ICON_RPRESS); }
    // Plays a whole drag: the mouse over the slot, the moving state, the grab, the mouse at the
    // drop point, the release. The position is set before each message because the window takes it
    // from the input, not from the message.
    void DragTo(int slot, const UIPoint& drop)
    {
        input.SetMousePos(Centre(PaneSlot(slot)));
        upgrade.SetState(UI_STATE_ICON_MOVING);
        upgrade.ReceiveMessage(PaneIcon(slot), UIMSG_ICON_GRAB);
        input.SetMousePos(drop);
        // The release goes to the icon of whatever is being dragged, looked up after the grab. A
        // grab that started no drag leaves Dragged() null, and then there is nothing to release.
        if (upgrade.Dragged())
            upgrade.ReceiveMessage(upgrade.Dragged()->icon, UIMSG_ICON_UP);
    }
    void Receive(const Bytes& payload)
    {
        // The payload starts at the result byte with no opcode in front, since it goes straight to
        // the handler.
        Packet p(payload.data(), payload.size());
        upgrade.MsgRecv_ItemUpgrade(p);
    }
    std::vector<Bytes> Requests() const
    {
        std::vector<Bytes> out;
        // Other packets may have been recorded too, so they are picked by their first byte. The
        // empty check has to come before p[0].
        for (const Bytes& p : player.sent)
            if (!p.empty() && p[0] == 0x5B)
                out.push_back(p);
        return out;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& [text, colour] : player.messages)
            out.push_back(text);
        return out;
    }

    ItemTables rows;
    CPlayerMySelf own;
    CGameInput input;
    RecordingMainProcHost host;
    RecordingPlayerHost player;
    CUIInventory inventory;
    CUIItemUpgrade upgrade;
    CUIUpgradeSelect select;
};

TEST_F(ItemUpgrade, TheChoiceOpensTheUpgradeWithTheNpcOrSaysTheOtherKindIsMissing)
{
    select.NpcId = 77;
    // The second choice has no window behind it: it shows a message box, hides the choice and
    // leaves the upgrade window closed.
    select.ReceiveMessage(select.FindChildButton("upgrade_2"), UIMSG_PRESSED);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "CUIRingUpgrade needs to be implemented.");
    EXPECT_EQ(host.boxes[0].title, "Not implemented");
    EXPECT_FALSE(upgrade.IsVisible());
    EXPECT_FALSE(select.IsVisible());

    // The press above hid the choice, so it is shown again before the other button is tried.
    select.SetVisible(true);
    select.ReceiveMessage(select.FindChildButton("upgrade_1"), UIMSG_PRESSED);
    EXPECT_TRUE(upgrade.IsVisible());
    EXPECT_EQ(upgrade.NpcId, 77);
    EXPECT_FALSE(select.IsVisible());
    EXPECT_EQ(upgrade.FindChildString("text_gold")->GetString(), "1,234,567");
}

TEST_F(ItemUpgrade, RightClicksChooseTheTargetAndOneMaterialOfEachGroup)
{
    Bag(3, kUniqueSword);
    Bag(4, kUniqueShield);
    Bag(5, kPlainSword);
    Bag(7, kStone);
    Bag(8, kStone);
    Bag(9, kDust);
    upgrade.SetVisible(true);
    upgrade.NpcId = 0x1234;

    RightClick(5);
    EXPECT_EQ(upgrade.Target(), CUIItemUpgrade::kNone) << "a plain item is no target";
    // Target() gives the bag slot the item came from, while the icon itself leaves the pane for
    // the upgrade area.
    RightClick(3);
    EXPECT_EQ(upgrade.Target(), 3);
    EXPECT_EQ(PaneIcon(3)->Region(), kUpgradeArea);
    // A right click means the target while none is chosen and a material afterwards. The shield
    // would do as a target but is no material, so nothing moves.
    RightClick(4);
    EXPECT_EQ(upgrade.Target(), 3) << "a second unique item is tried as a material and fails";
    EXPECT_EQ(upgrade.Material(0), nullptr);

    RightClick(7);
    EXPECT_EQ(upgrade.MaterialSource(0), 7);
    EXPECT_EQ(upgrade.Material(0)->icon->Region(), MaterialArea(0));
    // Slot 8 holds the same stone as slot 7. Its group is already taken, so the free area 1 stays
    // empty.
    RightClick(8);
    EXPECT_EQ(upgrade.Material(1), nullptr) << "one material of the ordinary kinds only";

    // After the two leading bytes come the NPC 0x1234 as 0x34, 0x12, the target's id and slot 3,
    // then nine places of five bytes. The eight unused places repeat id 0 with slot 255.
    EXPECT_EQ(upgrade.BuildRequest(),
              (Bytes{0x5B, 0x02, 0x34, 0x12, 17, 121, 142, 6, // NPC, target item id 110000401
                     3,    208,  59,   151,  22, 7,                 // material 379010000 in slot 7
                     0,    0,    0,    0,    255,  0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255,
                     0,    0,    0,    0,    255,  0, 0, 0, 0, 255, 0, 0, 0, 0, 255}));

    // The dust belongs to the other group and takes the next free area, although its id is the
    // larger one. The areas follow the order of choosing; the request does not.
    RightClick(9);
    EXPECT_EQ(upgrade.MaterialSource(1), 9) << "a kind-255 material joins";
    RightClick(7);
    EXPECT_EQ(upgrade.Material(2), nullptr) << "with both groups held nothing more is taken";
    const Bytes request = upgrade.BuildRequest();
    // 9 bytes up to the target's slot plus 9 * 5 for the materials.
    EXPECT_EQ(request.size(), 54u);
    // Bytes 9 and 14 are the lowest bytes of the first two material ids, 13 and 18 their slots.
    // The dust from slot 9 now stands before the stone from slot 7.
    EXPECT_EQ((Bytes{request[9], request[13], request[14], request[18]}), (Bytes{80, 9, 208, 7}))
        << "sorted by item id, largest first: 389010000 before 379010000";

    // This answer sends the request. It has to match the bytes built just before, so building one
    // must not change the choice.
    upgrade.OnChildDialogResult(1, 1);
    EXPECT_EQ(Requests(), (std::vector<Bytes>{request}));
    EXPECT_TRUE(upgrade.Busy());
    RightClick(8);
    upgrade.ReceiveMessage(upgrade.FindChildButton("btn_cancel"), UIMSG_PRESSED);
    EXPECT_EQ(upgrade.Target(), 3) << "nothing changes while the request waits";
}

TEST_F(ItemUpgrade, ACountableMaterialGivesOneUnitAndClearingGivesItBack)
{
    Bag(3, kUniqueSword);
    // With a single unit the pane count drops to 0 and the icon is hidden, yet the entry stays in
    // place, so clearing can count it up again.
    Bag(6, kPowder, 1);
    upgrade.SetVisible(true);
    RightClick(3);
    RightClick(6);
    EXPECT_EQ(upgrade.PaneEntry(6)->count, 0);
    EXPECT_FALSE(PaneIcon(6)->IsVisible());
    EXPECT_EQ(inventory.bag[6]->count, 1) << "the inventory itself is not touched";

    // Cancel has to undo three things: the unit taken from the pane, the target's icon position
    // and the material area.
    upgrade.ReceiveMessage(upgrade.FindChildButton("btn_cancel"), UIMSG_PRESSED);
    EXPECT_EQ(upgrade.PaneEntry(6)->count, 1);
    EXPECT_TRUE(PaneIcon(6)->IsVisible());
    EXPECT_EQ(upgrade.Target(), CUIItemUpgrade::kNone);
    EXPECT_EQ(PaneIcon(3)->Region(), PaneSlot(3));
    EXPECT_EQ(upgrade.Material(0), nullptr);
}

TEST_F(ItemUpgrade, DragsPlaceTheTargetAndMaterialsAndAnOccupiedAreaRefusesTheDrop)
{
    Bag(3, kUniqueSword);
    Bag(6, kPowder, 2);
    Bag(9, kDust);
    upgrade.SetVisible(true);

    // The point (5, 5) lies outside all the areas and slots, so the drag counts as cancelled and
    // the sword stays a pane item.
    DragTo(3, {5, 5});
    EXPECT_EQ(upgrade.Target(), CUIItemUpgrade::kNone) << "dropped beside the target area";
    DragTo(3, Centre(kUpgradeArea));
    EXPECT_EQ(upgrade.Target(), 3);
    EXPECT_EQ(PaneIcon(3)->Region(), kUpgradeArea);

    // A drop picks its own area: number 4 is filled while 0 to 3 are empty, unlike a right click,
    // which took the areas from 0. One of the two units leaves the pane.
    DragTo(6, Centre(MaterialArea(4)));
    EXPECT_EQ(upgrade.MaterialSource(4), 6);
    EXPECT_EQ(upgrade.PaneEntry(6)->count, 1);
    EXPECT_EQ(upgrade.Dragged(), nullptr);

    // The refusal comes from the occupied area, not from the group: the same dust is accepted in
    // area 0 a few lines further down.
    DragTo(9, Centre(MaterialArea(4)));
    EXPECT_EQ(upgrade.MaterialSource(4), 6) << "the area keeps its material";
    EXPECT_EQ(upgrade.Material(4)->basic->dwID, kArrows);
    EXPECT_EQ(upgrade.PaneEntry(9)->count, 1) << "the refused unit went back";
    EXPECT_TRUE(PaneIcon(9)->IsVisible());
    DragTo(9, Centre(MaterialArea(0)));
    EXPECT_EQ(upgrade.MaterialSource(0), 9);

    // One powder unit lies in area 4 and one is left in the pane, so the count must come back to
    // 1, not 2.
    DragTo(6, {5, 5});
    EXPECT_EQ(upgrade.PaneEntry(6)->count, 1) << "a cancelled drag gives the unit back";
    EXPECT_EQ(upgrade.Dragged(), nullptr);
    EXPECT_EQ(upgrade.State(), UI_STATE_COMMON_NONE);
}

TEST_F(ItemUpgrade, AFailureDestroysTheTargetConsumesMaterialsAndPlaysTheFailureFrames)
{
    Bag(3, kUniqueSword);
    Bag(7, kPowder, 2);
    upgrade.SetVisible(true);
    RightClick(3);
    RightClick(7);
    upgrade.OnChildDialogResult(1, 1);

    // The second material names slot 40, outside the bag's 0 to 27. It has to be skipped without
    // stopping the first from being consumed.
    Receive(Reply(0, kUniqueSword, 3, {{kPowder, 7}, {kPowder, 40}}));
    EXPECT_EQ(inventory.bag[3], nullptr) << "the item is lost";
    EXPECT_EQ(inventory.bag[7]->count, 1) << "one unit consumed; the slot above 27 is ignored";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"T6701"}));
    EXPECT_EQ(player.messages[0].second, 0xFFFF00FFu);
    EXPECT_EQ(upgrade.PaneEntry(3), nullptr);
    EXPECT_EQ(upgrade.AnimationState(), CUIItemUpgrade::AnimResultArrived);

    // Just over a tenth of a second, so that one Tick is enough for one step. The first leaves the
    // arrived state, the second moves on to frame 1.
    FrameTime = 0.1001f;
    upgrade.Tick();
    EXPECT_EQ(upgrade.AnimationState(), CUIItemUpgrade::AnimFrames);
    EXPECT_TRUE(upgrade.Cover(0)->IsVisible());
    upgrade.Tick();
    EXPECT_EQ(upgrade.Frame(), 1);
    // Success and failure have image sets of their own. The flag picks the set, and the one of the
    // other result must stay hidden.
    EXPECT_TRUE(upgrade.FrameImage(false, 1)->IsVisible());
    EXPECT_FALSE(upgrade.FrameImage(true, 1)->IsVisible());
    // With the two ticks above this makes 20, after which the frames are done but the window is
    // still busy with the covers.
    for (int i = 0; i < 18; ++i)
        upgrade.Tick();
    EXPECT_EQ(upgrade.AnimationState(), CUIItemUpgrade::AnimFramesDone);
    // The limit of 12 keeps a stuck animation from hanging the test; the check below then reports
    // it.
    for (int i = 0; i < 12 && upgrade.Busy(); ++i)
        upgrade.Tick();
    EXPECT_FALSE(upgrade.Busy());
    EXPECT_EQ(upgrade.AnimationState(), CUIItemUpgrade::AnimIdle);
    EXPECT_FALSE(upgrade.Cover(0)->IsVisible());
    EXPECT_EQ(upgrade.Cover(0)->Region(), (UIRect{0, 0, 200, 50})) << "the covers are back home";
}

TEST_F(ItemUpgrade, ASuccessReplacesTheTargetsRowsAndShowsItOnTheResultArea)
{
    Bag(3, kUniqueSword);
    upgrade.SetVisible(true);
    RightClick(3);
    upgrade.OnChildDialogResult(1, 1);
    const std::uint32_t upgraded = EquipKindItem(0) + kPlus7;

    // The reply carries the id of the new item, not of the one sent, and the bag entry in slot 3
    // takes it over.
    Receive(Reply(1, upgraded, 3, {}));
    ASSERT_NE(inventory.bag[3], nullptr);
    EXPECT_EQ(inventory.bag[3]->ItemID(), upgraded);
    EXPECT_EQ(inventory.bag[3]->durability, 120);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"T6700"}));
    EXPECT_TRUE(upgrade.Succeeded());
    EXPECT_EQ(upgrade.Target(), 3);
    // Unlike after a failure, the target stays chosen and its icon moves from the upgrade area to
    // the result area.
    EXPECT_EQ(PaneIcon(3)->Region(), kResultArea);

    FrameTime = 0.1001f;
    for (int i = 0; i < 40 && upgrade.Busy(); ++i)
        upgrade.Tick();
    EXPECT_EQ(PaneIcon(3)->Region(), kResultArea) << "still on the result area after the covers opened";

    // Refusals leave the inventory alone and clear the choice.
    upgrade.ReceiveMessage(PaneIcon(3), UIMSG_ICON_RPRESS); // on the result area: cleared
    EXPECT_EQ(upgrade.Target(), CUIItemUpgrade::kNone);
    // Result 3 shows its own text and leaves the bag entry as it was, even though the reply
    // carries item id 0.
    Receive(Reply(3, 0, 3, {}));
    EXPECT_EQ(Messages().back(), "T6703");
    EXPECT_EQ(inventory.bag[3]->ItemID(), upgraded);
    // The result byte says success, but slot 30 is outside the bag. No third text appears beside
    // T6700 and T6703.
    Receive(Reply(1, upgraded, 30, {}));
    EXPECT_EQ(Messages().size(), 2u) << "a target slot above 27 stops the handler";
}

TEST_F(ItemUpgrade, AResultForATargetMovedAwayChangesNoBagEntry)
{
    LogCapture log;
    const std::uint32_t upgraded = EquipKindItem(0) + kPlus7;
    struct Case {
        const char* name;
        std::uint8_t result;
        bool anotherItemThere; // else the slot is empty
    };
    // The failure case matters as much as the successes: without the check the unrelated item now
    // in slot 3 would be destroyed.
    for (const Case& c : {Case{"success, slot emptied", 1, false}, Case{"success, another item there", 1, true},
                          Case{"failure, another item there", 0, true}}) {
        SCOPED_TRACE(c.name);
        Bag(3, kUniqueSword);
        upgrade.SetVisible(true);
        RightClick(3);
        upgrade.OnChildDialogResult(1, 1);
        // Also shows that opening the window again starts afresh after the previous case left it
        // hidden.
        ASSERT_TRUE(upgrade.Busy());
        // Hidden by the inventory; the target moves to another slot before the reply.
        upgrade.SetVisibleQuiet(false);
        // The new item is put in only after the old entry is freed, so slot 3 holds either null or
        // a different entry when the reply arrives.
        FreeEntry(inventory.bag[3]);
        ItemSlot* other = c.anotherItemThere ? Bag(3, EquipKindItem(2)) : nullptr;
        log.Clear();
        Receive(Reply(c.result, upgraded, 3, {}));
        // Compares pointers, so one check covers both kinds of case: null stays null, and another
        // item is neither freed nor replaced.
        EXPECT_EQ(inventory.bag[3], other);
        if (other) {
            EXPECT_EQ(other->ItemID(), EquipKindItem(2));
        }
        EXPECT_TRUE(log.Contains("CUIItemUpgrade::MsgRecv_ItemUpgrade - result " + std::to_string(c.result)
                                 + " for bag slot 3, which no longer holds the item sent"));
        // Leaves the slot empty for the next case.
        FreeEntry(inventory.bag[3]);
    }
}

TEST_F(ItemUpgrade, AnUpgradedEntryWithoutAnIconGetsTheUsualOne)
{
    Bag(3, kUniqueSword);
    upgrade.SetVisible(true);
    RightClick(3);
    upgrade.OnChildDialogResult(1, 1);
    // The pane entry has an icon, as the right click needed one, but the inventory's own entry
    // still has none when the reply comes.
    ASSERT_EQ(inventory.bag[3]->icon, nullptr);
    Receive(Reply(1, EquipKindItem(0) + kPlus7, 3, {}));
    ASSERT_NE(inventory.bag[3]->icon, nullptr);
    // 0.703125 is 45/64, which a float holds exactly, so comparing without a tolerance works.
    EXPECT_EQ(inventory.bag[3]->icon->UVRect(), (UIFRect{0.0f, 0.0f, 0.703125f, 0.703125f}));
    // Tests that the bits of the usual style are set and leaves room for further ones.
    EXPECT_EQ(inventory.bag[3]->icon->Style() & kEntryIconStyle, kEntryIconStyle);
    EXPECT_EQ(inventory.bag[3]->icon->Parent(), &inventory);
}

} // namespace
