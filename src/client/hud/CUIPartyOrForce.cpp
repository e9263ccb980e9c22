#include "client/hud/CUIPartyOrForce.h"

#include "R4Base/base/StandIn.h"

CUIPartyOrForce::CUIPartyOrForce() { WF_STANDIN(CUIPartyOrForce); }

CUIPartyOrForce::~CUIPartyOrForce() = default;

PartyMember* CUIPartyOrForce::MemberAdd(int id, const std::string& name, int level, std::uint8_t classCode, int hp,
                                        int hpMax, int mp, int mpMax)
{
    WF_STANDIN(CUIPartyOrForce::MemberAdd);
    PartyMember& m = m_Members.emplace_back();
    m.id = id;
    m.name = name;
    m.level = level;
    m.classCode = classCode;
    m.hp = hp;
    m.hpMax = hpMax;
    m.mp = mp;
    m.mpMax = mpMax;
    RefreshBars();
    return &m;
}

void CUIPartyOrForce::MemberClear()
{
    WF_STANDIN(CUIPartyOrForce::MemberClear);
    m_Members.clear();
    RefreshBars();
}

void CUIPartyOrForce::RefreshBars()
{
    WF_STANDIN(CUIPartyOrForce::RefreshBars);
    SetVisibleQuiet(!m_Members.empty());
}

void CUIPartyOrForce::MemberHPChange(int id, int hp, int hpMax, int mp, int mpMax)
{
    WF_STANDIN(CUIPartyOrForce::MemberHPChange);
    int row = 0;
    for (PartyMember& m : m_Members) {
        if (row++ >= kMaxRows)
            break;
        if (m.id != id)
            continue;
        m.hp = hp;
        m.hpMax = hpMax;
        m.mp = mp;
        m.mpMax = mpMax;
        return;
    }
}
