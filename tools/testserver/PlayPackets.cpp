/*
 * Builds play payloads as byte vectors, opcode first and, apart from the fields that follow, a sub
 * byte second. No state is kept, so the calls are independent. Payloads with wider fields go
 * through BinaryWriter, where the order of the chained calls is the order on the wire; those made
 * of single bytes are plain initializer lists. The casting, flying, effecting and fail helpers
 * only fill a SkillFields and leave the layout to Skill.
 */
#include "tools/testserver/PlayPackets.h"

#include "tools/fixtures/BinaryWriter.h"

namespace testserver::play {

namespace {
constexpr std::uint8_t kSkill = 0x31, kTrade = 0x30, kAttack = 0x08;

Bytes ToBytes(const fixtures::BinaryWriter& w) { return Bytes(w.Data().begin(), w.Data().end()); }

Bytes TradeBare(std::uint8_t sub) { return {kTrade, sub}; }
} // namespace

// The head takes 6 bytes and the eight 16-bit fields 16, which gives the 22. Unused data fields
// are still written, as 0, so the length never varies.
Bytes Skill(const SkillFields& f)
{
    fixtures::BinaryWriter w;
    w.U8(kSkill).U8(f.sub).I32(f.skill).I16(f.caster).I16(f.target).I16(f.x).I16(f.y).I16(f.z);
    w.I16(f.data0).I16(f.data1).I16(f.data2);
    return ToBytes(w);
}

Bytes SkillCasting(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t x, std::int16_t y,
                   std::int16_t z)
{
    return Skill({1, skill, caster, target, x, y, z});
}

Bytes SkillFlying(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t x, std::int16_t y,
                  std::int16_t z, std::int16_t serial)
{
    // The values are matched to SkillFields by position, so its member order matters here; the
    // serial lands in data0.
    return Skill({2, skill, caster, target, x, y, z, serial});
}

Bytes SkillEffecting(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t x, std::int16_t y,
                     std::int16_t z, std::int16_t data0)
{
    return Skill({3, skill, caster, target, x, y, z, data0});
}

Bytes SkillFail(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t code, std::int16_t data1,
                std::int16_t x, std::int16_t y, std::int16_t z)
{
    // The code goes into data0, behind the position, although the parameters name it before x, y
    // and z.
    return Skill({4, skill, caster, target, x, y, z, code, data1});
}

Bytes SkillBuffEnd(std::uint8_t category) { return {kSkill, 5, category}; }

Bytes MeleeRequest(std::uint16_t target, std::int16_t swing, std::int16_t distance)
{
    fixtures::BinaryWriter w;
    w.U8(kAttack).U8(1).U8(1).U16(target).I16(swing).I16(distance);
    return ToBytes(w);
}

Bytes TradeRequest(std::int16_t requester)
{
    fixtures::BinaryWriter w;
    w.U8(kTrade).U8(0x01).I16(requester);
    return ToBytes(w);
}

Bytes TradeAnswer(std::uint8_t result) { return {kTrade, 0x02, result}; }
Bytes TradeOfferResult(std::uint8_t result) { return {kTrade, 0x03, result}; }

Bytes TradePartnerOffer(std::uint32_t itemId, std::uint32_t count, std::int16_t durability)
{
    fixtures::BinaryWriter w;
    w.U8(kTrade).U8(0x04).U32(itemId).U32(count).I16(durability);
    return ToBytes(w);
}

Bytes TradeSub5() { return TradeBare(0x05); }
Bytes TradePartnerConfirmed() { return TradeBare(0x06); }

Bytes TradeDone(std::uint32_t gold, const std::vector<TradeItem>& items, std::optional<std::int16_t> declaredCount)
{
    fixtures::BinaryWriter w;
    // Without declaredCount the count is the real number of items. With one item and declaredCount
    // 3, the packet says 3 but holds just one 9-byte record.
    w.U8(kTrade).U8(0x07).U8(1).U32(gold).I16(declaredCount.value_or(static_cast<std::int16_t>(items.size())));
    for (const TradeItem& i : items)
        w.U8(i.paneSlot).U32(i.itemId).I16(i.count).I16(i.durability);
    return ToBytes(w);
}

// Shares sub 0x07 with TradeDone; the result byte alone tells them apart, and nothing follows it
// here.
Bytes TradeFailed(std::uint8_t result) { return {kTrade, 0x07, result}; }
Bytes TradePartnerCancelled() { return TradeBare(0x08); }

Bytes TradeRequestFromClient(std::int16_t target, std::uint8_t kind)
{
    fixtures::BinaryWriter w;
    // One byte longer than the server's TradeRequest under the same sub, because of the kind.
    w.U8(kTrade).U8(0x01).I16(target).U8(kind);
    return ToBytes(w);
}

Bytes TradeAnswerFromClient(std::uint8_t accept) { return {kTrade, 0x02, accept}; }

Bytes TradeOfferFromClient(std::uint8_t paneSlot, std::uint32_t itemId, std::uint32_t count)
{
    fixtures::BinaryWriter w;
    w.U8(kTrade).U8(0x03).U8(paneSlot).U32(itemId).U32(count);
    return ToBytes(w);
}

// The same two bytes as TradeSub5; the direction gives them their meaning.
Bytes TradeConfirmFromClient() { return TradeBare(0x05); }
Bytes TradeCancelFromClient() { return TradeBare(0x08); }

} // namespace testserver::play
