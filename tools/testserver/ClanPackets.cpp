/*
 * Assembles clan payloads for both directions: results, member and grade lists, invitations,
 * cloaks and rankings under one opcode, and the list of clans under another. The second byte is a
 * sub-opcode that decides the layout of the rest, and some subs are used by both server and client
 * with different fields after them. Every function is independent and returns a finished payload.
 * Names go through one helper, so they share the same length prefix throughout.
 */
#include "tools/testserver/ClanPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kClan = 0x3C, kClanList = 0x3E;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

// Returns the writer it was given, so that callers can chain the fields that follow the name. An
// empty name still writes its length, as 0.
fixtures::BinaryWriter& Name(fixtures::BinaryWriter& w, std::string_view name)
{
    return w.U16(static_cast<std::uint16_t>(name.size())).Bytes(name);
}
} // namespace

// Stops after the result byte. The longer answers to create, join and withdraw put a fixed 1 in
// this same third byte before their fields.
Bytes ClanResult(std::uint8_t sub, std::uint8_t result) { return {kClan, sub, result}; }

Bytes ClanCreated(std::int16_t user, std::int16_t clan, std::string_view name, std::uint8_t grade, std::uint8_t rank,
                  std::uint32_t gold)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanCreate).U8(1).I16(user).I16(clan);
    Name(w, name).U8(grade).U8(rank).U32(gold);
    return ToBytes(w);
}

Bytes ClanJoined(std::uint8_t sub, std::int16_t user, std::int16_t clan, std::uint8_t duty, std::string_view name,
                 std::uint8_t grade, std::uint8_t rank)
{
    fixtures::BinaryWriter w;
    // The caller passes the sub because joining and removal share this layout.
    w.U8(kClan).U8(sub).U8(1).I16(user).I16(clan).U8(duty);
    Name(w, name).U8(grade).U8(rank);
    return ToBytes(w);
}

Bytes ClanWithdrawn(std::int16_t user, std::int16_t clan, std::uint8_t duty)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanWithdraw).U8(1).I16(user).I16(clan).U8(duty);
    return ToBytes(w);
}

Bytes ClanAppointed(std::int16_t clan, std::uint8_t duty)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanAppoint).U8(1).I16(clan).U8(duty);
    return ToBytes(w);
}

Bytes ClanGradeList(const std::vector<ClanGrade>& grades, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // There is no result byte here, so the count directly follows the sub. A declared count
    // replaces the number only; every grade given is still written, 4 bytes each.
    w.U8(kClan).U8(kClanGradeList).I16(declaredCount.value_or(static_cast<std::int16_t>(grades.size())));
    for (const ClanGrade& g : grades)
        w.I16(g.clan).U8(g.grade).U8(g.rank);
    return ToBytes(w);
}

Bytes ClanMemberList(std::int16_t firstCount, std::int16_t secondCount, const std::vector<ClanMemberFields>& members)
{
    fixtures::BinaryWriter w;
    // Both counts are written as the caller gives them and are not checked against the list. Only
    // the third count, on the next line, is taken from members, so a test can choose totals that
    // differ from the rows sent.
    w.U8(kClan).U8(kClanMemberList).U8(1).U16(0).I16(firstCount).I16(secondCount);
    w.I16(static_cast<std::int16_t>(members.size()));
    for (const ClanMemberFields& m : members) {
        // A member's size varies with its name: "Ann" takes 10 bytes, 2 for the length, 3 for the
        // name and 5 for the other fields.
        Name(w, m.name).U8(m.duty).U8(m.level).U16(m.classCode).U8(m.online);
    }
    return ToBytes(w);
}

Bytes ClanDutyChange(std::int16_t user, std::int16_t clan, std::uint8_t duty)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanDutyChange).U8(1).I16(user).I16(clan).U8(duty);
    return ToBytes(w);
}

Bytes ClanInvitation(std::int16_t inviter, std::int16_t clan, std::string_view name)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanInvitation).U8(1).I16(inviter).I16(clan);
    Name(w, name);
    return ToBytes(w);
}

// The two zero bytes stand for one u16 of 0, which reads the same in either byte order.
Bytes ClanMantleOpen() { return {kClan, kClanMantleOpen, 0, 0}; }

Bytes ClanCloak(std::int16_t clan, std::uint8_t kind, std::int16_t cloak)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanCloak).I16(clan).U8(kind).I16(cloak);
    return ToBytes(w);
}

Bytes ClanMantleResult(std::uint8_t code, std::int16_t cloak, std::uint32_t gold)
{
    fixtures::BinaryWriter w;
    // Cloak and gold are written whatever the code is, so this payload is 9 bytes long in each
    // case.
    w.U8(kClan).U8(kClanMantleResult).U8(code).I16(cloak).U32(gold);
    return ToBytes(w);
}

Bytes ClanRankingPlaces(const std::vector<RankingPlaces>& places, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanRankingPlaces).I16(declaredCount.value_or(static_cast<std::int16_t>(places.size())));
    for (const RankingPlaces& p : places)
        w.I16(p.id).U8(p.first).U8(p.second);
    return ToBytes(w);
}

Bytes ClanKing(std::int16_t id, std::uint8_t flag)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kClanKing).I16(id).U8(flag);
    return ToBytes(w);
}

Bytes ClanListAll(const std::vector<std::pair<std::int16_t, std::string>>& clans,
                  std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // Under this opcode the second byte selects the operation: 1 sends the whole list, 2 adds a
    // clan and 3 deletes one.
    w.U8(kClanList).U8(1).I16(declaredCount.value_or(static_cast<std::int16_t>(clans.size())));
    // The id is written while the argument is evaluated, before Name adds the length and text,
    // which gives the order id, length, name.
    for (const auto& [id, name] : clans)
        Name(w.I16(id), name);
    return ToBytes(w);
}

Bytes ClanListAdd(std::int16_t clan, std::string_view name)
{
    fixtures::BinaryWriter w;
    w.U8(kClanList).U8(2).I16(clan);
    Name(w, name);
    return ToBytes(w);
}

Bytes ClanListDelete(std::int16_t clan)
{
    fixtures::BinaryWriter w;
    w.U8(kClanList).U8(3).I16(clan);
    return ToBytes(w);
}

Bytes ClanJoinReplyFromClient(std::uint8_t answer, std::int16_t inviter, std::int16_t clan)
{
    fixtures::BinaryWriter w;
    // The answer sits in the byte where ClanInvitation writes 1, and the inviter and clan follow
    // in the same order, so a reply can repeat the ids it received.
    w.U8(kClan).U8(kClanInvitation).U8(answer).I16(inviter).I16(clan);
    return ToBytes(w);
}

Bytes ClanNameFromClient(std::uint8_t sub, std::string_view name)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(sub);
    Name(w, name);
    return ToBytes(w);
}

Bytes ClanAdmitFromClient(std::int16_t target)
{
    fixtures::BinaryWriter w;
    // Shares its sub with the server's ClanJoined but carries only the target's id.
    w.U8(kClan).U8(kClanJoin).I16(target);
    return ToBytes(w);
}

Bytes ClanBareFromClient(std::uint8_t sub) { return {kClan, sub}; }

} // namespace testserver::play
