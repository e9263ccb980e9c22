/*
 * Plays the other side of chat, party, clan, warp and event objects with one demo user as the only
 * company. Enter sets the two characters and the objects and clears the rest, so it comes before
 * Answer, and before JoinDemoClan, whose clan it would wipe. Answer reads the opcode, and the
 * chat, party and clan steps append payloads in the order the client is to get them. Those steps
 * share the chosen partner, the party list and the clan fields: a whisper may bring an invitation,
 * but membership changes only when a later payload accepts it.
 */
#include "tools/testserver/PlaySocial.h"

#include "client/net/Packet.h"
#include "tools/testserver/ChatPackets.h"
#include "tools/testserver/ClanPackets.h"
#include "tools/testserver/EventPackets.h"
#include "tools/testserver/PartyPackets.h"
#include "tools/testserver/ProcMainPackets.h"

#include <algorithm>

namespace testserver {

namespace {

constexpr std::uint8_t kChat = 0x10, kWarp = 0x1E, kParty = 0x2F, kPerTrade = 0x30, kObjectEvent = 0x33,
                       kSelectTarget = 0x35, kClan = 0x3C;
// What founding a clan costs.
constexpr std::uint32_t kClanPrice = 500000;

bool Mentions(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Reads a 16-bit length and that many bytes. A failed read gives an empty text, which the callers
// treat like a missing name or message.
std::string ReadText16(Packet& in)
{
    std::string text;
    if (!in.ReadString(text, in.ReadUInt16()))
        text.clear();
    return text;
}

} // namespace

bool PlaySocial::Takes(std::uint8_t opcode)
{
    return opcode == kChat || opcode == kWarp || opcode == kParty || opcode == kObjectEvent ||
           opcode == kSelectTarget || opcode == kClan;
}

void PlaySocial::Enter(const Person& own, const Person& demoUser, std::map<std::int32_t, EventObject> objects)
{
    m_own = own;
    m_demo = demoUser;
    m_objects = std::move(objects);
    m_partner.clear();
    m_party.clear();
    m_ownClan = 0;
    m_ownClanName.clear();
    m_ownDuty = 0;
    m_demoInOwnClan = false;
    m_nextClan = kFirstClan;
}

// Changes the state without making a payload, so it serves both the setup before play and an
// accepted invitation.
void PlaySocial::JoinDemoClan(std::uint8_t duty)
{
    m_ownClan = kDemoClan;
    m_ownClanName = kDemoClanName;
    m_ownDuty = duty;
}

Bytes PlaySocial::Line(std::uint8_t type, const Person& from, const std::string& text) const
{
    return play::Chat({type, from.nation, from.id, from.name, text});
}

Bytes PlaySocial::MemberRecord(const Person& p) const
{
    // The 300s and 120s are the same for both characters; id, name, level and class come from the
    // person.
    return play::PartyMemberJoined({p.id, p.name, 300, 300, p.level, p.classCode, 120, 120});
}

std::vector<Bytes> PlaySocial::Answer(const Bytes& payload, std::uint32_t& gold)
{
    std::vector<Bytes> out;
    // Two bytes are the least a request needs, the opcode and the first byte after it.
    if (payload.size() < 2 || !Takes(payload[0]))
        return out;
    Packet in(payload.data(), payload.size());
    const std::uint8_t opcode = in.ReadUInt8();
    switch (opcode) {
    case kChat: {
        const std::uint8_t type = in.ReadUInt8();
        AnswerChat(type, ReadText16(in), out);
        break;
    }
    case kSelectTarget:
        if (in.ReadUInt8() == 1) {
            const std::string name = ReadText16(in);
            // Only the demo user's exact name makes a partner. Another name clears an earlier
            // choice, and the empty name goes back as the answer.
            m_partner = name == m_demo.name ? name : std::string();
            out.push_back(play::ChatSelectTarget(m_partner));
        }
        break;
    case kWarp: {
        const std::int16_t x10 = in.ReadInt16(), z10 = in.ReadInt16();
        // Negative coordinates are raised to 0 before the unsigned conversion, which would turn -5
        // into 65531.
        out.push_back(play::Warp(std::uint16_t(std::max<std::int16_t>(0, x10)), std::uint16_t(std::max<std::int16_t>(0, z10))));
        break;
    }
    case kParty: AnswerParty(in.ReadUInt8(), in, out); break;
    case kClan: AnswerClan(in.ReadUInt8(), in, gold, out); break;
    case kObjectEvent: {
        const std::int32_t event = in.ReadUInt16();
        const std::int16_t npc = std::int16_t(in.ReadUInt16());
        const auto it = m_objects.find(event);
        // An event the zone doesn't have is answered with a refusal, while a wrong NPC for a known
        // event, further down, gets no answer.
        if (it == m_objects.end()) {
            out.push_back(play::ObjectEventNotice(play::kEventRefused, 0));
            break;
        }
        EventObject& o = it->second;
        // These kinds have no state to switch, so the NPC isn't compared and the object stays as
        // it is.
        if (o.kind == play::kEventNotice || o.kind == play::kEventRefused) {
            out.push_back(play::ObjectEventNotice(play::kEventNotice, 1));
            break;
        }
        if (npc != o.npc)
            break;
        // The object is a reference into the map, so the new state lasts until the next Enter and
        // the next request switches it back. A state other than 0 counts as on and becomes 0.
        o.state = o.state ? 0 : 1;
        out.push_back(play::ObjectEvent(o.kind, 1, o.npc, o.state));
        break;
    }
    default: break;
    }
    return out;
}

void PlaySocial::AnswerChat(std::uint8_t type, const std::string& text, std::vector<Bytes>& out)
{
    // This also drops a text that could not be read.
    if (text.empty())
        return;
    switch (type) {
    case play::kChatNormal:
    case play::kChatShout:
    case play::kChatAnnouncement:
        // Everyone near hears it, the speaker too.
        out.push_back(Line(type, m_own, text));
        break;
    case play::kChatParty:
    case play::kChatForce:
        // Party and clan lines come back only to a member; without a party or clan the text is
        // dropped silently.
        if (!m_party.empty())
            out.push_back(Line(type, m_own, text));
        break;
    case play::kChatClan:
        if (m_ownClan > 0)
            out.push_back(Line(type, m_own, text));
        break;
    case play::kChatPrivate:
        if (m_partner.empty())
            break;
        out.push_back(Line(type, m_own, text));
        // The first fitting word wins, in lower case only. A word whose condition fails falls
        // through: "party or trade" from a player already in a party asks for a trade, and "party"
        // alone then gets the greeting.
        if (Mentions(text, "party") && m_party.empty()) {
            out.push_back(Line(type, m_demo, "Come along!"));
            // The party itself is not formed here but when the client's answer arrives as party
            // sub 0x02.
            out.push_back(play::PartyInvitation(m_demo.id, m_demo.name));
        } else if (Mentions(text, "clan") && m_ownClan == 0) {
            out.push_back(Line(type, m_demo, std::string("Join the ") + kDemoClanName + "!"));
            out.push_back(play::ClanInvitation(m_demo.id, kDemoClan, m_demo.name));
        } else if (Mentions(text, "trade")) {
            out.push_back(Line(type, m_demo, "Let us trade."));
            out.push_back(play::TradeRequest(m_demo.id));
        } else {
            out.push_back(Line(type, m_demo, "Hello " + m_own.name + "! Whisper party, clan or trade to me."));
        }
        break;
    default: break;
    }
}

void PlaySocial::AnswerParty(std::uint8_t sub, Packet& in, std::vector<Bytes>& out)
{
    switch (sub) {
    case 0x01:
    case 0x03: {
        const std::string name = ReadText16(in);
        // The demo user is the only one who can be invited, and only once; the rest get the
        // failure -1.
        if (name != m_demo.name || std::find(m_party.begin(), m_party.end(), m_demo.id) != m_party.end()) {
            out.push_back(play::PartyInvitationFailed(-1));
            break;
        }
        // The inviter goes in first because the front of the list is the leader. The demo user
        // accepts at once, so its record is the whole answer.
        if (m_party.empty())
            m_party.push_back(m_own.id);
        m_party.push_back(m_demo.id);
        out.push_back(MemberRecord(m_demo));
        break;
    }
    case 0x02: // the answer to the demo user's invitation
        if (in.ReadUInt8() == 1 && m_party.empty()) {
            // The demo user invited, so it leads here, and the client gets both records, leader
            // first. A player who already has a party is ignored.
            m_party = {m_demo.id, m_own.id};
            out.push_back(MemberRecord(m_demo));
            out.push_back(MemberRecord(m_own));
        }
        break;
    case 0x04: {
        const std::int16_t id = in.ReadInt16();
        const auto it = std::find(m_party.begin(), m_party.end(), id);
        if (it == m_party.end())
            break;
        out.push_back(play::PartyMemberLeft(id));
        // When the demo user leaves a party of two, the client gets the leaving and then the
        // disbanding. When the player leaves, the leaving alone is sent. The list is emptied in
        // both cases, so a party of one can't remain.
        if (id == m_own.id || m_party.size() <= 2) {
            // A party of two ends with its second member.
            if (id != m_own.id)
                out.push_back(play::PartyDisbanded());
            m_party.clear();
        } else {
            m_party.erase(it);
        }
        break;
    }
    case 0x05:
        if (!m_party.empty()) {
            m_party.clear();
            out.push_back(play::PartyDisbanded());
        }
        break;
    default: break;
    }
}

void PlaySocial::AnswerClan(std::uint8_t sub, Packet& in, std::uint32_t& gold, std::vector<Bytes>& out)
{
    switch (sub) {
    case play::kClanCreate: {
        const std::string name = ReadText16(in);
        // The checks run in a fixed order and the first that fails picks the result code, so a
        // player in a clan who is also too poor gets 5. Gold and clan change only in the last
        // branch.
        if (m_ownClan > 0) {
            out.push_back(play::ClanResult(sub, 5)); // already in a clan
        } else if (m_own.level < kClanLevel) {
            out.push_back(play::ClanResult(sub, 2)); // the level is too low
        } else if (name.empty() || name.size() > 20) {
            out.push_back(play::ClanResult(sub, 8)); // a name not allowed
        } else if (gold < kClanPrice) {
            out.push_back(play::ClanResult(sub, 4)); // too little gold
        } else {
            gold -= kClanPrice;
            // Numbers count up from 1000 and are not given back: a clan founded after leaving the
            // first one is 1001, until Enter starts over.
            m_ownClan = m_nextClan++;
            m_ownClanName = name;
            m_ownDuty = 1;
            // The gold sent is what remains: founding with 600000 reports 100000.
            out.push_back(play::ClanCreated(m_own.id, m_ownClan, name, 1, 0, gold));
        }
        break;
    }
    case play::kClanMemberList: {
        if (m_ownClan <= 0)
            break;
        std::vector<play::ClanMemberFields> members{{m_own.name, m_ownDuty, m_own.level, m_own.classCode, 1}};
        const bool demoMember = m_ownClan == kDemoClan || m_demoInOwnClan;
        // The demo user is chief (1) of its own clan unless the player holds that duty; then, and
        // in a clan the player founded, it is listed with 5.
        if (demoMember)
            members.push_back({m_demo.name, std::uint8_t(m_ownClan == kDemoClan && m_ownDuty != 1 ? 1 : 5), m_demo.level,
                               m_demo.classCode, 1});
        out.push_back(play::ClanMemberList(std::int16_t(members.size()), std::int16_t(members.size()), members));
        break;
    }
    case play::kClanWithdraw:
        if (m_ownClan > 0) {
            m_ownClan = 0;
            m_ownDuty = 0;
            // The flag belongs to the clan being left; kept, it would put the demo user into the
            // next clan the player founds.
            m_demoInOwnClan = false;
            out.push_back(play::ClanWithdrawn(m_own.id, 0, 0));
        }
        break;
    case play::kClanDisband:
        if (m_ownClan > 0 && m_ownDuty == 1) {
            m_ownClan = 0;
            m_ownDuty = 0;
            m_demoInOwnClan = false;
            out.push_back(play::ClanResult(sub, 1));
        }
        break;
    case play::kClanJoin: { // the chief admits the targeted character
        const std::int16_t target = in.ReadInt16();
        // Duties 1 and 2 may admit someone; a higher number, or no clan, is refused with 5 before
        // the target is looked at.
        if (m_ownClan <= 0 || m_ownDuty > 2)
            out.push_back(play::ClanResult(sub, 5));
        else if (target != m_demo.id)
            out.push_back(play::ClanResult(sub, 4)); // not online
        else if (m_demoInOwnClan)
            out.push_back(play::ClanResult(sub, 8)); // already in a clan
        else {
            m_demoInOwnClan = true;
            out.push_back(play::ClanJoined(sub, m_demo.id, m_ownClan, 5, m_ownClanName, 1, 0));
        }
        break;
    }
    case play::kClanInvitation: { // the answer to the demo user's invitation
        const std::uint8_t answer = in.ReadUInt8();
        const std::int16_t inviter = in.ReadInt16();
        const std::int16_t clan = in.ReadInt16();
        // The reply must accept, name the demo user and its clan, and come from a player without a
        // clan. Otherwise nothing is sent and nothing changes.
        if (answer != 1 || inviter != m_demo.id || clan != kDemoClan || m_ownClan > 0)
            break;
        // Has to run first, since the payload below reads the duty it sets. That payload carries
        // the join sub, not the invitation's.
        JoinDemoClan();
        out.push_back(play::ClanJoined(play::kClanJoin, m_own.id, kDemoClan, m_ownDuty, kDemoClanName, kDemoClanGrade, 0));
        break;
    }
    case play::kClanRemove: {
        const std::string name = ReadText16(in);
        // Only the chief can remove, and the demo user is the only member there is to remove.
        if (m_ownDuty == 1 && m_demoInOwnClan && name == m_demo.name) {
            m_demoInOwnClan = false;
            // The removal is told with the join payload's layout, with clan 0, duty 0 and an empty
            // name.
            out.push_back(play::ClanJoined(sub, m_demo.id, 0, 0, "", 0, 0));
        } else {
            out.push_back(play::ClanResult(sub, 2)); // not in the clan
        }
        break;
    }
    case play::kClanAppoint:
        // No duty is changed here: each appointment gets result 5, whoever asks.
        out.push_back(play::ClanResult(sub, 5));
        break;
    default: break;
    }
}

} // namespace testserver
