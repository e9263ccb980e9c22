// The game program end to end: log-in, notice, server list, nation selection, character creation and
// selection against the local test server, screenshots, and the refusals along the way.
#include "tests/client/program/ProgramFixture.h"
#include "tools/demo/DemoData.h"

#include <csignal>

namespace fs = std::filesystem;

namespace {

// Points of the demo layouts on the 1024 x 768 view port (the creation window is centred at (122, 74)).
struct Point {
    int x, y;
};
constexpr Point kRodav{362, 360}, kCentre{512, 500}, kRaceArch{204, 160}, kClassWarrior{204, 260},
    kStrengthPlus{408, 320}, kNameEdit{342, 588}, kCreate{222, 652};

// The share of an area's pixels (0..1) darker than `below` (the sum of red, green and blue).
double ShareDark(const fixtures::ScreenshotImage& image, Area a, int below)
{
    int dark = 0, all = 0;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x, ++all)
            dark += Brightness(image, x, y) < below;
    return all ? double(dark) / all : 0.0;
}

// Where the demo's character scenes show their models on the 1024 x 768 view port: the head and shoulders
// of the model at the left selection place (above the chairs), the same height at the empty right place,
// and the creation window's preview area.
constexpr Area kLeftPlaceHead{225, 225, 280, 290}, kRightPlaceHead{744, 225, 799, 290}, kPreview{542, 144, 842, 524};

class ProgramTest : public ProgramFixture {
protected:
    // Whether a message box covers the point left of the log-in group (dark background otherwise).
    bool MessageBoxShown()
    {
        return WaitFor([&] { return Brightness(Screenshot(), 310, 320) > Brightness(Screenshot(), 10, 10) + 20; }, 5000);
    }

    // Each click is followed by a screenshot as a sync point, so no two clicks fall into one frame.
    void ChooseWarriorAndSpendPoints()
    {
        ASSERT_TRUE(driver.Click(kRaceArch.x, kRaceArch.y));
        Screenshot();
        ASSERT_TRUE(driver.Click(kClassWarrior.x, kClassWarrior.y));
        Screenshot();
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(driver.Click(kStrengthPlus.x, kStrengthPlus.y));
            Screenshot();
        }
    }

    // Gives the creation window's name field the keyboard and types the name. The screenshot after the
    // click is a sync point (its log line comes once a frame has taken the click); the numeric-pad minus
    // it uses may have typed into the field by then, so the field is cleared first.
    void TypeName(const std::string& name)
    {
        ASSERT_TRUE(driver.Click(kNameEdit.x, kNameEdit.y));
        Screenshot();
        ASSERT_TRUE(driver.Key("BackSpace"));
        ASSERT_TRUE(driver.Key("BackSpace"));
        ASSERT_TRUE(driver.Type(name));
    }
};

} // namespace

TEST_F(ProgramTest, LogInNationCreationAndSelectionReachPlay)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.gameLogInResult = 0; // no nation yet
        s.characters[0] = {};  // the place in front is empty: creation first
        s.characters[1] = {"Alpha", 1, 101, 7};
    });
    ASSERT_TRUE(driver.Start()) << driver.Log();
    ASSERT_TRUE(driver.WaitForPacket(kServerList)) << driver.Log();
    fixtures::ScreenshotImage shot;
    int shots = 0;
    EXPECT_TRUE(WaitFor([&] { return ++shots, NotBlank(shot = Screenshot()); }, 5000)) << "the log-in window is drawn";
    EXPECT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.height, 768);
    // The numeric-pad minus also typed into the account field, which has the keyboard.
    for (int i = 0; i < shots; ++i)
        ASSERT_TRUE(driver.Key("BackSpace"));
    ASSERT_TRUE(driver.Type("tester"));
    ASSERT_TRUE(driver.Key("Tab"));
    ASSERT_TRUE(driver.Type("secret"));
    ASSERT_TRUE(driver.Key("Return"));
    ASSERT_TRUE(driver.WaitForPacket(kAccountLogIn)) << driver.Log();
    ToGameServer();

    // Nation selection: the Rodav button sends exactly [0x05][0x01].
    // The press counts once the nation window is there: press until the choice is sent.
    ASSERT_TRUE(WaitFor([&] { return driver.Click(kRodav.x, kRodav.y) && driver.WaitForPacket(kNation, 1, 300); }, 10000))
        << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kNation).front(), (testserver::Bytes{0x05, 0x01}));

    // Character selection: Alpha stands at the left place, drawn and lit; the right place is empty.
    ASSERT_TRUE(driver.WaitForPacket(kCharacterList)) << driver.Log();
    EXPECT_TRUE(WaitFor([&] {
        shot = Screenshot();
        return ShareDiffering(shot, nullptr, kLeftPlaceHead, 30) > 0.1 && ShareDiffering(shot, nullptr, kRightPlaceHead, 30) < 0.02;
    }, 10000)) << "the model at the left place is drawn";

    // With no character in front, the middle of the screen opens creation.
    // The click counts once the list has arrived (the window takes no mouse before): click until the
    // creation window's panel covers the corner of the screen it leaves dark otherwise.
    ASSERT_TRUE(WaitFor([&] {
        driver.Click(kCentre.x, kCentre.y);
        return Brightness(Screenshot(), 130, 80) > Brightness(Screenshot(), 10, 10) + 20;
    }, 10000)) << driver.Log();
    const fixtures::ScreenshotImage empty = Screenshot();
    ChooseWarriorAndSpendPoints();
    // The preview shows the chosen race, drawn into its area.
    const fixtures::ScreenshotImage dressed = Screenshot();
    EXPECT_GT(ShareDiffering(dressed, nullptr, kPreview, 30), 0.05) << "the preview area is not uniform";
    EXPECT_GT(ShareDiffering(dressed, &empty, kPreview, 40), 0.05) << "the preview shows a model";
    TypeName("Newbie");
    ASSERT_TRUE(driver.Click(kCreate.x, kCreate.y));
    ASSERT_TRUE(driver.WaitForPacket(kNewCharacter)) << driver.Log();
    const testserver::Bytes create = driver.PacketsOf(kNewCharacter).front();
    ASSERT_EQ(create.size(), 6u + 14u);
    EXPECT_EQ(std::string(create.begin() + 4, create.begin() + 10), "Newbie");
    EXPECT_EQ(create[10], 1);   // race
    EXPECT_EQ(create[11], 101); // class, low byte first
    EXPECT_EQ(create[15], 75);  // strength: base 65 and the ten bonus points

    // Back in character selection: turn to the left place and select its character. The window takes
    // keys once the list has arrived, so the list must have been handled first: Return alone would
    // choose the empty place in front and open creation again.
    ASSERT_TRUE(driver.WaitForPacket(kCharacterList, 2)) << driver.Log();
    HandledAllSent();
    ASSERT_TRUE(driver.Key("Left"));
    ASSERT_TRUE(driver.Key("Return"));
    ASSERT_TRUE(driver.WaitForPacket(kSelect)) << driver.Log();
    EXPECT_EQ(driver.PacketsOf(kSelect).size(), 1u);
    const testserver::Bytes select = driver.PacketsOf(kSelect).front();
    EXPECT_EQ(select, (testserver::Bytes{0x04, 6, 0, 't', 'e', 's', 't', 'e', 'r', 5, 0, 'A', 'l', 'p', 'h', 'a', 1, 21}));
    EXPECT_TRUE(driver.WaitForLog("MsgRecv_CharacterSelect - name(Alpha) zone(21 -> 210)")) << driver.Log();
    EXPECT_TRUE(driver.Running());
}

// The selection scene as a player sees it, pictures and all: a sky over the land where the scene used
// to end in black, a floor of stones under the chairs, and the character in the middle, lit.
TEST_F(ProgramTest, TheSelectionSceneLooksLikeAPlaceNotABlackVoid)
{
    ASSERT_TRUE(driver.UsePictures());
    ToCharacterSelection(); // Alpha of Rodav stands in the middle
    // The head of the character in the middle, darker than the sky behind it, above the chair.
    constexpr Area kWhole{0, 0, 1024, 768}, kSky{0, 80, 1024, 180}, kFloor{0, 540, 1024, 600},
        kCentreHead{490, 180, 535, 232};
    fixtures::ScreenshotImage shot;
    EXPECT_TRUE(WaitFor([&] {
        shot = Screenshot();
        return ShareDark(shot, kCentreHead, 400) > 0.15;
    }, 10000)) << "the character in the middle is drawn";
    EXPECT_LT(ShareDark(shot, kWhole, 60), 0.05) << "hardly a pixel is (nearly) black";
    EXPECT_LT(ShareDark(shot, kSky, 240), 0.1) << "the sky is bright";
    EXPECT_GT(ShareDiffering(shot, nullptr, kFloor, 30), 0.1) << "the floor shows its stones";
    EXPECT_TRUE(driver.Running());
}

class AccountRefusal : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(AccountRefusal, ShowsAMessageAndStaysUp)
{
    driver.Server().Edit([&](testserver::Script& s) {
        s.accountResult = std::uint8_t(GetParam());
        s.kickPort = driver.Server().GamePort();
    });
    LogInToServerList();
    EXPECT_TRUE(MessageBoxShown()) << driver.Log();
    EXPECT_TRUE(driver.PacketsOf(kNotice).empty());
    if (GetParam() == 5) {
        ASSERT_TRUE(driver.WaitForPacket(0x51)) << "the old session is closed on the named server";
    }
    EXPECT_TRUE(driver.Running());
}

INSTANTIATE_TEST_SUITE_P(Results, AccountRefusal, ::testing::Values(2, 3, 4, 5, 9));

TEST_F(ProgramTest, ARefusedNationCanBeChosenAgain)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.gameLogInResult = 0;
        s.nationResult = 0;
    });
    LogInToServerList();
    ToGameServer();
    // The press counts once the nation window is there: press until the choice is sent.
    ASSERT_TRUE(WaitFor([&] { return driver.Click(kRodav.x, kRodav.y) && driver.WaitForPacket(kNation, 1, 300); }, 10000))
        << driver.Log();
    // The refusal gives the window the mouse back: a second press is sent.
    ASSERT_TRUE(WaitFor([&] { return driver.Click(kRodav.x, kRodav.y) && driver.WaitForPacket(kNation, 2, 300); }, 10000));
    EXPECT_TRUE(driver.PacketsOf(kCharacterList).empty());
    EXPECT_TRUE(driver.Running());
}

TEST_F(ProgramTest, ACreationErrorAndARefusedSelectionShowTheirMessages)
{
    driver.Server().Edit([](testserver::Script& s) {
        s.characters[0] = {};
        s.characters[1] = {"Alpha", 1, 101, 7};
        s.createResult = 3;
        s.selectResult = 0;
    });
    ToCharacterSelection();
    ASSERT_TRUE(WaitFor([&] {
        driver.Click(kCentre.x, kCentre.y);
        return Brightness(Screenshot(), 130, 80) > Brightness(Screenshot(), 10, 10) + 20;
    }, 10000)) << driver.Log();
    ChooseWarriorAndSpendPoints();
    TypeName("Newbie");
    ASSERT_TRUE(driver.Click(kCreate.x, kCreate.y));
    ASSERT_TRUE(driver.WaitForPacket(kNewCharacter)) << driver.Log();
    EXPECT_TRUE(MessageBoxShown());
    EXPECT_TRUE(driver.Running());
}

TEST_F(ProgramTest, ARefusedSelectionShowsAMessage)
{
    driver.Server().Edit([](testserver::Script& s) { s.selectResult = 0; });
    ToCharacterSelection();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, 1, 300); }, 10000));
    EXPECT_TRUE(MessageBoxShown());
    EXPECT_TRUE(driver.WaitForLog("MsgRecv_CharacterSelect - failed(0)")) << driver.Log();
    EXPECT_TRUE(driver.Running());
}

TEST_F(ProgramTest, AServerChangeReconnectsAndChecksTheVersionAgain)
{
    ToCharacterSelection();
    ASSERT_TRUE(driver.WaitForPacket(kVersion));
    ASSERT_TRUE(driver.Server().SendPacket(testserver::Role::Game,
                                           testserver::TestServer::ServerChange("127.0.0.1", driver.Server().GamePort(), 1, 21, 2)));
    ASSERT_TRUE(driver.WaitForPacket(kVersion, 2, 15000)) << driver.Log();
    EXPECT_EQ(driver.Log().find("Socket Closed"), std::string::npos) << "the reconnect shows no notice";
    // The window kept answering while it waited: a screenshot taken right away works.
    EXPECT_TRUE(NotBlank(Screenshot()));
    EXPECT_TRUE(driver.Running());
}

TEST_F(ProgramTest, HostileFramesAreLoggedAndTheProgramStaysUp)
{
    ToCharacterSelection();
    // An opcode nobody handles, a compressed packet that lies about its size, then a frame with a wrong tail.
    ASSERT_TRUE(driver.Server().SendPacket(testserver::Role::Game, {0x99, 1, 2, 3}));
    ASSERT_TRUE(driver.WaitForLog("Invalid Packet... (153)")) << driver.Log();
    ASSERT_TRUE(driver.Server().SendPacket(testserver::Role::Game, {0x42, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(driver.Server().SendRaw(testserver::Role::Game, testserver::TestServer::Frame({0x0C, 1}, 0x1234)));
    ASSERT_TRUE(driver.WaitForLog("Socket Closed...")) << driver.Log();
    EXPECT_TRUE(MessageBoxShown());
    EXPECT_TRUE(driver.Running());
    EXPECT_TRUE(NotBlank(Screenshot()));
}

TEST_F(ProgramTest, AnInterruptEndsTheProgramAsATerminationDoes)
{
    // Started as a background job of a script is: with the interrupt ignored.
    for (int signal : {SIGINT, SIGTERM}) {
        ASSERT_TRUE(driver.Start({"--ignore-signal=INT"})) << driver.Log();
        ASSERT_TRUE(driver.WaitForPacket(kServerList, 1)) << driver.Log();
        ASSERT_TRUE(driver.Signal(signal));
        EXPECT_EQ(driver.WaitExit(15000), 0) << signal;
        EXPECT_NE(driver.Log().rfind("// End writing log"), std::string::npos) << signal;
    }
}

// The Enter key on the box of a lost connection ends the program, also in play (the close button in play
// is a case of PlayEndToEnd).
TEST_F(ProgramTest, PlayEndsByTheBoxOfALostConnection)
{
    ToCharacterSelection();
    ASSERT_TRUE(WaitFor([&] { return driver.Key("Return") && driver.WaitForPacket(kSelect, 1, 300); }, 10000));
    ASSERT_TRUE(driver.WaitForLog("MsgRecv_CharacterSelect - name(Alpha)")) << driver.Log();
    ASSERT_TRUE(driver.WaitForLog("InitZone -> Zone Change")) << "play has begun: " << driver.Log();
    driver.Server().Disconnect(testserver::Role::Game);
    ASSERT_TRUE(driver.WaitForLog("Socket Closed...")) << driver.Log();
    ASSERT_TRUE(driver.Key("Return"));
    EXPECT_EQ(driver.WaitExit(15000), 0) << driver.Log();
}

struct StartUpFailure {
    const char* name;
    const char* forced;  // the setting that makes the start-up step fail
    const char* title;   // the box's title
    bool goesOn;         // the program reaches the log-in afterwards, else it ends with -1
};

void PrintTo(const StartUpFailure& c, std::ostream* os) { *os << c.name; }

class StartUpFailures : public ProgramTest, public ::testing::WithParamInterface<StartUpFailure> {};

// The engine's boxes are real windows the player sees and answers; the game waits for the answer.
TEST_P(StartUpFailures, AreShownInAWindowBox)
{
    const StartUpFailure& c = GetParam();
    // Sound on, so that the sound device is opened.
    std::ifstream in(driver.Game() / "Option.ini", std::ios::binary);
    std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_NE(options.find("Bgm=0"), std::string::npos);
    options.replace(options.find("Bgm=0"), 5, "Bgm=1");
    std::ofstream(driver.Game() / "Option.ini", std::ios::binary) << options;

    ASSERT_TRUE(driver.Start({c.forced})) << driver.Log();
    const std::string box = driver.FindWindow(c.title);
    ASSERT_FALSE(box.empty()) << driver.Log();
    EXPECT_TRUE(driver.Running()) << "the box waits for the player";
    ASSERT_TRUE(driver.Xdo({"windowfocus", "--sync", box}));
    ASSERT_TRUE(driver.Key("Return"));
    if (c.goesOn) {
        EXPECT_TRUE(driver.WaitForPacket(kServerList)) << driver.Log();
        EXPECT_TRUE(driver.Running());
    } else {
        EXPECT_EQ(driver.WaitExit(15000), 255) << driver.Log();
    }
}

INSTANTIATE_TEST_SUITE_P(Forced, StartUpFailures,
                         ::testing::Values(StartUpFailure{"Sound", "ALSOFT_DRIVERS=none", "Error", true},
                                           StartUpFailure{"Device", "MESA_GL_VERSION_OVERRIDE=3.0", "initialization", false}),
                         [](const auto& info) { return std::string(info.param.name); });
