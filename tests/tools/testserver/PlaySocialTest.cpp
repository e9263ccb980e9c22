// The test server's company in play: chat heard back, the demo user's answers and invitations, party and
// clan answers, the warp of the goto command and the zone's event objects.
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/PlaySocial.h"
#include "tools/testserver/ProcMainPackets.h"

#include <gtest/gtest.h>

namespace {

using namespace testserver;
using namespace testserver::play;

// Drives PlaySocial on its own, with a person for each side, three event objects and a purse.
// Tests change the public members between requests, so one test can move through refused and
// accepted states.
struct Social {
    Social()
    {
        // Enter runs in the constructor's body because s is declared before own and demo: only
        // there are both persons filled in. The list maps an object's id to its NPC and kind, so
        // 1002 is a door belonging to NPC 10201.
        s.Enter(own, demo, {{1001, {0, kEventNotice, 0}}, {1002, {10201, kEventDoor, 0}}, {1003, {10202, kEventLever, 0}}});
    }
    // The purse goes along with every request, and Answer takes a price straight out of it.
    std::vector<Bytes> Say(const Bytes& payload) { return s.Answer(payload, gold); }

    PlaySocial s;
    PlaySocial::Person own{1, "Hero", 1, 20, 101}, demo{2, "Rowan", 1, 12, 101};
    std::uint32_t gold = 600000;
};

TEST(PlaySocial, ChatIsHeardAndTheDemoUserAnswersAndInvites)
{
    Social w;
    EXPECT_EQ(w.Say(ChatFromClient(kChatNormal, "hi")), (std::vector<Bytes>{Chat({kChatNormal, 1, 1, "Hero", "hi"})}));
    EXPECT_TRUE(w.Say(ChatFromClient(kChatParty, "x")).empty()) << "no party yet";
    EXPECT_TRUE(w.Say(ChatFromClient(kChatClan, "x")).empty()) << "no clan yet";
    // An unknown name is answered with an empty one and selects nobody, which is why the private
    // line after it gets no reply.
    EXPECT_EQ(w.Say(ChatSelectTargetFromClient("Nobody")), (std::vector<Bytes>{play::ChatSelectTarget("")}));
    EXPECT_TRUE(w.Say(ChatFromClient(kChatPrivate, "x")).empty()) << "no partner";
    EXPECT_EQ(w.Say(ChatSelectTargetFromClient("Rowan")), (std::vector<Bytes>{play::ChatSelectTarget("Rowan")}));
    const std::vector<Bytes> party = w.Say(ChatFromClient(kChatPrivate, "a party?"));
    // The size is asserted first because the third packet is read below. The own line comes back
    // first and the invitation last; what lies between is not checked.
    ASSERT_EQ(party.size(), 3u);
    EXPECT_EQ(party[0], Chat({kChatPrivate, 1, 1, "Hero", "a party?"}));
    EXPECT_EQ(party[2], PartyInvitation(2, "Rowan"));
    // The partner stays selected, so a word in each further line picks the kind of invitation.
    // Only the last packet is compared.
    EXPECT_EQ(w.Say(ChatFromClient(kChatPrivate, "clan")).back(), ClanInvitation(2, PlaySocial::kDemoClan, "Rowan"));
    EXPECT_EQ(w.Say(ChatFromClient(kChatPrivate, "trade")).back(), TradeRequest(2));
}

TEST(PlaySocial, PartiesFormAndEnd)
{
    Social w;
    EXPECT_EQ(w.Say(PartyInviteFromClient(0x01, "Nobody")), (std::vector<Bytes>{PartyInvitationFailed(-1)}));
    const std::vector<Bytes> joined = w.Say(PartyInviteFromClient(0x01, "Rowan"));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0][1], 0x03);
    // The leader's id comes first: 1, 2 when the own character invites, and 2, 1 when it accepts
    // below.
    EXPECT_EQ(w.s.Party(), (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(w.Say(ChatFromClient(kChatParty, "hey")).size(), 1u);
    // Removing the only other member leaves one, so the party ends with a second packet.
    EXPECT_EQ(w.Say(PartyRemoveFromClient(2)), (std::vector<Bytes>{PartyMemberLeft(2), PartyDisbanded()}));
    EXPECT_TRUE(w.s.Party().empty());

    // Accepting the demo user's invitation: the leader's record, then the own.
    const std::vector<Bytes> accepted = w.Say(PartyAnswerFromClient(1));
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(w.s.Party(), (std::vector<std::int16_t>{2, 1}));
    // When the own character leaves, only its own departure is reported, without the disbanding
    // packet.
    EXPECT_EQ(w.Say(PartyRemoveFromClient(1)), (std::vector<Bytes>{PartyMemberLeft(1)}));
}

TEST(PlaySocial, ClansAreFoundedJoinedAndListed)
{
    Social young;
    young.own.level = 19;
    // The fixture has already entered at level 20, so the lowered level is handed over by entering
    // again. The purse still holds 600000, which leaves the level as the only obstacle.
    young.s.Enter(young.own, young.demo, {});
    EXPECT_EQ(young.Say(ClanNameFromClient(kClanCreate, "Ox")), (std::vector<Bytes>{ClanResult(kClanCreate, 2)}))
        << "founding needs level 20";
    Social w;
    w.gold = 1000;
    // Result 4 is too little gold: level 20 is enough here, but 1000 gold is not.
    EXPECT_EQ(w.Say(ClanNameFromClient(kClanCreate, "Ox")), (std::vector<Bytes>{ClanResult(kClanCreate, 4)}));
    w.gold = 600000;
    EXPECT_EQ(w.Say(ClanNameFromClient(kClanCreate, "Ox")),
              (std::vector<Bytes>{ClanCreated(1, PlaySocial::kFirstClan, "Ox", 1, 0, 100000)}));
    // Founding takes 500000: 600000 leaves the 100000 that the packet also carries. The refusals
    // before it took nothing.
    EXPECT_EQ(w.gold, 100000u);
    // The admitted user joins with duty 5, while the founder is listed below with duty 1.
    EXPECT_EQ(w.Say(ClanAdmitFromClient(2)),
              (std::vector<Bytes>{ClanJoined(kClanJoin, 2, PlaySocial::kFirstClan, 5, "Ox", 1, 0)}));
    EXPECT_EQ(w.Say(ClanBareFromClient(kClanMemberList)),
              (std::vector<Bytes>{ClanMemberList(2, 2, {{"Hero", 1, 20, 101, 1}, {"Rowan", 5, 12, 101, 1}})}));
    // The founded clan has to end before the next step, since the own character then joins the
    // demo clan.
    EXPECT_EQ(w.Say(ClanBareFromClient(kClanDisband)), (std::vector<Bytes>{ClanResult(kClanDisband, 1)}));

    EXPECT_EQ(w.Say(ClanJoinReplyFromClient(1, 2, PlaySocial::kDemoClan)),
              (std::vector<Bytes>{ClanJoined(kClanJoin, 1, PlaySocial::kDemoClan, 5, PlaySocial::kDemoClanName, 2, 0)}));
    EXPECT_EQ(w.Say(ClanBareFromClient(kClanWithdraw)), (std::vector<Bytes>{ClanWithdrawn(1, 0, 0)}));
}

TEST(PlaySocial, AMemberOfTheDemoClanFromTheStartListsItsChiefAndCannotFoundAnother)
{
    Social w;
    // Membership is set after entering, without any packet, so the list below shows the demo user
    // as chief with duty 1.
    w.s.JoinDemoClan();
    EXPECT_EQ(w.s.OwnClan(), PlaySocial::kDemoClan);
    EXPECT_EQ(w.s.OwnClanName(), PlaySocial::kDemoClanName);
    EXPECT_EQ(w.Say(ClanBareFromClient(kClanMemberList)),
              (std::vector<Bytes>{ClanMemberList(2, 2, {{"Hero", PlaySocial::kDemoClanMemberDuty, 20, 101, 1}, {"Rowan", 1, 12, 101, 1}})}));
    // Level 20 and 600000 gold would both do, so result 5 comes from the clan already held.
    EXPECT_EQ(w.Say(ClanNameFromClient(kClanCreate, "Ox")), (std::vector<Bytes>{ClanResult(kClanCreate, 5)}));
}

TEST(PlaySocial, EventObjectsAndTheGotoWarp)
{
    Social w;
    // The door keeps its state between requests: the first use sends 1 and the second sends 0.
    EXPECT_EQ(w.Say(ObjectEventFromClient(1002, 10201)), (std::vector<Bytes>{ObjectEvent(kEventDoor, 1, 10201, 1)}));
    EXPECT_EQ(w.Say(ObjectEventFromClient(1002, 10201)), (std::vector<Bytes>{ObjectEvent(kEventDoor, 1, 10201, 0)}));
    EXPECT_EQ(w.Say(ObjectEventFromClient(1003, 10202)), (std::vector<Bytes>{ObjectEvent(kEventLever, 1, 10202, 1)}));
    EXPECT_EQ(w.Say(ObjectEventFromClient(1001, 0)), (std::vector<Bytes>{ObjectEventNotice(kEventNotice, 1)}));
    // An unknown object still gets a refusal packet, whereas a known one named with the wrong NPC
    // gets no answer at all.
    EXPECT_EQ(w.Say(ObjectEventFromClient(4444, 0)), (std::vector<Bytes>{ObjectEventNotice(kEventRefused, 0)}));
    EXPECT_TRUE(w.Say(ObjectEventFromClient(1002, 99)).empty()) << "not the door's NPC";
    // A negative coordinate is raised to 0, and 8150 passes unchanged.
    EXPECT_EQ(w.Say(GotoFromClient(8150, -5)), (std::vector<Bytes>{play::Warp(8150, 0)}));
}

} // namespace
