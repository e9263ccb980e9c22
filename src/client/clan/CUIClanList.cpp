/*
 * Runs the clan list window: it shows the known clans and turns button presses into clan packets
 * or confirmation boxes. Clans enter and leave m_Clans through ClanInfoInsert and ClanInfoDelete,
 * and FillRows copies them into the list control and into m_Rows, which maps a list line back to
 * its clan id. Asking for a page disables the controls until OnPageAnswer, or a fresh showing of
 * the window, enables them and refills the rows.
 */
#include "client/clan/CUIClanList.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"

namespace {
constexpr std::uint32_t kNoName = 0xFFFF00FF;
constexpr std::uint8_t kClan = std::uint8_t(GameOpcode::Clan);
} // namespace

CUIClanList::CUIClanList() = default;

CUIClanList::~CUIClanList() = default;

void CUIClanList::Release()
{
    // The pointers cleared below are to child controls found by Load, so they must not outlive the
    // base release. m_Clans is left alone, and the clans are still there after a reload.
    CR4UIBase::Release();
    m_iPage = 0;
    m_Rows.clear();
    m_pBtnUp = m_pBtnDown = m_pBtnClose = nullptr;
    m_pList = nullptr;
    m_pBtnJoin = m_pBtnCreate = m_pBtnDestroy = m_pBtnWithdraw = nullptr;
    m_pEditName = nullptr;
}

bool CUIClanList::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    // A control the file does not have may leave its pointer null, which is why the other methods
    // test before use.
    m_pBtnUp = FindChildButton("btn_up");
    m_pBtnDown = FindChildButton("btn_down");
    m_pBtnClose = FindChildButton("btn_close");
    m_pBtnJoin = FindChildButton("Btn_Join");
    m_pBtnCreate = FindChildButton("Btn_Create");
    m_pBtnDestroy = FindChildButton("Btn_Destroy");
    m_pBtnWithdraw = FindChildButton("Btn_Withdraw");
    m_pList = FindChildList("List_Clans");
    m_pEditName = FindChildEdit("Edit_ClanName");
    return true;
}

void CUIClanList::SetVisible(bool show)
{
    // A page answer that never came must not leave the window dead: showing it again revives it.
    if (show && !m_bVisible) {
        EnableControls(true);
        FillRows();
    }
    SetVisibleWithRules(this, show);
}

// An id already present keeps its first name, since emplace does not overwrite. The rows do not
// change until the next FillRows.
void CUIClanList::ClanInfoInsert(int clanId, const std::string& name) { m_Clans.emplace(clanId, name); }

void CUIClanList::ClanInfoDelete(int clanId) { m_Clans.erase(clanId); }

void CUIClanList::OnPageAnswer()
{
    EnableControls(true);
    FillRows();
}

void CUIClanList::EnableControls(bool enable)
{
    // btn_close stays usable while a page answer is awaited: a lost answer must not leave a window that
    // cannot be closed.
    for (CR4UIButton* button : {m_pBtnUp, m_pBtnDown, m_pBtnJoin, m_pBtnCreate, m_pBtnWithdraw})
        if (button)
            button->SetState(enable ? UI_STATE_BUTTON_NORMAL : UI_STATE_BUTTON_DISABLE);
    for (CR4UIBase* other : {static_cast<CR4UIBase*>(m_pList), static_cast<CR4UIBase*>(m_pEditName)})
        if (other)
            other->SetState(enable ? UI_STATE_COMMON_NONE : UI_STATE_BUTTON_DISABLE);
}

// Both are emptied together because a line number in the list is used as an index into m_Rows.
void CUIClanList::ClearRows()
{
    m_Rows.clear();
    if (m_pList)
        m_pList->ClearItems();
}

void CUIClanList::FillRows()
{
    // Every grade-list packet refills the rows: the line the player picked follows its clan, and a clan
    // that left the directory leaves no line selected rather than another clan's.
    const int line = m_pList ? m_pList->Selection() : -1;
    // The picked id has to be read before ClearRows wipes the rows. The flag, not the id, says
    // whether anything was picked; the 0 below is only a filler.
    const bool picked = line >= 0 && line < int(m_Rows.size());
    const int pickedClan = picked ? m_Rows[std::size_t(line)].clanId : 0;
    ClearRows();
    for (const auto& [id, name] : m_Clans) {
        if (m_pList) {
            if (picked && id == pickedClan)
                m_pList->SetSelection(int(m_Rows.size()));
            m_pList->AddString(name);
        }
        m_Rows.push_back({id, name});
    }
    if (m_pList && picked && !m_Clans.count(pickedClan))
        m_pList->SetSelection(-1);
}

bool CUIClanList::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // The null test also protects the comparisons below: a button that was not found is null and
    // would match a null sender.
    if (code != UIMSG_PRESSED || !sender)
        return false;
    if (sender == m_pBtnUp) {
        // From page 3 this asks for page 2 and locks the controls. On page 0 it would give -1, so
        // nothing is sent and the controls stay usable.
        const int page = m_iPage - 1;
        if (page < 0) {
            m_iPage = 0;
            return false;
        }
        m_iPage = page;
        npcwnd::Send(PacketWriter(kClan).U8(0x0C).U16(std::uint16_t(m_iPage)));
        EnableControls(false);
    } else if (sender == m_pBtnClose) {
        // Only the shown rows go; m_Clans stays, and SetVisible fills the rows from it at the next
        // opening.
        ClearRows();
        SetVisible(false);
        // Dropping the focus empties the hidden text field; what was typed stays in the edit.
        if (m_pEditName && m_pEditName->HasFocus())
            m_pEditName->KillFocus();
    } else if (sender == m_pBtnCreate) {
        const std::string name = m_pEditName ? m_pEditName->GetString() : std::string();
        // An empty name is answered with a message on the spot; any other goes through BoundedName
        // before it is sent.
        if (name.empty())
            ThePlayerHost().AddMessage(GetText(1909), kNoName);
        else
            npcwnd::Send(PacketWriter(kClan).U8(0x01).String16(CUICreateClanName::BoundedName(name)));
    } else if (sender == m_pBtnJoin) {
        const int line = m_pList ? m_pList->Selection() : -1;
        // Covers both no selection (-1) and a line beyond the rows. The packet carries the clan's
        // id, not its line number.
        if (line >= 0 && line < int(m_Rows.size()))
            npcwnd::Send(PacketWriter(kClan).U8(0x02).U16(std::uint16_t(m_Rows[std::size_t(line)].clanId)));
    } else if (sender == m_pBtnDestroy) {
        // Nothing is sent from here: the yes/no box is posted with a behaviour value that tells
        // disbanding from the leaving box below.
        TheMainProcHost().MessageBoxPost(GetText(2711), "", CUIMessageBox::STYLE_YESNO,
                                         CUIMessageBox::BEHAVIOR_CLAN_DISBAND);
    } else if (sender == m_pBtnWithdraw) {
        TheMainProcHost().MessageBoxPost(GetText(2729), "", CUIMessageBox::STYLE_YESNO,
                                         CUIMessageBox::BEHAVIOR_CLAN_LEAVE);
    }
    return false;
}
