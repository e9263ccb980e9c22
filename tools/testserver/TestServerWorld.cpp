// The populated play zone on the game connection: entering it once the client has entered play, the
// answers to the client's packets of the world, and the zone's own life as time passes. Runs on the
// server thread under its lock, like the rest of the handling.
#include "tools/testserver/AccountBook.h"
#include "tools/testserver/TestServer.h"

#include "client/net/Packet.h"
#include "tools/demo/DemoWorld.h"
#include "tools/testserver/EventPackets.h"

namespace testserver {

namespace {
constexpr std::uint8_t kCharacterSelect = 0x04, kMove = 0x06, kGameStart = 0x0D, kWarp = 0x1E;
} // namespace

bool TestServer::HandleWorld(Connection& c, std::uint8_t opcode, const Bytes& payload)
{
    if (!m_script.populatedZone)
        return false;
    if (opcode == kGameStart) {
        // The client has entered play: the zone comes after what the game start itself answers.
        if (payload.size() >= 2 && payload[1] == 0x02)
            EnterWorld(c);
        return false;
    }
    // The client sends its automatic loot switch as soon as play's windows are set up, which can be
    // before it reports that it has entered play.
    if (PlayAutoLoot::Takes(opcode)) {
        for (const Bytes& take : m_autoLoot.TakeRequests(payload))
            for (const Bytes& a : m_zone.Answer(take))
                Reply(c, a);
        return true;
    }
    // The events window asks for its schedule as soon as play's windows are set up, too.
    if (PlayEventsBankStore::Takes(payload)) {
        const PlayEventsBankStore::Own own{m_zone.MutableBag(), m_social.OwnClan(), m_social.OwnDuty()};
        for (const Bytes& a : m_eventsBankStore.Answer(payload, std::time(nullptr), own))
            Reply(c, a);
        return true;
    }
    if (!m_zone.Entered())
        return false;
    if (PlayDirectory::Takes(payload)) {
        for (const Bytes& a : m_directory.Answer(payload, m_zone, m_social.Party(), m_social.OwnClan(), m_social.OwnClanName()))
            Reply(c, a);
        return true;
    }
    if (m_script.chaoticGenerator && PlayGenerator::Takes(payload)) {
        for (const Bytes& a : m_generator.Answer(payload, m_zone.MutableBag(), m_zone.Gold()))
            Reply(c, a);
        return true;
    }
    if (m_script.itemUpgrade && PlayUpgrade::Takes(payload)) {
        for (const Bytes& a : m_upgrade.Answer(payload, m_zone.MutableBag()))
            Reply(c, a);
        return true;
    }
    if (m_npcMenus.Takes(payload)) {
        const bool chief = m_social.OwnClan() > 0 && m_social.OwnDuty() == 1;
        for (const Bytes& a : m_npcMenus.Answer(payload, m_zone, m_social.OwnClan(), chief)) {
            Reply(c, a);
            // The elder's journey ends where the warp puts the own character.
            if (a.size() >= 5 && a[0] == kWarp)
                m_zone.Walked(std::uint16_t(a[1] | a[2] << 8), std::uint16_t(a[3] | a[4] << 8));
        }
        return true;
    }
    if (PlaySocial::Takes(opcode)) {
        for (const Bytes& a : m_social.Answer(payload, m_zone.Gold())) {
            Reply(c, a);
            // A warp that ends at a gate goes through it.
            if (a.size() >= 5 && a[0] == kWarp)
                for (const Bytes& z : m_zone.Walked(std::uint16_t(a[1] | a[2] << 8), std::uint16_t(a[3] | a[4] << 8)))
                    Reply(c, z);
        }
        return true;
    }
    if (opcode == kMove) {
        // [0x06][u16 x10][u16 z10][i16 y10][i16 speed][u8 flag]
        if (payload.size() >= 5)
            for (const Bytes& z : m_zone.Walked(std::uint16_t(payload[1] | payload[2] << 8),
                                                std::uint16_t(payload[3] | payload[4] << 8)))
                Reply(c, z);
        return true;
    }
    const std::vector<Bytes> answers = m_zone.Answer(payload);
    for (const Bytes& a : answers)
        Reply(c, a);
    for (const Bytes& a : m_autoLoot.Notices(answers, m_zone.Loot()))
        Reply(c, a);
    switch (opcode) {
    case 0x08: case 0x12: case 0x16: case 0x1D: case 0x1F: case 0x20: case 0x28: case 0x32: case 0x34: case 0x3B:
    case 0x3F: case 0x4B: case PlayLoot::kOpen: case PlayLoot::kTake:
    case PlayShop::kTrade: case PlayShop::kWareHouse: case PlayTrade::kTrade:
        return true;
    default: return false;
    }
}

void TestServer::EnterWorld(Connection& c)
{
    // A character still in play (a second start without leaving) keeps what it had first.
    KeepProgress();
    // The character is the one the client selected last: [0x04][u16 n][account][u16 n][name][kind][zone].
    std::string account, name;
    for (auto it = m_received.rbegin(); it != m_received.rend(); ++it) {
        if (it->role != Role::Game || it->payload.empty() || it->payload[0] != kCharacterSelect)
            continue;
        Packet in(it->payload.data(), it->payload.size());
        in.ReadUInt8();
        in.ReadString(account, in.ReadUInt16());
        in.ReadString(name, in.ReadUInt16());
        break;
    }
    PlayZone::Own own;
    own.x10 = m_script.selectX;
    own.z10 = m_script.selectZ;
    own.y10 = m_script.selectY;
    own.zone = m_script.selectZone;
    own.gold = m_script.startGold;
    if (m_script.chaoticGenerator) {
        own.generatorNpc = PlayGenerator::kNpc;
        own.generatorGem = PlayGenerator::Gem();
        own.generatorGems = PlayGenerator::kStartGems;
    }
    if (m_script.helperPotions)
        own.helperPotions = PlayZone::kHelperPotions;
    if (m_script.itemUpgrade)
        own.upgradeNpc = PlayUpgrade::kNpc;
    own.revivalStones = m_script.revivalStones;
    std::optional<CharacterEntry> chosen;
    m_playAccount.clear();
    m_playCharacter.clear();
    if (m_accounts) {
        // The character the connection selected, which comes back as it left play.
        const std::string& id = AccountOf(c);
        chosen = m_accounts->Find(id, CharacterOf(c));
        if (const auto a = m_accounts->Accounts().find(id); a != m_accounts->Accounts().end() && a->second.nation)
            own.nation = a->second.nation;
        if (chosen) {
            const CharacterProgress* kept = m_accounts->Progress(id, CharacterOf(c));
            const EntryPlace at = EntryOf(*chosen, kept, m_script);
            own.town = PlayZone::Place{m_script.selectX, m_script.selectZ, m_script.selectY};
            own.zone = at.zone;
            own.x10 = at.x10;
            own.z10 = at.z10;
            own.y10 = at.y10;
            own.progress = *kept;
            m_playAccount = id;
            m_playCharacter = CharacterOf(c);
        }
    } else {
        for (const CharacterEntry& e : m_script.characters)
            if (!e.name.empty() && e.name == name)
                chosen = e;
    }
    if (chosen) {
        own.name = chosen->name;
        own.race = chosen->race;
        own.classCode = chosen->classCode;
        own.level = chosen->level;
        own.face = chosen->face;
        own.hair = chosen->hair;
    } else if (!name.empty()) {
        own.name = name;
    }
    if (m_script.inDemoClan) {
        own.clanId = PlaySocial::kDemoClan;
        own.clanDuty = m_script.demoClanDuty;
        own.clanName = PlaySocial::kDemoClanName;
        own.clanGrade = PlaySocial::kDemoClanGrade;
    }
    SetInPlay(c);
    for (const Bytes& p : m_zone.Enter(own))
        Reply(c, p);
    const PlayZone::Own& o = m_zone.OwnCharacter();
    m_social.Enter({PlayZone::kOwnId, o.name, o.nation, o.level, o.classCode},
                   {PlayZone::kDemoUserId, PlayZone::kDemoUserName, o.nation, 12, 101},
                   {{demo::DemoGateEventId, {0, play::kEventNotice, 0}},
                    {demo::DemoDoorEventId, {PlayZone::kDoorNpc, play::kEventDoor, 0}},
                    {demo::DemoLeverEventId, {PlayZone::kLeverNpc, play::kEventLever, 0}}});
    if (m_script.inDemoClan)
        m_social.JoinDemoClan(m_script.demoClanDuty);
    m_npcMenus.Enter(m_zone.Town().x10, m_zone.Town().z10, PlayZone::kOwnId, o.name, o.level, o.classCode);
    m_eventsBankStore.Enter(std::time(nullptr));
    m_worldClock = std::chrono::steady_clock::now();
    m_playConnection = &c;
}

void TestServer::KeepProgress()
{
    if (!m_accounts || !m_zone.Entered() || m_playCharacter.empty())
        return;
    const PlayZone::Own& o = m_zone.OwnCharacter();
    CharacterEntry now;
    now.level = o.level;
    now.classCode = o.classCode;
    now.zone = o.zone;
    m_accounts->Keep(m_playAccount, m_playCharacter, now, m_zone.Progress());
    if (!m_accounts->WriteError().empty() && (m_errors.empty() || m_errors.back() != "accounts: " + m_accounts->WriteError()))
        m_errors.push_back("accounts: " + m_accounts->WriteError());
}

void TestServer::LeaveWorld()
{
    KeepProgress();
    m_zone.Leave();
    m_playConnection = nullptr;
    m_playAccount.clear();
    m_playCharacter.clear();
}

void TestServer::TickWorld()
{
    if (!m_script.populatedZone || m_worldClock == std::chrono::steady_clock::time_point{})
        return;
    const auto now = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(now - m_worldClock).count();
    if (seconds < 0.1f)
        return;
    m_worldClock = now;
    // A zone without its own life still keeps its time (the pace of the blows, the loot's), and so does one its
    // client has left, which nobody hears of until the next entry starts it afresh.
    if (!m_script.zoneLife || !m_zone.Entered()) {
        m_zone.Pass(seconds);
        return;
    }
    Connection* c = Newest(Role::Game);
    // The outdoor zone's life goes on while the own character is indoors, unseen, and while the client is
    // out of play: a client back at the character list has a new connection, which hears nothing of it.
    const bool seen = m_zone.Zone() == PlayZone::kOutdoorZone && InPlay(c);
    for (const Bytes& p : m_zone.Advance(seconds))
        if (c && seen)
            Reply(*c, p);
}

bool TestServer::StrikeInZone(std::int16_t npc)
{
    std::lock_guard lock(m_mutex);
    Connection* c = Newest(Role::Game);
    if (!c || !m_zone.Entered())
        return false;
    for (const Bytes& p : m_zone.Strike(npc))
        Reply(*c, p);
    return true;
}

bool TestServer::FellOwnInZone(std::int16_t attacker)
{
    std::lock_guard lock(m_mutex);
    Connection* c = Newest(Role::Game);
    if (!c || !m_zone.Entered())
        return false;
    for (const Bytes& p : m_zone.FellOwn(attacker))
        Reply(*c, p);
    return true;
}

} // namespace testserver

namespace testserver {

std::vector<Bytes> TestServer::ZoneAnswer(const Bytes& payload)
{
    std::lock_guard lock(m_mutex);
    return m_zone.Answer(payload);
}

void TestServer::InZone(const std::function<void(const PlayZone&)>& f)
{
    std::lock_guard lock(m_mutex);
    f(m_zone);
}

} // namespace testserver
