// The hot-key bar: its entries kept in the character's settings store and read back (with the records
// that must be skipped), moving, using and deleting hot keys with the mouse, item skills dropped from the
// inventory, the selection of the right click, and the cooldown fan.
#include "platform/device/RecordingDevice.h"
#include "tests/client/windows/SkillWindowsKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ints = std::vector<std::int32_t>;

// Before Build, the fixture gives the kit the skill rows that the tests name by id. The tests then
// drive the bar through icon messages and the global drag state, and read the result in three
// places: the entries array, the number of icon children and the stored records.
struct HotKeyBar : ::testing::Test {
    void SetUp() override
    {
        k.AddSkill(105001);
        k.AddSkill(105002);
        k.AddSkill(106001); // another class: not in the tree
        k.skills.skills.push_back(SkillKit::Skill(490001, 0, 1)); // an item skill
        k.Build();
    }
    // Looks into the bar's own array, whichever page is shown. An empty slot gives null, which the
    // tests use to check that a key has left its slot.
    const __TABLE_UPC_SKILL* SkillAt(int page, int slot) const
    {
        return CUIHotKeyDlg::SkillRow(k.bar.entries[std::size_t(page)][std::size_t(slot)]);
    }
    std::uint32_t IdAt(int page, int slot) const
    {
        const __TABLE_UPC_SKILL* s = SkillAt(page, slot);
        return s ? s->dwID : 0;
    }
    // A running total over the test: it is not reset between steps, so the click test expects 1
    // after the click and 2 after the later trigger.
    std::size_t Uses() const { return k.skills.SkillPackets().size(); }
    // A left drag of the hot key in slot `from` of the shown page released at the point.
    void Drag(int from, const UIPoint& drop)
    {
        // The entry is fetched before the messages because the release may move it to another slot
        // or delete it. The slot must be filled, since entry->icon is read without a check.
        ItemSlot* entry = k.bar.entries[std::size_t(k.bar.Page())][std::size_t(from)];
        k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(from)));
        k.bar.SetState(UI_STATE_ICON_MOVING);
        k.bar.ReceiveMessage(entry->icon, UIMSG_ICON_GRAB);
        // The drag and release messages carry only the icon, so the drop point has to come from
        // the mouse position set here.
        k.MoveTo(drop);
        k.bar.ReceiveMessage(entry->icon, UIMSG_ICON_DRAG);
        k.bar.ReceiveMessage(entry->icon, UIMSG_ICON_UP);
    }

    SkillWindowsKit k;
};

// Keys are placed in the reverse of the saved order, page 3 slot 6 first and page 0 slot 1 second,
// so Data0 holding page 0 shows that saving walks the pages and not the order of placing. A record
// is page, slot, skill id.
TEST_F(HotKeyBar, EntriesAreSavedInPageAndSlotOrderAndReadBack)
{
    k.host.Store("Data5", {7, 7, 105001}); // stale: never read, left in place
    k.bar.SetHotKeyPage(3);
    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(2)));
    g_SkillIconDrag = {{WndKindSkillTree, 0, 0},
                       skill_icons::MakeEntry(k.skills.Row(105002), "UI\\x.dxt", &k.tree, 0x20, {})};
    k.bar.PlaceDraggedSkill(6);
    k.bar.SetHotKeyPage(0);
    g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(490001), "UI\\y.dxt", &k.tree, 0x20, {});
    k.bar.PlaceDraggedSkill(1);
    g_SkillIconDrag.entry = nullptr;
    k.bar.SaveHotKeys();

    EXPECT_EQ(k.host.Stored("Count"), Ints{2});
    EXPECT_EQ(k.host.Stored("Data0"), (Ints{0, 1, 490001})) << "page 0 first";
    EXPECT_EQ(k.host.Stored("Data1"), (Ints{3, 6, 105002}));
    EXPECT_EQ(k.host.Stored("Data5"), (Ints{7, 7, 105001}));

    k.bar.ReleaseItems();
    EXPECT_EQ(k.IconChildren(k.bar), 0);
    k.bar.LoadHotKeys();
    EXPECT_EQ(IdAt(0, 1), 490001u);
    EXPECT_EQ(IdAt(3, 6), 105002u);
    // The entry was placed with the icon file UI\x.dxt. After loading, the name is built from the
    // id: 105002 gives 02 from its last two digits and 1050 from the rest.
    EXPECT_EQ(k.bar.entries[3][6]->iconFile, "UI\\skillicon_02_1050.dxt");
    EXPECT_EQ(k.bar.entries[3][6]->icon->Region(), SkillWindowsKit::BarSlot(6));
    EXPECT_EQ(k.bar.entries[3][6]->icon->Tooltip(), "[skill105002] ");
    EXPECT_EQ(k.bar.entries[3][6]->icon->TooltipColor(), 0xFF8080FFu);
    EXPECT_FALSE(k.bar.entries[3][6]->icon->IsVisible()) << "page 0 is shown after loading";
    EXPECT_TRUE(k.bar.entries[0][1]->icon->IsVisible());
    EXPECT_EQ(k.IconChildren(k.bar), 2);

    // Loading again in the middle of play (a refused promotion) leaves none of the earlier icons.
    k.bar.LoadHotKeys();
    // Two icons and not four: loading drops the entries it finds before it adds those of the
    // store.
    EXPECT_EQ(k.IconChildren(k.bar), 2);

    // An empty bar writes a count of 0 and leaves the old records alone.
    k.bar.ReleaseItems();
    k.bar.SaveHotKeys();
    EXPECT_EQ(k.host.Stored("Count"), Ints{0});
    EXPECT_EQ(k.host.Stored("Data0"), (Ints{0, 1, 490001}));
}

// Five records that fail, each for its own reason, come before two good ones for the same slot, so
// a loader that stopped at the first bad record would leave slot 2 empty.
TEST_F(HotKeyBar, RecordsThatCannotBePlacedAreSkippedAndTheRestStillLoad)
{
    k.host.Store("Count", {7});
    k.host.Store("Data0", {0, 8, 105001});   // slot outside the page
    k.host.Store("Data1", {-1, 0, 105001});  // page outside the bar
    k.host.Store("Data2", {0, 0, 106001});   // a class skill the tree does not show
    k.host.Store("Data3", {0, 1, 999999});   // no such skill
    // Data4 missing: that record only is skipped
    k.host.Store("Data5", {0, 2, 105001});
    k.host.Store("Data6", {0, 2, 105002});   // a second record for the slot replaces the first
    k.bar.LoadHotKeys();
    EXPECT_EQ(IdAt(0, 2), 105002u);
    EXPECT_EQ(k.IconChildren(k.bar), 1) << "no orphan icon of the replaced record";
    for (int s : {0, 1})
        EXPECT_EQ(SkillAt(0, s), nullptr) << s;

    // The count decides how many records are read.
    k.host.Store("Count", {66});
    // The bar still held the icon of the previous load. That it is gone shows that the bar is
    // emptied even when the count is refused.
    k.bar.LoadHotKeys();
    EXPECT_EQ(k.IconChildren(k.bar), 0) << "a count above 65 loads nothing";
    k.host.Store("Count", {6});
    // Six records are Data0 to Data5, so slot 2 gets the 105001 of Data5 and nothing replaces it.
    k.bar.LoadHotKeys();
    EXPECT_EQ(IdAt(0, 2), 105001u) << "Data6 lies beyond the count";
}

TEST_F(HotKeyBar, ClickUsesMoveReplacesAndDraggingOffDeletes)
{
    for (int s : {0, 1}) {
        g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(s == 0 ? 105001 : 105002), "UI\\a.dxt", &k.bar, 0x20, {});
        k.bar.PlaceDraggedSkill(s);
    }
    g_SkillIconDrag.entry = nullptr;

    // Released over the slot it came from, the drag counts as a click: one skill packet goes out
    // and the icon is back in its place.
    Drag(0, SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(0)));
    EXPECT_EQ(Uses(), 1u) << "a click on a hot key uses it";
    EXPECT_EQ(k.bar.entries[0][0]->icon->Region(), SkillWindowsKit::BarSlot(0));

    Drag(0, SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(5)));
    EXPECT_EQ(IdAt(0, 5), 105001u);
    EXPECT_EQ(SkillAt(0, 0), nullptr);
    EXPECT_EQ(k.bar.entries[0][5]->icon->Region(), SkillWindowsKit::BarSlot(5));
    // The move saves the bar by itself. 105002 in slot 1 comes first as Data0, so the moved key in
    // slot 5 is Data1.
    EXPECT_EQ(k.host.Stored("Data1"), (Ints{0, 5, 105001}));

    Drag(5, SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(1)));
    EXPECT_EQ(IdAt(0, 1), 105001u) << "the occupied slot's entry is replaced";
    EXPECT_EQ(SkillAt(0, 5), nullptr);
    // The target is overwritten, not swapped: 105002 is gone together with its icon.
    EXPECT_EQ(k.IconChildren(k.bar), 1);

    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(1)));
    // The right release selects the slot, and EffectTriggerByMouse then works on that selection.
    // Together they add one skill packet.
    k.bar.ReceiveMessage(k.bar.entries[0][1]->icon, UIMSG_ICON_RRELEASE);
    EXPECT_EQ(k.bar.SelectedSlot(), 1);
    EXPECT_TRUE(k.bar.EffectTriggerByMouse());
    EXPECT_EQ(Uses(), 2u);

    // Deleting the key also clears the selection that pointed at its slot, so the trigger has
    // nothing to use, and the empty bar is saved with a count of 0.
    Drag(1, {600, 300});
    EXPECT_EQ(k.IconChildren(k.bar), 0) << "dragged off the bar";
    EXPECT_EQ(k.bar.SelectedSlot(), -1);
    EXPECT_FALSE(k.bar.EffectTriggerByMouse());
    EXPECT_EQ(k.host.Stored("Count"), Ints{0});
    EXPECT_EQ(g_SkillIconDrag.entry, nullptr);
    EXPECT_EQ(k.bar.State(), UI_STATE_COMMON_NONE);
}

// A hot key being dragged while the bar is emptied (a skill-point reset, a class change, the own record):
// the drag ends with the entry, and the next mouse event and frame find nothing of it.
TEST_F(HotKeyBar, EmptyingTheBarEndsTheDragOfOneOfItsKeys)
{
    g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(105001), "UI\\a.dxt", &k.bar, 0x20, {});
    k.bar.PlaceDraggedSkill(0);
    k.bar.SetVisibleQuiet(true);
    ItemSlot* key = k.bar.entries[0][0];
    const UIPoint p = SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(0));
    k.MoveTo(p);
    k.bar.SetState(UI_STATE_ICON_MOVING);
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_GRAB);
    // A precondition: without a drag under way the checks below would pass and prove nothing.
    ASSERT_EQ(g_SkillIconDrag.entry, key);
    // The key pointer is not used past this call, as the bar lets go of its entries here. The drag
    // global held the same pointer and has to be cleared with them.
    k.bar.ReleaseItems();
    EXPECT_EQ(g_SkillIconDrag.entry, nullptr);
    EXPECT_EQ(k.bar.State(), UI_STATE_COMMON_NONE);
    // Both calls would work on the released entry if the drag or the moving state had outlived it.
    k.bar.HandleMouse(MOUSE_LBDOWN, p, p);
    k.bar.Render();
    EXPECT_EQ(k.IconChildren(k.bar), 0);
}

// Closing the skill tree (K, I, a shop or a trade opening) during a hot-key drag destroys no hot key and
// leaves the drag to end by its own release.
TEST_F(HotKeyBar, ClosingTheSkillTreeLeavesAHotKeyDragAlone)
{
    g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(105001), "UI\\a.dxt", &k.bar, 0x20, {});
    k.bar.PlaceDraggedSkill(0);
    ItemSlot* key = k.bar.entries[0][0];
    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(0)));
    k.bar.SetState(UI_STATE_ICON_MOVING);
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_GRAB);
    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(3)));
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_DRAG);
    k.tree.Close();
    EXPECT_EQ(g_SkillIconDrag.entry, key);
    k.bar.ReceiveMessage(key->icon, UIMSG_ICON_UP);
    // The release moves the entry itself to slot 3 instead of making a new one, so the same
    // pointer is found there.
    EXPECT_EQ(k.bar.entries[0][3], key);
    EXPECT_EQ(k.bar.entries[0][0], nullptr);
    EXPECT_EQ(key->icon->Region(), SkillWindowsKit::BarSlot(3));
    EXPECT_EQ(IdAt(0, 3), 105001u);
}

// Three refusals surround the one drop that works: a wrong kind of skill, a wrong source window
// and a point on no slot. The successful drop returns false as well, so the slot and the store
// have to show what happened.
TEST_F(HotKeyBar, AnInventoryItemBringsItsItemSkillOnlyAndTheBarIsSaved)
{
    __TABLE_ITEM_BASIC potion, sword;
    TableCol::ItemUseSkill(potion) = 490001;
    TableCol::ItemUseSkill(sword) = 105001; // a class skill is not an item skill
    // Slot 3 is filled beforehand, so that a refused drop can be seen to leave the old key in
    // place.
    g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(105002), "UI\\a.dxt", &k.bar, 0x20, {});
    k.bar.PlaceDraggedSkill(3);
    g_SkillIconDrag.entry = nullptr;
    ItemSlot item;
    SelectedIconInfo = {{WndKindInventory, IconAreaBag, 0}, &item};
    const UIPoint onSlot3 = SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(3));

    item.basic = &sword;
    EXPECT_FALSE(k.bar.ReceiveIconDrop(&item, onSlot3));
    EXPECT_EQ(IdAt(0, 3), 105002u) << "the slot keeps its entry";
    // This also shows that PlaceDraggedSkill alone does not save: the store is still empty after
    // the placing above.
    EXPECT_TRUE(k.host.Stored("Count").empty()) << "nothing was written";

    item.basic = &potion;
    SelectedIconInfo.pos.wndKind = WndKindWareHouse;
    EXPECT_FALSE(k.bar.ReceiveIconDrop(&item, onSlot3));
    EXPECT_EQ(IdAt(0, 3), 105002u) << "only the inventory's items count";

    SelectedIconInfo.pos.wndKind = WndKindInventory;
    EXPECT_FALSE(k.bar.ReceiveIconDrop(&item, onSlot3)) << "the item itself stays in the inventory";
    EXPECT_EQ(IdAt(0, 3), 490001u);
    EXPECT_EQ(k.IconChildren(k.bar), 1);
    EXPECT_EQ(k.host.Stored("Data0"), (Ints{0, 3, 490001}));
    EXPECT_FALSE(k.bar.ReceiveIconDrop(&item, {10, 10})) << "on no slot";
}

TEST_F(HotKeyBar, PageButtonsStayInsideTheEightPages)
{
    CR4UIBase* up = k.bar.FindChildButton("btn_up");
    CR4UIBase* down = k.bar.FindChildButton("btn_down");
    k.bar.ReceiveMessage(up, UIMSG_PRESSED);
    EXPECT_EQ(k.bar.Page(), 0);
    // Ten presses are more than the seven steps from page 0 to page 7, so the last three must have
    // no effect.
    for (int i = 0; i < 10; ++i)
        k.bar.ReceiveMessage(down, UIMSG_PRESSED);
    EXPECT_EQ(k.bar.Page(), 7);
}

TEST(HotKeyCooldown, TheFanStartsAtTheTopAndTurnsCounterClockwiseByTheRemainingShare)
{
    UIColorVertex v[CUIHotKeyDlg::kMaxFanVertices];
    const UIRect icon{100, 100, 132, 132};
    // A full turn has 64 segments. Half of it is 32 segments, which need 33 points on the rim,
    // plus the centre: 34 vertices.
    ASSERT_EQ(CUIHotKeyDlg::CooldownFan(icon, 0.5f, v), 34) << "the centre and 32 + 1 points";
    // The radius is half the diagonal of the 32-pixel icon, about 22.6, so the circle reaches the
    // corners and passes the sides by about 6.6 pixels. The clipped fan below cuts that part off.
    const float r = std::sqrt(2.0f) * 16.0f;
    EXPECT_FLOAT_EQ(v[0].x, 116.0f);
    EXPECT_FLOAT_EQ(v[0].y, 116.0f);
    EXPECT_NEAR(v[1].x, 116.0f, 1e-3);
    EXPECT_NEAR(v[1].y, 116.0f - r, 1e-3) << "the top";
    EXPECT_NEAR(v[17].x, 116.0f - r, 1e-3) << "a quarter turn later: the left";
    EXPECT_NEAR(v[33].y, 116.0f + r, 1e-3) << "half a turn: the bottom";
    EXPECT_EQ(v[5].color, 0x80FF0000u);
    EXPECT_EQ(v[5].z, 0.9f);

    // 1/128 of 64 segments is half a segment, which is cut to 0 segments.
    EXPECT_EQ(CUIHotKeyDlg::CooldownFan(icon, 1.0f / 128.0f, v), 0) << "less than one segment draws nothing";
    EXPECT_EQ(CUIHotKeyDlg::CooldownFan(icon, 0.0f, v), 0);

    const int n = CUIHotKeyDlg::ClippedCooldownFan(icon, 0.5f, v);
    // Searches by position, so the test does not depend on how many points the clipping adds or
    // where it puts them in the list.
    auto has = [&](float x, float y) {
        for (int i = 0; i < n; ++i)
            if (std::fabs(v[i].x - x) < 1e-3f && std::fabs(v[i].y - y) < 1e-3f)
                return true;
        return false;
    };
    EXPECT_TRUE(has(116, 100) && has(100, 116) && has(116, 132)) << "top, left and bottom edges";
    EXPECT_TRUE(has(100, 100) && has(100, 132)) << "the two corners on the left are swept";
    EXPECT_FALSE(has(132, 100)) << "the right half is not";
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(v[i].x, 100.0f - 1e-3);
        EXPECT_LE(v[i].x, 132.0f + 1e-3);
        EXPECT_GE(v[i].y, 100.0f - 1e-3);
        EXPECT_LE(v[i].y, 132.0f + 1e-3);
    }
}

TEST_F(HotKeyBar, ARunningCooldownIsDrawnAsAFanAndTheSelectionAsAGreenOutline)
{
    // The cooldown must be in the row before UseSkill starts the countdown. The kit hands its rows
    // out as const, hence the cast.
    TableCol::SkillCooldown(*const_cast<__TABLE_UPC_SKILL*>(k.skills.Row(105001))) = 20;
    g_SkillIconDrag.entry = skill_icons::MakeEntry(k.skills.Row(105001), "UI\\a.dxt", &k.bar, 0x20, {});
    k.bar.PlaceDraggedSkill(0);
    g_SkillIconDrag.entry = nullptr;
    k.MoveTo(SkillWindowsKit::Centre(SkillWindowsKit::BarSlot(0)));
    k.bar.ReceiveMessage(k.bar.entries[0][0]->icon, UIMSG_ICON_RRELEASE);
    ASSERT_TRUE(k.skills.mng->UseSkill(-1, k.skills.Row(105001)));
    ASSERT_EQ(k.skills.mng->QuickCooldowns().count(105001), 1u);

    auto& device = k.skills.kit.device;
    const auto state = device.CaptureState();
    device.ClearLog();
    k.bar.Render();
    EXPECT_EQ(device.GetRenderState(wf::gfx::RenderState::AlphaBlendEnable),
              state.Get(wf::gfx::RenderState::AlphaBlendEnable))
        << "the states are put back";

    // The fan: translucent red, one triangle fewer than its vertices past the first, of the remaining share.
    const UIRect slot = k.bar.entries[0][0]->icon->Region();
    const float f = k.skills.mng->QuickCooldowns().at(105001) / 2.0f; // cooldown column 20: 2 s
    UIColorVertex expected[CUIHotKeyDlg::kMaxFanVertices];
    // The expected fan comes from the function whose geometry the test above checks, so this test
    // covers what reaches the device.
    const int fanVertices = CUIHotKeyDlg::ClippedCooldownFan(slot, f, expected);
    // Fewer than three vertices make no triangle, and the bar would then have no fan to draw.
    ASSERT_GT(fanVertices, 2);
    int fans = 0, outlines = 0;
    for (const auto& d : device.Draws()) {
        if (d.type == wf::gfx::PrimitiveType::TriangleFan && d.VertexCount() > 0 && d.Diffuse(0) == 0x80FF0000u) {
            ++fans;
            EXPECT_EQ(d.VertexCount(), std::uint32_t(fanVertices));
            EXPECT_EQ(d.primCount, std::uint32_t(fanVertices - 2));
            for (std::uint32_t v = 0; v < d.VertexCount(); ++v)
                EXPECT_EQ(d.Diffuse(v), 0x80FF0000u);
        }
        if (d.type == wf::gfx::PrimitiveType::LineStrip) {
            ++outlines;
            // Four sides need five points in a line strip: the last repeats the first to close the
            // rectangle.
            ASSERT_EQ(d.VertexCount(), 5u);
            const float xs[] = {float(slot.left), float(slot.right), float(slot.right), float(slot.left), float(slot.left)};
            const float ys[] = {float(slot.top), float(slot.top), float(slot.bottom), float(slot.bottom), float(slot.top)};
            for (std::uint32_t v = 0; v < 5; ++v) {
                EXPECT_EQ(d.Diffuse(v), 0xFF00FF00u) << "the selection's green";
                EXPECT_FLOAT_EQ(d.Position(v).x, xs[v]) << v;
                EXPECT_FLOAT_EQ(d.Position(v).y, ys[v]) << v;
            }
        }
    }
    EXPECT_EQ(fans, 1);
    EXPECT_EQ(outlines, 1);
}

} // namespace
