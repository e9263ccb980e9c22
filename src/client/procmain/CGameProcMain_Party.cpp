// Party packets: invitations, members who join, leave and change, and the invite and leave requests.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/texts/Texts.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/net/Packet.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIMessageBox.h"

namespace {

// Party packets come in with a sub byte and are applied to the member list of m_pUIPartyOrForce,
// and the two requests at the end read that same list to decide what to send. The list decides
// more than the display: its size tells a first invitation from a later one, and a single record
// means that an invitation is still pending. The window may be null, in which case list changes
// are skipped but messages are still shown. Packet fields are read in wire order, before the
// window is tested.
constexpr std::uint8_t kParty = 0x2F;
constexpr std::uint32_t kPartyColour = 0xFFFFFFFF;
// Counted in bytes, as name.size() gives it; a longer name is refused before anything is sent.
constexpr std::size_t kMaxInviteName = 20;

// The values serve both directions, with different payloads: kJoined is received as a join or a
// refusal, but sent with a name to invite a further member. kCreate is only sent here.
enum PartySub : std::uint8_t {
    kCreate = 0x01,
    kInvitation = 0x02,
    kJoined = 0x03,
    kLeft = 0x04,
    kDisbanded = 0x05,
    kHPMP = 0x06,
    kLevel = 0x07,
    kClass = 0x08,
    kStatus = 0x09,
};

} // namespace

void CGameProcMain::PartyMessage(const std::string& text)
{
    ThePlayerHost().AddMessage(text, kPartyColour);
}

// Looks no further than the first kMaxRows records, so a later member yields null even when its id
// is in the list, and the callers then drop the change.
PartyMember* CGameProcMain::PartyMemberOfFirstRows(int id)
{
    if (!m_pUIPartyOrForce)
        return nullptr;
    int row = 0;
    for (PartyMember& m : m_pUIPartyOrForce->Members()) {
        if (row++ >= CUIPartyOrForce::kMaxRows)
            break;
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

void CGameProcMain::MsgRecv_PartyOrForce(Packet& packet)
{
    CUIPartyOrForce* party = m_pUIPartyOrForce;
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case kInvitation: {
        const std::int16_t id = packet.ReadInt16();
        std::string name;
        packet.ReadString(name, packet.ReadUInt16());
        // A negative id posts no box. The member list stays untouched until a kJoined packet
        // arrives.
        if (id >= 0)
            MessageBoxPost(name + GetText(3415), "", CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_PARTY_PERMIT);
        break;
    }
    case kJoined: {
        const std::int16_t id = packet.ReadInt16();
        if (id < 0) {
            // A negative id is a refusal code and no member data is read after it: -1 gives text
            // 3409, -2 gives 3408, -3 gives 3407, and anything lower, such as -4, gives 3406.
            const int text = id == -1 ? 3409 : id == -2 ? 3408 : id == -3 ? 3407 : 3406;
            PartyMessage(GetText(text));
            // A single record is the own one, added by MsgSend_PartyOrForceCreate with the first
            // invitation. The refusal takes it back; a list of two or more is a real party and
            // stays.
            if (party && party->Members().size() == 1)
                party->MemberClear();
        } else {
            packet.ReadUInt8();
            std::string name;
            packet.ReadString(name, packet.ReadUInt16());
            // The maximum comes before the current value on the wire, for HP and MP alike, while
            // MemberAdd takes the current value first.
            const int hpMax = packet.ReadInt16();
            const int hp = packet.ReadInt16();
            const int level = packet.ReadUInt8();
            const auto classCode = static_cast<std::uint8_t>(packet.ReadUInt16());
            const int mpMax = packet.ReadInt16();
            const int mp = packet.ReadInt16();
            packet.ReadUInt8();
            if (party)
                party->MemberAdd(id, name, level, classCode, hp, hpMax, mp, mpMax);
            if (!OwnPlayer || id != OwnPlayer->m_iID)
                PartyMessage(name + GetText(3405));
        }
        UpdateUI_PartyOrForceButtons();
        break;
    }
    case kLeft: {
        const std::int16_t id = packet.ReadInt16();
        if (OwnPlayer && id == OwnPlayer->m_iID) {
            PartyMessage(GetText(3404));
            if (party)
                party->MemberClear();
        } else if (party) {
            auto& members = party->Members();
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it->id != id)
                    continue;
                // The text has to be built before the erase, which destroys the record holding the
                // name. The break after it matters too, since the erased iterator must not be
                // advanced.
                PartyMessage(it->name + GetText(3414));
                members.erase(it);
                party->RefreshBars();
                break;
            }
        }
        UpdateUI_PartyOrForceButtons();
        break;
    }
    case kDisbanded:
        if (party)
            party->MemberClear();
        PartyMessage(GetText(3404));
        UpdateUI_PartyOrForceButtons();
        break;
    case kHPMP: {
        const std::int16_t id = packet.ReadInt16();
        const int hpMax = packet.ReadInt16();
        const int hp = packet.ReadInt16();
        const int mpMax = packet.ReadInt16();
        const int mp = packet.ReadInt16();
        if (party)
            party->MemberHPChange(id, hp, hpMax, mp, mpMax);
        break;
    }
    case kLevel: {
        const std::int16_t id = packet.ReadInt16();
        const int level = packet.ReadUInt8();
        if (PartyMember* m = PartyMemberOfFirstRows(id))
            m->level = level;
        break;
    }
    case kClass: {
        const std::int16_t id = packet.ReadInt16();
        const auto classCode = static_cast<std::uint8_t>(packet.ReadUInt16());
        if (PartyMember* m = PartyMemberOfFirstRows(id))
            m->classCode = classCode;
        break;
    }
    case kStatus: {
        const std::int16_t id = packet.ReadInt16();
        const std::uint8_t kind = packet.ReadUInt8();
        const bool value = packet.ReadUInt8() != 0;
        if (PartyMember* m = PartyMemberOfFirstRows(id)) {
            if (kind == 1)
                m->status1 = value;
            else if (kind == 2)
                m->status2 = value;
        }
        break;
    }
    default: break;
    }
}

bool CGameProcMain::MsgSend_PartyOrForceCreate(const std::string& name)
{
    if (name.empty() || name.size() > kMaxInviteName)
        return false;
    bool leader = false, inParty = false;
    int index = -1;
    CPlayerBase* target = nullptr;
    PartyOrForceConditionGet(leader, inParty, index, target);
    if (inParty && !leader)
        return false;
    const std::size_t members = m_pUIPartyOrForce ? m_pUIPartyOrForce->Members().size() : 0;
    // With 0 or 1 records there is no party yet, so kCreate is sent, also when a second invitation
    // follows a pending one. From 2 records on it is kJoined.
    SendPayload(PacketWriter(kParty).U8(members < 2 ? kCreate : kJoined).String16(name));
    // Only an empty list gets the own record, so repeated invitations do not add it twice.
    if (members == 0 && m_pUIPartyOrForce && OwnPlayer) {
        const CPlayerMySelf& me = *OwnPlayer;
        m_pUIPartyOrForce->MemberAdd(me.m_iID, me.m_szName, me.m_iLevel, me.m_eClass, me.m_iHP, me.m_iHPMax,
                                     me.m_iMSP, me.m_iMSPMax);
    }
    return true;
}

void CGameProcMain::MsgSend_PartyOrForceLeave()
{
    if (!m_pUIPartyOrForce || m_pUIPartyOrForce->Members().empty() || !OwnPlayer)
        return;
    bool leader = false, inParty = false;
    int index = -1;
    CPlayerBase* target = nullptr;
    PartyOrForceConditionGet(leader, inParty, index, target);
    if (leader) {
        // A leader with a target at an index above 0 sends that member's id; with any other
        // selection the leader disbands the party. The list is not changed here but when the
        // server's packet arrives.
        if (index > 0 && target)
            SendPayload(PacketWriter(kParty).U8(kLeft).U16(static_cast<std::uint16_t>(target->m_iID)));
        else
            SendPayload(PacketWriter(kParty).U8(kDisbanded));
    } else if (inParty) {
        SendPayload(PacketWriter(kParty).U8(kLeft).U16(static_cast<std::uint16_t>(OwnPlayer->m_iID)));
    }
    // With only the own record (an invitation is pending) nothing is sent.
}
