// Play end to end, the command list: H slides it in from the right edge; a command chosen in it runs as if it
// had been typed in the chat line, and the one that needs a name first asks for it in the command entry.
#include "tests/client/program/PlayFixture.h"

using namespace playe2e;

namespace {

constexpr std::uint8_t kStateChange = 0x29, kChatTarget = 0x35;
// The demo's command list (320 x 420) rests at the right edge, 10 pixels down: the categories on the left,
// the shown category's commands on the right, each list's first line at its top. The command entry
// (320 x 140) stands centred.
constexpr int kListWidth = 320, kListHeight = 420, kListTop = 10;
constexpr int kEntryWidth = 320, kEntryHeight = 140;

} // namespace

TEST_F(PlayEndToEnd, CommandsChosenInTheCommandListRunAsTyped)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    EnterPlay();
    HandledAllSent();
    const fixtures::ScreenshotImage closed = Screenshot();
    const int left = closed.width - kListWidth;
    ASSERT_TRUE(OpenByKey("h", {left, kListTop, closed.width, kListTop + kListHeight})) << driver.Log();

    // The list comes up with its categories' list in focus and the first command chosen. Tab moves the keys
    // to the commands, three notches of the wheel move down to the fourth, the first gesture (a greeting),
    // and Enter runs it: the standing character asks for the gesture, [0x29][4][u16 1]. (No click: two
    // clicks closer than the double click's time are a double click wherever they fall, and one on the
    // commands runs the command under it.)
    KeyAlone("Tab");
    for (int i = 0; i < 3; ++i) { // a notch a frame
        ASSERT_TRUE(driver.Xdo({"click", "5"}));
        NextFrame();
    }
    KeyAlone("Return");
    const auto gestures = [&] { return PacketsOf(kStateChange, 0x04); };
    ASSERT_TRUE(WaitFor([&] { return !gestures().empty(); }, 10000)) << driver.Log();
    EXPECT_EQ(gestures(), std::vector<Bytes>{(Bytes{kStateChange, 0x04, 0x01, 0x00})});

    // The first command (a private chat) needs a name: a click chooses it, Enter opens the command entry
    // with its word, and the name typed there with OK runs it, which chooses the private chat's partner,
    // [0x35][1][u16 5]["Rowan"]. The entry closes again.
    const int entryLeft = (closed.width - kEntryWidth) / 2, entryTop = (closed.height - kEntryHeight) / 2;
    const Area entry{entryLeft, entryTop, entryLeft + kEntryWidth, entryTop + kEntryHeight};
    const fixtures::ScreenshotImage beforeEntry = Screenshot();
    MouseDownAt(left + 130 + 20, kListTop + 44 + 4);
    MouseUp();
    KeyAlone("Return");
    // The screenshots' key types a "-" into the focused field as well: as many are taken out again.
    int shots = 0;
    ASSERT_TRUE(WaitFor([&] { return ++shots, ShareDiffering(Screenshot(), &beforeEntry, entry, 40) > 0.3; }, 20000))
        << driver.Log();
    for (int i = 0; i < shots; ++i)
        ASSERT_TRUE(driver.Key("BackSpace"));
    ASSERT_TRUE(driver.Type(testserver::PlayZone::kDemoUserName));
    ASSERT_TRUE(driver.Click(entryLeft + 60 + 45, entryTop + 102 + 14));
    ASSERT_TRUE(driver.WaitForPacket(kChatTarget)) << driver.Log();
    const std::string name = testserver::PlayZone::kDemoUserName;
    Bytes expected{kChatTarget, 0x01, std::uint8_t(name.size()), 0x00};
    expected.insert(expected.end(), name.begin(), name.end());
    EXPECT_EQ(driver.PacketsOf(kChatTarget).front(), expected);
    EXPECT_TRUE(WaitFor([&] { return ShareDiffering(Screenshot(), &beforeEntry, entry, 40) < 0.1; }, 20000))
        << "the entry has closed";
    EXPECT_TRUE(driver.Running());
}
