/*
 * Builds the payloads exchanged for friend status, rankings and drop search, and reads the friend
 * request back into names. Each builder fills its own BinaryWriter in wire order and returns a
 * copy of the bytes, so no state is kept between calls. A declared count or length replaces only
 * the number written: the real entries still follow in full, which lets a packet's numbers
 * disagree with its content.
 */
#include "tools/testserver/SocialPackets.h"

#include "client/net/Packet.h"
#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kFriendStatus = 0x49, kClan = 0x3C, kRankings = 0x47, kDropInfo = 0x7D;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

// The length takes one byte, so a name must stay within 255 bytes: at 300 the byte would read 44
// with the whole name behind it. The writer is returned so that callers can chain the next fields.
fixtures::BinaryWriter& ByteName(fixtures::BinaryWriter& w, std::string_view name)
{
    return w.U8(static_cast<std::uint8_t>(name.size())).Bytes(name);
}

fixtures::BinaryWriter& Monster(fixtures::BinaryWriter& w, const DropMonsterFields& m)
{
    w.U8(m.kind).I16(m.id).I16(m.level);
    return ByteName(w, m.name);
}
} // namespace

Bytes FriendStatus(const std::vector<FriendStatusFields>& friends, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kFriendStatus).I16(declaredCount.value_or(static_cast<std::int16_t>(friends.size())));
    for (const FriendStatusFields& f : friends) {
        // With the name Abc and a declared length of 5, a reader takes the two id bytes as part of
        // the name and the flags as the start of the id.
        w.I16(f.declaredLength.value_or(static_cast<std::int16_t>(f.name.size()))).Bytes(f.name);
        w.I16(f.id).U8(f.flags);
    }
    return ToBytes(w);
}

Bytes FriendStatusRequest(const std::vector<std::string>& names)
{
    fixtures::BinaryWriter w;
    w.U8(kFriendStatus).U16(static_cast<std::uint16_t>(names.size()));
    for (const std::string& n : names)
        w.U16(static_cast<std::uint16_t>(n.size())).Bytes(n);
    return ToBytes(w);
}

std::vector<std::string> FriendStatusRequestNames(const Bytes& payload)
{
    std::vector<std::string> names;
    if (payload.empty() || payload[0] != kFriendStatus)
        return names;
    Packet in(payload.data(), payload.size());
    in.ReadUInt8();
    const int count = in.ReadUInt16();
    // The count is only the sender's word, so the loop also ends when the bytes run out: a count
    // of 2 with one entry behind it gives one name. A string that cannot be read ends it too, and
    // the names before it are kept.
    for (int i = 0; i < count && in.Remaining() > 0; ++i) {
        std::string name;
        if (!in.ReadString(name, in.ReadUInt16()))
            break;
        names.push_back(name);
    }
    return names;
}

Bytes Rankings(std::uint8_t wireKind, std::uint8_t nation, std::int32_t ageSeconds,
               const std::vector<RankingRowFields>& rows, std::uint8_t ownRank, std::int32_t ownValue,
               std::optional<std::uint8_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kClan).U8(kRankings).U8(wireKind).U8(nation).I32(ageSeconds);
    w.U8(declaredCount.value_or(static_cast<std::uint8_t>(rows.size())));
    for (const RankingRowFields& r : rows) {
        w.U8(r.rank);
        ByteName(w, r.name);
        ByteName(w, r.secondName);
        w.I16(r.clanId).I16(r.symbolVersion).U8(r.grade);
        // The kind sets the row's size: two bytes here for kind 3, three for the others.
        if (wireKind == 3)
            w.I16(r.members);
        else
            w.U8(r.level).I16(r.classCode);
        w.I32(r.points);
    }
    // These five bytes follow the rows directly, so with a declared count above the real one a
    // reader takes them for the start of another row.
    w.U8(ownRank).I32(ownValue);
    return ToBytes(w);
}

Bytes RankingsRequest(std::uint8_t wireKind, std::uint8_t nation) { return {kClan, kRankings, wireKind, nation}; }

Bytes DropMonsterSearch(const std::vector<DropMonsterFields>& monsters, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(1).I16(declaredCount.value_or(static_cast<std::int16_t>(monsters.size())));
    for (const DropMonsterFields& m : monsters)
        Monster(w, m);
    return ToBytes(w);
}

Bytes DropItemSearch(const std::vector<std::pair<std::uint32_t, std::string>>& items,
                     std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(2).I16(declaredCount.value_or(static_cast<std::int16_t>(items.size())));
    for (const auto& [id, name] : items) {
        w.U32(id);
        ByteName(w, name);
    }
    return ToBytes(w);
}

Bytes DropMonsterDrops(const std::optional<DropMonsterFields>& monster, std::int32_t moneyMin, std::int32_t moneyMax,
                       const std::vector<DropItemFields>& drops, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(3).U8(monster ? 1 : 0);
    // Without a monster the payload is just 7D 03 00; money, drops and declared count are ignored.
    if (!monster)
        return ToBytes(w);
    Monster(w, *monster).I32(moneyMin).I32(moneyMax);
    w.I16(declaredCount.value_or(static_cast<std::int16_t>(drops.size())));
    for (const DropItemFields& d : drops) {
        w.U8(d.placeholder).I32(d.itemId);
        ByteName(w, d.name).U32(d.rate).U32(d.originalRate);
    }
    return ToBytes(w);
}

Bytes DropItemSources(std::uint32_t itemId, std::string_view name, const std::vector<DropSourceFields>& sources,
                      std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(5).U32(itemId);
    ByteName(w, name).I16(declaredCount.value_or(static_cast<std::int16_t>(sources.size())));
    for (const DropSourceFields& s : sources)
        Monster(w, s.monster).U32(s.rate).U32(s.originalRate);
    return ToBytes(w);
}

Bytes DropSearchRequest(std::uint8_t sub, std::string_view name)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(sub);
    ByteName(w, name);
    return ToBytes(w);
}

// Shares sub 3 with DropMonsterDrops, so only the direction tells them apart: the third byte is
// the kind here and the found flag there.
Bytes DropMonsterDropsRequest(std::uint8_t kind, std::uint16_t id)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(3).U8(kind).U16(id);
    return ToBytes(w);
}

Bytes DropTargetRequest(std::uint16_t target)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(4).U16(target);
    return ToBytes(w);
}

Bytes DropItemSourcesRequest(std::uint32_t itemId)
{
    fixtures::BinaryWriter w;
    w.U8(kDropInfo).U8(5).U32(itemId);
    return ToBytes(w);
}

} // namespace testserver::play
