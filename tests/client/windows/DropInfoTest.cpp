// The drop finder: rates, the search and its trimming, the replies (short, hostile and in the order the
// requests went), clicks, the drops box that follows the target, wheel and drag, and what a frame draws.
#include "R4Base/ui/CR4UIEdit.h"
#include "client/hud/CUITargetBar.h"
#include "client/input/CGameInput.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOther.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIDropSearchEdit.h"
#include "client/ui/CUIManager.h"
#include "tests/client/windows/CodeDrawnRecorder.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tools/testserver/SocialPackets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testserver::Bytes;
using namespace testserver::play;

// Rates count 10000 to the percent. The text has up to three decimals below 1% and one from there
// on, with trailing zeros dropped: 4999 is 0.4999%, rounds to 0.500 and shows as "0.5%", while
// 123456 is 12.3456% and shows as "12.3%". The largest 32-bit value must stay positive and
// unwrapped.
TEST(DropRates, TextAndColourOfARate)
{
    const struct {
        std::uint32_t rate;
        const char* text;
        std::uint32_t colour;
    } cases[] = {{0, "0%", 0xFF9C9584},          {4, "0%", 0xFF9C9584},         {1250, "0.125%", 0xFF9C9584},
                 {10000, "1%", 0xFFEDE4D2},      {123456, "12.3%", 0xFFD9B25A}, {500000, "50%", 0xFF4CE070},
                 {1000000, "100%", 0xFF4CE070},  {4999, "0.5%", 0xFF9C9584},    {0xFFFFFFFFu, "429496.7%", 0xFF4CE070}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDropRate(c.rate), c.text) << c.rate;
        EXPECT_EQ(DropRateColor(c.rate), c.colour) << c.rate;
    }
    // Only whole rows count: 17 rows of 22 need 374 of the 376 pixels. A rectangle lower than one
    // row still reports 1, never 0.
    EXPECT_EQ(VisibleRowCount({0, 0, 10, 376}, 22), 17);
    EXPECT_EQ(VisibleRowCount({0, 0, 10, 5}, 22), 1);
}

// The popup's list is copied into the detail pane while the popup keeps its own, so copying must
// leave the source as it was.
TEST(DropRecord, OpenListCopiesAndAReplyMoves)
{
    MonsterDrops a;
    a.valid = true;
    a.name = "Orc";
    a.drops.push_back({false, 1000, "Axe", 10, 10});
    MonsterDrops copy;
    // Assigns to an existing record instead of constructing one, so that copy assignment is what
    // gets tested.
    copy = a;
    EXPECT_EQ(a.drops.size(), 1u) << "a copy leaves its source whole";
    EXPECT_EQ(copy.drops.size(), 1u);
    // After this line the copy is moved from, and the checks look at the new record only.
    MonsterDrops moved = std::move(copy);
    EXPECT_EQ(moved.drops.size(), 1u);
    EXPECT_EQ(moved.name, "Orc");
}

struct DropFinder : ::testing::Test {
    void SetUp() override
    {
        // The window finds the target bar through the host. The tests move and hide this bar to
        // steer the popup.
        host.windows.targetBar = &targetBar;
        targetBar.SetRect({400, 10, 600, 40});
        targetBar.SetVisible(true);
        // These globals point at members of the fixture, so TearDown has to clear them before the
        // members are destroyed.
        OwnPlayer = &own;
        OtherPlayerMgr = &others;
        GameInput = &input;
        // Two NPC targets with different ids let a test change the target from one NPC to another.
        // The user 55 added below is the target that is not an NPC.
        for (int id : {10001, 10002}) {
            auto npc = std::make_unique<CPlayerNPC>();
            npc->m_iID = id;
            others.AddNPC(std::move(npc));
        }
        auto user = std::make_unique<CPlayerOther>();
        user->m_iID = 55;
        others.AddUser(std::move(user));
        window.Create(&manager);
    }
    void TearDown() override
    {
        OwnPlayer = nullptr;
        OtherPlayerMgr = nullptr;
        GameInput = nullptr;
    }
    // Hands a packet to the window as the dispatcher would: the opcode byte is already read, and
    // the next byte is the sub-code.
    void Reply(const Bytes& bytes)
    {
        Packet p(bytes.data(), bytes.size());
        p.ReadUInt8();
        window.MsgRecv_DropInfo(p);
    }
    // Sets the mode first because it decides the sub-code of the request: mode 0 sends 1 and mode
    // 1 sends 2. The send is called directly, without the mouse.
    void Search(const std::string& text, int mode = 0)
    {
        window.SetSearchMode(mode);
        window.SearchField()->SetString(text);
        window.MsgSend_Search();
    }
    // Draws a frame first so that the hit rectangles fit the window's current state. An id that is
    // not there fails the test and yields a point off the screen, so a click on it lands on
    // nothing.
    UIPoint Centre(int id)
    {
        recorder.NewFrame();
        window.Render();
        for (const auto& h : window.HitRects())
            if (h.id == id)
                return {(h.rect.left + h.rect.right) / 2, (h.rect.top + h.rect.bottom) / 2};
        ADD_FAILURE() << "no hit rectangle " << id;
        return {-100, -100};
    }
    // A press followed by a call without button flags. The second call is the release; without it
    // the press could carry over into the next step as a drag.
    void Click(int id)
    {
        const UIPoint p = Centre(id);
        window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, p, p);
        window.HandleMouse(0, p, p);
    }
    // Same lookup as Centre, but a missing id is an answer here and not a failure.
    bool Registered(int id)
    {
        recorder.NewFrame();
        window.Render();
        for (const auto& h : window.HitRects())
            if (h.id == id)
                return true;
        return false;
    }
    // Kind 7 and id 10001, the first NPC of the fixture. 10001 is 0x2711, which the requests carry
    // low byte first as 0x11 0x27.
    static DropMonsterFields Orc() { return {7, 10001, 12, "Orc"}; }
    // Item i has the id 110000 + i, a rate of i percent and an original rate of 0.5%. With
    // placeholderFirst only item 0 carries the placeholder flag.
    static std::vector<DropItemFields> Drops(int n, bool placeholderFirst = false)
    {
        std::vector<DropItemFields> d;
        for (int i = 0; i < n; ++i)
            d.push_back({std::uint8_t(placeholderFirst && i == 0), 110000 + i, "item" + std::to_string(i), 10000u * i, 5000});
        return d;
    }

    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // recorder, the manager and the hosts it was used with.
    CodeDrawnRecorder recorder;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
    CPlayerMySelf own;
    CPlayerOtherMgr others;
    CGameInput input;
    CUITargetBar targetBar;
    CUIDropInfo window;
};

// The length is judged after trimming: " a " has three characters but counts as one letter.
TEST_F(DropFinder, ASearchIsTrimmedCutAndSentInTheModesOpcode)
{
    for (const char* text : {"", "     ", " a ", "b"}) {
        Search(text);
        EXPECT_EQ(window.StatusText(), "Type at least 2 letters.") << "[" << text << "]";
    }
    // A search that is too short changes the status line and sends nothing.
    EXPECT_TRUE(players.sent.empty());
    Search("  ab  ");
    Search(std::string(40, 'x'), 1);
    ASSERT_EQ(players.sent.size(), 2u);
    // The length byte is 2, so the spaces around the word are gone before the text is measured and
    // packed.
    EXPECT_EQ(players.sent[0], (Bytes{0x7D, 0x01, 2, 'a', 'b'}));
    // 40 letters go out as 30.
    EXPECT_EQ(players.sent[1], DropSearchRequest(2, std::string(30, 'x')));
    EXPECT_EQ(window.StatusText(), "Searching...");
    EXPECT_TRUE(window.Loading());
}

TEST_F(DropFinder, OneResultIsAskedForAtOnceAndAnEmptyOrHostileListShowsNone)
{
    // A list with a single entry is selected without a click, and its drops are requested straight
    // away with kind 7 and the id in two bytes.
    Reply(DropMonsterSearch({Orc()}));
    EXPECT_EQ(window.SelectedResult(), 0);
    ASSERT_EQ(players.sent.size(), 1u);
    EXPECT_EQ(players.sent[0], (Bytes{0x7D, 0x03, 7, 0x11, 0x27}));
    EXPECT_EQ(window.StatusText(), "1 result(s).");

    Reply(DropItemSearch({{110000, "Sword"}, {120000, "Shield"}}));
    EXPECT_EQ(players.sent.size(), 1u) << "two results: nothing until a row is clicked";
    EXPECT_TRUE(window.ResultsAreItems());
    EXPECT_EQ(window.SelectedResult(), -1);
    // A single item asks for its sources instead. Item ids take four bytes, low byte first: 110000
    // is 0x0001ADB0.
    Reply(DropItemSearch({{110000, "Sword"}}));
    EXPECT_EQ(players.sent.back(), (Bytes{0x7D, 0x05, 0xB0, 0xAD, 0x01, 0x00}));

    Reply(DropMonsterSearch({}, 0));
    EXPECT_EQ(window.StatusText(), "No monster found.");
    // The second argument is the count written into the packet. A negative one reads as no
    // results, even though an entry follows it.
    Reply(DropItemSearch({{1, "x"}}, -4));
    EXPECT_TRUE(window.Results().empty());
    EXPECT_EQ(window.StatusText(), "No droppable item found.");
    Reply(DropMonsterSearch({Orc(), Orc()}, 32000));
    EXPECT_EQ(window.Results().size(), 2u) << "a count past the entries stops at the end";
    // Two of the three letters of the name are cut off. The entry survives, and its name keeps the
    // announced length of 3 but holds zero bytes instead of a partly read text.
    Bytes cut = DropMonsterSearch({Orc()});
    cut.resize(cut.size() - 2);
    Reply(cut);
    ASSERT_EQ(window.Results().size(), 1u);
    EXPECT_EQ(window.Results()[0].name, std::string(3, '\0'));
    Reply({0x7D, 0x09, 1, 2, 3});
    EXPECT_EQ(window.Results().size(), 1u) << "an unknown sub-code changes nothing";
}

TEST_F(DropFinder, MonsterDropsAndItemSourcesFillTheDetailPane)
{
    // The request goes first so that the reply has a waiting request to be matched with.
    window.MsgSend_MonsterDrops(7, 10001);
    Reply(DropMonsterDrops(Orc(), 10, 1234567, Drops(3)));
    EXPECT_FALSE(window.Loading());
    EXPECT_EQ(window.DetailMode(), 1);
    EXPECT_EQ(window.Detail().drops.size(), 3u);
    EXPECT_EQ(window.Detail().moneyMax, 1234567);
    window.MsgSend_MonsterDrops(7, 10002);
    // A reply without a monster ends in a status text and leaves the drops shown before in place.
    Reply(DropMonsterDrops(std::nullopt));
    EXPECT_EQ(window.StatusText(), "No drop information.");
    EXPECT_EQ(window.DetailMode(), 1) << "the detail stays";

    window.MsgSend_ItemSources(110001);
    // The second source has a negative id, which must come back as -2 and not as a large unsigned
    // number.
    Reply(DropItemSources(110001, "item1", {{Orc(), 300000, 200000}, {{1, -2, -5, "Rat"}, 1, 1}}));
    EXPECT_EQ(window.DetailMode(), 2);
    ASSERT_EQ(window.Sources().size(), 2u);
    EXPECT_EQ(window.Sources()[1].id, -2);
    EXPECT_EQ(window.SourcesItemName(), "item1");
    // The packet announces 100 sources and holds one. The next one announces 9000 drops and holds
    // two. Reading stops at what is there.
    Reply(DropItemSources(5, "x", {{Orc(), 1, 1}}, 100));
    EXPECT_EQ(window.Sources().size(), 1u);
    Reply(DropMonsterDrops(Orc(), 0, 0, Drops(2), 9000));
    EXPECT_EQ(window.Detail().drops.size(), 2u);
}

// Panel and popup requests get the same kind of reply, so the window has to remember who asked
// first. Here the panel asks before the popup and both are still waiting when the first reply
// comes.
TEST_F(DropFinder, EachDropsReplyGoesToTheOldestRequest)
{
    own.m_iIDTarget = 10001;
    window.MsgSend_MonsterDrops(1, 10002); // the panel's
    window.Render();
    Click(6); // the popup's
    ASSERT_TRUE(window.PopupOpen());
    // The popup's request has its own sub-code and carries the target's id without a kind.
    EXPECT_EQ(players.sent.back(), (Bytes{0x7D, 0x04, 0x11, 0x27}));
    EXPECT_TRUE(window.TargetRequestPending());
    // The Wolf answers the older request, the panel's. The popup must stay empty and keep waiting.
    Reply(DropMonsterDrops(DropMonsterFields{1, 10002, 3, "Wolf"}, 0, 0, Drops(1)));
    EXPECT_EQ(window.Detail().name, "Wolf") << "the panel's reply reaches the panel";
    EXPECT_FALSE(window.Loading());
    EXPECT_TRUE(window.TargetRequestPending());
    EXPECT_FALSE(window.TargetDrops().valid);
    Reply(DropMonsterDrops(Orc(), 0, 0, Drops(2)));
    EXPECT_EQ(window.TargetDrops().name, "Orc");
    EXPECT_FALSE(window.TargetRequestPending());
    EXPECT_EQ(window.Detail().name, "Wolf");
}

// A lost reply must not shift the later ones by one place in the queue. The two halves lose a
// panel request and then a target request.
TEST_F(DropFinder, AnUnansweredRequestMisroutesNoLaterReply)
{
    own.m_iIDTarget = 10001;
    window.MsgSend_MonsterDrops(7, 10001); // never answered
    window.Render();
    Click(6); // the popup's target request
    // The reply is for id 10002 while the panel asked for 10001, so the panel's request is passed
    // over and the popup's, next in line, takes it.
    Reply(DropMonsterDrops(DropMonsterFields{1, 10002, 3, "Wolf"}, 0, 0, Drops(1)));
    EXPECT_EQ(window.TargetDrops().name, "Wolf") << "the target request's owner gets its reply";
    EXPECT_FALSE(window.TargetRequestPending());
    EXPECT_FALSE(window.Detail().valid);

    // A target request lost in turn: the panel's next request still gets its own reply, and the one after.
    window.MsgSend_TargetDrops(10001);
    // The first round answers the panel although the older target request was never answered. The
    // second round asks for 10001, the same id as the lost request, and shows that no trace of it
    // is left to catch the reply.
    for (const DropMonsterFields& m : {DropMonsterFields{1, 10002, 3, "Wolf"}, Orc()}) {
        window.MsgSend_MonsterDrops(m.kind, m.id);
        Reply(DropMonsterDrops(m, 0, 0, Drops(1)));
        EXPECT_EQ(window.Detail().name, m.name);
        EXPECT_FALSE(window.TargetRequestPending()) << "the lost target request is forgotten";
    }
    // The popup still holds the list from the first half, so neither panel reply reached it.
    EXPECT_EQ(window.TargetDrops().name, "Wolf");
}

// Nothing tells the popup that the target has changed. It notices while drawing, which is why each
// step sets the target and then renders.
TEST_F(DropFinder, ThePopupFollowsANpcTargetAndClosesForOthers)
{
    window.Render();
    EXPECT_FALSE(window.DropsBoxShown()) << "no target";
    own.m_iIDTarget = 10001;
    Click(6);
    Reply(DropMonsterDrops(Orc(), 0, 0, Drops(2)));
    // The later checks count from here, so they do not depend on how many packets opening the
    // popup took.
    const std::size_t sent = players.sent.size();
    window.Render();
    EXPECT_EQ(players.sent.size(), sent) << "the same target: asked once";
    own.m_iIDTarget = 10002;
    // The first frame sees the new target and asks; the second must not ask again while the reply
    // is outstanding.
    window.Render();
    window.Render();
    EXPECT_EQ(players.sent.size(), sent + 1);
    EXPECT_EQ(players.sent.back(), (Bytes{0x7D, 0x04, 0x12, 0x27}));
    EXPECT_FALSE(window.TargetDrops().valid) << "emptied while it loads";
    own.m_iIDTarget = 55; // a player
    window.Render();
    EXPECT_FALSE(window.PopupOpen());
    // Going back to an NPC does not reopen the popup. That takes another click on 6.
    own.m_iIDTarget = 10001;
    window.Render();
    EXPECT_EQ(players.sent.size(), sent + 1) << "a closed popup asks nothing";
    Click(6);
    // Hiding the target bar closes the popup too, even with an NPC still as the target.
    targetBar.SetVisible(false);
    window.Render();
    EXPECT_FALSE(window.PopupOpen());
}

// Row ids are a base plus the row's index: 1000 for results, 3000 for the detail pane and 5000 for
// the popup. So 5001 is the popup's second drop.
TEST_F(DropFinder, ClicksOnDropsOpenListAndPopupRows)
{
    own.m_iIDTarget = 10001;
    Click(6);
    EXPECT_FALSE(Registered(8)) << "no Open list while loading";
    Reply(DropMonsterDrops(Orc(), 5, 9, Drops(3, true)));
    EXPECT_FALSE(Registered(5000)) << "a placeholder has no hit rectangle";
    const std::size_t sent = players.sent.size();
    // The placeholder has no rectangle to click, so the handler is called directly to show that it
    // refuses the row by itself.
    window.OnClick(5000);
    EXPECT_EQ(players.sent.size(), sent);
    // Drop 1 is item 110001, or 0x1ADB1. The click also opens the panel, where the sources will be
    // shown.
    Click(5001);
    EXPECT_TRUE(window.PanelOpen());
    EXPECT_EQ(players.sent.back(), (Bytes{0x7D, 0x05, 0xB1, 0xAD, 0x01, 0x00}));
    Click(8);
    EXPECT_EQ(window.DetailMode(), 1);
    EXPECT_EQ(window.Detail().drops.size(), 3u);
    EXPECT_EQ(window.TargetDrops().drops.size(), 3u) << "the popup keeps its own list";
    window.OnClick(3000); // a placeholder in the detail pane
    // Still one packet more than before, from the click on 5001. Open list took the popup's drops
    // over without asking the server again.
    EXPECT_EQ(players.sent.size(), sent + 1);
    Click(3002);
    EXPECT_EQ(players.sent.back(), DropItemSourcesRequest(110002));
    Reply(DropItemSources(110002, "item2", {{Orc(), 1, 1}}));
    // The detail pane now lists sources, so the same row id 3000 stands for a monster and asks for
    // its drops, not for an item's sources.
    Click(3000);
    EXPECT_EQ(players.sent.back(), DropMonsterDropsRequest(7, 10001));
    // Index 7 lies past the single source, and index 5 past the empty result list.
    window.OnClick(3007);
    window.OnClick(1005);
    EXPECT_EQ(players.sent.back(), DropMonsterDropsRequest(7, 10001)) << "indexes past the lists do nothing";
    Click(7);
    EXPECT_FALSE(window.PopupOpen());
    Click(2);
    EXPECT_FALSE(window.PanelOpen());
}

TEST_F(DropFinder, TheWheelScrollsTheListUnderTheCursorAndTheDragStaysOnScreen)
{
    window.TogglePanel();
    window.MsgSend_MonsterDrops(7, 10001);
    Reply(DropMonsterDrops(Orc(), 0, 0, Drops(20)));
    window.Render();
    const UIRect detail = window.DetailRect();
    // The wheel goes by the position stored in the input object, not by a mouse event, so the
    // cursor is placed over the detail list first.
    input.SetMousePos({detail.left + 20, detail.top + 100});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(window.HandleMouseWheel(-120));
    // 20 drops with ten rows in view leave 10 as the furthest scroll position; the last wheel
    // steps must not go beyond it.
    EXPECT_EQ(window.DetailScroll(), 10) << "drops 11 to 20 and no further";
    // The new list is short enough to fit. The old position of 10 would leave it out of view, so
    // it has to fall back to 0.
    Reply(DropMonsterDrops(Orc(), 0, 0, Drops(3)));
    EXPECT_TRUE(window.HandleMouseWheel(-120));
    EXPECT_EQ(window.DetailScroll(), 0);
    input.SetMousePos({window.PanelRect().left + 300, window.PanelRect().top + 5});
    EXPECT_TRUE(window.HandleMouseWheel(-120)) << "over the panel but no list: taken";
    input.SetMousePos({2000, 2000});
    EXPECT_FALSE(window.HandleMouseWheel(-120));

    const UIPoint title{window.PanelRect().left + 300, window.PanelRect().top + 10};
    // The press on the title bar starts the drag, and the calls with the button held move the
    // panel. The 680 by 480 panel on a 1024 by 768 screen can go no further than (344, 288).
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, title, title);
    window.HandleMouse(MOUSE_LBDOWN, {9000, 9000}, title);
    EXPECT_EQ(window.PanelPos(), (UIPoint{1024 - 680, 768 - 480}));
    window.HandleMouse(MOUSE_LBDOWN, {-9000, -9000}, title);
    EXPECT_EQ(window.PanelPos(), (UIPoint{0, 0}));
    // The release ends the drag, so that the second set-up below does not start with the panel
    // held.
    window.HandleMouse(0, {0, 0}, {0, 0});

    // A second set-up closes panel and popup and keeps what was found.
    window.Create(&manager);
    EXPECT_FALSE(window.PanelOpen());
    EXPECT_EQ(window.Detail().drops.size(), 3u);
    // 172 centres the panel across the screen: (1024 - 680) / 2.
    EXPECT_EQ(window.PanelPos(), (UIPoint{172, 90}));
    EXPECT_FALSE(window.SearchField()->IsVisible());
}

// Both rates stand in the same row, so the weight of the font tells the current rate from the
// original one.
TEST_F(DropFinder, OnlyTheRateIsBoldInDropAndSourceRows)
{
    window.TogglePanel();
    window.MsgSend_MonsterDrops(7, 10001);
    Reply(DropMonsterDrops(Orc(), 0, 0, {{0, 110000, "item0", 250000, 5000}}));
    recorder.NewFrame();
    window.Render();
    ASSERT_TRUE(recorder.Drew(FormatDropRate(5000)));
    EXPECT_TRUE(recorder.DrewBold(FormatDropRate(250000)));
    EXPECT_FALSE(recorder.DrewBold(FormatDropRate(5000))) << "the original rate";
    // The two offsets differ by 60, so the original rate starts 60 pixels to the right of the
    // current one.
    EXPECT_EQ(recorder.Text(FormatDropRate(5000))->x + 66, recorder.Text(FormatDropRate(250000))->x + 126);

    window.MsgSend_ItemSources(110000);
    Reply(DropItemSources(110000, "item0", {{Orc(), 250000, 5000}}));
    recorder.NewFrame();
    window.Render();
    ASSERT_TRUE(recorder.Drew(FormatDropRate(5000)));
    EXPECT_TRUE(recorder.DrewBold(FormatDropRate(250000)));
    EXPECT_FALSE(recorder.DrewBold(FormatDropRate(5000)));
}

// Goes through the panel from empty to filled and then to the popup. The steps build on each
// other: the mode, the lists and the open popup carry over.
TEST_F(DropFinder, TheFrameDrawsModeHintsListsAndThePopupOnScreen)
{
    window.TogglePanel();
    // The hint belongs to an empty field without focus, so the focus is dropped before the frame,
    // here and again after the mode is switched.
    window.SearchField()->KillFocus();
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("Monster name... (e.g. Orc)"));
    EXPECT_TRUE(recorder.Drew("Search a monster by name."));
    EXPECT_TRUE(recorder.Drew("Pick a monster to see what it can drop,"));
    Click(4);
    window.SearchField()->KillFocus();
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("Item name... (e.g. Raptor)")) << "the hint follows the mode at once";

    // 17 results fit; 18 show a thumb of 17/18 of the track.
    std::vector<DropMonsterFields> many(17, Orc());
    Reply(DropMonsterSearch(many));
    recorder.NewFrame();
    window.Render();
    const UIRect list = window.ResultListRect();
    // The track leaves 2 pixels free at the top and at the bottom of the list.
    const int track = list.Height() - 4;
    EXPECT_FALSE(recorder.HasQuad(list.right - 7, list.top + 2, 4, track, 0x40FFFFFF, 0x40FFFFFF));
    many.push_back(Orc());
    Reply(DropMonsterSearch(many));
    // Selects the fourth result, index 3, whose highlight is looked for below.
    window.OnClick(1003);
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.HasQuad(list.right - 7, list.top + 2, 4, track, 0x40FFFFFF, 0x40FFFFFF));
    // The thumb is as long as the visible share of the rows, in whole pixels: a track of 360 gives
    // 340.
    EXPECT_TRUE(recorder.HasQuad(list.right - 7, list.top + 2, 4, 17 * track / 18, 0xFFD9B25A, 0xFFD9B25A));
    // Rows are 22 high, so the highlight of index 3 begins 68 pixels below the top of the list.
    EXPECT_TRUE(recorder.HasQuad(list.left + 2, list.top + 22 * 3 + 2, 218, 21, 0x50D9B25A, 0x50D9B25A));

    // Money and placeholders in the detail pane.
    Reply(DropMonsterDrops(Orc(), 0, 0, Drops(2, true)));
    recorder.NewFrame();
    window.Render();
    // A range of 0 to 0 shows as a dash, not as two zeros.
    EXPECT_TRUE(recorder.Drew("Talm: -"));
    EXPECT_EQ(recorder.Text("?")->color, 0xFF63B4FFu);
    EXPECT_EQ(recorder.Text("item0")->color, 0xFF63B4FFu);
    Reply(DropMonsterDrops(Orc(), 1000, 1234567, Drops(1)));
    recorder.NewFrame();
    window.Render();
    EXPECT_TRUE(recorder.Drew("Talm: 1,000 - 1,234,567"));

    // The popup ends where the box ends, kept on the screen.
    own.m_iIDTarget = 10001;
    // The popup's left edge is the bar's right edge plus 24 less its own width of 330. Here that
    // is 200 + 24 - 330 = -106, which is held at 0.
    targetBar.SetRect({10, 10, 200, 40});
    Click(6);
    EXPECT_EQ(window.PopupRect().left, 0);
    // 1020 + 24 would put the right edge at 1044, past the screen's 1024.
    targetBar.SetRect({700, 10, 1020, 40});
    window.Render();
    EXPECT_EQ(window.PopupRect().right, 1024);
    targetBar.SetRect({400, 10, 600, 40});
    window.Render();
    // In the middle nothing is clamped: the left edge is at 294.
    EXPECT_EQ(window.PopupRect().left, 600 + 24 - 330);
    EXPECT_TRUE(recorder.Drew("Loading..."));
}

} // namespace
