// The test server's answers to the procedure of play: the game start with the game time and weather and
// the scripted packets after it; the zone-change answers, client clock reports, rotations and the
// periodic one-byte request are taken without an answer. Runs on the server thread under its lock.
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/TestServer.h"

namespace testserver {

namespace {
constexpr std::uint8_t kRotation = 0x09, kGameStart = 0x0D, kZoneChange = 0x27, kPeriodic = 0x37, kClientTime = 0x41;
}

bool TestServer::HandleProcMain(Connection& c, std::uint8_t opcode, const Bytes& payload)
{
    const Script& s = m_script;
    switch (opcode) {
    case kGameStart:
        if (payload.size() >= 2 && payload[1] == 0x01) {
            Reply(c, play::GameStart());
            Reply(c, play::Time(s.gameTime[0], s.gameTime[1], s.gameTime[2], s.gameTime[3], s.gameTime[4]));
            Reply(c, play::Weather(s.weatherKind, s.weatherAmount));
            for (const Bytes& p : s.afterGameStart)
                Reply(c, p);
        }
        return true;
    case kZoneChange:
    case kClientTime:
    case kRotation:
    case kPeriodic:
        return true;
    default:
        return false;
    }
}

} // namespace testserver
