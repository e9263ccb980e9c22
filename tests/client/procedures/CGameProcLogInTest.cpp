/*
 * Runs the log-in procedure against a scripted test server and checks what it sends, shows and
 * switches to. The fixture owns a ProcedureWorld and three procedures. Start brings the log-in up
 * and waits for its server list request, Credentials fills the edit fields, and
 * MsgSend_AccountLogIn or a hand-built Packet then drives one exchange. Answers from the server
 * arrive only while RunUntil turns the world, whereas packets given to ProcessPacket act at once.
 * Tests that change the server's script or Server.ini do so before the step that reads it.
 */
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/app/GameTitle.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/procedures/CUILogIn_1298.h"
#include "tests/client/procedures/ProcedureWorld.h"
#include "tools/demo/DemoData.h"
#include "tools/fixtures/LameEncoder.h"
#include "tools/fixtures/WavWriter.h"

#include <gtest/gtest.h>

namespace {

// The world is declared before the procedures, so it is destroyed after them and they can still
// reach it while they go. TearDown releases the procedures earlier still, while the whole fixture
// is alive.
struct LogInFixture : ::testing::Test {
    void SetUp() override
    {
        // Procedure switches go through these globals; pointing them at the members lets a test
        // compare ActiveProcedure with &nation or &select.
        ProcLogIn = &login;
        ProcNationSelect = &nation;
        ProcCharacterSelect = &select;
    }
    void TearDown() override { ProcedureWorld::ReleaseProcedures(); }
    void Start()
    {
        CGameProcedure::ProcActiveSet(&login);
        login.Init();
        // With both pointers on the log-in, the frames run below start with no switch outstanding.
        // The wait for 0xF5 then makes sure the connection is up before a test sends anything
        // itself.
        PreviousProcedure = ActiveProcedure;
        ASSERT_NE(login.Window(), nullptr);
        ASSERT_TRUE(world.RunUntil([&] { return !world.PacketsOf(0xF5).empty(); }));
    }
    void Credentials(const std::string& id, const std::string& pw)
    {
        login.Window()->EditID()->SetString(id);
        login.Window()->EditPW()->SetString(pw);
    }

    ProcedureWorld world;
    CGameProcLogIn login;
    CGameProcNationSelect nation;
    CGameProcCharacterSelect select;
};

} // namespace

TEST_F(LogInFixture, AccountLengthsAreCheckedBeforeAnythingIsSent)
{
    Start();
    // Each limit is tried from both sides: an id of 20 is refused and 19 accepted, a password of
    // 12 is refused and 11 accepted, and either one empty is refused. The accepted pair must stay
    // last, because it leaves the log-in pending and a refused pair after it would no longer find
    // the flag clear.
    struct Case {
        std::size_t id, pw;
        bool sent;
    } cases[] = {{20, 5, false}, {5, 12, false}, {0, 5, false}, {5, 0, false}, {19, 11, true}};
    for (const Case& c : cases) {
        Credentials(std::string(c.id, 'a'), std::string(c.pw, 'p'));
        EXPECT_EQ(login.MsgSend_AccountLogIn(), c.sent) << c.id << "/" << c.pw;
        EXPECT_EQ(login.Window()->LogInPending(), c.sent);
    }
    ASSERT_TRUE(world.RunUntil([&] { return !world.PacketsOf(0xF3).empty(); }));
    const auto sent = world.PacketsOf(0xF3);
    // One packet for five attempts shows that the four refused pairs sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    // Opcode, then each string behind a two-byte length: 1 + 2 + 19 + 2 + 11 = 35 bytes.
    EXPECT_EQ(sent[0].size(), 1u + 2 + 19 + 2 + 11);
    EXPECT_TRUE(world.boxes.Boxes().empty()) << "a refused request shows nothing";
}

TEST_F(LogInFixture, RefusedLogInsShowTheirTextAndBringTheLogInGroupBack)
{
    // Pairs the server's result byte with the number of the text the box must show.
    struct Case {
        std::uint8_t result;
        int text;
    } cases[] = {{2, 2903}, {3, 6120}, {4, 2907}, {9, 2908}};
    for (const Case& c : cases) {
        ProcedureWorld& w = world;
        w.server.Edit([&](testserver::Script& s) { s.accountResult = c.result; });
        // Only the first pass starts the log-in. Later passes go on with the same window, so they
        // also prove that a refusal leaves it ready for another attempt.
        if (!login.Window())
            Start();
        Credentials("tester", "pw");
        ASSERT_TRUE(login.MsgSend_AccountLogIn());
        EXPECT_FALSE(login.Window()->GroupLogIn()->IsVisible());
        ASSERT_TRUE(w.RunUntil([&] { return !w.BoxText().empty(); })) << int(c.result);
        EXPECT_EQ(w.BoxText(), demo::DemoText(c.text));
        EXPECT_TRUE(login.Window()->GroupLogIn()->IsVisible());
        EXPECT_FALSE(login.Window()->LogInPending());
        // Without this the next pass would find the old text in BoxText and stop waiting before
        // its own answer came.
        CGameProcedure::MessageBoxCloseAll();
    }
}

TEST_F(LogInFixture, AnAccountInUseClosesTheOldSessionOnTheNamedServer)
{
    world.server.Edit([&](testserver::Script& s) {
        // Result 5 comes with a server to contact. Naming the test server's own game port lets the
        // same object record the kick that follows.
        s.accountResult = 5;
        s.kickPort = world.server.GamePort();
    });
    Start();
    Credentials("tester", "pw");
    ASSERT_TRUE(login.MsgSend_AccountLogIn());
    ASSERT_TRUE(world.RunUntil([&] { return !world.BoxText().empty(); }));
    EXPECT_EQ(world.BoxText(), demo::DemoText(2902));
    // The box can be up before the kick has reached the server. Waiting for three packets leaves
    // room for the list request 0xF5 and the log-in 0xF3 that went before it.
    ASSERT_TRUE(world.server.WaitForPackets(3));
    const auto kicks = world.PacketsOf(0x51);
    ASSERT_EQ(kicks.size(), 1u);
    // The opcode, the id's length 6 as two bytes with the low one first, then the id.
    EXPECT_EQ(kicks[0], (testserver::Bytes{0x51, 6, 0, 't', 'e', 's', 't', 'e', 'r'}));
    EXPECT_TRUE(DisconnectNoticeEnabled);
}

TEST_F(LogInFixture, NoticeEntriesAreSplitAtTheirSeparators)
{
    // The first text is 1 + 3 + 1 + 7 = 12 bytes: a title, its separator, a body and the closing
    // separator. The second stops after the body, so it yields no entry and the server list shows
    // instead. The lengths 3 and 7 are passed to std::string because the separators contain zero
    // bytes, which would otherwise end them.
    struct Case {
        std::string text;
        int group; // -1: the server list shows at once
        std::string title, body;
    } cases[] = {
        {std::string("A") + std::string("\x23\x00\x0A", 3) + "B" + std::string("\x00\x0A\x23\x00\x0A\x00\x0A", 7), 0, "A", "B"},
        {std::string("A") + std::string("\x23\x00\x0A", 3) + "B", -1, "", ""},
    };
    Start();
    for (const Case& c : cases) {
        // Hidden again for each case, so that a group found visible was shown by this packet.
        for (int g = 0; g < 3; ++g)
            login.Window()->GroupNotice(g)->SetVisible(false);
        login.Window()->GroupServerList()->SetVisible(false);
        testserver::Bytes p{0xF6, 12, 0};
        const std::string title = "Login Notice";
        p.insert(p.end(), title.begin(), title.end());
        // The text length is sent as a low byte and a fixed zero, so a case text must stay under
        // 256 bytes.
        p.push_back(std::uint8_t(c.text.size()));
        p.push_back(0);
        p.insert(p.end(), c.text.begin(), c.text.end());
        Packet packet(p.data(), p.size());
        ASSERT_TRUE(login.ProcessPacket(packet));
        if (c.group < 0) {
            EXPECT_TRUE(login.Window()->GroupServerList()->IsVisible());
        } else {
            EXPECT_TRUE(login.Window()->GroupNotice(c.group)->IsVisible());
            EXPECT_EQ(login.Window()->NoticeName(c.group, 0)->GetString(), c.title);
            EXPECT_EQ(login.Window()->NoticeText(c.group, 0)->GetString(), c.body);
        }
    }
    // Another title changes nothing on screen.
    login.Window()->GroupServerList()->SetVisible(false);
    testserver::Bytes other{0xF6, 3, 0, 'A', 'B', 'C', 1, 0, 'x'};
    Packet packet(other.data(), other.size());
    // The packet still counts as handled even though its title is not the expected one.
    EXPECT_TRUE(login.ProcessPacket(packet));
    EXPECT_FALSE(login.Window()->GroupServerList()->IsVisible());
}

TEST_F(LogInFixture, ServerListsAppendAndShowTheirLoad)
{
    world.server.Edit([](testserver::Script& s) {
        s.servers = {{"127.0.0.1", "One", 0}, {"127.0.0.1", "Two", 749}, {"127.0.0.1", "Three", 3000}};
    });
    Start();
    ASSERT_TRUE(world.RunUntil([&] { return login.Window()->ServerList().size() == 3; }));
    CUILogIn_1298* w = login.Window();
    EXPECT_EQ(w->RowName(1)->GetString(), "Two");
    // The number of lit segments expected in each row: a load of 0 still lights one, 749 lights
    // two and 3000 lights all twelve.
    struct Load {
        int row, level;
    } loads[] = {{0, 1}, {1, 2}, {2, 12}};
    for (const Load& l : loads)
        for (int seg = 1; seg <= 12; ++seg) {
            // Segments are children whose ID is their number as text, so they are looked up by ID
            // and not by position.
            CR4UIBase* s = nullptr;
            for (CR4UIBase* c : w->Row(l.row)->Children())
                if (c->ID() == std::to_string(seg))
                    s = c;
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->IsVisible(), seg <= l.level) << "row " << l.row << " segment " << seg;
        }
    EXPECT_FALSE(w->Row(3)->IsVisible());
    EXPECT_FALSE(w->Arrow(19)->IsVisible());

    // A second answer appends.
    testserver::Bytes more{0xF5, 1, 9, 0, '1', '2', '7', '.', '0', '.', '0', '.', '1', 4, 0, 'F', 'o', 'u', 'r', 5, 0};
    // The bytes above carry one server: a 9-character address, a 4-character name and a last value
    // of 5. It must land in row 3, behind the three already listed.
    Packet packet(more.data(), more.size());
    login.ProcessPacket(packet);
    ASSERT_EQ(w->ServerList().size(), 4u);
    EXPECT_EQ(w->ServerList()[3].name, "Four");
    EXPECT_TRUE(w->Row(3)->IsVisible());
}

TEST_F(LogInFixture, KeysWalkTheServerListAndWrap)
{
    Start();
    ASSERT_TRUE(world.RunUntil([&] { return !login.Window()->ServerList().empty(); }));
    CUILogIn_1298* w = login.Window();
    // Five entries put the wrap at a known place: up from row 0 gives 4, down from 4 gives 0.
    w->ServerList().resize(5);
    w->SetLogInPending(true);
    w->ShowServerList();
    EXPECT_TRUE(w->HandleKeyDown(0xC8)); // up from row 0
    EXPECT_EQ(w->SelectedIndex(), 4);
    EXPECT_TRUE(w->HandleKeyDown(0xD0)); // down from row 4
    EXPECT_EQ(w->SelectedIndex(), 0);
    // SelectServer clamps to 0..19 and does not wrap as the keys do. With only five servers listed
    // 25 still gives 19, so the upper bound is not the list's size.
    w->SelectServer(25);
    EXPECT_EQ(w->SelectedIndex(), 19);
    w->SelectServer(-3);
    EXPECT_EQ(w->SelectedIndex(), 0);
    EXPECT_EQ(w->RowName(0)->Color(), 0xFF00FF00u);
    EXPECT_EQ(w->RowName(1)->Color(), 0xFFFFFFFFu);
}

TEST_F(LogInFixture, GameServerAnswersChooseTheNextProcedure)
{
    Start();
    struct Case {
        std::uint8_t result;
        CGameProcedure* next;
    } cases[] = {{0, &nation}, {1, &select}, {2, &select}, {255, nullptr}};
    for (const Case& c : cases) {
        // An earlier case may have switched away, so each one starts from the log-in again. For
        // 255 the active procedure has to stay there.
        ActiveProcedure = &login;
        world.me.m_eNation = 255;
        testserver::Bytes answer{0x01, c.result};
        Packet packet(answer.data(), answer.size());
        ASSERT_TRUE(login.ProcessPacket(packet));
        EXPECT_EQ(ActiveProcedure, c.next ? c.next : &login) << int(c.result);
    }
    // The format string comes from the text table at run time, which fmt accepts only through
    // fmt::runtime. The 255 in it is the refused result.
    EXPECT_EQ(world.BoxText(), fmt::format(fmt::runtime(demo::DemoText(2906)), "", 255));
    // Posted without a title: the box shows the game's.
    ASSERT_NE(world.boxes.FocusedBox()->TextTitle(), nullptr);
    EXPECT_EQ(world.boxes.FocusedBox()->TextTitle()->GetString(), kGameTitle);
}

TEST_F(LogInFixture, ServerIniWithMoreAddressesThanTheTableReadsWhatFitsAndSaysSo)
{
    std::string ini = "[Server]\r\nCount=300\r\n";
    // All 300 addresses are really written, so it is the table's limit that cuts the list to 256
    // and not missing keys.
    for (int i = 0; i < 300; ++i)
        ini += "IP" + std::to_string(i) + "=127.0.0.1\r\n";
    world.dir.WriteFile("Server.ini", ini);
    Start();
    EXPECT_EQ(login.LogInServers().size(), 256u);
    EXPECT_TRUE(world.log.Has("Server.Ini: 300 servers listed, only the first 256 are read."));
}

TEST_F(LogInFixture, NoUsableAddressEndsWithAMessageAndSendsNothing)
{
    for (const char* ini : {"[Join]\r\n", "[Server]\r\nCount=0\r\n", "[Server]\r\nCount=1\r\nIP0=\r\n"}) {
        world.dir.WriteFile("Server.ini", ini);
        // Init is called directly because Start would wait for a list request that never goes out
        // here.
        login.Init();
        EXPECT_EQ(world.BoxText(), "No server list") << ini;
        EXPECT_EQ(world.boxes.FocusedBox()->Behavior(), CUIMessageBox::BEHAVIOR_EXIT);
        login.Release();
        CGameProcedure::MessageBoxCloseAll();
    }
    EXPECT_EQ(world.server.ConnectionCount(testserver::Role::Login), 0);
}

TEST_F(LogInFixture, IntroMusicLoopsAndOutlivesTheLogInWindow)
{
    const std::string lame = WF_LAME_PATH;
    if (lame.empty())
        GTEST_SKIP() << "lame is not installed";
    // PCM, two channels, 44100 Hz, 16 bits; 0.3 s of it is 13230 frames of 4 bytes, or 52920 bytes
    // of sound data.
    const fixtures::WavDesc desc{1, 2, 44100, 16};
    ASSERT_TRUE(fixtures::WavWriter().Fmt(desc).Data(fixtures::SineTonePcm(desc, 0.3, 440)).SaveTo(world.dir / "tone.wav"));
    std::filesystem::create_directories(world.dir / "Snd");
    ASSERT_TRUE(fixtures::EncodeMp3WithLame(lame, world.dir / "tone.wav", world.dir / "Snd/Intro_Sound.mp3"));
    // The sound manager has to be up and the MP3 in place before Start, whose Init begins the
    // music.
    SndMgr.Init();

    Start();
    ASSERT_NE(ProcedureMusic, nullptr);
    CR4SndObj* first = ProcedureMusic;
    EXPECT_TRUE(first->Settings()->looping);
    EXPECT_TRUE(first->IsPlaying());
    login.Release();
    EXPECT_EQ(ProcedureMusic, first); // the music goes on into the next procedure

    // Coming back to log-in starts it again instead of adding a second one.
    login.Init();
    // The manager's count is checked and not the pointer: Init may have replaced the object, so
    // first is not used from here on.
    ASSERT_NE(ProcedureMusic, nullptr);
    EXPECT_EQ(SndMgr.Music().size(), 1u);

    // DeleteMusic also clears the pointer it is given, as the next line checks.
    SndMgr.DeleteMusic(ProcedureMusic);
    EXPECT_EQ(ProcedureMusic, nullptr);
    SndMgr.Release();
}
