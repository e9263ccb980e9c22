// The builders of chat, command, party, clan and event payloads against bytes written out by hand from the
// protocol's tables: each field in its place, width and byte order.
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/CommandPackets.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PartyPackets.h"

#include <gtest/gtest.h>

namespace {
using namespace testserver;
using namespace testserver::play;

// One builder's output beside the bytes it must give. Both are made when the table is set up, so a
// row needs no code of its own, and the name tells the rows apart when one fails.
struct Case {
    const char* name;
    Bytes built;
    Bytes expected;
};

// Most builders stand in one row, and those with an optional declared length or count have a
// second one for it. Requests of the client and answers of the server are mixed, and the two can
// share an opcode and sub while differing in what follows: 2F 03 is an invitation when the client
// sends it, and a member joined or a failed invitation when the server does. A new builder needs a
// row here, with bytes worked out by hand and not copied from its output.
TEST(PlayPacketBuilders, EachFieldInItsPlace)
{
    // Numbers go low byte first, and negative ones as two's complement: -32 in two bytes is E0 FF.
    // 300 is 0x012C and goes as 2C 01, and the float 2.0 is 0x40000000 and goes as 00 00 00 40.
    // Text lengths differ in width: server chat has one byte for the name and two for the text,
    // while a notice has one byte for each line. A declared length or count is written as given
    // and not checked against the content: a text of two letters goes out with FF FF, a notice of
    // one line with 3, and an empty grade list with 5.
    const Case cases[] = {
        {"chat", Chat({kChatShout, 2, 0x0102, "Al", "hey"}),
         {0x10, 5, 2, 0x02, 0x01, 2, 'A', 'l', 3, 0, 'h', 'e', 'y'}},
        {"chat, declared length", Chat({kChatNormal, 1, 7, "", "ab", std::int16_t(-1)}),
         {0x10, 1, 1, 7, 0, 0, 0xFF, 0xFF, 'a', 'b'}},
        {"notice", Notice({"a", "bc"}), {0x2E, 2, 1, 'a', 2, 'b', 'c'}},
        {"notice, declared count", Notice({"a"}, 3), {0x2E, 3, 1, 'a'}},
        {"chat from client", ChatFromClient(kChatClan, "yo"), {0x10, 6, 2, 0, 'y', 'o'}},
        {"partner", ChatSelectTargetFromClient("Bo"), {0x35, 1, 2, 0, 'B', 'o'}},
        {"goto", GotoFromClient(105, -32), {0x1E, 105, 0, 0xE0, 0xFF}},
        {"time", TimeFromClient(13, 45), {0x13, 0, 0, 0, 0, 0, 0, 13, 0, 45, 0}},
        {"weather", WeatherFromClient(2, 0x0164), {0x14, 2, 0x64, 0x01}},
        {"count", CountQueryFromClient(), {0x36}},
        {"periodic", PeriodicRequestFromClient(), {0x37}},
        {"town", TownFromClient(), {0x48, 0}},
        {"user admin", UserAdminFromClient(3, "x"), {0x40, 3, 1, 0, 'x'}},
        {"move", MoveFromClient(0x1234, 0x5678, -10, 45, kMovePeriodic),
         {0x06, 0x34, 0x12, 0x78, 0x56, 0xF6, 0xFF, 45, 0, 3}},
        {"sit", StateChangeFromClient(kStateSit, kSit), {0x29, 1, 2, 0}},
        {"target HP", TargetHPFromClient(10005, 1), {0x22, 0x15, 0x27, 1}},
        {"loot", OpenLootFromClient(0x01020304), {0x24, 4, 3, 2, 1}},
        {"NPC talk", NpcTalkFromClient(10001), {0x20, 0x11, 0x27}},
        {"object event", ObjectEventFromClient(0x0201, 0x0403), {0x33, 1, 2, 3, 4}},
        {"client time", ClientTimeFromClient(1, 2.0f), {0x41, 1, 0, 0, 0, 0x40}},
        {"skill point", SkillPointFromClient(3), {0x32, 3}},
        {"skill change", SkillChange(3, 10), {0x32, 3, 10}},
        {"object notice", ObjectEventNotice(kEventNotice, 1), {0x33, 0, 1}},
        {"object event", ObjectEvent(kEventLever, 1, 10002, 2), {0x33, 3, 1, 0x12, 0x27, 2}},
        {"party invitation", PartyInvitation(5, "Ann"), {0x2F, 2, 5, 0, 3, 0, 'A', 'n', 'n'}},
        {"party joined", PartyMemberJoined({6, "Bo", 300, 250, 12, 0x0166, 200, 150}),
         {0x2F, 3, 6, 0, 0, 2, 0, 'B', 'o', 0x2C, 1, 0xFA, 0, 12, 0x66, 1, 200, 0, 150, 0, 0}},
        {"party failed", PartyInvitationFailed(-2), {0x2F, 3, 0xFE, 0xFF}},
        {"party left", PartyMemberLeft(6), {0x2F, 4, 6, 0}},
        {"party disbanded", PartyDisbanded(), {0x2F, 5}},
        {"party HP", PartyHPMP(6, 300, 20, 200, 10), {0x2F, 6, 6, 0, 0x2C, 1, 20, 0, 200, 0, 10, 0}},
        {"party level", PartyLevel(6, 9), {0x2F, 7, 6, 0, 9}},
        {"party class", PartyClass(6, 0x0167), {0x2F, 8, 6, 0, 0x67, 1}},
        {"party status", PartyStatus(6, 2, 1), {0x2F, 9, 6, 0, 2, 1}},
        {"party invite", PartyInviteFromClient(3, "Cy"), {0x2F, 3, 2, 0, 'C', 'y'}},
        {"party answer", PartyAnswerFromClient(1), {0x2F, 2, 1}},
        {"party remove", PartyRemoveFromClient(-3), {0x2F, 4, 0xFD, 0xFF}},
        {"party disband", PartyDisbandFromClient(), {0x2F, 5}},
        {"clan result", ClanResult(kClanCreate, 4), {0x3C, 1, 4}},
        {"clan created", ClanCreated(7, 300, "Ox", 2, 1, 0x01020304),
         {0x3C, 1, 1, 7, 0, 0x2C, 1, 2, 0, 'O', 'x', 2, 1, 4, 3, 2, 1}},
        {"clan joined", ClanJoined(kClanRemove, 7, 300, 3, "Ox", 4, 5),
         {0x3C, 4, 1, 7, 0, 0x2C, 1, 3, 2, 0, 'O', 'x', 4, 5}},
        {"clan withdrawn", ClanWithdrawn(7, 0, 0), {0x3C, 3, 1, 7, 0, 0, 0, 0}},
        {"clan appointed", ClanAppointed(300, 2), {0x3C, 0x0A, 1, 0x2C, 1, 2}},
        {"grade list", ClanGradeList({{300, 3, 1}}), {0x3C, 0x0C, 1, 0, 0x2C, 1, 3, 1}},
        {"grade list, declared", ClanGradeList({}, 5), {0x3C, 0x0C, 5, 0}},
        {"member list", ClanMemberList(4, 9, {{"Ed", 1, 30, 0x0168, 1}}),
         {0x3C, 0x0D, 1, 0, 0, 4, 0, 9, 0, 1, 0, 2, 0, 'E', 'd', 1, 30, 0x68, 1, 1}},
        {"duty change", ClanDutyChange(7, 300, 6), {0x3C, 0x10, 1, 7, 0, 0x2C, 1, 6}},
        {"clan invitation", ClanInvitation(7, 300, "Ox"), {0x3C, 0x11, 1, 7, 0, 0x2C, 1, 2, 0, 'O', 'x'}},
        {"mantle open", ClanMantleOpen(), {0x3C, 0x1B, 0, 0}},
        {"cloak", ClanCloak(300, 2, 17), {0x3C, 0x24, 0x2C, 1, 2, 17, 0}},
        {"mantle result", ClanMantleResult(1, 17, 500), {0x3C, 0x41, 1, 17, 0, 0xF4, 1, 0, 0}},
        {"ranking places", ClanRankingPlaces({{7, 1, 100}}), {0x3C, 0x46, 1, 0, 7, 0, 1, 100}},
        {"king", ClanKing(7, 1), {0x3C, 0x49, 7, 0, 1}},
        {"clan list", ClanListAll({{300, "Ox"}}), {0x3E, 1, 1, 0, 0x2C, 1, 2, 0, 'O', 'x'}},
        {"clan list add", ClanListAdd(300, "Ox"), {0x3E, 2, 0x2C, 1, 2, 0, 'O', 'x'}},
        {"clan list delete", ClanListDelete(300), {0x3E, 3, 0x2C, 1}},
        {"join reply", ClanJoinReplyFromClient(1, 7, 300), {0x3C, 0x11, 1, 7, 0, 0x2C, 1}},
        {"clan name", ClanNameFromClient(kClanAppoint, "Ed"), {0x3C, 0x0A, 2, 0, 'E', 'd'}},
        {"admit", ClanAdmitFromClient(-1), {0x3C, 2, 0xFF, 0xFF}},
        {"withdraw", ClanBareFromClient(kClanWithdraw), {0x3C, 3}},
    };
    // The whole payload is compared, so a byte too many or too few fails like a wrong one. The
    // check does not stop at the first mismatch: the remaining rows still run, and a change to a
    // shared helper shows each builder it touched by name.
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;
}

} // namespace
