// Seeds of fuzz_procedure_packets: the answers the local test server gives to each request of the way
// from log-in to character selection, under several scripts (accepted and refused log-ins, an account
// in use, character lists, refused selections, compressed answers), each with the procedure that
// receives it in the program. Each answer is taken from a fresh plain connection, so none is enciphered.
#include "fuzz/seedwriter/SeedFolder.h"
#include "platform/net/TcpSocket.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/ProcMainPackets.h"
#include "tools/testserver/TestServer.h"

#include <poll.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

using testserver::Bytes;
using testserver::Role;
using testserver::Script;
using testserver::TestServer;

namespace {

// Builds each seed as one byte naming the receiving procedure followed by a packet payload. Up to
// the server's stop, most payloads are fetched live: a script sets the server's state, Ask plays
// the client for one request, and keep writes the answer down. The script has to be set before the
// request it is meant to shape, since the server answers from whatever script is current. The
// remaining payloads are composed directly by packet builders and need no connection. The enum
// values are the first byte of the seeds, so renumbering them changes which procedure a seed is
// meant for.
enum Procedure : std::uint8_t { LogIn = 0, NationSelect = 1, CharacterSelect = 2, CharacterCreate = 3, Play = 4 };

// Sends one request on a new connection and returns the payload of the first answer.
Bytes Ask(const TestServer& server, Role role, const Bytes& request)
{
    platform::TcpSocket socket;
    const std::uint16_t port = role == Role::Login ? server.LoginPort() : server.GamePort();
    if (socket.Connect("127.0.0.1", port, 5000) != 0)
        throw std::runtime_error("cannot connect to the test server");
    const Bytes frame = TestServer::Frame(request);
    if (socket.SendAll(frame.data(), frame.size()) != 0)
        throw std::runtime_error("cannot send to the test server");
    Bytes received;
    // The ten seconds cover the whole answer, not each read, and the steady clock keeps the limit
    // unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        // Waiting at most 100 ms lets the loop look at the deadline again while the server is
        // silent. The result of poll is not needed, because Receive runs either way and a negative
        // count simply leads to another round.
        pollfd p{socket.Fd(), POLLIN, 0};
        ::poll(&p, 1, 100);
        std::uint8_t buffer[4096];
        int error = 0;
        const ssize_t n = socket.Receive(buffer, sizeof buffer, &error);
        if (n > 0)
            received.insert(received.end(), buffer, buffer + n);
        // The length field sits in bytes 2 and 3, so it can't be read before four bytes have
        // arrived. An answer may come in several pieces, which is why received grows across
        // rounds.
        if (received.size() >= 4) {
            // The length is little-endian and counts the payload alone; four bytes stand before it
            // and two after. For a payload of 3 bytes the field is 03 00, the frame is complete at
            // 9 bytes, and bytes 4 to 6 are returned. Bytes beyond the first frame are dropped.
            const std::size_t length = received[2] | (received[3] << 8);
            if (received.size() >= length + 6)
                return Bytes(received.begin() + 4, received.begin() + 4 + std::ptrdiff_t(length));
        }
        // Zero means the peer has closed the connection, so no more can come. Without this exit
        // the loop would spin until the deadline, as poll reports a closed socket at once.
        if (n == 0)
            break;
    }
    throw std::runtime_error("no answer from the test server to opcode " + std::to_string(request.at(0)));
}

// Lays out an opcode and two strings, each behind a 16-bit little-endian length. With "tester" and
// "secret" that gives the opcode, 06 00, six letters, 06 00 and six letters, 17 bytes in all. A
// string must stay below 65536 bytes, because only the low two bytes of its size are written.
Bytes WithString(std::uint8_t opcode, const std::string& a, const std::string& b)
{
    Bytes out{opcode};
    for (const std::string* s : {&a, &b}) {
        out.push_back(static_cast<std::uint8_t>(s->size()));
        out.push_back(static_cast<std::uint8_t>(s->size() >> 8));
        out.insert(out.end(), s->begin(), s->end());
    }
    return out;
}

} // namespace

// Throws if the server does not start or a request gets no full answer; seeds written before that
// stay in the folder.
void WriteProcedureSeeds(const SeedFolder& out)
{
    TestServer server;
    if (server.Start(0, 0) != 0)
        throw std::runtime_error("cannot start the test server");
    // Shared by all keep calls, so file names follow call order: the first two answers become
    // answer_0 and answer_1. A seed inserted in the middle renames all later ones.
    int n = 0;
    auto keep = [&](Procedure procedure, const Bytes& payload) {
        Bytes seed{procedure};
        seed.insert(seed.end(), payload.begin(), payload.end());
        out.Write("fuzz_procedure_packets", "answer_" + std::to_string(n++), seed);
    };
    // Replaces the server's script with a default one before applying the change, so nothing
    // carries over from the previous case. The result holds for every request until the next call.
    auto script = [&](const std::function<void(Script&)>& change) {
        server.Edit([&](Script& s) {
            s = Script{};
            change(s);
        });
    };

    // Log-in server: the server list, every account answer, the notice.
    script([](Script& s) { s.servers.push_back({"10.0.0.7", "Second", 400}); });
    keep(LogIn, Ask(server, Role::Login, {0xF5}));
    keep(LogIn, Ask(server, Role::Login, {0xF6}));
    for (std::uint8_t result : {1, 2, 3, 4, 5, 9}) {
        script([&](Script& s) { s.accountResult = result; });
        keep(LogIn, Ask(server, Role::Login, WithString(0xF3, "tester", "secret")));
        keep(LogIn, Ask(server, Role::Login, WithString(0xF4, "tester", "secret")));
    }
    // Game server: the version answer with and without a key, and the game-server log-in's nations.
    for (bool key : {true, false}) {
        script([&](Script& s) { s.sendKey = key; });
        // Asked once and kept under two procedures, giving two seeds that differ only in their
        // first byte, 0 and 2.
        const Bytes version = Ask(server, Role::Game, {0x2B});
        keep(LogIn, version);
        keep(CharacterSelect, version);
    }
    for (std::uint8_t result : {0, 1, 2, 255}) {
        script([&](Script& s) { s.gameLogInResult = result; });
        keep(LogIn, Ask(server, Role::Game, WithString(0x01, "tester", "secret")));
    }
    for (std::uint8_t nation : {1, 2, 0}) {
        // An empty change still resets the script; otherwise the last log-in result, 255, would
        // remain set here.
        script([](Script&) {});
        keep(NationSelect, Ask(server, Role::Game, {0x05, nation}));
    }
    // Character selection and creation.
    script([](Script& s) {
        s.characters[1] = {"Beta", 2, 201, 60, 1, 2, 21, {120000, 0, 130010}, {500, 0, 30}};
    });
    keep(CharacterSelect, Ask(server, Role::Game, {0x0C}));
    keep(CharacterSelect, Ask(server, Role::Game, {0x04}));
    // This and the next packet are composed directly, so the current script has no part in them.
    keep(CharacterSelect, TestServer::CharacterDeleted(1, 0));
    keep(CharacterSelect, TestServer::ServerChange("127.0.0.1", 15001, 1, 21, 1));
    // The reset also removes Beta, so this selection is answered with the default characters.
    script([](Script& s) { s.selectResult = 0; });
    keep(CharacterSelect, Ask(server, Role::Game, {0x04}));
    for (std::uint8_t result : {0, 1, 3}) {
        script([&](Script& s) { s.createResult = result; });
        keep(CharacterCreate, Ask(server, Role::Game, {0x02}));
    }
    // Compressed answers, as a server that packs them sends them.
    script([](Script& s) { s.compressReplies = true; });
    keep(CharacterSelect, Ask(server, Role::Game, {0x0C}));
    // The same request was kept for CharacterSelect above; here its answer goes to Play.
    keep(Play, Ask(server, Role::Game, {0x04}));
    keep(Play, TestServer::ServerChange("game.example", 15001, 2, 1, 2));
    // Everything below comes from packet builders, so the server is no longer needed.
    server.Stop();

    // Play: the packets of the procedure of play, with lengths, counts and zones that lie.
    namespace play = testserver::play;
    // Held in a variable because it is used on its own and again inside the plain, nested and
    // overrunning bundles.
    const Bytes hp = play::MyInfoHP(500, 320);
    for (const Bytes& p : {play::GameStart(), play::Time(2024, 6, 1, 22, 30), play::Weather(2, 80),
                           play::Weather(3, std::nullopt), hp, play::MyInfoMP(300, 10), play::MyInfoExp(123456),
                           play::Warp(8200, 4400), play::ZoneChangeAsk(2), play::ZoneChange(51, 100, 100, 0),
                           play::ZoneChange(21, 8150, 4320, 120), play::ZoneChange(99, 10, 10, 0),
                           play::RealmPoint(40, 2), play::RealmPointSub(2, 5), play::ChatSelectTarget("Beta"),
                           play::ChatSelectTarget("Beta", -4), play::CountQuery(12), play::ZoneAbility(1, 2, 1, 7),
                           play::QuestStart(3, 1), play::DebugText("note"), play::DebugText("note", 900),
                           play::Bundle({hp, play::CountQuery(2), TestServer::Compressed(play::Weather(1, 40))}),
                           play::Bundle({hp}, 9), play::NestedBundle(hp, 12), play::OverrunningBundle(hp, 300),
                           play::CharacterSelectReply(1, 21, 8150, 4320, 120), play::CharacterSelectReply(1, 77, 1, 1, 1),
                           play::VersionReply(1298)})
        keep(Play, p);

    // Chat, party, clan, skill points and object events, with lengths and counts that lie.
    for (const Bytes& p : {play::Chat({play::kChatNormal, 2, 20, "Al", "a : b"}),
                           play::Chat({play::kChatPrivate, 1, 20, "Al", "{} %s", std::int16_t(-2)}),
                           play::Chat({play::kChatShout, 1, 20, "", "far", std::int16_t(300)}),
                           play::Chat({play::kChatContinuousNotice, 1, 0, "", "again"}),
                           play::Chat({play::kChatWarBanner, 1, 0, "", "war"}), play::Notice({"one", "", "two"}),
                           play::Notice({"x"}, 40), play::PartyInvitation(20, "Ann"),
                           play::PartyMemberJoined({20, "Ann", 300, 250, 12, 0x0166, 200, 150}),
                           play::PartyInvitationFailed(-2), play::PartyMemberLeft(20), play::PartyDisbanded(),
                           play::PartyHPMP(20, 9, 8, 7, 6), play::PartyLevel(20, 3), play::PartyStatus(20, 2, 1),
                           play::ClanResult(play::kClanCreate, 3), play::ClanCreated(1, 300, "Ox", 2, 1, 500),
                           play::ClanJoined(play::kClanRemove, 20, 300, 3, "Ox", 4, 5), play::ClanWithdrawn(1, 0, 0),
                           play::ClanGradeList({{300, 3, 1}}, 9000), play::ClanMemberList(1, 1, {{"Ed", 1, 30, 101, 1}}),
                           play::ClanInvitation(20, 300, "Ann"), play::ClanCloak(300, 2, 17), play::ClanMantleOpen(),
                           play::ClanRankingPlaces({{1, 1, 2}}, 9000), play::ClanKing(20, 1),
                           play::ClanListAll({{300, "Ox"}}, 40), play::ClanListDelete(300), play::SkillChange(3, 10),
                           play::SkillChange(200, 1), play::ObjectEvent(play::kEventLever, 1, 10202, 2),
                           play::ObjectEventNotice(play::kEventNotice, 1)})
        keep(Play, p);
}
