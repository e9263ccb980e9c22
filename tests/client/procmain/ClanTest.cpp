// Clan packets: results of creating, joining, leaving, removing and appointing with their texts, clan-wide
// grades, cloaks, ranking places and the king, the clan list, and the clan requests of play.
#include "client/character/CUIClanPage.h"
#include "client/character/CUIVarious.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/clan/CUIMantleShop.h"
#include "tests/client/procmain/HandsKit.h"
#include "tools/testserver/ClanPackets.h"

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// Feeds clan packets to the play process and checks the own character, the users nearby, the clan
// windows and the texts shown. A packet carries a user id or a clan id: 7 is the player, other ids
// are looked up among the users added to the kit, and a clan id reaches whoever belongs to that
// clan. Refusals of creating a clan appear in boxes, those of joining, leaving and duties as
// lines. Both collect over the life of a kit, so the tables of results build one per case.
struct ClanKit : HandsKit {
    ClanKit()
    {
        // These two texts take one value, such as a price or a name; the loop fills in the rest of
        // the range without any.
        std::vector<std::pair<int, int>> texts = {{6501, 1}, {6521, 1}};
        for (int t = 6500; t <= 6527; ++t)
            if (t != 6501 && t != 6521)
                texts.emplace_back(t, 0);
        PutTexts(texts);
        own.m_iID = 7;
    }
    // Looks for each text plain and with the price in both spellings, so a price grouped by a
    // comma shows up as a wrong result and not as a missing box. A box with another value, such as
    // a name, is not found here.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> out;
        for (int t = 6500; t <= 6527; ++t)
            for (const std::string& text : {"t" + std::to_string(t), "t" + std::to_string(t) + " 500,000",
                                            "t" + std::to_string(t) + " 500000"})
                if (boxes.Find(text))
                    out.push_back(text);
        return out;
    }
    // Placed 3 units away, with authority 1 so that the user is an ordinary player.
    CPlayerOther* User(int id)
    {
        CPlayerOther* u = AddUser(id, {0, 0, 3});
        u->m_iAuthority = 1;
        return u;
    }
};

std::vector<std::string> One(int text) { return {"t" + std::to_string(text)}; }

} // namespace

TEST(Clan, CreateResultsOpenTheNameEntryOrABox)
{
    struct Case {
        Bytes packet;
        std::vector<std::string> boxes;
        // Zero means that the name entry must stay closed.
        int nameEntryText;
    };
    // Result 3 opens the name entry instead of a box, and 9 does neither. A packet without its
    // result byte is treated like results 0 and 6.
    const Case cases[] = {
        {play::ClanResult(play::kClanCreate, 0), {"t6504"}, 0},
        {{0x3C, play::kClanCreate}, {"t6504"}, 0}, // too short to hold the result
        {play::ClanResult(play::kClanCreate, 2), {"t6500"}, 0},
        {play::ClanResult(play::kClanCreate, 3), {}, 6508},
        {play::ClanResult(play::kClanCreate, 4), {"t6501 500000"}, 0}, // as the inn writes it
        {play::ClanResult(play::kClanCreate, 5), {"t6503"}, 0},
        {play::ClanResult(play::kClanCreate, 6), {"t6504"}, 0},
        {play::ClanResult(play::kClanCreate, 7), {"t6502"}, 0},
        {play::ClanResult(play::kClanCreate, 8), {"t6527"}, 0},
        {play::ClanResult(play::kClanCreate, 9), {}, 0},
    };
    for (const Case& c : cases) {
        ClanKit kit;
        kit.Feed(c.packet);
        EXPECT_EQ(kit.BoxTexts(), c.boxes) << int(c.packet.back());
        EXPECT_EQ(kit.proc.m_pUICreateClanName->IsVisible(), c.nameEntryText != 0);
        if (c.nameEntryText) {
            EXPECT_EQ(kit.proc.m_pUICreateClanName->TextNumber(), c.nameEntryText);
        }
    }

    // Success is tested apart, since its packet also carries the clan and the gold left.
    ClanKit kit;
    CPlayerOther* user = kit.User(20);
    kit.Feed(play::ClanCreated(7, 300, "Ox", 2, 0, 1234));
    EXPECT_EQ(kit.BoxTexts(), One(6505));
    EXPECT_EQ(kit.own.m_iGold, 1234);
    EXPECT_EQ(kit.own.m_byClanBar, 1) << "the founder is the chief";
    EXPECT_EQ(kit.own.m_iClanID, 300);
    EXPECT_EQ(kit.own.m_szClanName, "Ox");
    EXPECT_EQ(kit.own.m_iClanGrade, 2);
    // The same packet about another user gives that user the clan but must not touch the player's
    // gold: the 1 it carries is ignored.
    kit.Feed(play::ClanCreated(20, 301, "Elk", 3, 0, 1));
    EXPECT_EQ(user->m_iClanID, 301);
    EXPECT_EQ(user->m_szClanName, "Elk");
    EXPECT_EQ(kit.own.m_iGold, 1234);
}

TEST(Clan, JoinRemoveAndAppointRefusalsShowTheirTexts)
{
    struct Case {
        std::uint8_t result;
        // Removing and appointing share the second column; 0 stands for no text.
        int join, remove;
    };
    // From 2 to 8 the text is 6520 minus the result, so 2 gives 6518 and 8 gives 6512. From 9 on
    // the rule ends, and 11 has a text for joining alone. Results 0 and 13 show nothing.
    const Case cases[] = {{2, 6518, 6518}, {3, 6517, 6517}, {4, 6516, 6516}, {5, 6515, 6515},
                          {6, 6514, 6514}, {7, 6513, 6513}, {8, 6512, 6512}, {9, 6519, 6519},
                          {10, 6520, 6520}, {11, 6522, 0},  {12, 6523, 6523}, {0, 0, 0}, {13, 0, 0}};
    for (const Case& c : cases) {
        for (std::uint8_t sub : {play::kClanJoin, play::kClanRemove, play::kClanAppoint}) {
            ClanKit kit;
            kit.Feed(play::ClanResult(sub, c.result));
            const int text = sub == play::kClanJoin ? c.join : c.remove;
            EXPECT_EQ(kit.Lines(), text ? One(text) : std::vector<std::string>{}) << int(sub) << " " << int(c.result);
        }
    }
    // Withdraw: 2 to 10 the same text, 11 nothing, 12 the busy text.
    for (std::uint8_t result = 2; result <= 12; ++result) {
        ClanKit kit;
        kit.Feed(play::ClanResult(play::kClanWithdraw, result));
        const int text = result <= 10 ? 6510 : result == 12 ? 6523 : 0;
        EXPECT_EQ(kit.Lines(), text ? One(text) : std::vector<std::string>{}) << int(result);
    }
}

TEST(Clan, MembershipChangesReachTheOwnCharacterAndOthers)
{
    ClanKit kit;
    CPlayerOther* user = kit.User(20);
    // For id 7 the packet also sets the duty, here 5, and shows a line.
    kit.Feed(play::ClanJoined(play::kClanJoin, 7, 300, 5, "Ox", 2, 1));
    EXPECT_EQ(kit.own.m_iClanID, 300);
    EXPECT_EQ(kit.own.m_byClanBar, 5);
    EXPECT_EQ(kit.Lines(), One(6511));
    kit.Feed(play::ClanJoined(play::kClanJoin, 20, 300, 5, "Ox", 2, 1));
    EXPECT_EQ(user->m_iClanID, 300);
    EXPECT_EQ(user->m_iClanGrade, 2);
    // Clan id 0 stands for no clan, and the grade goes back to 0 with it.
    kit.Feed(play::ClanJoined(play::kClanRemove, 20, 0, 0, "", 0, 0));
    EXPECT_EQ(user->m_iClanID, 0);
    EXPECT_EQ(user->m_iClanGrade, 0);

    // Names a clan and not a user; the player, who is in clan 300, goes from duty 5 to 2.
    kit.Feed(play::ClanAppointed(300, 2));
    EXPECT_EQ(kit.own.m_byClanBar, 2);

    // Another user's duty change with a clan keeps it; one without a clan resets it.
    user->SetClanAddOn(300, "Ox", 2, 0);
    // The packet names clan 301, yet the user stays in 300: a clan id other than 0 is not taken
    // over.
    kit.Feed(play::ClanDutyChange(20, 301, 3));
    EXPECT_EQ(user->m_iClanID, 300);
    kit.Feed(play::ClanDutyChange(20, 0, 0));
    EXPECT_EQ(user->m_iClanID, 0);

    kit.Feed(play::ClanWithdrawn(7, 0, 0));
    EXPECT_EQ(kit.own.m_iClanID, 0);
    EXPECT_EQ(kit.own.m_byClanBar, 0);
    // Earlier steps have left lines of their own, so the last one is checked.
    EXPECT_EQ(kit.Lines().back(), "t6509");
}

TEST(Clan, ADisbandClearsTheOwnClanWhateverItsResult)
{
    for (std::uint8_t result : {1, 0}) {
        ClanKit kit;
        // The clan is put in the list as well as on the player, because the two are cleared under
        // different conditions.
        kit.proc.m_pUIClanList->ClanInfoInsert(300, "Ox");
        kit.own.SetClanAddOn(300, "Ox", 3, 0);
        kit.own.m_byClanBar = 1;
        kit.Feed(play::ClanResult(play::kClanDisband, result));
        EXPECT_EQ(kit.own.m_iClanID, 0);
        EXPECT_EQ(kit.own.m_iClanGrade, 0);
        EXPECT_EQ(kit.own.m_byClanBar, 0);
        EXPECT_EQ(kit.Lines(), result == 1 ? One(6509) : std::vector<std::string>{});
        // Result 1 alone takes the clan off the list and shows a line, while the player loses the
        // clan in both cases.
        EXPECT_EQ(kit.proc.m_pUIClanList->Clans().count(300), result == 1 ? 0u : 1u);
    }
}

TEST(Clan, GradesRankingPlacesAndCountsThatRunPastTheEnd)
{
    ClanKit kit;
    CPlayerOther* a = kit.User(20);
    CPlayerOther* b = kit.User(21);
    a->SetClanAddOn(300, "Ox", 1, 0);
    b->SetClanAddOn(400, "Elk", 1, 0);
    kit.own.SetClanAddOn(500, "Yak", 1, 0);
    // Clan 300 appears twice with grades 4 and 2, and the first one stands. The packet updates
    // grades and leaves the names alone.
    kit.Feed(play::ClanGradeList({{300, 4, 0}, {300, 2, 0}, {500, 3, 0}}));
    EXPECT_EQ(a->m_iClanGrade, 4) << "the first entry of a clan listed twice";
    EXPECT_EQ(a->m_szClanName, "Ox");
    EXPECT_EQ(b->m_iClanGrade, 1) << "not listed";
    EXPECT_EQ(kit.own.m_iClanGrade, 3);
    // Announces 9000 entries but holds one. That entry must still be applied, so the count is not
    // refused as a whole.
    kit.Feed(play::ClanGradeList({{400, 5, 0}}, 9000));
    EXPECT_EQ(b->m_iClanGrade, 5) << "the count stops at the packet's end";

    // Id 99 belongs to nobody here and has to be passed over, and the count again exceeds the
    // entries.
    kit.Feed(play::ClanRankingPlaces({{7, 1, 2}, {21, 30, 40}, {99, 5, 5}}, 30000));
    EXPECT_EQ(kit.own.m_iRank1, 1);
    EXPECT_EQ(kit.own.m_iRank2, 2);
    EXPECT_EQ(b->m_iRank1, 30);
    EXPECT_EQ(b->m_iRank2, 40);
}

TEST(Clan, TheKingWearsCloak99AndCloaksChangeForTheWholeClan)
{
    ClanKit kit;
    CPlayerOther* user = kit.User(20);
    user->SetClanAddOn(300, "Ox", 1, 0);
    kit.own.SetClanAddOn(300, "Ox", 1, 0);
    // One packet names the clan, and both members take cloak 17 from it.
    kit.Feed(play::ClanCloak(300, 2, 17));
    EXPECT_EQ(kit.own.m_byClanKind, 2);
    EXPECT_EQ(kit.own.m_iCloakCode, 17);
    EXPECT_EQ(user->m_iCloakCode, 17);

    // The king's cloak is a separate field laid over the clan cloak, so taking the title away
    // needs no second cloak packet.
    kit.Feed(play::ClanKing(20, 1));
    EXPECT_EQ(user->m_iSpecialCloak, 1);
    kit.Feed(play::ClanKing(20, 0));
    EXPECT_EQ(user->m_iSpecialCloak, 0);
    EXPECT_EQ(user->m_iCloakCode, 17) << "the clan cloak again";
    // For the player the title also sets rank 1, the rank that the decree command asks for.
    kit.Feed(play::ClanKing(7, 1));
    EXPECT_EQ(kit.own.m_byRank, 1) << "the king's commands";
    EXPECT_EQ(kit.own.m_iSpecialCloak, 1);

    kit.Feed(play::ClanMantleResult(1, 17, 999));
    EXPECT_EQ(kit.own.m_iGold, 999);
    kit.Feed(play::ClanMantleOpen());
    EXPECT_TRUE(kit.proc.m_pUIMantle->IsVisible());
    EXPECT_FALSE(kit.proc.m_pUIMantle->Shop().IsVisible());
    EXPECT_FALSE(kit.proc.m_pUIMantle->CloakTableLoaded) << "no table file: tried again next time";
}

TEST(Clan, TheClanListAndTheInvitation)
{
    ClanKit kit;
    CUIClanList& list = *kit.proc.m_pUIClanList;
    kit.Feed(play::ClanListAll({{300, "Ox"}, {301, "Elk"}}));
    // The count says 40, but two entries follow and the second has lost the end of its name. Clan
    // 302 is kept, and reading stops at 303.
    Bytes cut = play::ClanListAll({{302, "Yak"}, {303, "Gnu"}}, 40);
    cut.resize(cut.size() - 2);
    kit.Feed(cut);
    // Clan 300 is already listed, so this name is dropped; an insert does not overwrite.
    kit.Feed(play::ClanListAdd(300, "Other"));
    kit.Feed(play::ClanListDelete(301));
    EXPECT_EQ(list.Clans(), (std::map<int, std::string>{{300, "Ox"}, {302, "Yak"}}))
        << "an id already listed keeps its name; the cut entry and all after it are left out";
    // Clan 304 is well formed, so the count is the one reason it stays out.
    kit.Feed(play::ClanListAll({{304, "Ram"}}, std::int16_t(-32768))); // a count of 0x8000 is negative
    EXPECT_EQ(list.Clans().count(304), 0u) << "the count is signed: 0x8000 and above add no clan";

    // A second invitation replaces the clan and inviter remembered for the reply, although the box
    // of the first can still be found.
    kit.Feed(play::ClanInvitation(20, 300, "Ann"));
    kit.Feed(play::ClanInvitation(21, 301, "Bob"));
    EXPECT_NE(kit.boxes.Find("t6521 Ann"), nullptr);
    // The reply takes no ids from its caller; it uses those of the latest invitation, 21 and 301.
    kit.proc.MsgSend_ClanJoinReply(1);
    EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{play::ClanJoinReplyFromClient(1, 21, 301)})) << "the last invitation";
}

TEST(Clan, RemoveAndAppointNamesAboveSixtyBytesAreRefused)
{
    ClanKit kit;
    // 60 bytes is the longest name sent. The one of 61 sends nothing and leaves its length in the
    // log.
    kit.proc.MsgSend_ClanRemove(std::string(60, 'a'));
    kit.proc.MsgSend_ClanAppoint(std::string(61, 'b'));
    EXPECT_EQ(kit.Sent(), (std::vector<Bytes>{play::ClanNameFromClient(play::kClanRemove, std::string(60, 'a'))}));
    EXPECT_TRUE(kit.log.Contains("61 bytes"));
}
