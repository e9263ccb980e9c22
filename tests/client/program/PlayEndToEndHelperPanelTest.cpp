// Play end to end, the hunting helper's panel: its launcher button beside the state bar's buttons opens
// it, a switch changed on it is written to Option.ini at once, nothing overwrites the file when the
// program quits, and the next start reads the setting back.
#include "platform/profile/ProfileFile.h"
#include "tests/client/program/PlayFixture.h"

using namespace playe2e;

TEST_F(PlayEndToEnd, TheHelperPanelsSwitchIsWrittenToOptionIniAndReadBackAfterARestart)
{
    const auto rest = [&] {
        return platform::GetPrivateProfileString("Genie", "Rest", "<missing>", driver.Game() / "Option.ini");
    };
    // The panel opened, then its RECOVER tab (its right end, past the state bar); the panel's left edge.
    const auto openOnRecoverTab = [&] {
        const int left = OpenHelperPanel();
        EXPECT_TRUE(driver.Click(left + 12 + 82 + 70, 110 + 36 + 13));
        return left;
    };
    // Clicks the "Sit down to recover" switch until the file holds the wanted value; a screenshot comes
    // from a later frame than the click, so the click has been handled when it is read.
    const auto flipRestTo = [&](int left, const std::string& wanted) {
        ASSERT_TRUE(WaitFor([&] {
            if (rest() == wanted)
                return true;
            driver.Click(left + 22 + 19, 110 + 78 + 238 + 9);
            Screenshot();
            return rest() == wanted;
        }, 30000)) << "Rest=" << rest() << "\n" << driver.Log();
    };

    EnterPlay();
    HandledAllSent();
    EXPECT_EQ(rest(), "<missing>") << "nothing written before a change";
    flipRestTo(openOnRecoverTab(), "1");
    EXPECT_EQ(platform::GetPrivateProfileString("Genie", "AttackRange", "", driver.Game() / "Option.ini"), "25")
        << "the whole section is written";

    // Quit at once (Alt held): nothing is written on the way out.
    ASSERT_NO_FATAL_FAILURE(QuitAtOnce());
    EXPECT_EQ(rest(), "1");

    // The second start logs in again; the switch comes up on, so one click turns it off.
    ASSERT_TRUE(driver.Start()) << driver.Log();
    ASSERT_NO_FATAL_FAILURE(EnterPlayAgain(2));
    // Quitting at once saved no window places, so the help shows again, and it lies over the launcher,
    // which takes no click through a shown window.
    ASSERT_NO_FATAL_FAILURE(PutHelpAway());
    HandledAllSent();
    flipRestTo(openOnRecoverTab(), "0");
    EXPECT_TRUE(driver.Running());
}
