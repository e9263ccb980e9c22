// Party packets: invitations, members joining, failing, leaving and changing, and the invite and leave
// requests.
#include "client/hud/CUIPartyOrForce.h"
#include "tests/client/procmain/HandsKit.h"
#include "tools/testserver/PartyPackets.h"

namespace play = testserver::play;
using testserver::Bytes;

namespace {

// A play session whose own player is 7, "me". The tests tell the own record from the others by
// that id.
struct PartyKit : HandsKit {
    PartyKit()
    {
        // Loads the texts the party lines use. They show up as "t" and the number, after the name
        // where a line has one, as in "Annt3405".
        PutTexts({{3404, 0}, {3405, 0}, {3406, 0}, {3407, 0}, {3408, 0}, {3409, 0}, {3414, 0}, {3415, 0}});
        own.m_iID = 7;
        own.m_szName = "me";
    }
    CUIPartyOrForce& Party() { return *proc.m_pUIPartyOrForce; }
    // Gives the ids in list order and keeps duplicates, because the order decides who leads and a
    // member can be listed twice.
    std::vector<int> Ids()
    {
        std::vector<int> out;
        for (const PartyMember& m : Party().Members())
            out.push_back(m.id);
        return out;
    }
    // The numbers are hp max 300, hp 250, level 12, class 0x0166, mp max 200 and mp 150; later
    // checks count on them.
    void Join(std::int16_t id, const std::string& name) { Feed(play::PartyMemberJoined({id, name, 300, 250, 12, 0x0166, 200, 150})); }
};

} // namespace

TEST(Party, MembersJoinLeaveAndTheFirstIsTheLeader)
{
    PartyKit kit;
    // The own record is entered as soon as the invitation is sent, without waiting for an answer.
    // That is why a failed invitation has something to clear.
    EXPECT_TRUE(kit.proc.MsgSend_PartyOrForceCreate("Ann"));
    EXPECT_EQ(kit.Ids(), (std::vector<int>{7})) << "the own record first: the leader";
    kit.Join(20, "Ann");
    kit.Join(7, "me");
    kit.Join(20, "Ann"); // a record already listed comes again
    // Joining appends without looking for the id, so both repeated records stay.
    EXPECT_EQ(kit.Ids(), (std::vector<int>{7, 20, 7, 20}));
    const PartyMember& ann = *std::next(kit.Party().Members().begin());
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.hpMax, 300);
    EXPECT_EQ(ann.hp, 250);
    EXPECT_EQ(ann.level, 12);
    // Only the low byte of the class word is kept: 0x0166 becomes 0x66.
    EXPECT_EQ(ann.classCode, 0x66);
    EXPECT_EQ(ann.mpMax, 200);
    EXPECT_EQ(ann.mp, 150);
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"Annt3405", "Annt3405"})) << "not for the own record";

    kit.host.messages.clear();
    // Takes out the first record with that id and no more: 7, 20, 7, 20 becomes 7, 7, 20.
    kit.Feed(play::PartyMemberLeft(20));
    EXPECT_EQ(kit.Ids(), (std::vector<int>{7, 7, 20}));
    EXPECT_EQ(kit.Lines(), (std::vector<std::string>{"Annt3414"}));
    kit.Feed(play::PartyMemberLeft(99));
    EXPECT_EQ(kit.Lines().size(), 1u) << "an unknown member shows nothing";
    // The own id leaving ends the party here, so the whole list goes, the remaining record of 20
    // included.
    kit.Feed(play::PartyMemberLeft(7));
    EXPECT_TRUE(kit.Ids().empty());
    EXPECT_EQ(kit.Lines().back(), "t3404");
    kit.Join(20, "Ann");
    kit.Feed(play::PartyDisbanded());
    EXPECT_TRUE(kit.Ids().empty());
}

TEST(Party, AFailedInvitationClearsOnlyTheOwnLoneRecord)
{
    struct Case {
        std::int16_t code;
        const char* text;
    };
    const Case cases[] = {{-1, "t3409"}, {-2, "t3408"}, {-3, "t3407"}, {-7, "t3406"}};
    // A fresh kit for each code, so the one expected line and the lone own record come from that
    // case alone.
    for (const Case& c : cases) {
        PartyKit kit;
        kit.proc.MsgSend_PartyOrForceCreate("Ann");
        kit.Feed(play::PartyInvitationFailed(c.code));
        EXPECT_EQ(kit.Lines(), (std::vector<std::string>{c.text}));
        EXPECT_TRUE(kit.Ids().empty());
    }
    PartyKit kit;
    kit.proc.MsgSend_PartyOrForceCreate("Ann");
    kit.Join(20, "Ann");
    kit.Feed(play::PartyInvitationFailed(-1));
    EXPECT_EQ(kit.Ids(), (std::vector<int>{7, 20})) << "with two records the list stays";
}

TEST(Party, InvitationsAskAndUpdatesReachTheFirstEightMembers)
{
    PartyKit kit;
    kit.Feed(play::PartyInvitation(20, "Ann"));
    // An inviter id of -1 opens no question box.
    kit.Feed(play::PartyInvitation(-1, "Bad"));
    EXPECT_NE(kit.boxes.Find("Annt3415"), nullptr);
    EXPECT_EQ(kit.boxes.Find("Badt3415"), nullptr);
    kit.Feed(testserver::Bytes{0x2F, 0x01, 0x05});
    EXPECT_TRUE(kit.Ids().empty()) << "sub 1 does nothing";

    // Nine members, one more than the updates search; ids follow the list order, so id 8 is the
    // eighth entry and id 9 the ninth.
    for (std::int16_t id = 1; id <= 9; ++id)
        kit.Join(id, "m" + std::to_string(id));
    kit.Feed(play::PartyLevel(8, 50));
    kit.Feed(play::PartyLevel(9, 50));
    kit.Feed(play::PartyClass(8, 0x0167));
    kit.Feed(play::PartyStatus(8, 2, 1));
    // After kinds 2 and 3 only status2 is on; neither of them sets status1.
    kit.Feed(play::PartyStatus(8, 3, 1));
    // The order is hp max, hp, mp max, mp, so 800 is the current hp and 700 the mp maximum.
    kit.Feed(play::PartyHPMP(8, 900, 800, 700, 600));
    const PartyMember& eighth = *std::next(kit.Party().Members().begin(), 7);
    const PartyMember& ninth = kit.Party().Members().back();
    EXPECT_EQ(eighth.level, 50);
    EXPECT_EQ(ninth.level, 12) << "the ninth member is not searched";
    EXPECT_EQ(eighth.classCode, 0x67);
    EXPECT_FALSE(eighth.status1);
    EXPECT_TRUE(eighth.status2);
    EXPECT_EQ(eighth.hp, 800);
    EXPECT_EQ(eighth.mpMax, 700);
}

TEST(Party, InvitesAndLeavesSendByTheMemberList)
{
    struct Case {
        const char* what;
        std::vector<int> members;
        int target; // the own target id, a user in view when a member
        // Left empty when no packet at all is expected.
        Bytes leave;
    };
    // The first id in the list is the leader. With 7 in front, a targeted member is removed and
    // anything else here disbands; with 7 further back, the packet removes 7 itself.
    const Case cases[] = {
        {"only the own record: nothing", {7}, -1, {}},
        {"the leader removes the targeted member", {7, 20, 21}, 21, play::PartyRemoveFromClient(21)},
        {"the leader targeting himself disbands", {7, 20}, 7, play::PartyDisbandFromClient()},
        {"the leader without a target disbands", {7, 20}, -1, play::PartyDisbandFromClient()},
        {"a member leaves", {20, 7}, -1, play::PartyRemoveFromClient(7)},
    };
    for (const Case& c : cases) {
        PartyKit kit;
        for (int id : c.members)
            kit.Party().MemberAdd(id, "m", 1, 101, 1, 1, 1, 1);
        // Another member has to be in view to be a target; the own player is not a user to add.
        if (c.target >= 0 && c.target != 7)
            kit.AddUser(c.target, {0, 0, 3});
        kit.own.m_iIDTarget = c.target;
        kit.proc.MsgSend_PartyOrForceLeave();
        EXPECT_EQ(kit.SentOf(0x2F), c.leave.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.leave}) << c.what;
    }

    PartyKit kit;
    EXPECT_FALSE(kit.proc.MsgSend_PartyOrForceCreate(""));
    // An empty name and one of 21 characters are both refused before anything is sent, as the
    // packet check below finds just the two later invitations.
    EXPECT_FALSE(kit.proc.MsgSend_PartyOrForceCreate(std::string(21, 'n')));
    EXPECT_TRUE(kit.proc.MsgSend_PartyOrForceCreate("Ann"));
    kit.Party().MemberAdd(20, "Ann", 1, 101, 1, 1, 1, 1);
    // The list now holds 7 and 20, so this invitation goes out with sub code 0x03, where the
    // first, sent from an empty list, used 0x01.
    EXPECT_TRUE(kit.proc.MsgSend_PartyOrForceCreate("Bob"));
    EXPECT_EQ(kit.SentOf(0x2F), (std::vector<Bytes>{play::PartyInviteFromClient(0x01, "Ann"),
                                                    play::PartyInviteFromClient(0x03, "Bob")}));
    PartyKit member;
    member.Party().MemberAdd(20, "lead", 1, 101, 1, 1, 1, 1);
    // The own record comes second, which makes 20 the leader and the invitation fail without a
    // packet.
    member.Party().MemberAdd(7, "me", 1, 101, 1, 1, 1, 1);
    EXPECT_FALSE(member.proc.MsgSend_PartyOrForceCreate("Bob")) << "only the leader invites";
    EXPECT_TRUE(member.Sent().empty());
}
