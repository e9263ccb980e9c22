/*
 * Runs a login listener and a game listener on one thread and answers their clients as a script,
 * fixed replies or an account book say. Run polls the sockets and passes received bytes to
 * Process, which cuts them into frames and deciphers them; Handle records each packet and picks
 * who answers it, and answers leave through Reply and SendOne. The script, replies, connections,
 * records and errors are shared with the calling threads under m_mutex, and m_changed wakes those
 * that wait for packets or connections. Start must come before traffic, and Stop ends the thread
 * before the sockets are closed.
 */
#include "tools/testserver/TestServer.h"

#include "client/net/CipherConstants.h"
#include "client/net/Packet.h"
#include "platform/net/TcpSocket.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/testserver/AccountBook.h"
#include "tools/testserver/LzfCompressor.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace testserver {

namespace {

// 0x01 and 0x02 each appear twice: the launcher's meaning holds on login connections, the other on
// game connections. An opcode therefore means nothing without the connection's role.
constexpr std::uint8_t kVersionCheck = 0x2B, kGameServerLogIn = 0x01, kNewCharacter = 0x02,
                       kCharacterSelect = 0x04, kNationSelect = 0x05, kCharacterList = 0x0C,
                       kCompressed = 0x42, kKickOldSession = 0x51, kAccountLogIn = 0xF3,
                       kAccountLogInAlt = 0xF4, kServerList = 0xF5, kLogInNotice = 0xF6,
                       kLauncherVersion = 0x01, kLauncherPatchList = 0x02;

// Bounds what one client can make the server hold (a frame is at most 65541 bytes).
constexpr std::size_t kMaxPending = 1 << 20;

Bytes ToBytes(const fixtures::BinaryWriter& w)
{
    return Bytes(w.Data().begin(), w.Data().end());
}

void PutString16(fixtures::BinaryWriter& w, const std::string& s)
{
    w.U16(static_cast<std::uint16_t>(s.size())).Bytes(s);
}

// All three places are written, an empty one too, with a name length of 0 and its other fields in
// full. A place takes 57 bytes plus its name, so three unnamed ones take 171.
void PutCharacters(fixtures::BinaryWriter& w, const std::array<CharacterEntry, 3>& places)
{
    for (const CharacterEntry& e : places) {
        PutString16(w, e.name);
        w.U8(e.race).U16(e.classCode).U8(e.level).U8(e.face).U8(e.hair).U8(e.zone);
        for (int i = 0; i < 8; ++i)
            w.I32(e.items[i]).I16(e.durability[i]);
    }
}

} // namespace

EntryPlace EntryOf(const CharacterEntry& entry, const CharacterProgress* progress, const Script& script)
{
    // Back where it left play, unless it has not played yet or fell there: then at the start point.
    if (progress && progress->played && progress->hp > 0)
        return {entry.zone, progress->x10, progress->z10, progress->y10};
    // The zone comes from the script here as well, not from the entry, so that it fits the
    // script's position.
    return {script.selectZone, script.selectX, script.selectZ, script.selectY};
}

namespace {

// Lowest byte first: 01 02 00 80 gives 0x80000201. The top byte is cast before the shift because a
// byte of 0x80 or more would otherwise reach the sign bit of an int.
std::uint32_t GetU32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

// What the server knows of one client. The cipher comes on in two steps: expectEnciphered makes
// Process decipher what arrives, and only clientEnciphered makes SendOne encipher what leaves.
// m_connections holds these by unique_ptr, so a pointer such as m_playConnection survives growth
// of the list but not removal of its entry.
struct TestServer::Connection {
    Role role;
    platform::TcpSocket socket;
    // Bytes received that do not yet make a whole frame.
    Bytes pending;
    SessionCipherState cipher;
    bool expectEnciphered = false;  // a version answer with a key was sent
    bool clientEnciphered = false;  // the client's first enciphered frame has arrived
    std::uint32_t lastSequence = 0;
    std::string account; // named by the game-server log-in
    std::string character; // the account's character it selected last
    bool inPlay = false; // the client entered play on this connection (a return to the character list reconnects)
};

TestServer::TestServer() = default;

const std::string& TestServer::AccountOf(const Connection& c)
{
    return c.account;
}

const std::string& TestServer::CharacterOf(const Connection& c)
{
    return c.character;
}

TestServer::~TestServer()
{
    Stop();
}

// Returns 0 or the listener's error. If the second port fails the first is closed again, so a
// failed start leaves no listener open.
int TestServer::Start(std::uint16_t loginPort, std::uint16_t gamePort)
{
    if (int e = m_login.Listen(loginPort))
        return e;
    if (int e = m_game.Listen(gamePort)) {
        m_login.Close();
        return e;
    }
    // Taken from the listeners, not the arguments, because binding port 0 lets the system choose
    // the number.
    m_loginPort = m_login.Port();
    m_gamePort = m_game.Port();
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_stop = false;
    // Started last, since Run reads the listeners, m_wakeFd and m_stop from its first round on.
    m_thread = std::thread([this] { Run(); });
    return 0;
}

// Without a running thread this does nothing, so the destructor may follow an explicit Stop.
void TestServer::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        KeepProgress();
    }
    // Makes the eventfd readable, so poll returns at once instead of after up to a second. The
    // flag is set first, so the woken thread finds it; a write that comes before poll is not lost,
    // as the descriptor stays readable.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
    // Must happen with m_mutex released: Run needs the lock to see m_stop, and joining under it
    // would wait forever.
    m_thread.join();
    ::close(m_wakeFd);
    m_wakeFd = -1;
    m_playConnection = nullptr;
    m_connections.clear();
    m_login.Close();
    m_game.Close();
}

void TestServer::Run()
{
    for (;;) {
        // Built anew each round because clients come and go. Slots 0 to 2 are the wake descriptor
        // and the two listeners; clients start at 3.
        std::vector<pollfd> fds{{m_wakeFd, POLLIN, 0}, {m_login.Fd(), POLLIN, 0}, {m_game.Fd(), POLLIN, 0}};
        {
            // Held only while the descriptors are copied. The poll below runs unlocked, so other
            // threads can edit the script or send packets meanwhile.
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            for (const auto& c : m_connections)
                fds.push_back({c->socket.Fd(), POLLIN, 0});
        }
        // While a client is in the populated zone, its characters move by themselves.
        if (::poll(fds.data(), fds.size(), m_zone.Entered() ? 100 : 1000) < 0 && errno != EINTR)
            return;
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return;
        if (fds[0].revents) {
            std::uint64_t v;
            [[maybe_unused]] auto n = ::read(m_wakeFd, &v, sizeof v);
        }
        if (fds[1].revents)
            Accept(m_login, Role::Login);
        if (fds[2].revents)
            Accept(m_game, Role::Game);
        // Runs once a round, so the poll timeout above sets how long the world can stand still
        // without traffic.
        TickWorld();
        for (std::size_t i = 3; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            // Looked up by descriptor, not by index, because the list may have changed since the
            // poll: Disconnect may have run, or an earlier pass erased an entry. If the client of
            // slot 3 leaves, that of slot 4 moves from index 1 to index 0.
            auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                   [&](const auto& c) { return c->socket.Fd() == fds[i].fd; });
            if (it == m_connections.end())
                continue;
            std::uint8_t buf[65536];
            int error = 0;
            // One read per round is enough: poll reports the socket again while bytes are left.
            const auto n = (*it)->socket.Receive(buf, sizeof buf, &error);
            if (n == 0 || (n < 0 && error != EAGAIN)) {
                // LeaveWorld comes before the erase, while m_playConnection still points at a
                // living connection.
                if (it->get() == m_playConnection)
                    LeaveWorld();
                m_connections.erase(it);
                m_changed.notify_all();
                continue;
            }
            if (n > 0)
                Process(**it, Bytes(buf, buf + n));
        }
        KeepProgress();
    }
}

// Takes clients until the listener returns a negative descriptor. They are added at the end of the
// list, an order that Newest relies on.
void TestServer::Accept(const platform::TcpListener& listener, Role role)
{
    for (int fd = listener.Accept(); fd >= 0; fd = listener.Accept()) {
        auto c = std::make_unique<Connection>();
        c->role = role;
        c->socket.Adopt(fd);
        m_connections.push_back(std::move(c));
    }
    m_changed.notify_all();
}

// Turns the byte stream into packets. One read may hold part of a frame or several frames, so
// bytes gather in pending and whole frames are taken from its front. A frame is AA 55, the body
// length in two bytes with the low one first, the body, then 55 AA.
void TestServer::Process(Connection& c, const Bytes& data)
{
    c.pending.insert(c.pending.end(), data.begin(), data.end());
    if (c.pending.size() > kMaxPending) {
        m_errors.push_back("too many bytes without a frame");
        c.pending.clear();
        return;
    }
    std::size_t at = 0;
    while (c.pending.size() - at >= 7) {
        const std::uint8_t* f = c.pending.data() + at;
        // There is no search for the next head: all pending bytes are dropped, and the connection
        // stays open.
        if (f[0] != 0xAA || f[1] != 0x55) {
            m_errors.push_back("bad frame head");
            at = c.pending.size();
            break;
        }
        // Counts the body alone. AA 55 03 00 announces 3 body bytes, so the frame is 9 long and
        // its tail sits at f[7] and f[8].
        const std::size_t length = f[2] | (f[3] << 8);
        if (c.pending.size() - at < length + 6)
            break;
        if (f[4 + length] != 0x55 || f[5 + length] != 0xAA) {
            m_errors.push_back("bad frame tail");
            at = c.pending.size();
            break;
        }
        Bytes body(f + 4, f + 4 + length);
        // Moved past the frame before its body is judged, so each continue below skips just this
        // frame.
        at += length + 6;
        // Checked anew for each frame, since a version check handled in this loop can turn the
        // cipher on for the frames behind it.
        if (!c.expectEnciphered) {
            Handle(c, std::move(body), false, 0);
            continue;
        }
        // Enciphered: [u32 sequence][payload][u32 checksum].
        ApplyPacketCipher(c.cipher.sessionKey, static_cast<int>(body.size()), body.data(), body.data());
        // The least is 9: four bytes of sequence, one of payload, four of checksum.
        if (body.size() < 9) {
            m_errors.push_back("enciphered body too short: " + std::to_string(body.size()));
            continue;
        }
        const std::uint32_t sequence = GetU32(body.data());
        const std::uint32_t checksum = GetU32(body.data() + body.size() - 4);
        // The checksum covers sequence and payload but not itself: the first 8 bytes of a 12-byte
        // body.
        if (checksum != PacketChecksum(body.data(), body.size() - 4)) {
            m_errors.push_back("checksum mismatch");
            continue;
        }
        // A gap is recorded but the packet is still handled, and counting goes on from the number
        // received. After 4, a 6 gives one error and 7 is then in order.
        if (sequence != c.lastSequence + 1) {
            m_errors.push_back("sequence " + std::to_string(sequence) + " where "
                               + std::to_string(c.lastSequence + 1) + " was due");
        }
        c.lastSequence = sequence;
        // Set before Handle, so the answer to this very packet already goes out enciphered.
        c.clientEnciphered = true;
        Handle(c, Bytes(body.begin() + 4, body.end() - 4), true, sequence);
    }
    // Removes the handled frames in one go; an unfinished one stays at the front for the next
    // read.
    c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<std::ptrdiff_t>(at));
}

void TestServer::Handle(Connection& c, Bytes payload, bool enciphered, std::uint32_t sequence)
{
    m_received.push_back({c.role, payload, enciphered, sequence});
    // Run holds m_mutex for the whole round, so a waiting thread goes on only after this packet's
    // answers were sent.
    m_changed.notify_all();
    if (payload.empty()) {
        m_errors.push_back("empty packet");
        return;
    }
    const std::uint8_t opcode = payload[0];
    // Fixed replies win over the script and the account book. One set for the version check also
    // skips the cipher setup in HandleGame.
    auto it = m_replies.find({c.role, opcode});
    if (it != m_replies.end()) {
        for (const Bytes& p : it->second)
            Reply(c, p);
        return;
    }
    if (c.role == Role::Login)
        HandleLogin(c, opcode, payload);
    else
        HandleGame(c, opcode, payload);
}

void TestServer::HandleLogin(Connection& c, std::uint8_t opcode, const Bytes& payload)
{
    const Script& s = m_script;
    Packet in(payload.data(), payload.size());
    in.ReadUInt8();
    fixtures::BinaryWriter w;
    switch (opcode) {
    case kServerList:
        w.U8(kServerList).U8(static_cast<std::uint8_t>(s.servers.size()));
        for (const ServerEntry& e : s.servers) {
            w.I16(static_cast<std::int16_t>(e.address.size())).Bytes(e.address);
            w.I16(static_cast<std::int16_t>(e.name.size())).Bytes(e.name).I16(e.users);
        }
        break;
    case kAccountLogIn:
    case kAccountLogInAlt:
        // The opcode is echoed because two log-in opcodes share this case. Only result 5 is
        // followed by an address and port.
        w.U8(opcode).U8(s.accountResult);
        if (s.accountResult == 5) {
            w.I16(static_cast<std::int16_t>(s.kickAddress.size())).Bytes(s.kickAddress).U16(s.kickPort);
        }
        break;
    case kLogInNotice: {
        PutString16(w.U8(kLogInNotice), s.noticeTitle);
        PutString16(w, NoticeText(s.notice));
        break;
    }
    case kLauncherVersion:
        w.U8(kLauncherVersion).I16(s.launcherVersion);
        break;
    case kLauncherPatchList:
        w.U8(kLauncherPatchList);
        w.I16(static_cast<std::int16_t>(s.patchHost.size())).Bytes(s.patchHost);
        w.I16(static_cast<std::int16_t>(s.patchFolder.size())).Bytes(s.patchFolder);
        w.I16(static_cast<std::int16_t>(s.patchFiles.size()));
        for (const std::string& f : s.patchFiles)
            w.I16(static_cast<std::int16_t>(f.size())).Bytes(f);
        break;
    default:
        m_errors.push_back("login server: unknown opcode " + std::to_string(opcode));
        return;
    }
    Reply(c, ToBytes(w));
}

void TestServer::HandleGame(Connection& c, std::uint8_t opcode, const Bytes& payload)
{
    // With an account book, log-in, nation, list, creation and selection are answered there; the
    // version check and the rest come back false and go on below.
    if (m_accounts && HandleAccountRequest(c, opcode, payload))
        return;
    const Script& s = m_script;
    Packet in(payload.data(), payload.size());
    in.ReadUInt8();
    fixtures::BinaryWriter w;
    switch (opcode) {
    case kVersionCheck: {
        w.U8(kVersionCheck).U16(s.version);
        if (s.sendKey)
            w.Put<std::uint64_t>(s.serverKey);
        // The answer itself goes out as the connection stood before it.
        Reply(c, ToBytes(w));
        // Must follow the reply, which would otherwise go out under the new state. From here
        // frames are deciphered if the cipher is on, answers stay plain until the client's first
        // enciphered frame, and sequence 1 is due next.
        c.cipher.ApplyVersionAnswer(s.sendKey, s.serverKey);
        c.expectEnciphered = c.cipher.cipherOn;
        c.clientEnciphered = false;
        c.lastSequence = 0;
        return;
    }
    case kGameServerLogIn: {
        std::string id, password;
        in.ReadString(id, in.ReadUInt16());
        in.ReadString(password, in.ReadUInt16());
        // Only recorded: the scripted result is sent all the same.
        if (id.empty() || password.empty())
            m_errors.push_back("game-server log-in without account or password");
        w.U8(kGameServerLogIn).U8(s.gameLogInResult);
        break;
    }
    case kNationSelect: {
        const std::uint8_t nation = in.ReadUInt8();
        // Without a scripted result the client's own choice is echoed: asked for 2, it answers 2.
        w.U8(kNationSelect).U8(s.nationResult.value_or(nation));
        break;
    }
    case kCharacterList:
        w.U8(kCharacterList).U8(s.characterListSub);
        if (s.characterListSub == 1)
            PutCharacters(w, s.characters);
        break;
    case kNewCharacter:
        w.U8(kNewCharacter).U8(s.createResult);
        break;
    case kCharacterSelect:
        w.U8(kCharacterSelect).U8(s.selectResult);
        if (s.selectResult == 1)
            w.U8(s.selectZone).U16(s.selectX).U16(s.selectZ).I16(s.selectY).U8(s.loadingKind);
        break;
    case kKickOldSession:
        return; // recorded; nothing is answered
    default:
        if (HandlePlay(c, opcode, payload))
            return;
        m_errors.push_back("game server: unknown opcode " + std::to_string(opcode));
        return;
    }
    Reply(c, ToBytes(w));
}

// Answers from the account book under the account that the connection's log-in named, so log-in
// has to come first. Returns false, with nothing sent, for an opcode it does not take.
bool TestServer::HandleAccountRequest(Connection& c, std::uint8_t opcode, const Bytes& payload)
{
    Packet in(payload.data(), payload.size());
    in.ReadUInt8();
    fixtures::BinaryWriter w;
    switch (opcode) {
    case kGameServerLogIn: {
        std::string password;
        in.ReadString(c.account, in.ReadUInt16());
        in.ReadString(password, in.ReadUInt16());
        if (c.account.empty() || password.empty()) {
            m_errors.push_back("game-server log-in without account or password");
            // A refused log-in must not leave an account name behind for later requests.
            c.account.clear();
            w.U8(kGameServerLogIn).U8(255);
            break;
        }
        w.U8(kGameServerLogIn).U8(m_accounts->LogIn(c.account).nation);
        break;
    }
    case kNationSelect:
        w.U8(kNationSelect).U8(m_accounts->ChooseNation(c.account, in.ReadUInt8()));
        break;
    case kCharacterList: {
        const auto it = m_accounts->Accounts().find(c.account);
        w.U8(kCharacterList).U8(1);
        // An unknown account gets the places of a default Account; that temporary lives until the
        // call is over.
        PutCharacters(w, it == m_accounts->Accounts().end() ? AccountBook::Account().places : it->second.places);
        break;
    }
    case kNewCharacter: {
        // [place][u16 n][name][race][u16 class][face][hair][5 statistics]
        const std::uint8_t place = in.ReadUInt8();
        CharacterEntry e;
        in.ReadString(e.name, in.ReadUInt16());
        e.race = in.ReadUInt8();
        e.classCode = in.ReadUInt16();
        e.face = in.ReadUInt8();
        e.hair = in.ReadUInt8();
        e.zone = m_script.selectZone;
        std::array<std::uint8_t, 5> stats{};
        for (std::uint8_t& stat : stats)
            stat = in.ReadUInt8();
        // A request is whole if the reads ended within the payload; a four-letter name needs 18
        // bytes, opcode included. A shorter one is refused without reaching Create.
        const bool whole = in.ReadPosition() <= payload.size();
        w.U8(kNewCharacter).U8(whole ? std::uint8_t(m_accounts->Create(c.account, place, e, &stats))
                                     : std::uint8_t(AccountBook::NameRefused));
        break;
    }
    case kCharacterSelect: {
        // [u16 n][account][u16 n][name][kind][zone]
        std::string account, name;
        in.ReadString(account, in.ReadUInt16());
        in.ReadString(name, in.ReadUInt16());
        // The account in the packet must be the one logged in on this connection; otherwise the
        // answer is 0, as for an unknown character.
        const auto found = account == c.account ? m_accounts->Find(c.account, name) : std::nullopt;
        w.U8(kCharacterSelect).U8(found ? 1 : 0);
        if (found) {
            c.character = name;
            const EntryPlace at = EntryOf(*found, m_accounts->Progress(c.account, name), m_script);
            w.U8(at.zone).U16(at.x10).U16(at.z10).I16(at.y10).U8(m_script.loadingKind);
        }
        break;
    }
    default:
        return false;
    }
    if (!m_accounts->WriteError().empty())
        m_errors.push_back("accounts: " + m_accounts->WriteError());
    Reply(c, ToBytes(w));
    return true;
}

// Takes ownership of the book. A null one puts the script back in charge of these answers.
void TestServer::KeepAccounts(std::unique_ptr<AccountBook> book)
{
    std::lock_guard lock(m_mutex);
    m_accounts = std::move(book);
}

// Compresses only game answers, and not the version answer. SendPacket goes past this to SendOne,
// so its payload is never compressed here.
void TestServer::Reply(Connection& c, const Bytes& payload)
{
    if (m_script.compressReplies && c.role == Role::Game && !payload.empty() && payload[0] != kVersionCheck)
        SendOne(c, Compressed(payload));
    else
        SendOne(c, payload);
}

// An enciphered body is two marker bytes, three zero bytes left by resize, and the payload: 3
// payload bytes make a body of 8 and a frame of 14. Unlike the client's frames it has no sequence
// or checksum.
void TestServer::SendOne(Connection& c, const Bytes& payload)
{
    Bytes body;
    if (c.clientEnciphered) {
        body.resize(payload.size() + 5);
        body[0] = static_cast<std::uint8_t>(cipher_constants::kServerMarker);
        body[1] = static_cast<std::uint8_t>(cipher_constants::kServerMarker >> 8);
        std::memcpy(body.data() + 5, payload.data(), payload.size());
        ApplyPacketCipher(c.cipher.sessionKey, static_cast<int>(body.size()), body.data(), body.data());
    } else {
        body = payload;
    }
    const Bytes frame = Frame(body);
    if (c.socket.SendAll(frame.data(), frame.size(), 2000) != 0)
        m_errors.push_back("send failed");
}

void TestServer::SetInPlay(Connection& c) { c.inPlay = true; }

bool TestServer::InPlay(const Connection* c) { return c && c->inPlay; }

// Walks back from the end, where Accept adds, so after a reconnect the new connection is found
// even if the old one is still listed. Call it with m_mutex held, as Run may erase the connection
// once the lock is free.
TestServer::Connection* TestServer::Newest(Role role)
{
    for (auto it = m_connections.rbegin(); it != m_connections.rend(); ++it)
        if ((*it)->role == role)
            return it->get();
    return nullptr;
}

// The change runs under m_mutex, so Run sees all its edits together, between two rounds.
void TestServer::Edit(const std::function<void(Script&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_script);
}

// Replaces earlier replies for this opcode. An empty list keeps the server silent: the packet is
// recorded and not answered.
void TestServer::SetReply(Role role, std::uint8_t opcode, std::vector<Bytes> payloads)
{
    std::lock_guard lock(m_mutex);
    m_replies[{role, opcode}] = std::move(payloads);
}

// False means only that no such connection exists; a failed send lands in m_errors and still
// returns true.
bool TestServer::SendPacket(Role role, const Bytes& payload)
{
    std::lock_guard lock(m_mutex);
    Connection* c = Newest(role);
    if (!c)
        return false;
    SendOne(*c, payload);
    return true;
}

// Bytes go out as given, without frame or cipher, so a test can send broken or partial frames.
bool TestServer::SendRaw(Role role, const Bytes& bytes)
{
    std::lock_guard lock(m_mutex);
    Connection* c = Newest(role);
    return c && c->socket.SendAll(bytes.data(), bytes.size(), 2000) == 0;
}

void TestServer::Disconnect(Role role)
{
    std::lock_guard lock(m_mutex);
    if (m_playConnection && m_playConnection->role == role)
        LeaveWorld();
    std::erase_if(m_connections, [&](const auto& c) { return c->role == role; });
    m_changed.notify_all();
}

std::vector<Received> TestServer::ReceivedPackets() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<std::string> TestServer::Errors() const
{
    std::lock_guard lock(m_mutex);
    return m_errors;
}

int TestServer::ConnectionCount(Role role) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(),
                                          [&](const auto& c) { return c->role == role; }));
}

// The count is the total held in m_received, not packets from now on: with 3 recorded, waiting for
// one more takes 4. False means the time ran out first.
bool TestServer::WaitForPackets(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

bool TestServer::WaitForConnections(Role role, int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Counts here instead of calling ConnectionCount, which would lock m_mutex a second time. More
    // connections than asked for also end the wait.
    return m_changed.wait_for(lock, timeout, [&] {
        return std::count_if(m_connections.begin(), m_connections.end(),
                             [&](const auto& c) { return c->role == role; }) >= count;
    });
}

// The body 01 05 becomes AA 55 02 00 01 05 55 AA. The tail goes high byte first, so 0x55AA gives
// the pair Process expects, and another value makes a bad frame. The length has two bytes, so a
// body may have at most 65535.
Bytes TestServer::Frame(const Bytes& body, std::uint16_t tail)
{
    Bytes f{0xAA, 0x55, static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size() >> 8)};
    f.insert(f.end(), body.begin(), body.end());
    f.push_back(static_cast<std::uint8_t>(tail >> 8));
    f.push_back(static_cast<std::uint8_t>(tail));
    return f;
}

// A nine-byte header, with the packed size before the unpacked one, then the packed data. Both
// sizes have 16 bits, which limits inner to 65535 bytes.
Bytes TestServer::Compressed(const Bytes& inner)
{
    const Bytes data = LzfCompress(inner.data(), inner.size());
    fixtures::BinaryWriter w;
    w.U8(kCompressed).U16(static_cast<std::uint16_t>(data.size())).U16(static_cast<std::uint16_t>(inner.size())).U32(0);
    Bytes out = ToBytes(w);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes TestServer::ServerChange(const std::string& host, std::uint16_t port, std::uint8_t selectKind,
                               std::uint8_t zone, std::uint8_t loadingKind)
{
    fixtures::BinaryWriter w;
    PutString16(w.U8(0x46), host);
    w.U16(port).U8(selectKind).U8(zone).U8(loadingKind);
    return ToBytes(w);
}

std::string TestServer::NoticeText(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The lengths are given because both strings hold zero bytes, at which a plain C string would
    // end. PutString16 writes by size, so the zeros reach the client. A title of 4 and a body of 5
    // bytes make 4 + 3 + 5 + 7 = 19.
    static const std::string kAfterTitle("\x23\x00\x0A", 3);
    static const std::string kAfterBody("\x00\x0A\x23\x00\x0A\x00\x0A", 7);
    std::string text;
    for (const auto& [title, body] : entries)
        text += title + kAfterTitle + body + kAfterBody;
    return text;
}

} // namespace testserver
