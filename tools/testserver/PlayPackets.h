#pragma once
// Payloads of play, written field by field from the protocol's tables (not with the client's own writers),
// for the test server's answers and for tests that feed the client or check what it sent: the skill
// packet (0x31, 22 bytes; the buff end 3), the player-trade packets (0x30) both ways, and the melee attack
// request (0x08, 9 bytes).
#include <cstdint>
#include <optional>
#include <vector>

namespace testserver {

using Bytes = std::vector<std::uint8_t>;

namespace play {

// --- skills (0x31) ---
struct SkillFields {
    std::uint8_t sub = 0;
    std::int32_t skill = 0;
    std::int16_t caster = 0, target = -1;
    std::int16_t x = 0, y = 0, z = 0;
    std::int16_t data0 = 0, data1 = 0, data2 = 0;
};
Bytes Skill(const SkillFields& f);
// The five sub-opcodes with the fields each one carries; the others are 0.
Bytes SkillCasting(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t x = 0, std::int16_t y = 0,
                   std::int16_t z = 0);
Bytes SkillFlying(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t x, std::int16_t y,
                  std::int16_t z, std::int16_t serial);
Bytes SkillEffecting(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t x = 0,
                     std::int16_t y = 0, std::int16_t z = 0, std::int16_t data0 = 0);
// Fail codes: -100 cancelled, -101 a projectile ended (data 1 its serial), -103, -104 refusals.
Bytes SkillFail(std::int32_t skill, std::int16_t caster, std::int16_t target, std::int16_t code,
                std::int16_t data1 = 0, std::int16_t x = 0, std::int16_t y = 0, std::int16_t z = 0);
Bytes SkillBuffEnd(std::uint8_t category);

// --- the melee attack request (client to server) ---
Bytes MeleeRequest(std::uint16_t target, std::int16_t swing, std::int16_t distance);

// --- player trade (0x30), server to client ---
struct TradeItem {
    std::uint8_t paneSlot = 0;
    std::uint32_t itemId = 0;
    std::int16_t count = 0;
    std::int16_t durability = 0;
};
// What a partner puts into the trade (gold as the item kGoldItem with the amount as count).
struct TradeOffer {
    std::uint32_t itemId = 0;
    std::uint32_t count = 0;
    std::int16_t durability = 0;
};
Bytes TradeRequest(std::int16_t requester);
Bytes TradeAnswer(std::uint8_t result);
Bytes TradeOfferResult(std::uint8_t result);
Bytes TradePartnerOffer(std::uint32_t itemId, std::uint32_t count, std::int16_t durability);
Bytes TradeSub5();
Bytes TradePartnerConfirmed();
// Sub 0x07 with result 1: the new gold, the count and the items. declaredCount replaces the count written
// (a packet that promises more items than it holds).
Bytes TradeDone(std::uint32_t gold, const std::vector<TradeItem>& items,
                std::optional<std::int16_t> declaredCount = std::nullopt);
// Sub 0x07 with a result other than 1.
Bytes TradeFailed(std::uint8_t result = 0);
Bytes TradePartnerCancelled();

// --- player trade, client to server ---
Bytes TradeRequestFromClient(std::int16_t target, std::uint8_t kind);
Bytes TradeAnswerFromClient(std::uint8_t accept);
Bytes TradeOfferFromClient(std::uint8_t paneSlot, std::uint32_t itemId, std::uint32_t count);
Bytes TradeConfirmFromClient();
Bytes TradeCancelFromClient();

// Gold travels as this pseudo-item.
constexpr std::uint32_t kGoldItem = 900000000;

} // namespace play
} // namespace testserver
