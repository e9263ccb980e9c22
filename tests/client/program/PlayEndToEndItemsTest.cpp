// Play end to end, the items: an item dragged from the bag onto its equipment slot is moved by the server's word
// and worn, and the smith mends a worn item for the gold the server takes.
#include "tests/client/program/PlayFixture.h"
#include "tools/demo/DemoPlayers.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kItemMove = 0x1F, kBagToEquipment = 1;

// The demo inventory stands at the right edge once it has slid in: its equipment slots around the character view,
// its bag below, 36 pixels a cell, 32-pixel icons.
constexpr int kCell = 36, kIcon = 32;
struct Slot {
    int column, row;
};
constexpr Slot kBody{0, 2}, kRightHand{0, 3}, kLegs{0, 4};
constexpr int kInventoryWidth = 7 * kCell + 16, kBagTop = 10 + 40 + 6 * kCell + 8;

Area EquipSlot(int screenWidth, Slot s)
{
    const int left = screenWidth - kInventoryWidth + 8 + s.column * kCell, top = 10 + 40 + s.row * kCell;
    return {left, top, left + kIcon, top + kIcon};
}
Area BagSlot(int screenWidth, int slot)
{
    const int left = screenWidth - kInventoryWidth + 8 + (slot % 7) * kCell;
    const int top = kBagTop + (slot / 7) * kCell;
    return {left, top, left + kIcon, top + kIcon};
}
int MiddleX(const Area& a) { return (a.left + a.right) / 2; }
int MiddleY(const Area& a) { return (a.top + a.bottom) / 2; }

// The mean brightness of the 2-pixel frame just inside an area.
double FrameBrightness(const fixtures::ScreenshotImage& shot, Area a)
{
    long sum = 0, n = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x)
            if (x < a.left + 2 || x >= a.right - 2 || y < a.top + 2 || y >= a.bottom - 2)
                sum += Brightness(shot, x, y), ++n;
    return n ? double(sum) / double(n) : 0.0;
}

} // namespace

TEST_F(PlayEndToEnd, AnItemDraggedFromTheBagOntoItsSlotIsWornByTheServersWord)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    EnterPlay();
    HandledAllSent();
    // Entering play found every file the demo names for it, the target marker's shape among them (a missing
    // one is logged with its name, an unnamed one without).
    for (const char* missing : {"targetmarker.r4shape - Can't open file", "] Can't open file"})
        EXPECT_EQ(Count(missing), 0u) << driver.Log();
    const fixtures::ScreenshotImage closed = Screenshot();
    const int width = closed.width;
    const Area inventory{width - kInventoryWidth, 10, width, 10 + 40 + 10 * kCell};

    // I opens the inventory, which slides in from the right edge and stops there.
    ASSERT_TRUE(driver.Key("i"));
    fixtures::ScreenshotImage open = Screenshot();
    ASSERT_TRUE(WaitFor(
        [&] {
            const fixtures::ScreenshotImage next = Screenshot();
            const bool settled =
                ShareDiffering(next, &closed, inventory, 40) > 0.3 && ShareDiffering(next, &open, inventory, 40) < 0.01;
            open = next;
            return settled;
        },
        20000))
        << "the inventory opens";

    // The demo character carries trousers in its second bag slot and wears none.
    const Area bag = BagSlot(width, 1), legs = EquipSlot(width, kLegs);
    ASSERT_GT(ShareDiffering(open, nullptr, bag, 40), 0.1) << "an icon in the bag slot";
    ASSERT_LT(ShareDiffering(open, nullptr, legs, 40), 0.1) << "the legs' slot is empty";

    // The sword it holds is upgraded to +8 and glows: a bright frame around its icon, which the sword of fire in
    // the third bag slot (the same icon, not upgraded) lacks.
    const Area upgraded = EquipSlot(width, kRightHand), plain = BagSlot(width, 2);
    EXPECT_GT(FrameBrightness(open, upgraded) - FrameBrightness(open, plain), 120.0) << "the upgraded sword glows";
    EXPECT_LT(ShareDifferingBetween(open, {upgraded.left + 4, upgraded.top + 4, upgraded.right - 4, upgraded.bottom - 4},
                                    open, {plain.left + 4, plain.top + 4, plain.right - 4, plain.bottom - 4}, 120),
              0.1)
        << "the same icon under the glow";

    // The drag: press on the icon, move while it is held, let go over the slot. A screenshot between the steps makes
    // sure the program has seen each in a frame of its own; its key is pressed as it is, since clearing the modifiers
    // first would let go of the mouse button too.
    const auto frame = [&] {
        const std::size_t shots = Count("Screen captured: ");
        ASSERT_TRUE(driver.Xdo({"key", "KP_Subtract"}));
        ASSERT_TRUE(WaitFor([&] { return Count("Screen captured: ") > shots; }, 10000)) << driver.Log();
    };
    ASSERT_TRUE(driver.MoveMouse(MiddleX(bag), MiddleY(bag)));
    frame();
    ASSERT_TRUE(driver.Xdo({"mousedown", "1"}));
    frame();
    ASSERT_TRUE(driver.MoveMouse(MiddleX(legs) + 4, MiddleY(legs) + 4));
    frame();
    ASSERT_TRUE(driver.Xdo({"mouseup", "1"}));

    // The move request: [0x1F][1 bag to equipment][u32 item][from bag slot][to equipment slot].
    ASSERT_TRUE(driver.WaitForPacket(kItemMove)) << driver.Log();
    const Bytes move = driver.PacketsOf(kItemMove).back();
    ASSERT_EQ(move.size(), 8u);
    EXPECT_EQ(move[1], kBagToEquipment);
    EXPECT_EQ(std::uint32_t(move[2] | move[3] << 8 | move[4] << 16 | move[5] << 24),
              std::uint32_t(demo::kDemoTrousers));
    EXPECT_EQ(move[6], 1) << "from the second bag slot";
    EXPECT_EQ(move[7], 10) << "to the legs";

    // The server takes it: the icon stays in the slot after its answer, the bag slot is empty, and the preview of
    // the character shows it wearing them.
    HandledAllSent();
    // Away from the icons, so that no tooltip covers them.
    ASSERT_TRUE(driver.MoveMouse(300, 300));
    const fixtures::ScreenshotImage worn = Screenshot();
    EXPECT_LT(ShareDifferingBetween(worn, legs, open, bag, 40), 0.1) << "the trousers' icon is in the legs' slot";
    EXPECT_LT(ShareDiffering(worn, nullptr, bag, 40), 0.1) << "the bag slot is empty";
    const Area preview{legs.right + 4, 10 + 40, legs.left + 6 * kCell - 4, 10 + 40 + 6 * kCell - 4};
    EXPECT_GT(ShareDiffering(worn, &open, preview, 40), 0.01) << "the character view shows the trousers";

    // I again closes it: it slides out of the screen, and the scene shows where it stood.
    ASSERT_TRUE(driver.Key("i"));
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &closed, inventory, 40) < 0.05; }, 20000))
        << "the inventory slides out";
    EXPECT_TRUE(driver.Running());
}

TEST_F(PlayEndToEnd, TheSmithsRepairMendsAWornItemForGold)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    EnterPlay();
    HandledAllSent();

    // The own character goes to stand just before the smith (behind where it entered), who then stands in view at
    // its right.
    const testserver::Script script = [&] {
        testserver::Script s;
        driver.Server().Edit([&](testserver::Script& edited) { s = edited; });
        return s;
    }();
    const float x = (script.selectX + testserver::PlayZone::kSmithDX10) / 10.0f - 1.5f,
                z = (script.selectZ + testserver::PlayZone::kSmithDZ10) / 10.0f - 1.2f;
    // The chat command asks the server for the warp: [0x1E][x * 10][z * 10].
    constexpr std::uint8_t kWarp = 0x1E;
    ASSERT_TRUE(WaitFor(
        [&] {
            Say(fmt::format("/goto {} {}", x, z));
            return driver.WaitForPacket(kWarp, 1, 2000);
        },
        20000))
        << driver.Log();
    HandledAllSent();

    // A click selects the smith, a right click talks to it ([0x20][i16 id]); the server answers with the NPC menu
    // that offers repairs.
    const std::optional<ScreenPoint> smith = NpcOnScreen(testserver::PlayZone::kSmith);
    ASSERT_TRUE(smith) << "the smith is in view";
    ASSERT_TRUE(TalkTo(*smith, 1, testserver::PlayZone::kSmith)) << "smith at " << smith->x << "," << smith->y << "\n" << driver.Log();
    constexpr std::uint8_t kNpcTalk = 0x20;
    const Bytes talk = driver.PacketsOf(kNpcTalk).front();
    ASSERT_EQ(talk.size(), 3u);
    EXPECT_EQ(std::int16_t(talk[1] | talk[2] << 8), testserver::PlayZone::kSmith);
    HandledAllSent();

    // Repair (the menu stands centred): the inventory slides in to take the item to mend; its gold shows what
    // the player has.
    const fixtures::ScreenshotImage menu = Screenshot();
    const int width = menu.width;
    const Area inventory{width - kInventoryWidth, 10, width, 10 + 40 + 10 * kCell};
    ASSERT_TRUE(driver.Click(width / 2, (menu.height - 170) / 2 + 82 + 15));
    fixtures::ScreenshotImage open = Screenshot();
    ASSERT_TRUE(WaitFor(
        [&] {
            const fixtures::ScreenshotImage next = Screenshot();
            const bool settled =
                ShareDiffering(next, &menu, inventory, 40) > 0.3 && ShareDiffering(next, &open, inventory, 40) < 0.01;
            open = next;
            return settled;
        },
        20000))
        << "the inventory opens for the repair";

    // A click on the worn coat (equipment slot 4) asks for its repair: [0x3B][1 equipment][slot][u32 item].
    constexpr std::uint8_t kRepair = 0x3B;
    const Area coat = EquipSlot(width, kBody);
    ASSERT_TRUE(driver.Click(MiddleX(coat), MiddleY(coat)));
    ASSERT_TRUE(driver.WaitForPacket(kRepair)) << driver.Log();
    const Bytes repair = driver.PacketsOf(kRepair).front();
    ASSERT_EQ(repair.size(), 7u);
    EXPECT_EQ(repair[1], 1);
    EXPECT_EQ(repair[2], 4);
    EXPECT_EQ(std::uint32_t(repair[3] | repair[4] << 8 | repair[5] << 16 | repair[6] << 24),
              std::uint32_t(demo::kDemoLongCoat));

    // The server mends it for its price: the gold the inventory shows changes to what the server says is left.
    HandledAllSent();
    ASSERT_TRUE(driver.MoveMouse(300, 200));
    const Area gold{width - kInventoryWidth + 8, kBagTop + 4 * kCell + 6, width - kInventoryWidth + 8 + 150,
                    kBagTop + 4 * kCell + 26};
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &open, gold, 60) > 0.02; }, 20000))
        << "the gold shown changes";
    // The menu's title and the repair tooltip's lines had their texts.
    for (const int text : {3301, 6082, 6084, 4536, 4524})
        EXPECT_EQ(Count(fmt::format("get_from_texts({}) failed", text)), 0u) << text;
    EXPECT_TRUE(driver.Running());
}
