// The test server against the client's own socket over loopback, request by request up to the
// choice of a character, as the log-in and selection procedures will drive it.
#include "client/net/CAPISocket.h"
#include "client/net/CompressedPacket.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/testserver/AccountBook.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/WorldPackets.h"

#include <chrono>
#include <gtest/gtest.h>

using testserver::Bytes;
using testserver::Role;
using testserver::TestServer;

namespace {

// Shared ground for the tests: a running server, a client socket and the cipher state that the
// socket uses through a pointer. Tests script the server with Edit, open a connection with
// Connect, and then work through Ask, which sends one request and waits for one packet. On the
// game server VersionCheck comes first, because its answer decides whether the cipher goes on.
class Road : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests may rely on a
        // started server and on its ports.
        ASSERT_EQ(server.Start(), 0);
        socket.SetCipherState(&cipher);
    }

    // The ports are asked of the server at each call, so this still works after a test has stopped
    // and restarted it. A failed ASSERT leaves only this helper; the calling test runs on and
    // fails at its next answer.
    void Connect(Role role)
    {
        ASSERT_EQ(socket.Connect(&pump, "127.0.0.1", role == Role::Login ? server.LoginPort() : server.GamePort()), 0);
    }

    // Sends a request and returns the next answer (unpacking compressed ones as the base does).
    std::unique_ptr<Packet> Ask(const Bytes& request)
    {
        // Send's result is only an EXPECT, so a failed send still goes on to wait in Next. What
        // comes back is simply the next packet in the queue, not one matched to the request by
        // opcode, so a test has to take earlier packets off first.
        EXPECT_TRUE(socket.Send(request.data(), static_cast<int>(request.size())));
        return Next();
    }

    // Pumps the socket in slices of 50 until a packet is queued or three seconds have passed. A
    // null result means that nothing came in time, or that a compressed packet could not be
    // unpacked, which is why callers check the pointer before reading.
    std::unique_ptr<Packet> Next()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (socket.Queue().empty() && std::chrono::steady_clock::now() < end)
            pump.Pump(50);
        auto p = socket.PopPacket();
        // 0x42 marks a wrapper around another packet. Its opcode is read off first, so that the
        // unpacking starts at the body.
        if (p && p->Size() > 0 && p->Bytes()[0] == 0x42) {
            std::unique_ptr<Packet> inner;
            p->ReadUInt8();
            // The unpacked packet is only lent to the callback, so a new one is built from its
            // bytes to be returned. If the callback is not run, inner stays null.
            HandleCompressedPacket(*p, [&](Packet& unpacked) { inner = std::make_unique<Packet>(unpacked.Data(), unpacked.Size()); });
            return inner;
        }
        return p;
    }

    // The version check with the switch-on of the cipher, as the procedure base does it.
    std::uint16_t VersionCheck()
    {
        auto answer = Ask({0x2B});
        EXPECT_TRUE(answer);
        if (!answer)
            return 0;
        EXPECT_EQ(answer->ReadUInt8(), 0x2B);
        const std::uint16_t version = answer->ReadUInt16();
        // Has to be worked out before the key is read, since reading uses up the bytes. The key is
        // 64 bits wide, hence the 8; with fewer bytes left the answer counts as one without a key
        // and the value read next is passed on with hasKey false.
        const bool hasKey = answer->Remaining() >= 8;
        cipher.ApplyVersionAnswer(hasKey, answer->ReadUInt64());
        return version;
    }

    // Callers pass the length as a read from the same packet. That read is finished before this
    // body starts, so the length is taken first and the text after it.
    static std::string Str(Packet& p, int n)
    {
        std::string s;
        p.ReadString(s, n);
        return s;
    }

    // Members are destroyed in reverse order: the socket goes first, while the pump and the cipher
    // state it was given by address, and the server at the other end, still exist.
    TestServer server;
    platform::SocketPump pump;
    SessionCipherState cipher;
    CAPISocket socket;
};

} // namespace

TEST_F(Road, LoginServerListLogInResultsAndNotice)
{
    LogCapture log;
    // The third value of an entry travels as a signed 16-bit number, so the second entry checks
    // that -1 survives the trip.
    server.Edit([](auto& s) { s.servers = {{"127.0.0.1", "One", 5}, {"localhost", "Two", -1}}; });
    Connect(Role::Login);
    auto list = Ask({0xF5});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ReadUInt8(), 0xF5);
    ASSERT_EQ(list->ReadUInt8(), 2);
    EXPECT_EQ(Str(*list, list->ReadInt16()), "127.0.0.1");
    EXPECT_EQ(Str(*list, list->ReadInt16()), "One");
    EXPECT_EQ(list->ReadInt16(), 5);
    EXPECT_EQ(Str(*list, list->ReadInt16()), "localhost");
    EXPECT_EQ(Str(*list, list->ReadInt16()), "Two");
    EXPECT_EQ(list->ReadInt16(), -1);

    // The opcode, then two strings, each behind a 16-bit length with the low byte first: 4, 0 and
    // "user", then 6, 0 and "secret". The second string is the one searched for in the log below.
    const Bytes logIn{0xF3, 4, 0, 'u', 's', 'e', 'r', 6, 0, 's', 'e', 'c', 'r', 'e', 't'};
    // For these results the answer is the opcode and the result byte alone, which the check for
    // nothing remaining pins down. Result 5 is left out because it carries more.
    for (std::uint8_t result : {1, 2, 3, 4, 9}) {
        server.Edit([&](auto& s) { s.accountResult = result; });
        auto answer = Ask(logIn);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ReadUInt8(), 0xF3);
        EXPECT_EQ(answer->ReadUInt8(), result);
        EXPECT_EQ(answer->Remaining(), 0u);
    }
    // Result 5 is followed by an address and a port; the port must be the scripted 4242.
    server.Edit([](auto& s) { s.accountResult = 5; s.kickPort = 4242; });
    auto inUse = Ask(logIn);
    ASSERT_TRUE(inUse);
    inUse->ReadUInt8();
    EXPECT_EQ(inUse->ReadUInt8(), 5);
    EXPECT_EQ(Str(*inUse, inUse->ReadInt16()), "127.0.0.1");
    EXPECT_EQ(inUse->ReadUInt16(), 4242);

    auto notice = Ask({0xF6});
    ASSERT_TRUE(notice);
    notice->ReadUInt8();
    EXPECT_EQ(Str(*notice, notice->ReadUInt16()), "Login Notice");
    EXPECT_EQ(Str(*notice, notice->ReadUInt16()), TestServer::NoticeText({{"Welcome", "A local test server."}}));

    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line; // the password is never logged

    // The connection stays open after every answer.
    EXPECT_TRUE(socket.IsConnected());
    // One connection has carried the list, six log-ins and the notice; a count above 1 would mean
    // that the client had reconnected on the way.
    EXPECT_EQ(server.ConnectionCount(Role::Login), 1);
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(Road, LauncherVersionAndPatchList)
{
    Connect(Role::Login);
    // The client's version is sent low byte first: 0x10, 0x05 is 0x0510, or 1296. The answer gives
    // the server's own number, 1300.
    auto version = Ask({0x01, 0x10, 0x05});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->ReadUInt8(), 0x01);
    EXPECT_EQ(version->ReadInt16(), 1300);
    // The same 1296 is sent, and the two patches named, 1299 and 1300, both lie above it.
    auto patches = Ask({0x02, 0x10, 0x05});
    ASSERT_TRUE(patches);
    EXPECT_EQ(patches->ReadUInt8(), 0x02);
    EXPECT_EQ(Str(*patches, patches->ReadInt16()), "127.0.0.1");
    EXPECT_EQ(Str(*patches, patches->ReadInt16()), "patches");
    ASSERT_EQ(patches->ReadInt16(), 2);
    EXPECT_EQ(Str(*patches, patches->ReadInt16()), "patch1299.zip");
    EXPECT_EQ(Str(*patches, patches->ReadInt16()), "patch1300.zip");
}

TEST_F(Road, GameServerThroughCharacterSelectionEnciphered)
{
    Connect(Role::Game);
    EXPECT_EQ(VersionCheck(), 1298);
    // Fatal, because the rest of the test is about enciphered traffic and would prove nothing in
    // the clear.
    ASSERT_TRUE(cipher.cipherOn);

    auto logIn = Ask({0x01, 4, 0, 'u', 's', 'e', 'r', 2, 0, 'p', 'w'});
    ASSERT_TRUE(logIn);
    EXPECT_EQ(logIn->ReadUInt8(), 0x01);
    EXPECT_EQ(logIn->ReadUInt8(), 1);

    auto nation = Ask({0x05, 0x02});
    ASSERT_TRUE(nation);
    EXPECT_EQ(nation->ReadUInt8(), 0x05);
    EXPECT_EQ(nation->ReadUInt8(), 2);

    // The third place gets values that differ from the defaults, with -5 in the last of its eight
    // items, so that the very end of the list is checked too.
    server.Edit([](auto& s) { s.characters[2].name = "Gamma"; s.characters[2].race = 12; s.characters[2].classCode = 0x1CB; s.characters[2].items[7] = -5; });
    auto list = Ask({0x0C});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ReadUInt8(), 0x0C);
    EXPECT_EQ(list->ReadUInt8(), 1);
    std::string names[3];
    std::int32_t lastItem = 0;
    std::uint16_t lastClass = 0;
    // Each place is a name, a race byte, a 16-bit class, four single bytes and eight items of 4 +
    // 2 bytes, which makes 55 bytes after the name. lastClass and lastItem are overwritten on each
    // pass and end up holding the third place's class and its eighth item.
    for (auto& name : names) {
        name = Str(*list, list->ReadUInt16());
        list->ReadUInt8();
        lastClass = list->ReadUInt16();
        for (int i = 0; i < 4; ++i)
            list->ReadUInt8();
        for (int i = 0; i < 8; ++i) {
            lastItem = list->ReadInt32();
            list->ReadInt16();
        }
    }
    EXPECT_EQ(names[0], "Alpha");
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(names[2], "Gamma");
    EXPECT_EQ(lastClass, 0x1CB);
    EXPECT_EQ(lastItem, -5);
    // Nothing may be left over: a field too many or of another width in the answer would show here
    // even if the values above happened to match.
    EXPECT_EQ(list->Remaining(), 0u);

    // Place 1, the name behind its length, race 1, class 101 as two bytes, two single bytes, then
    // five stats of 60. Accounts::Create builds the same layout from its arguments.
    const Bytes create{0x02, 1, 3, 0, 'N', 'e', 'w', 1, 101, 0, 0, 0, 60, 60, 60, 60, 60};
    auto created = Ask(create);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->ReadUInt8(), 0x02);
    EXPECT_EQ(created->ReadUInt8(), 0);

    auto selected = Ask({0x04, 4, 0, 'u', 's', 'e', 'r', 5, 0, 'A', 'l', 'p', 'h', 'a', 1, 21});
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->ReadUInt8(), 0x04);
    EXPECT_EQ(selected->ReadUInt8(), 1);
    EXPECT_EQ(selected->ReadUInt8(), 21);
    EXPECT_EQ(selected->ReadUInt16(), 8150);
    EXPECT_EQ(selected->ReadUInt16(), 4320);
    EXPECT_EQ(selected->ReadInt16(), 120);
    EXPECT_EQ(selected->ReadUInt8(), 1);

    // The six are the version check, log-in, nation, list, creation and selection.
    const auto received = server.ReceivedPackets();
    ASSERT_EQ(received.size(), 6u);
    // Starts at 1 because the version check was sent before the client had a key. The first
    // enciphered request carries sequence 1, so from there on the number equals the index.
    for (std::size_t i = 1; i < received.size(); ++i) {
        EXPECT_TRUE(received[i].enciphered);
        EXPECT_EQ(received[i].sequence, i);
    }
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(Road, VersionAnswerWithoutKeyAndCompressedAnswers)
{
    // Set before connecting, so that the version answer itself already comes without a key. The
    // compressed replies are unwrapped in Next, which lets the checks below read them like plain
    // ones.
    server.Edit([](auto& s) { s.sendKey = false; s.compressReplies = true; s.gameLogInResult = 0; s.nationResult = 0; });
    Connect(Role::Game);
    EXPECT_EQ(VersionCheck(), 1298);
    EXPECT_FALSE(cipher.cipherOn);
    auto logIn = Ask({0x01, 1, 0, 'u', 1, 0, 'p'});
    ASSERT_TRUE(logIn);
    EXPECT_EQ(logIn->ReadUInt8(), 0x01);
    EXPECT_EQ(logIn->ReadUInt8(), 0);
    auto nation = Ask({0x05, 0x01});
    ASSERT_TRUE(nation);
    nation->ReadUInt8();
    EXPECT_EQ(nation->ReadUInt8(), 0); // refused by script
    // Without a key the client must stay in the clear for the whole connection, not just for the
    // version check.
    for (const auto& r : server.ReceivedPackets())
        EXPECT_FALSE(r.enciphered);
}

TEST_F(Road, ScriptedAndHostileAnswersReachTheClient)
{
    // A server list whose string lengths are negative.
    server.SetReply(Role::Login, 0xF5, {{0xF5, 1, 0xFF, 0xFF, 0x00, 0x80}});
    Connect(Role::Login);
    auto list = Ask({0xF5});
    ASSERT_TRUE(list);
    list->ReadUInt8();
    list->ReadUInt8();
    std::string address;
    // The length 0xFF, 0xFF reads as -1. The read must fail and mark the packet as malformed
    // instead of taking -1 for a size.
    EXPECT_FALSE(list->ReadString(address, list->ReadInt16()));
    EXPECT_TRUE(list->Malformed());

    // On the game server, after the version check and the client's first enciphered packet, the
    // scripted packets arrive enciphered too.
    Connect(Role::Game);
    VersionCheck();
    ASSERT_TRUE(Ask({0x01, 1, 0, 'u', 1, 0, 'p'}));
    // Sent by the server without a request, so it is fetched with Next and not with Ask. The
    // log-in answer has been taken off already, which makes this the next packet in the queue.
    ASSERT_TRUE(server.SendPacket(Role::Game, TestServer::CharacterDeleted(1, 7)));
    auto deleted = Next();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->Bytes(), (Bytes{0x03, 1, 7}));

    // The server sends the client to its own game port, so the move can be followed without a
    // second server.
    ASSERT_TRUE(server.SendPacket(Role::Game, TestServer::ServerChange("127.0.0.1", server.GamePort(), 1, 22, 2)));
    auto change = Next();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->ReadUInt8(), 0x46);
    // Host and port are read into variables first: the order in which a call's arguments are
    // evaluated is not fixed, and as arguments of Connect the port might be read before the host.
    const std::string host = Str(*change, change->ReadUInt16());
    const std::uint16_t port = change->ReadUInt16();
    EXPECT_EQ(change->ReadUInt8(), 1);
    EXPECT_EQ(change->ReadUInt8(), 22);
    EXPECT_EQ(change->ReadUInt8(), 2);
    // The client follows it: a new connection and a new version check there.
    ASSERT_EQ(socket.Connect(&pump, host, port), 0);
    EXPECT_EQ(VersionCheck(), 1298);
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(Road, ServerReportsSequenceGapsAndUnknownRequests)
{
    Connect(Role::Game);
    VersionCheck();
    ASSERT_TRUE(Ask({0x01, 1, 0, 'u', 1, 0, 'p'}));
    cipher.sendSequence = 5; // the next body carries 6 where 2 is due
    // The log-in was number 1, so 2 was due. The request is still answered: a gap is reported but
    // does not end the connection.
    ASSERT_TRUE(Ask({0x05, 0x01}));
    // 0x77 is 119, the number in the second error. It follows number 6 as 7, and since just two
    // errors are expected, the server must count on from the number it received and not from the
    // one it missed.
    ASSERT_TRUE(socket.Send("\x77", 1));
    // The unknown request gets no answer to wait for, so the test waits for the server's count
    // instead: version check, log-in, nation and this one.
    ASSERT_TRUE(server.WaitForPackets(4));
    const auto errors = server.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "sequence 6 where 2 was due");
    EXPECT_EQ(errors[1], "game server: unknown opcode 119");
}

TEST_F(Road, PlayAnswersSkillsAndATradeWithItsOwnPartner)
{
    namespace play = testserver::play;
    server.Edit([](auto& s) {
        s.tradeGold = 1234;
        s.tradeItems = {{3, 120010005, 2, 40}};
        s.tradePartnerOffers = {{120010005, 2, 40}, {play::kGoldItem, 75, 0}};
    });
    Connect(Role::Game);
    VersionCheck();
    const Bytes cast = play::SkillCasting(109001, 300, 500);
    // With no fail code scripted, the server sends the cast back byte for byte; the code -103 set
    // below turns the same cast into a refusal.
    auto echo = Ask(cast);
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->Bytes(), cast);

    server.Edit([](auto& s) { s.skillFailCode = -103; });
    auto refused = Ask(cast);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Bytes(), play::SkillFail(109001, 300, 500, -103));

    auto answer = Ask(play::TradeRequestFromClient(500, 1));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Bytes(), play::TradeAnswer(1));
    // The partner's offers follow the answer.
    auto item = Next();
    ASSERT_TRUE(item);
    // The item number is sent low byte first: 0x15, 0x35, 0x27, 0x07 is 0x07273515, or 120010005.
    // The count 2 takes four bytes here, the 40 takes two.
    EXPECT_EQ(item->Bytes(), (Bytes{0x30, 0x04, 0x15, 0x35, 0x27, 0x07, 2, 0, 0, 0, 40, 0}));
    auto gold = Next();
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->Bytes(), play::TradePartnerOffer(play::kGoldItem, 75, 0));
    auto offered = Ask(play::TradeOfferFromClient(255, play::kGoldItem, 50));
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->Bytes(), play::TradeOfferResult(1));
    auto confirmed = Ask(play::TradeConfirmFromClient());
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->Bytes(), (Bytes{0x30, 0x06}));
    // The confirmation brings two packets, the echo that Ask returned and this result.
    auto done = Next();
    ASSERT_TRUE(done);
    // After the 1 comes the gold, 0xD2, 0x04, 0, 0 for 1234, then a 16-bit count of one item and
    // its position 3. Here the item's count 2 takes two bytes, unlike in the partner's offer
    // above.
    EXPECT_EQ(done->Bytes(), (Bytes{0x30, 0x07, 1, 0xD2, 0x04, 0, 0, 1, 0, 3, 0x15, 0x35, 0x27, 0x07, 2, 0, 40, 0}));

    // Cancels and melee requests are recorded and never answered.
    ASSERT_TRUE(socket.Send(play::TradeCancelFromClient().data(), 2));
    ASSERT_TRUE(socket.Send(play::MeleeRequest(500, 110, 5).data(), 9));
    // Eight in all: version check, two casts, trade request, offer, confirmation, cancel and
    // melee. Waiting for the count makes sure that the melee request is the last one recorded
    // before back() is read.
    ASSERT_TRUE(server.WaitForPackets(8));
    // 0xF4, 0x01 is the target 500, then 110 and 5, each as 16 bits with the low byte first.
    EXPECT_EQ(server.ReceivedPackets().back().payload, (Bytes{0x08, 1, 1, 0xF4, 0x01, 110, 0, 5, 0}));
    EXPECT_TRUE(server.Errors().empty());
}

// A client that entered play and went back to the character list (which reconnects) hears nothing more of
// the zone on its new connection, while the zone lives on; on the connection that entered it, it did.
TEST_F(Road, PlayGoesOnlyToTheConnectionThatEnteredIt)
{
    server.Edit([](auto& s) { s.populatedZone = true; });
    Connect(Role::Game);
    VersionCheck();
    ASSERT_TRUE(socket.Send(Bytes{0x0D, 0x02}.data(), 2)); // play entered
    std::vector<std::int16_t> npcs;
    // The test does not wait for an answer to the entry but looks into the zone until it has NPCs,
    // for at most five seconds. The ids gathered also serve for the request that follows.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         npcs.empty() && std::chrono::steady_clock::now() < end;)
        server.InZone([&](const testserver::PlayZone& zone) {
            for (const auto& [id, npc] : zone.Npcs())
                npcs.push_back(id);
        });
    ASSERT_FALSE(npcs.empty()) << "the zone is entered";
    const Bytes ask = testserver::world::RegionNPCInfoRequest(npcs);
    ASSERT_TRUE(socket.Send(ask.data(), static_cast<int>(ask.size())));
    const auto clock = [&] {
        float c = 0;
        server.InZone([&](const testserver::PlayZone& zone) { c = zone.Clock(); });
        return c;
    };
    // Whether a packet of the zone's life (a monster's or the demo user's move, state or looks) arrives while
    // the zone lives through two of its wanderings.
    const auto hearsLife = [&] {
        // Time is taken from the zone's own clock, so a slow machine cannot cut the two wanderings
        // short. It also means that the zone must be running, since nothing else ends the loop.
        const float from = clock();
        bool heard = false;
        while (clock() < from + 2 * testserver::PlayZone::kWanderSeconds) {
            pump.Pump(50);
            // The queue is emptied on each pass, even after a hit. Opcodes are read from the
            // packets as they arrive, without unpacking, so this relies on uncompressed replies.
            while (auto p = socket.PopPacket())
                if (p->Size() > 0 && (p->Bytes()[0] == 0x0B || p->Bytes()[0] == 0x06 || p->Bytes()[0] == 0x29 ||
                                      p->Bytes()[0] == 0x2D))
                    heard = true;
        }
        return heard;
    };
    // The counterpart to the check at the end: silence on the new connection proves something only
    // if the zone could be heard on the old one.
    EXPECT_TRUE(hearsLife());

    socket.Release();
    // A new connection starts in the clear, so key and sequence go back to their defaults. The
    // object is assigned and not replaced, so the pointer the socket holds stays good.
    cipher = {};
    Connect(Role::Game);
    VersionCheck();
    // A first enciphered request (the periodic one, which has no answer), after which the server's frames are
    // enciphered too, as the client reads them.
    ASSERT_TRUE(socket.Send(Bytes{0x37}.data(), 1));
    EXPECT_FALSE(hearsLife()) << "back at the character list";
    EXPECT_TRUE(server.Errors().empty());
}

namespace {

// One place of the character list as List reads it. An empty name marks a free place.
struct Place {
    std::string name;
    std::uint8_t race = 0;
    std::uint16_t classCode = 0;
    std::uint8_t level = 0;
    std::uint8_t zone = 0;
    std::array<std::int32_t, 8> items{};
};

// Adds whole log-in and selection steps to Road. The steps that return a number give -1 when the
// answer is missing or has another opcode, which keeps a broken exchange apart from a refusal,
// answered as 0 for nation and selection.
class Accounts : public Road {
protected:
    // Logs in on a fresh game connection (version check first) and gives the answered nation.
    int LogIn(const std::string& account)
    {
        Connect(Role::Game);
        cipher = {};
        VersionCheck();
        // The length's high byte is fixed at 0, so the account name must be shorter than 256
        // characters. Create and Select do the same.
        Bytes request{0x01, std::uint8_t(account.size()), 0};
        request.insert(request.end(), account.begin(), account.end());
        request.insert(request.end(), {2, 0, 'p', 'w'});
        auto answer = Ask(request);
        if (!answer || answer->ReadUInt8() != 0x01)
            return -1;
        // 0 stands for an account that has not chosen a nation yet, otherwise it is the nation, 1
        // or 2.
        return answer->ReadUInt8();
    }
    int ChooseNation(std::uint8_t nation)
    {
        auto answer = Ask({0x05, nation});
        return answer && answer->ReadUInt8() == 0x05 ? answer->ReadUInt8() : -1;
    }
    // Gives three places, or an empty vector when the answer fails or does not report 1. Code that
    // indexes the result depends on the list having been granted.
    std::vector<Place> List()
    {
        auto list = Ask({0x0C});
        std::vector<Place> places;
        if (!list || list->ReadUInt8() != 0x0C || list->ReadUInt8() != 1)
            return places;
        for (int p = 0; p < 3; ++p) {
            Place place;
            place.name = Str(*list, list->ReadUInt16());
            place.race = list->ReadUInt8();
            place.classCode = list->ReadUInt16();
            place.level = list->ReadUInt8();
            list->ReadUInt8();
            list->ReadUInt8();
            place.zone = list->ReadUInt8();
            for (std::int32_t& item : place.items) {
                item = list->ReadInt32();
                list->ReadInt16();
            }
            places.push_back(place);
        }
        EXPECT_EQ(list->Remaining(), 0u);
        return places;
    }
    int Create(std::uint8_t place, const std::string& name, std::uint8_t race = 1, std::uint16_t klass = 101)
    {
        Bytes request{0x02, place, std::uint8_t(name.size()), 0};
        request.insert(request.end(), name.begin(), name.end());
        // The class goes low byte first: 204 becomes 0xCC, 0 and 0x1CB would become 0xCB, 0x01.
        // The last five bytes are the stats 75, 65, 60, 50, 50, which a later test expects to find
        // again in the zone.
        request.insert(request.end(), {race, std::uint8_t(klass), std::uint8_t(klass >> 8), 1, 2, 75, 65, 60, 50, 50});
        auto answer = Ask(request);
        return answer && answer->ReadUInt8() == 0x02 ? answer->ReadUInt8() : -1;
    }
    int Select(const std::string& account, const std::string& name)
    {
        Bytes request{0x04, std::uint8_t(account.size()), 0};
        request.insert(request.end(), account.begin(), account.end());
        request.insert(request.end(), {std::uint8_t(name.size()), 0});
        request.insert(request.end(), name.begin(), name.end());
        request.insert(request.end(), {1, 21});
        auto answer = Ask(request);
        if (!answer || answer->ReadUInt8() != 0x04)
            return -1;
        const int result = answer->ReadUInt8();
        // Inside braces the reads are evaluated from left to right, so the fields come off the
        // packet in order; a plain call would not promise that. This also runs after a refusal, so
        // selected means something only when the result is 1.
        selected = {answer->ReadUInt8(), answer->ReadUInt16(), answer->ReadUInt16(), answer->ReadInt16()};
        return result;
    }
    // Starts the game after a selection and waits until the server's zone has the character.
    void StartGame()
    {
        // The first step is answered, the second is not waited for as an answer, so its effect is
        // looked up in the server's zone.
        ASSERT_TRUE(Ask({0x0D, 0x01}));
        const Bytes entered{0x0D, 0x02};
        ASSERT_TRUE(socket.Send(entered.data(), int(entered.size())));
        ASSERT_TRUE(WaitUntilInZone(true));
    }
    // Waits up to five seconds for the character to be in the zone, or out of it. Packets that
    // arrive meanwhile are thrown away, so nothing that is still to be checked may be in the
    // queue.
    bool WaitUntilInZone(bool in)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Starting from the opposite makes the loop run at least once, and lets the wait fail if
        // the zone cannot be looked at.
        bool now = !in;
        while (now != in && std::chrono::steady_clock::now() < end) {
            pump.Pump(20);
            while (socket.PopPacket()) {
            }
            server.InZone([&](const testserver::PlayZone& zone) { now = zone.Entered(); });
        }
        return now == in;
    }
    // Sends the request and gives the first answer of the opcode after it (play sends more by itself).
    std::unique_ptr<Packet> AskFor(const Bytes& request, std::uint8_t opcode)
    {
        // Packets with other opcodes are dropped on the way. The search gives up when Next finds
        // nothing for three seconds, so a steady stream of other packets prolongs it.
        for (auto answer = Ask(request); answer; answer = Next())
            if (answer->Size() > 0 && answer->Bytes()[0] == opcode)
                return answer;
        return nullptr;
    }
    // What the select answer placed the character at: zone, x, z, y.
    testserver::EntryPlace selected;
};

} // namespace

TEST_F(Accounts, ANewAccountChoosesANationAndItsCreatedCharactersAreListed)
{
    TempDir dir;
    auto book = std::make_unique<testserver::AccountBook>(dir / "accounts.txt");
    server.KeepAccounts(std::move(book));

    EXPECT_EQ(LogIn("newcomer"), 0) << "a new account has no nation";
    EXPECT_EQ(ChooseNation(3), 0) << "only 1 and 2 are nations";
    EXPECT_EQ(ChooseNation(2), 2);
    EXPECT_EQ(ChooseNation(1), 0) << "the nation is chosen once";
    for (const Place& p : List())
        EXPECT_EQ(p.name, "");

    EXPECT_EQ(Create(1, "Newbie", 12, 204), testserver::AccountBook::Created);
    // Place 1 was filled by the line above, and 3 lies outside the places 0 to 2; both give the
    // same result. The next lines show that names are compared without regard to case, and that an
    // empty name and one of 21 characters are refused.
    EXPECT_EQ(Create(1, "Other"), testserver::AccountBook::NoFreePlace);
    EXPECT_EQ(Create(3, "Other"), testserver::AccountBook::NoFreePlace);
    EXPECT_EQ(Create(0, "NEWBIE"), testserver::AccountBook::NameTaken);
    EXPECT_EQ(Create(0, ""), testserver::AccountBook::NameRefused);
    EXPECT_EQ(Create(0, std::string(21, 'n')), testserver::AccountBook::NameRefused);
    const std::vector<Place> places = List();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].name, "");
    EXPECT_EQ(places[1].name, "Newbie");
    EXPECT_EQ(places[1].race, 12);
    EXPECT_EQ(places[1].classCode, 204);
    EXPECT_EQ(places[2].name, "");

    EXPECT_EQ(Select("newcomer", "Newbie"), 1);
    EXPECT_EQ(Select("newcomer", "Alpha"), 0) << "the script's characters are not the account's";
    EXPECT_EQ(Select("someone", "Newbie"), 0) << "only the logged-in account selects";

    // Another account sees none of it, and cannot take the name.
    EXPECT_EQ(LogIn("second"), 0);
    EXPECT_EQ(ChooseNation(1), 1);
    // Names are unique across accounts, not just within one, again without regard to case.
    EXPECT_EQ(Create(0, "newbie"), testserver::AccountBook::NameTaken);
    EXPECT_EQ(List()[1].name, "");
    EXPECT_TRUE(server.Errors().empty());

    // A server started on the same file remembers both accounts.
    server.Stop();
    TestServer again;
    auto reread = std::make_unique<testserver::AccountBook>(dir / "accounts.txt");
    std::string error;
    // The book does not read its file on construction; it has to be loaded before it is handed
    // over, or the server would start with no accounts.
    ASSERT_TRUE(reread->Load(&error)) << error;
    again.KeepAccounts(std::move(reread));
    ASSERT_EQ(again.Start(), 0);
    // Connects directly, because the fixture's Connect takes its port from the stopped server.
    ASSERT_EQ(socket.Connect(&pump, "127.0.0.1", again.GamePort()), 0);
    cipher = {};
    VersionCheck();
    auto logIn = Ask({0x01, 8, 0, 'n', 'e', 'w', 'c', 'o', 'm', 'e', 'r', 2, 0, 'p', 'w'});
    ASSERT_TRUE(logIn);
    logIn->ReadUInt8();
    EXPECT_EQ(logIn->ReadUInt8(), 2);
    EXPECT_EQ(List()[1].name, "Newbie");
}

TEST_F(Accounts, ACharacterComesBackAsItLeftPlayAndTheNextRunKnowsIt)
{
    namespace world = testserver::world;
    using testserver::CharacterProgress;
    using testserver::PlayZone;
    TempDir dir;
    server.Edit([](auto& s) {
        s.populatedZone = true;
        s.zoneLife = false;
    });
    server.KeepAccounts(std::make_unique<testserver::AccountBook>(dir / "accounts.txt"));
    testserver::Script script;
    // A copy of the script, so that the start point can be compared later without going through
    // the server each time.
    server.Edit([&](auto& s) { script = s; });
    EXPECT_EQ(LogIn("keeper"), 0);
    EXPECT_EQ(ChooseNation(1), 1);
    ASSERT_EQ(Create(0, "Keeper"), testserver::AccountBook::Created);
    ASSERT_EQ(Select("keeper", "Keeper"), 1);
    EXPECT_EQ(selected.x10, script.selectX) << "a new character starts at the start point";
    StartGame();
    server.InZone([](const PlayZone& zone) {
        EXPECT_EQ(zone.Progress().stats, (std::array<std::uint8_t, 5>{75, 65, 60, 50, 50})) << "the stats chosen";
        EXPECT_EQ(zone.Progress().statPoints, 0);
    });

    // It plays: walks, fells three monsters (a level), sells the bow, wears the trousers and stores gold.
    const std::uint16_t x10 = std::uint16_t(script.selectX + 57), z10 = std::uint16_t(script.selectZ - 31);
    const Bytes walk{0x06, std::uint8_t(x10), std::uint8_t(x10 >> 8), std::uint8_t(z10), std::uint8_t(z10 >> 8), 120, 0, 0, 0, 0};
    ASSERT_TRUE(socket.Send(walk.data(), int(walk.size())));
    for (std::int16_t monster = PlayZone::kFirstMonster; monster < PlayZone::kFirstMonster + 3; ++monster)
        for (int blow = 0; blow < 3; ++blow)
            ASSERT_TRUE(server.StrikeInZone(monster));
    const std::uint32_t bow = std::uint32_t(demo::kDemoBow), trousers = std::uint32_t(demo::kDemoTrousers);
    // Three bytes of the item number are sent and the fourth is fixed at 0, which is right only
    // for numbers below 16777216. The trousers are sent the same way, while the gold item below
    // needs all four bytes.
    auto sold = AskFor({0x21, 0x02, std::uint8_t(bow), std::uint8_t(bow >> 8), std::uint8_t(bow >> 16), 0, 0, 1, 0}, 0x21);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->ReadUInt8(), 0x21);
    EXPECT_EQ(sold->ReadUInt8(), 1) << "sold";
    ASSERT_TRUE(AskFor({0x1F, 0x01, std::uint8_t(trousers), std::uint8_t(trousers >> 8), std::uint8_t(trousers >> 16), 0, 1, 10}, 0x1F));
    const std::uint32_t gold = std::uint32_t(demo::kDemoGold);
    ASSERT_TRUE(AskFor({0x45, 0x02, std::uint8_t(gold), std::uint8_t(gold >> 8), std::uint8_t(gold >> 16), std::uint8_t(gold >> 24),
                     255, 255, 255, 100, 0, 0, 0}, 0x45));
    CharacterProgress played;
    // The walk has no answer of its own, but it was sent before the sale on the same connection,
    // so the answers received since then mean that it has been handled too.
    server.InZone([&](const PlayZone& zone) { played = zone.Progress(); });
    EXPECT_EQ(std::tuple(played.x10, played.z10), std::tuple(x10, z10));
    EXPECT_EQ(played.equipment[10].itemId, trousers);
    EXPECT_EQ(played.bag[0].itemId, 0u);
    EXPECT_EQ(played.storedGold, 100u);

    // It leaves play; the file already holds all of it, and the list shows the level and the trousers.
    socket.Disconnect();
    // The file may be read only after the character has left the zone, since leaving is what is
    // being checked for having saved it.
    ASSERT_TRUE(WaitUntilInZone(false));
    {
        // A second book reads the file on its own, so the check sees what was written and not what
        // the server still holds in memory.
        testserver::AccountBook file(dir / "accounts.txt");
        std::string error;
        ASSERT_TRUE(file.Load(&error)) << error;
        ASSERT_TRUE(file.Progress("keeper", "Keeper"));
        EXPECT_EQ(*file.Progress("keeper", "Keeper"), played);
    }
    EXPECT_EQ(LogIn("keeper"), 1);
    EXPECT_EQ(List()[0].level, 2);
    // The list numbers its items differently from the equipment: the trousers worn at position 10
    // appear here at index 5.
    EXPECT_EQ(List()[0].items[5], std::int32_t(trousers)) << "the legs";

    // Back in play it stands where it left, with everything it had; so after a new run of the server.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Select("keeper", "Keeper"), 1) << run;
        EXPECT_EQ(std::tuple(selected.x10, selected.z10), std::tuple(x10, z10));
        StartGame();
        server.InZone([&](const PlayZone& zone) {
            EXPECT_EQ(zone.Progress(), played) << run;
            EXPECT_EQ(zone.OwnLevel(), 2);
        });
        // Leaves the character in play after the second pass, because the fall below needs it in
        // the zone.
        if (run == 1)
            break;
        socket.Disconnect();
        ASSERT_TRUE(WaitUntilInZone(false));
        server.Stop();
        auto book = std::make_unique<testserver::AccountBook>(dir / "accounts.txt");
        std::string error;
        ASSERT_TRUE(book->Load(&error)) << error;
        server.KeepAccounts(std::move(book));
        // The reloaded book is handed over before the start, so the first log-in already finds the
        // account.
        ASSERT_EQ(server.Start(), 0);
        EXPECT_EQ(LogIn("keeper"), 1);
    }

    // A fallen character comes back in town with its HP.
    ASSERT_TRUE(server.FellOwnInZone(PlayZone::kWolf));
    socket.Disconnect();
    ASSERT_TRUE(WaitUntilInZone(false));
    EXPECT_EQ(LogIn("keeper"), 1);
    ASSERT_EQ(Select("keeper", "Keeper"), 1);
    // The place is the script's start point again and not the one where the character fell,
    // although the earlier returns kept the place it had left.
    EXPECT_EQ(std::tuple(selected.zone, selected.x10, selected.z10), std::tuple(script.selectZone, script.selectX, script.selectZ));
    StartGame();
    server.InZone([](const PlayZone& zone) { EXPECT_EQ(zone.OwnHP(), zone.Progress().hp); });
    // Equal values alone would also pass with both at 0, so the HP must be above 0 as well.
    server.InZone([](const PlayZone& zone) { EXPECT_GT(zone.OwnHP(), 0); });
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(server.Errors().empty()) << server.Errors().front();
}
