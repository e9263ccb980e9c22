#pragma once
// The clan page of the character information window: the own clan's name, the own duty and the clan's grade,
// and a paged list of the members with their duty, name, level and class, online members in green. The
// clan handlers of play refresh it and hand it the member list reply. By the own duty it offers the chief's
// buttons (admit the target, appoint and remove a member); a party invitation and a private-chat partner
// work on the selected member.
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>

class CR4UIButton;
class CR4UIImage;
class CR4UIList;
class CR4UIString;
class Packet;

class CUIClanPage : public CR4UIBase {
public:
    CUIClanPage();
    ~CUIClanPage() override;

    static constexpr int kRowsPerPage = 10;
    static constexpr std::uint32_t kOnline = 0xFF00FF00, kOffline = 0xFF808080, kMessage = 0xFFFFFF00;
    // Seconds a button waits after it acted.
    static constexpr float kRefreshSeconds = 5.0f, kChiefButtonSeconds = 3.0f;

    // One member as the member list reply gives it; a blank record has class 255.
    struct ClanMember {
        std::string name;
        std::uint8_t duty = 0;
        int level = 0;
        std::uint8_t classCode = 255;
        int online = 0;
    };

    // The base release, page 1 and every control forgotten.
    void Release() override;
    // The base load, the controls by identifier, the grade pictures hidden, page 1.
    bool Load(File& file) override;
    // Showing the page empties the list and asks the server for it again.
    void SetVisible(bool show) override;
    // Pressed buttons only: true for the page's buttons (also when a wait ignores them), false otherwise.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // The member list reply (clan sub-opcode 0x0D, read position after the result byte); true.
    bool MsgRecv_MemberList(Packet& packet);
    // Duty text, clan name, grade picture and admin buttons from the own player.
    void UpdateClanInfo();
    // The chief's buttons for that duty.
    void EnableAdminButtons(std::uint8_t duty);
    // Advances the page's elapsed-time counters; the character window does it every frame, whichever page
    // it shows.
    void AdvanceTimers(float seconds);

    // The duty's name: texts for 0 to 6, "Unknown Duty" for others.
    static std::string DutyName(std::uint8_t duty);
    // The chief first, then the vice chiefs (duty 2; the first three found, last found first), then every
    // other member in the order received. Members beyond those places keep their place among the others.
    static void SortMembers(std::list<ClanMember>& members);

    // The member list, chief first; the clan handlers empty it before asking for it again.
    std::list<ClanMember>& Members() { return m_Members; }
    int Page() const { return m_iPage; }

private:
    // Empties the list and the rows, page 1, empty texts, the own clan shown again, and the list asked for.
    void ResetPage();
    void SetMemberCount(int first, int second);
    void ClearLists();
    void RefreshPage();
    void SetDutyText(std::uint8_t duty);
    void ShowPage();
    std::string SelectedName() const;

    int m_iPage = 1;
    std::list<ClanMember> m_Members;
    CR4UIString* m_pText_ClansName = nullptr;
    CR4UIString* m_pText_clan_Duty = nullptr;
    CR4UIString* m_pText_clan_Page = nullptr;
    CR4UIString* m_pText_clan_MemberCount = nullptr;
    std::array<CR4UIImage*, 5> m_pGrades{};
    CR4UIList* m_pList_clan_Grade = nullptr;
    CR4UIList* m_pList_clan_ChrID = nullptr;
    CR4UIList* m_pList_clan_Level = nullptr;
    CR4UIList* m_pList_clan_Job = nullptr;
    CR4UIButton* m_pBtn_Admit = nullptr;
    CR4UIButton* m_pBtn_Appoint = nullptr;
    CR4UIButton* m_pBtn_Remove = nullptr;
    CR4UIButton* m_pBtn_Refresh = nullptr;
    CR4UIButton* m_pBtn_Party = nullptr;
    float m_fRefreshTime = 0.0f;
    float m_fAppointTime = 0.0f;
    float m_fRemoveTime = 0.0f;
    float m_fAdmitTime = 0.0f;
};
