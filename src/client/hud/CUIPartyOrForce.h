#pragma once
// The party bars: the client's copy of the party member list (leader first) and a row with name, HP and MP
// bars for each of the first eight members. The window is shown exactly while the list is not empty. The
// party packets add, remove and update members; the party commands read the list and the selected row.
#include "R4Base/ui/CR4UIBase.h"
#include "client/hud/PartyMember.h"

#include <cstdint>
#include <list>
#include <string>

class CUIPartyOrForce : public CR4UIBase {
public:
    CUIPartyOrForce();
    ~CUIPartyOrForce() override;

    static constexpr int kMaxRows = 8;

    // Appends a member (an id already listed is appended again) and redraws; the new record.
    PartyMember* MemberAdd(int id, const std::string& name, int level, std::uint8_t classCode, int hp, int hpMax,
                           int mp, int mpMax);
    // Empties the list and hides the window.
    void MemberClear();
    // Redraws every row and shows the window exactly while the list is not empty.
    void RefreshBars();
    // One of the first eight members' HP and MP.
    void MemberHPChange(int id, int hp, int hpMax, int mp, int mpMax);

    std::list<PartyMember>& Members() { return m_Members; }
    const std::list<PartyMember>& Members() const { return m_Members; }

    // The selected row, -1 for none.
    int SelectedRow = -1;

private:
    std::list<PartyMember> m_Members;
};
