// The test server's answers to the packets of play: skills, player trade and melee requests. Runs on the
// server thread under its lock, like the rest of the handling.
#include "tools/testserver/TestServer.h"

#include "client/net/Packet.h"

namespace testserver {

namespace {
constexpr std::uint8_t kAttack = 0x08, kPerTrade = 0x30, kMagicProcess = 0x31;
}

bool TestServer::HandlePlay(Connection& c, std::uint8_t opcode, const Bytes& payload)
{
    if (HandleWorld(c, opcode, payload))
        return true;
    const Script& s = m_script;
    switch (opcode) {
    case kAttack:
        return true;
    case kMagicProcess: {
        if (payload.size() < 2)
            return true;
        if (payload[1] == 1 && s.skillFailCode != 0 && payload.size() >= 10) {
            Packet in(payload.data(), payload.size());
            in.ReadUInt16();
            const std::int32_t skill = in.ReadInt32();
            const std::int16_t caster = in.ReadInt16();
            const std::int16_t target = in.ReadInt16();
            Reply(c, play::SkillFail(skill, caster, target, s.skillFailCode));
            return true;
        }
        Reply(c, payload);
        return true;
    }
    case kPerTrade:
        if (payload.size() < 2)
            return true;
        switch (payload[1]) {
        case 0x01:
            Reply(c, play::TradeAnswer(s.tradeAnswer));
            if (s.tradeAnswer == 1)
                for (const play::TradeOffer& o : s.tradePartnerOffers)
                    Reply(c, play::TradePartnerOffer(o.itemId, o.count, o.durability));
            break;
        case 0x03: Reply(c, play::TradeOfferResult(s.tradeOfferResult)); break;
        case 0x05:
            Reply(c, play::TradePartnerConfirmed());
            Reply(c, s.tradeResult == 1 ? play::TradeDone(s.tradeGold, s.tradeItems) : play::TradeFailed(s.tradeResult));
            break;
        default: break; // answers and cancels need no reply
        }
        return true;
    default:
        return HandleProcMain(c, opcode, payload);
    }
}

} // namespace testserver
