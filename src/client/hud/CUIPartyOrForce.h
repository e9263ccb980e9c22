#pragma once
// The party bars: the client's copy of the party member list (leader first) and a row with name, HP and MP
// bars for each of the first eight members. The window is shown exactly while the list is not empty. The
// party packets add, remove and update members; the party commands read the list and the selected row.
// A member with status 1 shows a marker bar in place of its HP bar; with both statuses the marker blinks
// once a second. Clicking a row targets that member.
#include "R4Base/ui/CR4UIBase.h"
#include "client/hud/PartyMember.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>

class CR4UIProgress;
class CR4UIStatic;

class CUIPartyOrForce : public CR4UIBase {
public:
    CUIPartyOrForce();
    ~CUIPartyOrForce() override;

    static constexpr int kMaxRows = 8;
    // The selected row's outline.
    static constexpr std::uint32_t kOutlineColor = 0xFF00FF00;
    // A health change starts moving the bars after this delay, at this many points a second.
    static constexpr float kBarDelay = 0.7f;
    static constexpr float kBarSpeed = 50.0f;

    // The widgets of one row; a widget the layout lacks stays null.
    struct Row {
        CR4UIProgress* hp = nullptr;
        CR4UIProgress* marker = nullptr;  // shown in place of the HP bar while status 1 is set
        CR4UIProgress* slow = nullptr;    // kept at the HP percentage, never shown
        CR4UIProgress* lasting = nullptr; // likewise
        CR4UIProgress* mp = nullptr;
        CR4UIStatic* name = nullptr;
        CR4UIBase* area = nullptr;
    };

    void Release() override;
    bool Load(File& file) override;
    // Always true; a row's area targets its member, any other pressed child clears the target.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Moves the bars and shows each row's HP, marker and MP bars by the member's statuses.
    void Tick() override;
    // The children, and the outline of the selected row.
    void Render() override;
    // Escape, as the chat window takes it.
    bool HandleKeyDown(int key) override;

    // Appends a member (an id already listed is appended again) and redraws; the new record.
    PartyMember* MemberAdd(int id, const std::string& name, int level, std::uint8_t classCode, int hp, int hpMax,
                           int mp, int mpMax);
    // Empties the list, hides every row's bars and name, and hides the window.
    void MemberClear();
    // Redraws every row at once and shows the window exactly while the list is not empty.
    void RefreshBars();
    // One of the first eight members' HP and MP; its bars move there after a short delay.
    void MemberHPChange(int id, int hp, int hpMax, int mp, int mpMax);

    std::list<PartyMember>& Members() { return m_Members; }
    const std::list<PartyMember>& Members() const { return m_Members; }
    const Row& RowWidgets(int row) const { return m_Rows[std::size_t(row)]; }
    // The id of the selected row's member; false without a valid selection.
    bool SelectedMemberId(std::int32_t& id) const;
    bool HasMember(std::int32_t id) const;
    // The outline of the selected row as last drawn (left, top, right, bottom); false when none is drawn.
    bool SelectionOutline(UIRect& rect) const;

    // The selected row, -1 for none.
    int SelectedRow = -1;

private:
    std::list<PartyMember> m_Members;
    std::array<Row, kMaxRows> m_Rows{};
};
