#pragma once
// A local stand-in for the login server and the game server, on 127.0.0.1, for tests and for
// running the client without the real servers. It answers every packet the client sends up to
// character selection, and the launcher's version and patch-list requests; it checks the client's
// sequence numbers and checksums; it never sends an enciphered frame before it has received the
// client's first enciphered one; connections stay open after a reply.
//
// It runs its own thread. Tests script it (results to give, replies to replace, frames to inject)
// and read what it received. All public operations are thread-safe. With KeepAccounts it answers
// the game-server requests from the accounts it keeps instead, as the run command uses it.
#include "client/net/PacketCipher.h"
#include "platform/net/TcpListener.h"
#include "tools/testserver/PlayPackets.h"
#include "tools/testserver/PlayDirectory.h"
#include "tools/testserver/PlayEventsBankStore.h"
#include "tools/testserver/PlaySocial.h"
#include "tools/testserver/PlayAutoLoot.h"
#include "tools/testserver/PlayGenerator.h"
#include "tools/testserver/PlayUpgrade.h"
#include "tools/testserver/PlayNpcMenus.h"
#include "tools/testserver/PlayZone.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

enum class Role { Login, Game };

class AccountBook;

struct ServerEntry {
    std::string address;
    std::string name;
    std::int16_t users = 0;
};

struct CharacterEntry {
    std::string name; // empty: an empty place
    std::uint8_t race = 1;
    std::uint16_t classCode = 101;
    std::uint8_t level = 1, face = 0, hair = 0, zone = 21;
    std::int32_t items[8] = {};
    std::int16_t durability[8] = {};
};

// What the server answers; tests change it before or between requests.
struct Script {
    std::vector<ServerEntry> servers{{"127.0.0.1", "Test Server", 12}};
    std::uint8_t accountResult = 1;          // 0xF3 answer: 1 accepted, 2..4 and others refused, 5 in use
    std::string kickAddress = "127.0.0.1";   // with result 5
    std::uint16_t kickPort = 15001;
    std::string noticeTitle = "Login Notice";
    // Entries of the notice, each a (title, body) pair, joined with the separators the client splits at.
    std::vector<std::pair<std::string, std::string>> notice{{"Welcome", "A local test server."}};
    std::uint16_t version = 1298;
    bool sendKey = true;                     // version answer with a server key
    std::uint64_t serverKey = 0x5A17C0DE12345678ull;
    std::uint8_t gameLogInResult = 1;        // nation 0, 1, 2, or 255 refused
    std::optional<std::uint8_t> nationResult; // default: the nation asked for
    std::uint8_t characterListSub = 1;
    std::array<CharacterEntry, 3> characters{{{"Alpha"}, {}, {}}};
    std::uint8_t createResult = 0;
    std::uint8_t selectResult = 1;
    std::uint8_t selectZone = 21;
    std::uint16_t selectX = 8150, selectZ = 4320;
    std::int16_t selectY = 120;
    std::uint8_t loadingKind = 1;
    bool compressReplies = false;            // wrap every game-server answer in a compressed packet
    // Play. Skill packets (0x31) go back to the client as the server sends them to everyone near, their
    // caster included; with skillFailCode not 0 a cast (sub-opcode 1) is answered with a fail packet of
    // that code instead. Melee requests (0x08) are only recorded.
    std::int16_t skillFailCode = 0;
    // Player trade with a partner the server plays itself: the answer to the client's request (1 accepted,
    // 0 declined), what the partner offers once the trade is accepted (items and gold, in order), the
    // result of each own offer, and after the client's confirmation the partner's confirmation and the
    // trade's result (1: the client's new gold and the items it receives).
    std::uint8_t tradeAnswer = 1;
    std::vector<play::TradeOffer> tradePartnerOffers;
    std::uint8_t tradeOfferResult = 1;
    std::uint8_t tradeResult = 1;
    std::uint32_t tradeGold = 0;
    std::vector<play::TradeItem> tradeItems;
    // Entering play: the game-start request [0x0D][0x01] is answered with [0x0D], the game time and the
    // weather, then the packets of afterGameStart in order (bundles, compressed packets, zone changes ...).
    std::array<std::int16_t, 5> gameTime{2024, 6, 1, 12, 0}; // year, month, day, hour, minute
    std::uint8_t weatherKind = 1;                             // 1 clear
    std::int16_t weatherAmount = 20;
    std::vector<Bytes> afterGameStart;
    // The populated play zone (PlayZone): when the client has entered play ([0x0D][0x02]) the server sends
    // the own record and the region lists, answers the records, fights, revival, stat points, NPC talk,
    // warps and class changes, and lets its characters move by themselves.
    bool populatedZone = false;
    // Whether its characters move, sit and come back by themselves (off: only packets change the zone).
    bool zoneLife = true;
    // Whether the own character enters play as a member of the demo user's clan.
    bool inDemoClan = false;
    // Its duty there: 5 a member, 1 the chief (who may take items out of the clan bank).
    std::uint8_t demoClanDuty = PlaySocial::kDemoClanMemberDuty;
    // Whether the zone has the chaotic generator's NPC before the start point and chaos gems in the bag.
    bool chaoticGenerator = false;
    // Whether the own character carries red potions of the hunting helper's table in bag slot 5; each one
    // drunk (its skill's effect on the own character) heals it fully.
    bool helperPotions = false;
    // Whether the zone has the upgrade NPC before the start point and what an upgrade takes in the bag.
    bool itemUpgrade = false;
    // The own character's gold on entering the zone.
    std::uint32_t startGold = 5000;
    // Revival stones the own character carries (PlayRevival: the dead revive on the spot for them).
    std::int16_t revivalStones = 0;
    // The launcher's requests.
    std::int16_t launcherVersion = 1300;
    std::string patchHost = "127.0.0.1";
    std::string patchFolder = "patches";
    std::vector<std::string> patchFiles{"patch1299.zip", "patch1300.zip"};
};

// Where a character of the accounts enters play: its zone and position.
struct EntryPlace {
    std::uint8_t zone = 21;
    std::uint16_t x10 = 0, z10 = 0;
    std::int16_t y10 = 0;
};
struct CharacterProgress;
EntryPlace EntryOf(const CharacterEntry& entry, const CharacterProgress* progress, const Script& script);

// One packet the server received, after deciphering and checking.
struct Received {
    Role role;
    Bytes payload;  // opcode byte first
    bool enciphered = false;
    std::uint32_t sequence = 0;
};

class TestServer {
public:
    TestServer();
    ~TestServer();

    // Listens on the two ports (0: a free port each) and starts the server thread. Returns 0 or errno.
    int Start(std::uint16_t loginPort = 0, std::uint16_t gamePort = 0);
    void Stop();
    std::uint16_t LoginPort() const { return m_loginPort; }
    std::uint16_t GamePort() const { return m_gamePort; }

    // From now on the game server answers from the accounts of book instead of the script: the log-in
    // with the account's nation (a new account has none), the nation choice, the account's character
    // list, creation into the account's places (a taken name or place is refused) and the selection
    // of one of its characters. The script still gives the version answer and the selection's place.
    void KeepAccounts(std::unique_ptr<AccountBook> book);

    // Changes the script under the server's lock.
    void Edit(const std::function<void(Script&)>& change);
    // Replaces the answer to an opcode: each payload is sent (framed, enciphered when due) in order;
    // an empty list answers nothing. Replaces the default handling of that opcode for that role.
    void SetReply(Role role, std::uint8_t opcode, std::vector<Bytes> payloads);

    // Sends to the newest connection of the role: a payload framed and enciphered as a reply would be,
    // or raw bytes as they are (hostile frames). False when there is no such connection.
    bool SendPacket(Role role, const Bytes& payload);
    bool SendRaw(Role role, const Bytes& bytes);
    // Closes every connection of the role.
    void Disconnect(Role role);
    // The own character of the populated zone strikes an NPC there (as its melee request would); false
    // before the client entered the zone.
    bool StrikeInZone(std::int16_t npc);
    // A blow of the attacker fells the own character of the populated zone; false before the client entered it.
    bool FellOwnInZone(std::int16_t attacker);
    // The payloads the populated zone answers to a client payload, without sending them (what a test sends
    // itself when it holds the answers back).
    std::vector<Bytes> ZoneAnswer(const Bytes& payload);
    // Runs f on the populated zone under the server's lock (what a test reads of the zone: bag, gold ...).
    void InZone(const std::function<void(const PlayZone&)>& f);

    std::vector<Received> ReceivedPackets() const;
    // Problems found in what the client sent (bad frame, sequence, checksum), one line each.
    std::vector<std::string> Errors() const;
    int ConnectionCount(Role role) const;
    // Waits until at least count packets have been received in all (or the time-out passes).
    bool WaitForPackets(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool WaitForConnections(Role role, int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Frame builders for scripting: plain framing; tail is written high byte first (0x55AA is right).
    static Bytes Frame(const Bytes& body, std::uint16_t tail = 0x55AA);
    // A compressed packet (opcode, lengths, LZF data) holding inner.
    static Bytes Compressed(const Bytes& inner);
    // [0x46] server change: the client reconnects to host:port and checks its version again.
    static Bytes ServerChange(const std::string& host, std::uint16_t port, std::uint8_t selectKind,
                              std::uint8_t zone, std::uint8_t loadingKind);
    // [0x03][result][place index]: a character was deleted (the index may be out of range on purpose).
    static Bytes CharacterDeleted(std::uint8_t result, std::uint8_t index) { return {0x03, result, index}; }
    // The notice text the client splits into entries.
    static std::string NoticeText(const std::vector<std::pair<std::string, std::string>>& entries);

private:
    struct Connection;
    void Run();
    void Accept(const platform::TcpListener& listener, Role role);
    void Process(Connection& c, const Bytes& data);
    void Handle(Connection& c, Bytes payload, bool enciphered, std::uint32_t sequence);
    void HandleLogin(Connection& c, std::uint8_t opcode, const Bytes& payload);
    void HandleGame(Connection& c, std::uint8_t opcode, const Bytes& payload);
    // The packets of play; false for an opcode it does not know.
    bool HandlePlay(Connection& c, std::uint8_t opcode, const Bytes& payload);
    // Entering play and what the procedure of play sends by itself (TestServerProcMain.cpp).
    bool HandleProcMain(Connection& c, std::uint8_t opcode, const Bytes& payload);
    // The populated zone (TestServerWorld.cpp): the client's packets it answers (false for the others),
    // entering it, and what happens in it as time passes.
    bool HandleWorld(Connection& c, std::uint8_t opcode, const Bytes& payload);
    void EnterWorld(Connection& c);
    void TickWorld();
    // With accounts: what the character in play has now goes into its account (the book writes it when it
    // changed). Called after everything the server handles.
    void KeepProgress();
    // The client that entered play is gone: what it had is kept, and the zone stops until the next entry.
    void LeaveWorld();
    // Whether the client entered play on that connection (TestServer.cpp).
    static void SetInPlay(Connection& c);
    static bool InPlay(const Connection* c);
    // The game-server requests answered from m_accounts; false for the others.
    bool HandleAccountRequest(Connection& c, std::uint8_t opcode, const Bytes& payload);
    // The account the connection logged in with and the character of it that it selected last.
    static const std::string& AccountOf(const Connection& c);
    static const std::string& CharacterOf(const Connection& c);
    void Reply(Connection& c, const Bytes& payload);
    void SendOne(Connection& c, const Bytes& payload);
    Connection* Newest(Role role);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Script m_script;
    std::unique_ptr<AccountBook> m_accounts;
    std::map<std::pair<Role, std::uint8_t>, std::vector<Bytes>> m_replies;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<Received> m_received;
    std::vector<std::string> m_errors;
    PlayZone m_zone;
    PlaySocial m_social;
    PlayDirectory m_directory;
    PlayEventsBankStore m_eventsBankStore;
    PlayGenerator m_generator;
    PlayUpgrade m_upgrade;
    PlayAutoLoot m_autoLoot;
    PlayNpcMenus m_npcMenus;
    std::chrono::steady_clock::time_point m_worldClock{};
    // The connection whose client entered the populated zone, and its account and character (accounts only).
    Connection* m_playConnection = nullptr;
    std::string m_playAccount, m_playCharacter;
    platform::TcpListener m_login, m_game;
    int m_wakeFd = -1;
    std::uint16_t m_loginPort = 0, m_gamePort = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace testserver
