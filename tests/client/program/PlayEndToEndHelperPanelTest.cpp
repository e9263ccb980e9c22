// Play end to end, the hunting helper's panel: its launcher button beside the state bar's buttons opens
// it, a switch changed on it is written to Option.ini at once, nothing overwrites the file when the
// program quits, and the next start reads the setting back.
#include "platform/profile/ProfileFile.h"
#include "tests/client/program/PlayFixture.h"

#include <cstdlib>

using namespace playe2e;

namespace {

// Whether the screenshot's pixel is near the colour (JPEG shifts colours a little).
bool Near(const fixtures::ScreenshotImage& shot, int x, int y, std::uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
        return false;
    const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 3;
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(shot.rgb[at + std::size_t(c)]) - int((rgb >> (16 - 8 * c)) & 0xFF)) > 48)
            return false;
    return true;
}

} // namespace

TEST_F(PlayEndToEnd, TheHelperPanelsSwitchIsWrittenToOptionIniAndReadBackAfterARestart)
{
    const auto rest = [&] {
        return platform::GetPrivateProfileString("Genie", "Rest", "<missing>", driver.Game() / "Option.ini");
    };
    // The panel stands centred across the screen, 110 pixels down; its title bar ends in a gold line. The
    // launcher button (the second place after the state bar's store button) is clicked until it shows,
    // then the RECOVER tab (its right end, past the state bar); the panel's left edge.
    const auto openOnRecoverTab = [&] {
        int left = -1;
        EXPECT_TRUE(WaitFor([&] {
            const fixtures::ScreenshotImage shot = Screenshot();
            if (Near(shot, (shot.width - 430) / 2 + 200, 110 + 29, 0xD9B25A)) {
                left = (shot.width - 430) / 2;
                return true;
            }
            driver.Click(356 + 88 + 42, 206 + 12);
            return false;
        }, 30000)) << driver.Log();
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
    ASSERT_TRUE(driver.Xdo({"keydown", "alt"}));
    Screenshot();
    ASSERT_TRUE(driver.RequestClose());
    driver.Xdo({"keyup", "alt"});
    ASSERT_EQ(driver.WaitExit(15000), 0) << driver.Log();
    EXPECT_EQ(rest(), "1");

    // The second start logs in again; the switch comes up on, so one click turns it off.
    ASSERT_TRUE(driver.Start()) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kServerList, 2)) << driver.Log();
    ASSERT_TRUE(driver.Type("tester"));
    ASSERT_TRUE(driver.Key("Tab"));
    ASSERT_TRUE(driver.Type("secret"));
    ASSERT_TRUE(driver.Key("Return"));
    ASSERT_TRUE(driver.WaitForPacket(kAccountLogIn, 2)) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kNotice, 2)) << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kGameLogIn, 2, 500); }, 15000))
        << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kCharacterList, 2)) << driver.Log();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, 2, 300); }, 10000));
    ASSERT_TRUE(WaitForGameStart(2)) << driver.Log();
    HandledAllSent();
    flipRestTo(openOnRecoverTab(), "0");
    EXPECT_TRUE(driver.Running());
}
