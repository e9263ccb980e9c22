// Chat packets (lines in, lines and the private-chat partner out, the notice list) and the chat commands
// with the demo's command words.
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUINotice.h"
#include "client/hud/CUIExitMenu.h"
#include "client/procmain/CWarMessage.h"
#include "client/procmain/ChatCommandLine.h"
#include "tests/client/procmain/HandsKit.h"
#include "tests/support/WidgetTree.h"
#include "tools/demo/DemoCommandTexts.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/PlayPackets.h"

#include <set>

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Feeds server packets and typed commands to the play process and compares what comes out: chat
// lines, balloons, notices, packets sent and information lines. Feed takes the server's side and
// Command the player's, while Sent, SentOf and Lines collect the results over the life of a kit.
// The command words live in a global table, filled when a kit is built and emptied when it goes.
// Tests that need a clean record therefore build a new kit or clear the sent packets.
struct ChatKit : HandsKit {
    ChatKit()
    {
        // The tests reach the title and the normal filter button by way of these widgets, so they
        // must be loaded before a packet arrives.
        EXPECT_TRUE(widgets::LoadWidgetTree(*proc.m_pUIChatDlg,
                                            widgets::WidgetTree("chat", {0, 0, 300, 200},
                                                                {{6, "text_notice_title", {0, 0, 300, 20}},
                                                                 {1, "btn_check_normal", {0, 20, 20, 40}},
                                                                 {8, "edit0", {0, 180, 300, 200}}})));
        // The table is indexed by command word, the demo texts by text number; ChatCommandText
        // turns one into the other.
        for (int i = 0; i < kChatCommandWordCount; ++i)
            ChatCommandWords[std::size_t(i)] = demo::CommandTexts().at(ChatCommandText(i));
        // The second number is how many values the text takes: 6526 takes one and appears as
        // "t6526 5", while 1903 appears as plain "t1903".
        PutTexts({{1903, 0}, {6525, 0}, {6526, 1}, {3411, 0}, {3412, 0}, {3503, 0}, {3501, 2}});
        // A packet with sender 7 is therefore the player's own line.
        own.m_iID = 7;
        own.m_szName = "me";
    }
    // The table outlives the kit, so it is emptied here to keep these words out of later tests.
    ~ChatKit() { ChatCommandWords = {}; }
    CUIChat& Chat() { return *proc.m_pUIChatDlg; }
    // Reads the lines kept by the chat window. The command tests check Lines() instead, which
    // holds the information lines.
    std::vector<std::string> ChatLines()
    {
        std::vector<std::string> out;
        for (const __ChatLine& l : Chat().Messages())
            out.push_back(l.text);
        return out;
    }
    // Goes straight to the parser, past the edit field.
    void Command(const std::string& line) { proc.ParseChatCommand(line); }
};

} // namespace

TEST(ChatPackets, EachTypeGoesWhereItBelongs)
{
    ChatKit kit;
    CUIChat& chat = kit.Chat();
    kit.Feed(play::Chat({play::kChatNormal, 1, 20, "Al", "hi"}));
    kit.Feed(play::Chat({play::kChatAnnouncement, 1, 20, "", "all of you"}));
    kit.Feed(play::Chat({play::kChatNoticeTitle, 1, 20, "", "title"}));
    EXPECT_EQ(chat.NoticeTitle()->GetString(), "title");
    EXPECT_EQ(chat.NoticeTitle()->Color(), 0xFFFFFF00u);
    // A clear ignores the text it carries and also puts the colour back from yellow to white, so
    // the next title does not depend on the last one.
    kit.Feed(play::Chat({play::kChatNoticeTitleClear, 1, 20, "", "ignored"}));
    EXPECT_EQ(chat.NoticeTitle()->GetString(), "");
    EXPECT_EQ(chat.NoticeTitle()->Color(), 0xFFFFFFFFu);
    // A continuous notice goes to two places: its own list, which the later clear empties, and the
    // chat, where the line stays.
    kit.Feed(play::Chat({play::kChatContinuousNotice, 1, 20, "", "again"}));
    ASSERT_EQ(chat.ContinuousNotices().size(), 1u);
    EXPECT_EQ(chat.ContinuousNotices()[0].text, "again");
    kit.Feed(play::Chat({play::kChatWarBanner, 1, 20, "", "war"}));
    kit.Feed(play::Chat({play::kChatContinuousClear, 1, 20, "", "x"}));
    EXPECT_TRUE(chat.ContinuousNotices().empty());
    // An empty text still makes a line with the speaker's name. An empty name, as in the
    // announcement above, leaves out the " : " as well.
    kit.Feed(play::Chat({play::kChatParty, 1, 20, "Al", ""}));
    EXPECT_EQ(kit.ChatLines(), (std::vector<std::string>{"Al : hi", "all of you", "again", "Al : "}))
        << "the banner never reaches the chat; a title, a clear or nothing at all adds no line";
    // The size is asserted because the next checks index the first and last line.
    ASSERT_EQ(chat.Messages().size(), 4u);
    EXPECT_EQ(chat.Messages()[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(chat.Messages()[3].color, 0xFF00C0C0u);
}

TEST(ChatPackets, TextLengthsThatLieGiveEmptyTexts)
{
    ChatKit kit;
    // The last argument replaces the true length in the packet. Both a negative length and one
    // past the end (40 for the 5 bytes of "short") empty the text, but the speaker's name still
    // shows.
    kit.Feed(play::Chat({play::kChatNormal, 1, 20, "Al", "{} %s %n", std::int16_t(-3)}));
    kit.Feed(play::Chat({play::kChatNormal, 1, 20, "Al", "short", std::int16_t(40)}));
    // Here the length is right, so braces and percent signs must come through unchanged.
    kit.Feed(play::Chat({play::kChatShout, 1, 20, "", "{}{}%n"}));
    EXPECT_EQ(kit.ChatLines(), (std::vector<std::string>{"Al : ", "Al : ", "{}{}%n"}))
        << "a text from the server is shown as it is, never used as a format";
}

TEST(ChatPackets, LinesOfTheOtherNationAreScrambledUnlessTheyMayBeRead)
{
    struct Case {
        const char* what;
        std::uint8_t type, nation;
        bool zoneAllows, ownGm, senderGm;
        bool scrambled;
    };
    // The first two rows are scrambled; each row after them changes one condition that is enough
    // to keep a line readable.
    const Case cases[] = {
        {"the other nation's normal line", play::kChatNormal, 2, false, false, false, true},
        {"its shout", play::kChatShout, 2, false, false, false, true},
        {"the own nation's", play::kChatNormal, 1, false, false, false, false},
        {"the zone allows it", play::kChatNormal, 2, true, false, false, false},
        {"the reader is a game master", play::kChatNormal, 2, false, true, false, false},
        {"the sender is a game master", play::kChatNormal, 2, false, false, true, false},
        {"clan lines never", play::kChatClan, 2, false, false, false, false},
    };
    for (const Case& c : cases) {
        ChatKit kit;
        // Nation 1 is the reader's, so the rows with nation 2 come from the other side.
        kit.own.m_eNation = 1;
        kit.own.m_byZoneChatOtherNation = c.zoneAllows ? 1 : 0;
        // Authority 0 marks a game master and 1 an ordinary player.
        kit.own.m_iAuthority = c.ownGm ? 0 : 1;
        // The sender has to exist as a user, because the authority that decides here is read from
        // the character and not from the packet.
        kit.AddUser(20, {0, 0, 30})->m_iAuthority = c.senderGm ? 0 : 1;
        kit.Feed(play::Chat({c.type, c.nation, 20, "Al", "see you"}));
        ASSERT_EQ(kit.ChatLines().size(), 1u) << c.what;
        const std::string line = kit.ChatLines()[0];
        if (!c.scrambled) {
            EXPECT_EQ(line, "Al : see you") << c.what;
            continue;
        }
        // Scrambling keeps the length. In "Al : see you" the first three characters stay, and the
        // other nine, colon and blanks included, become characters from '!' to '*'.
        ASSERT_EQ(line.size(), std::string("Al : see you").size()) << c.what;
        EXPECT_EQ(line.substr(0, 3), "Al ") << c.what;
        for (char ch : line.substr(3))
            EXPECT_TRUE(ch >= '!' && ch <= '*') << c.what << ": " << line;
    }
}

TEST(ChatPackets, BalloonsShowOverSpeakersNearby)
{
    ChatKit kit;
    // The pair pins the limit: a speaker at 3.9 gets a balloon, one at exactly 4.0 does not.
    CPlayerOther* near = kit.AddUser(20, {0, 0, 3.9f});
    CPlayerOther* far = kit.AddUser(21, {0, 0, 4.0f});
    kit.Feed(play::Chat({play::kChatShout, 1, 20, "a", "near"}));
    kit.Feed(play::Chat({play::kChatShout, 1, 21, "b", "far"}));
    kit.Feed(play::Chat({play::kChatPrivate, 1, 20, "a", "private"}));
    EXPECT_GT(near->BalloonTime(), 0.0f);
    // A balloon lasts 0.2 per character of the whole line, name included: "a : near" has 8
    // characters, so 1.6. Had the private line replaced it, its 11 characters would give 2.2.
    EXPECT_FLOAT_EQ(near->BalloonTime(), 0.2f * float(std::string("a : near").size())) << "a private line shows none";
    EXPECT_EQ(far->BalloonTime(), 0.0f);

    // With the normal filter off the line is not kept, but its balloon still shows.
    kit.Chat().ReceiveMessage(kit.Chat().FindChildButton("btn_check_normal"), UIMSG_PRESSED);
    // If the press had not switched the filter off, the line count below would prove nothing.
    ASSERT_FALSE(kit.Chat().FilterOn(ChatNormal));
    const std::size_t lines = kit.ChatLines().size();
    // Sender 7 is the own character, so the balloon is looked for on it and not among the other
    // users.
    kit.Feed(play::Chat({play::kChatNormal, 1, 7, "me", "mine"}));
    EXPECT_EQ(kit.ChatLines().size(), lines);
    EXPECT_GT(kit.own.BalloonTime(), 0.0f);
}

TEST(ChatPackets, TheNoticeListFillsAndPlacesItsWindow)
{
    ChatKit kit;
    CUINotice& notice = *kit.proc.m_pUINotice;
    ASSERT_TRUE(widgets::LoadWidgetTree(notice, widgets::WidgetTree("notice", {0, 0, 200, 100},
                                                                    {{6, "Text_Notice", {0, 0, 200, 100}}})));
    // Hidden first, so that being visible later can only come from a packet. The qualified name
    // calls the base class version directly, without virtual dispatch.
    notice.CR4UIBase::SetVisible(false);
    // An old entry shows that a packet replaces the list, even when it brings no entries.
    notice.NoticeList = {"old"};
    kit.Feed(play::Notice({}));
    EXPECT_TRUE(notice.NoticeList.empty());
    EXPECT_FALSE(notice.IsVisible()) << "a count of 0 neither changes the text nor shows the window";

    // The empty entry is dropped from the list and leaves no blank line in the text.
    kit.Feed(play::Notice({"one", "", "two"}));
    EXPECT_EQ(notice.NoticeList, (std::list<std::string>{"one", "two"}));
    EXPECT_EQ(notice.FindChildString("Text_Notice")->GetString(), "one\ntwo\n");
    EXPECT_TRUE(notice.IsVisible());
    // The window was loaded at 0, 0, so this position was set when the notice arrived.
    EXPECT_EQ(notice.Region().left, 600);
    EXPECT_EQ(notice.Region().top, 10);

    Bytes cut = play::Notice({"one", "a longer entry"});
    // The second entry now announces more bytes than are left. The entry before it is kept.
    cut.resize(cut.size() - 3);
    kit.Feed(cut);
    EXPECT_EQ(notice.NoticeList, (std::list<std::string>{"one"})) << "an entry past the end ends the list";
}

TEST(ChatPackets, SentLinesKeepToTheirLengths)
{
    ChatKit kit;
    CGameProcMain& p = kit.proc;
    // Empty lines and lines of 128 bytes are dropped whole, not shortened; 127 is the longest that
    // goes out.
    p.MsgSend_Chat(play::kChatNormal, "");
    p.MsgSend_Chat(play::kChatNormal, std::string(128, 'x'));
    p.MsgSend_Chat(play::kChatNormal, std::string(127, 'x'));
    // The same kind of line is sent once the player has a clan id, so the id alone decides.
    p.MsgSend_Chat(play::kChatClan, "no clan");
    kit.own.m_iClanID = 3;
    p.MsgSend_Chat(play::kChatClan, "clan");
    // A name of 21 bytes is refused and one of 20 is sent.
    p.MsgSend_ChatSelectTarget(std::string(21, 'n'));
    p.MsgSend_ChatSelectTarget(std::string(20, 'n'));
    EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{play::ChatFromClient(play::kChatNormal, std::string(127, 'x')),
                                              play::ChatFromClient(play::kChatClan, "clan"),
                                              play::ChatSelectTargetFromClient(std::string(20, 'n'))}));
}

TEST(ChatCommands, TheDemoHoldsTheSeventyOneCommandWords)
{
    std::set<std::string> words;
    for (int i = 0; i < kChatCommandWordCount; ++i) {
        const auto it = demo::CommandTexts().find(ChatCommandText(i));
        ASSERT_NE(it, demo::CommandTexts().end()) << ChatCommandText(i);
        // The splitter cuts at blanks and tabs, so a command word containing one could not be
        // matched.
        EXPECT_EQ(it->second.find_first_of(" \t"), std::string::npos) << it->second;
        // The search takes the first match, so a second entry with the same word could not be
        // reached.
        EXPECT_TRUE(words.insert(it->second).second) << it->second << " twice";
    }
    // These words are recognised apart from the table, so it must not hold them too.
    for (const char* fixed : {"goto", "clanmark", "sembol"})
        EXPECT_EQ(words.count(fixed), 0u) << fixed;
}

TEST(ChatCommands, EachLineSendsWhatItsCommandAsks)
{
    struct Case {
        std::string line;
        // Packets expected in order; an empty list means nothing may be sent. "/goto 10.57 -3.29"
        // sends 105 and -32: each coordinate times ten, with the fraction cut toward zero.
        std::vector<Bytes> sent;
        std::vector<std::string> lines;
        // Runs on the new kit before the command, to put the player in the state that allows or
        // forbids it.
        std::function<void(ChatKit&)> setUp;
    };
    auto none = [](ChatKit&) {};
    // Clan bar 1 is the chief's. The target is set as well, because "/clanadmit" takes its user
    // from there and not from the line.
    auto chief = [](ChatKit& k) {
        k.own.m_byClanBar = 1;
        k.own.m_iIDTarget = 20;
    };
    // Several rows come in pairs around a limit: snow 100 is sent and 101 is not, and "/helpme"
    // passes at 300.05 elapsed but not at 299. "/GOTO" sends nothing although "/WHISPER" works, as
    // goto is matched in its exact case. A decree goes out with its command word included, so 8 +
    // 120 = 128 bytes exceed the 127 of a chat line.
    const std::vector<Case> cases = {
        {"/", {}, {}, none},
        {"/    ", {}, {}, none},
        {"/nothingatall one", {}, {}, none},
        {"/goto 10.57 -3.29", {play::GotoFromClient(105, -32)}, {}, none},
        {"/GOTO 10 10", {}, {}, none},
        {"/WHISPER Bob", {play::ChatSelectTargetFromClient("Bob")}, {}, none},
        {"/whisper " + std::string(21, 'b'), {}, {}, none},
        {"/town", {play::TownFromClient()}, {}, none},
        {"/town", {}, {"t1903"}, [](ChatKit& k) { k.own.m_iHP = 49; }},
        {"/greet", {play::StateChangeFromClient(play::kStateEmote, 1)}, {}, none},
        {"/clap", {play::StateChangeFromClient(play::kStateEmote, 13)}, {}, none},
        {"/greet", {}, {}, [](ChatKit& k) { k.own.m_eStateMove = PSM_RUN; }},
        {"/helpme", {play::PeriodicRequestFromClient()}, {"t6525"}, [](ChatKit& k) { k.proc.m_fRequest37Elapsed = 300.05f; }},
        {"/helpme", {}, {"t6526 5"}, [](ChatKit& k) { k.proc.m_fRequest37Elapsed = 299.0f; }},
        {"/leaveparty", {}, {}, none},
        {"/clanadmit", {play::ClanAdmitFromClient(20)}, {}, chief},
        {"/clanadmit", {}, {}, [](ChatKit& k) { k.own.m_byClanBar = 3; }},
        {"/clanleave", {play::ClanBareFromClient(play::kClanWithdraw)}, {}, none},
        {"/clanremove Ed", {play::ClanNameFromClient(play::kClanRemove, "Ed")}, {}, chief},
        {"/clanremove", {play::ClanNameFromClient(play::kClanRemove, "")}, {}, chief},
        {"/clanremove " + std::string(61, 'e'), {}, {}, chief},
        {"/clanappoint Ed", {play::ClanNameFromClient(play::kClanAppoint, "Ed")}, {}, chief},
        {"/visible", {play::StateChangeFromClient(play::kStateVisibility, 0)}, {}, none},
        {"/invisible", {play::StateChangeFromClient(play::kStateVisibility, 255)}, {}, none},
        {"/snow 100", {play::WeatherFromClient(2, 100)}, {}, none},
        {"/snow 101", {}, {}, none},
        {"/settime 13 45", {play::TimeFromClient(13, 45)}, {}, none},
        {"/usercount", {play::CountQueryFromClient()}, {}, none},
        {"/notice hello", {play::ChatFromClient(play::kChatAnnouncement, "hello")}, {}, none},
        {"/notice   hello  there", {play::ChatFromClient(play::kChatAnnouncement, "hello  there")}, {}, none},
        {"/notice ", {}, {}, none},
        {"/notice " + std::string(128, 'n'), {}, {}, none},
        {"/mute Bob", {play::UserAdminFromClient(1, "Bob")}, {}, none},
        {"/ban " + std::string(20, 'b'), {}, {}, none},
        {"/decree hear me", {}, {"Only the King can use this command."}, none},
        {"/decree hear me", {play::ChatFromClient(play::kChatNormal, "/decree hear me")}, {},
         [](ChatKit& k) { k.own.m_byRank = 1; }},
        {"/decree " + std::string(120, 'k'), {}, {}, [](ChatKit& k) { k.own.m_byRank = 1; }},
        {"/friend Bob", {}, {}, none},
    };
    for (const Case& c : cases) {
        // Sent packets and lines add up within a kit, so each row needs its own.
        ChatKit kit;
        c.setUp(kit);
        kit.Command(c.line);
        EXPECT_EQ(kit.Sent(), c.sent) << c.line;
        EXPECT_EQ(kit.Lines(), c.lines) << c.line;
    }
}

// Asking for a trade while one runs (by the command or from the trade board) sends nothing and leaves the
// running trade as it is: a later cancel still gives back the gold offered and the bag on loan.
TEST(ChatCommands, NoTradeIsAskedForWhileOneRuns)
{
    // Both ways of asking must be stopped by the running trade, so the whole scene is built once
    // for each.
    for (const bool board : {false, true}) {
        SCOPED_TRACE(board ? "trade board" : "/trade");
        ChatKit kit;
        // Text 3504 is added because it is the answer expected when the second request is refused.
        kit.PutTexts({{3503, 0}, {3501, 2}, {3504, 0}});
        kit.AddUser(20, {0, 0, 2})->m_szName = "Bob";
        // "/trade" takes its partner from the target, while the trade board passes a name and id
        // itself.
        kit.own.m_iIDTarget = 20;
        kit.own.m_iGold = 1000;
        CSubProcPerTrade& trade = *kit.proc.m_pSubProcPerTrade;
        trade.InitUI();
        CUIInventory& inventory = *kit.proc.m_pUIInventory;
        inventory.SetSlotItem(CUIInventory::kAreaBag, 3, 1, worldkit::kSword, 100);
        // The pointer is kept so the end of the test can tell that this very item is back in its
        // slot, not a copy of it.
        ItemSlot* sword = inventory.bag[3];
        ASSERT_NE(sword, nullptr);
        kit.Command("/trade");
        // The partner's yes moves the trade from asked to running; gold can be offered from here.
        kit.Feed(play::TradeAnswer(1));
        ASSERT_EQ(trade.State(), PERTRADE_TRADING);
        // Offering 300 of the 1000 leaves 700, and this is the amount a wrongly restarted trade
        // would lose track of.
        trade.BeginGoldEntry();
        trade.GoldEntryOk(300);
        kit.Feed(play::TradeOfferResult(1));
        ASSERT_EQ(kit.own.m_iGold, 700);
        // Opening the trade has sent packets of its own with the same opcode, which would spoil
        // the check for an empty list below.
        kit.host.sent.clear();

        if (board)
            kit.proc.MsgSend_PerTradeBBSReq("Bob", 20);
        else
            kit.Command("/trade");
        EXPECT_TRUE(kit.SentOf(0x30).empty());
        EXPECT_EQ(trade.State(), PERTRADE_TRADING);
        EXPECT_EQ(kit.Lines().back(), "t3504");

        // The cancel gives back the 300, which works only if the refused request left the offer
        // untouched.
        kit.Feed(Bytes{0x30, 0x08}); // the partner cancels
        EXPECT_EQ(kit.own.m_iGold, 1000);
        EXPECT_EQ(inventory.bag[3], sword);
        EXPECT_EQ(trade.State(), PERTRADE_IDLE);
        trade.Release(); // its windows go before the kit's UI manager, as they go before play's
    }
}

TEST(ChatCommands, TheSymbolWordIsKnownInAnyCase)
{
    ChatKit kit;
    // Unlike goto, this fixed word is matched without regard to case.
    kit.Command("/CLANMARK");
    ASSERT_EQ(kit.Lines().size(), 1u) << "without a picture the player is told where to put one";
    EXPECT_NE(kit.Lines()[0].find("symbol"), std::string::npos);
}

TEST(ChatCommands, ExitAndPartyAndTradeWithTheTarget)
{
    ChatKit kit;
    kit.Command("/exit");
    EXPECT_TRUE(kit.proc.m_pUIExitMenu->IsVisible());

    // At 2 units the user is near enough to trade with, which the later kits then vary.
    CPlayerOther* bob = kit.AddUser(20, {0, 0, 2});
    bob->m_szName = "Bob";
    kit.own.m_iIDTarget = 20;
    kit.Command("/party");
    // The line is the target's name followed directly by the text.
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"Bobt3411"}));
    EXPECT_EQ(kit.SentOf(0x2F), (std::vector<Bytes>{play::PartyInviteFromClient(0x01, "Bob")}));

    kit.Command("/trade");
    // The request names the partner by id, while the party invitation above uses the name.
    EXPECT_EQ(kit.SentOf(0x30), (std::vector<Bytes>{play::TradeRequestFromClient(20, 1)}));
    EXPECT_EQ(kit.Lines().back(), "Bobt3503");
    EXPECT_EQ(kit.proc.m_pSubProcPerTrade->State(), PERTRADE_REQUEST_SENT);

    // A new kit, because the first has a request pending and would refuse for that reason.
    ChatKit far;
    far.AddUser(20, {0, 0, 30});
    far.own.m_iIDTarget = 20;
    far.Command("/trade");
    EXPECT_TRUE(far.Sent().empty()) << "beyond its height and 5 units";

    ChatKit foreign;
    // As near as Bob was, so distance cannot be the reason for the refusal.
    foreign.AddUser(20, {0, 0, 2})->m_eNation = 2;
    foreign.own.m_iIDTarget = 20;
    foreign.Command("/trade");
    EXPECT_TRUE(foreign.Sent().empty()) << "the other nation, and the zone does not allow it";
}
