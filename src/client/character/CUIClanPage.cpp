/*
 * Shows the clan's members page by page and turns button presses into requests. Showing the page
 * or pressing refresh runs ResetPage, which empties the list and sends a request;
 * MsgRecv_MemberList then fills m_Members, sorts them and has RefreshPage draw the current page.
 * ReceiveMessage handles the buttons, some of which are limited by timers that AdvanceTimers must
 * keep moving. Widgets missing from the loaded file and a missing own player are tolerated
 * throughout.
 */
#include "client/character/CUIClanPage.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

#include <fmt/format.h>

#include <strings.h>

namespace {

// The own duty, clan name and grade; none without an own player.
std::uint8_t OwnDuty() { return OwnPlayer ? OwnPlayer->m_byClanBar : 0; }

void ShowIf(CR4UIBase* w, bool show)
{
    if (w)
        w->SetVisible(show);
}

} // namespace

CUIClanPage::CUIClanPage() = default;

CUIClanPage::~CUIClanPage() = default;

std::string CUIClanPage::DutyName(std::uint8_t duty)
{
    // Indexed by duty, 0 to 6; the text numbers are not in order, so the sequence here matters.
    static constexpr int kTexts[] = {2719, 2714, 2720, 2717, 2718, 2715, 2716};
    return duty < std::size(kTexts) ? GetText(kTexts[duty]) : std::string("Unknown Duty");
}

void CUIClanPage::SortMembers(std::list<ClanMember>& members)
{
    // Moves the first member with duty 1 to the front, followed by up to three with duty 2 in
    // reverse order of finding. For duties A5, B2, C1, D2 the result is C, D, B, A. Further
    // members with these duties keep their place among the rest.
    std::list<ClanMember> chief, vice;
    for (auto it = members.begin(); it != members.end();) {
        // The successor is taken before the splice, because afterwards the iterator belongs to the
        // other list and would lead the loop out of members.
        const auto next = std::next(it);
        if (it->duty == 1 && chief.empty())
            chief.splice(chief.end(), members, it);
        else if (it->duty == 2 && vice.size() < 3)
            vice.splice(vice.begin(), members, it); // the last found first
        it = next;
    }
    // The vice group goes in first, so that the chief, inserted afterwards, ends up before it.
    members.splice(members.begin(), vice);
    members.splice(members.begin(), chief);
}

void CUIClanPage::Release()
{
    CR4UIBase::Release();
    // The widget pointers are cleared along with the page number, so the null checks in the other
    // methods skip widgets that have been released.
    m_iPage = 1;
    m_pText_ClansName = m_pText_clan_Duty = m_pText_clan_Page = m_pText_clan_MemberCount = nullptr;
    m_pGrades = {};
    m_pList_clan_Grade = m_pList_clan_ChrID = m_pList_clan_Level = m_pList_clan_Job = nullptr;
    m_pBtn_Admit = m_pBtn_Appoint = m_pBtn_Remove = m_pBtn_Refresh = m_pBtn_Party = nullptr;
}

bool CUIClanPage::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pText_ClansName = FindChildString("Text_ClansName");
    m_pText_clan_Duty = FindChildString("Text_clan_Duty");
    m_pText_clan_Page = FindChildString("Text_clan_Page");
    m_pText_clan_MemberCount = FindChildString("Text_clan_MemberCount");
    m_pList_clan_Grade = FindChildList("List_clan_Grade");
    m_pList_clan_ChrID = FindChildList("List_clan_ChrID");
    m_pList_clan_Level = FindChildList("List_clan_Level");
    m_pList_clan_Job = FindChildList("List_clan_Job");
    m_pBtn_Admit = FindChildButton("btn_clan_admit");
    m_pBtn_Appoint = FindChildButton("btn_clan_Appoint");
    m_pBtn_Remove = FindChildButton("btn_clan_Remove");
    m_pBtn_Refresh = FindChildButton("btn_clan_refresh");
    m_pBtn_Party = FindChildButton("btn_Clan_party");
    // The images are numbered from 00, so image_grade00 belongs to grade 1. They stay hidden until
    // UpdateClanInfo shows the one that applies.
    for (std::size_t i = 0; i < m_pGrades.size(); ++i) {
        m_pGrades[i] = FindChildImage(fmt::format("image_grade{:02}", i));
        ShowIf(m_pGrades[i], false);
    }
    m_iPage = 1;
    ShowPage();
    for (CR4UIList* list : {m_pList_clan_Grade, m_pList_clan_Level, m_pList_clan_Job})
        if (list)
            list->SetState(UI_STATE_LIST_DISABLE); // only the names can be selected
    return true;
}

void CUIClanPage::SetVisible(bool show)
{
    // Without this check, showing a page that is already open would clear it and send another
    // request.
    if (show == IsVisible())
        return;
    if (show) {
        // Opening the page already requests the list, so the refresh button has to wait its full
        // interval from here.
        m_fRefreshTime = 0.0f;
        ResetPage();
    }
    CR4UIBase::SetVisible(show);
}

void CUIClanPage::ResetPage()
{
    // Emptied before the request goes out, because MsgRecv_MemberList appends to this list. The
    // page stays without members until the answer arrives.
    m_Members.clear();
    ClearLists();
    m_iPage = 1;
    ShowPage();
    if (m_pText_clan_MemberCount)
        m_pText_clan_MemberCount->SetString("0");
    if (m_pText_ClansName)
        m_pText_ClansName->SetString("");
    if (m_pText_clan_Duty)
        m_pText_clan_Duty->SetString("");
    EnableAdminButtons(OwnDuty());
    UpdateClanInfo();
    const std::uint8_t request[2] = {0x3C, 0x0D};
    ThePlayerHost().Send(request, 2);
}

void CUIClanPage::ShowPage()
{
    if (m_pText_clan_Page)
        m_pText_clan_Page->SetStringAsInt(m_iPage);
}

void CUIClanPage::SetMemberCount(int first, int second)
{
    if (m_pText_clan_MemberCount)
        m_pText_clan_MemberCount->SetString(fmt::format("{} / {}", first, second));
}

bool CUIClanPage::MsgRecv_MemberList(Packet& packet)
{
    // The value is not used, but it must be read to bring the packet to the counts behind it.
    packet.ReadUInt16();
    const int first = packet.ReadInt16();
    const int second = packet.ReadInt16();
    const int n = packet.ReadInt16();
    SetMemberCount(first, second);
    // The count comes from the packet, so the loop also ends when the data runs out. A zero or
    // negative count adds nobody.
    for (int i = 0; i < n && packet.Remaining() > 0; ++i) {
        ClanMember m;
        if (!packet.ReadString(m.name, packet.ReadUInt16()))
            break; // the name runs past the end of the packet
        m.duty = packet.ReadUInt8();
        m.level = packet.ReadUInt8();
        // Two bytes are consumed although only the low one is kept; reading one would shift the
        // fields that follow.
        m.classCode = std::uint8_t(packet.ReadUInt16() & 0xFF);
        m.online = packet.ReadUInt8();
        m_Members.push_back(std::move(m));
    }
    m_iPage = 1;
    ShowPage();
    SortMembers(m_Members);
    RefreshPage();
    return true;
}

void CUIClanPage::ClearLists()
{
    for (CR4UIList* list : {m_pList_clan_Grade, m_pList_clan_ChrID, m_pList_clan_Level, m_pList_clan_Job})
        if (list)
            list->ClearItems();
}

void CUIClanPage::RefreshPage()
{
    ClearLists();
    const auto add = [](CR4UIList* list, const std::string& text, std::uint32_t colour) {
        if (!list)
            return;
        // A negative index means there is no row to colour.
        const int index = list->AddString(text);
        if (index >= 0)
            list->SetItemColor(index, colour);
    };
    auto it = m_Members.begin();
    // Skips the rows of the earlier pages: none for page 1, kRowsPerPage for page 2. If the list
    // ends first, the page stays empty.
    for (int skip = (m_iPage - 1) * kRowsPerPage; skip > 0 && it != m_Members.end(); --skip)
        ++it;
    for (int n = 0; n < kRowsPerPage && it != m_Members.end(); ++n, ++it) {
        const ClanMember& m = *it;
        if (m.online) {
            std::string job;
            // GetTextByClass writes a placeholder for unknown codes; clearing it leaves the cell
            // blank. The empty string is still added, so the rows of the four lists stay level.
            if (!CGameBase::GetTextByClass(m.classCode, job))
                job.clear();
            add(m_pList_clan_Grade, DutyName(m.duty), kOnline);
            add(m_pList_clan_ChrID, m.name, kOnline);
            add(m_pList_clan_Level, std::to_string(m.level), kOnline);
            add(m_pList_clan_Job, job, kOnline);
        } else {
            add(m_pList_clan_Grade, "....", kOffline);
            add(m_pList_clan_ChrID, m.name, kOffline);
            add(m_pList_clan_Level, "....", kOffline);
            add(m_pList_clan_Job, "....", kOffline);
        }
    }
    // The name list is left out, since SelectedName reads its selection.
    for (CR4UIList* list : {m_pList_clan_Grade, m_pList_clan_Level, m_pList_clan_Job})
        if (list)
            list->SetSelection(-1);
}

std::string CUIClanPage::SelectedName() const
{
    // Stays empty when nothing is selected; the button handlers take an empty name as no choice.
    std::string name;
    if (m_pList_clan_ChrID && m_pList_clan_ChrID->Selection() >= 0)
        m_pList_clan_ChrID->GetString(m_pList_clan_ChrID->Selection(), name);
    return name;
}

bool CUIClanPage::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // Rejecting a null sender also matters for the pointer comparisons below: a button missing
    // from the page is null and would otherwise match it.
    if (code != UIMSG_PRESSED || !sender)
        return false;
    const std::string& id = sender->ID();
    if (id == "btn_clan_up") {
        m_iPage = std::max(1, m_iPage - 1);
        ShowPage();
        RefreshPage();
    } else if (id == "btn_clan_down") {
        // With no members the limit is 0 / kRowsPerPage + 1 = 1, so the page number stays at 1.
        m_iPage = std::min(int(m_Members.size()) / kRowsPerPage + 1, m_iPage + 1);
        ShowPage();
        RefreshPage();
    } else if (sender == m_pBtn_Refresh) {
        // A press that comes too early counts as handled but does nothing, and it does not restart
        // the wait.
        if (m_fRefreshTime < kRefreshSeconds)
            return true;
        m_fRefreshTime = 0.0f;
        ResetPage();
    } else if (sender == m_pBtn_Party) {
        const std::string name = SelectedName();
        if (name.empty())
            return true;
        bool sent = false;
        // The own name, compared without regard to case, is never sent; sent stays false and the
        // message uses text 3412.
        if (!OwnPlayer || strcasecmp(name.c_str(), OwnPlayer->m_szName.c_str()) != 0)
            sent = TheMainProcHost().MsgSend_PartyOrForceCreate(name);
        ThePlayerHost().AddMessage(name + GetText(sent ? 3411 : 3412), kMessage);
    } else if (id == "btn_clan_whisper") {
        const std::string name = SelectedName();
        if (!name.empty())
            TheMainProcHost().MsgSend_ChatSelectTarget(name);
    } else if (sender == m_pBtn_Admit) {
        if (m_fAdmitTime < kChiefButtonSeconds)
            return true;
        m_fAdmitTime = 0.0f;
        // Without an own player the target is -1, sent as FF FF. The low byte goes first: id 300
        // is 0x012C and is sent as 2C 01.
        const std::int16_t target = std::int16_t(OwnPlayer ? OwnPlayer->m_iIDTarget : -1);
        const std::uint8_t packet[4] = {0x3C, 0x02, std::uint8_t(std::uint16_t(target) & 0xFF),
                                        std::uint8_t(std::uint16_t(target) >> 8)};
        ThePlayerHost().Send(packet, 4);
    } else if (sender == m_pBtn_Remove || sender == m_pBtn_Appoint) {
        // Both buttons share this code but have separate timers, so using one does not block the
        // other.
        float& timer = sender == m_pBtn_Remove ? m_fRemoveTime : m_fAppointTime;
        if (timer < kChiefButtonSeconds)
            return true;
        // Restarted before the name is checked, so a press without a selection also starts the
        // wait.
        timer = 0.0f;
        const std::string name = SelectedName();
        if (name.empty())
            return true;
        if (sender == m_pBtn_Remove)
            TheMainProcHost().MsgSend_ClanRemove(name);
        else
            TheMainProcHost().MsgSend_ClanAppoint(name);
    } else {
        return false;
    }
    return true;
}

void CUIClanPage::SetDutyText(std::uint8_t duty)
{
    // A duty above 6 leaves the text blank here, where DutyName would give "Unknown Duty".
    if (m_pText_clan_Duty)
        m_pText_clan_Duty->SetString(duty <= 6 ? DutyName(duty) : std::string());
}

void CUIClanPage::UpdateClanInfo()
{
    SetDutyText(OwnDuty());
    if (m_pText_ClansName)
        m_pText_ClansName->SetString(OwnPlayer ? OwnPlayer->m_szClanName : std::string());
    // All are hidden first, so a changed grade does not leave the old image showing.
    for (CR4UIImage* grade : m_pGrades)
        ShowIf(grade, false);
    const int grade = OwnPlayer ? OwnPlayer->m_iClanGrade : 0;
    // Grade 1 uses index 0 and grade 5 index 4; with any other value no image is shown.
    if (grade >= 1 && grade <= 5)
        ShowIf(m_pGrades[std::size_t(grade - 1)], true);
    EnableAdminButtons(OwnDuty());
}

void CUIClanPage::EnableAdminButtons(std::uint8_t duty)
{
    // Duty 1 gets all three buttons, duty 2 only the admit button, and the others none.
    ShowIf(m_pBtn_Admit, duty == 1 || duty == 2);
    ShowIf(m_pBtn_Appoint, duty == 1);
    ShowIf(m_pBtn_Remove, duty == 1);
}

void CUIClanPage::AdvanceTimers(float seconds)
{
    // The timers hold the seconds since the last accepted press, or since opening for refresh.
    // ReceiveMessage compares them with its limits, so a pressed button stays locked until these
    // calls add up.
    m_fRefreshTime += seconds;
    m_fAppointTime += seconds;
    m_fRemoveTime += seconds;
    m_fAdmitTime += seconds;
}
