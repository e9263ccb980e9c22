/*
 * Runs the party board window: it sends list, register and unregister requests and rebuilds its
 * rows from the replies. The send methods set m_bWaiting and MsgRecv_PartyBBS clears it, so a
 * request made in between is dropped, not queued. A reply that brings a list replaces m_Entries,
 * the page and the page count together, and UpdateList copies the rows to the cells and selects
 * the first. Clicks move m_iSelected, which Render outlines and the whisper and invite buttons
 * read through OtherSelected.
 */
#include "client/npc/CUIPartyBBS.h"

#include "R4Base/log/Clock.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kBoard = std::uint8_t(GameOpcode::PartyBBS);
constexpr std::uint32_t kSeekingColour = 0xFF00FF00;
constexpr std::uint32_t kInviteColour = 0xFFFFFF00;
using Frame = npcwnd::BoardFrame;
// The buttons by their role: previous and next page, refresh, close, register, unregister, whisper, invite.
constexpr Frame::ButtonIds kButtons = {"btn_prev",     "btn_next",       "btn_refresh", "btn_close",
                                       "btn_register", "btn_unregister", "btn_whisper", "btn_invite"};

} // namespace

CUIPartyBBS::CUIPartyBBS() = default;

CUIPartyBBS::~CUIPartyBBS() = default;

void CUIPartyBBS::Release()
{
    CR4UIBase::Release();
    m_Board.Reset();
    m_Entries.clear();
    m_iSelected = -1;
}

bool CUIPartyBBS::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    // The controls exist only once the base load has succeeded, so the binding comes after it.
    m_Board.Bind(*this, kButtons, "text_page");
    m_iPage = 0;
    return true;
}

void CUIPartyBBS::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUIPartyBBS::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

void CUIPartyBBS::MsgSend_RegisterSelf()
{
    if (m_bWaiting)
        return;
    npcwnd::Send(PacketWriter(kBoard).U8(0x01));
    m_bWaiting = true;
}

void CUIPartyBBS::MsgSend_UnregisterSelf()
{
    if (m_bWaiting)
        return;
    npcwnd::Send(PacketWriter(kBoard).U8(0x02));
    m_bWaiting = true;
}

void CUIPartyBBS::MsgSend_RequestPage(int page)
{
    const float now = GetTimeSeconds();
    // Dropped while a reply is due or too soon after the last page request: with one sent at 10.0
    // s, a click at 12.5 s does nothing and one at 13.0 s goes out. m_iPage is not touched here;
    // it follows the page number in the reply.
    if (m_bWaiting || now - m_fLastRequest < kPageInterval)
        return;
    m_fLastRequest = now;
    npcwnd::Send(PacketWriter(kBoard).U8(0x03).U16(std::uint16_t(page)));
    m_bWaiting = true;
}

std::string CUIPartyBBS::SeekingText(int level)
{
    // The range is eight levels each way, cut at 0 and 80: level 5 gives 0 to 13, level 40 gives
    // 32 to 48, level 75 gives 67 to 80.
    return format_text_resource(6123, std::max(level - 8, 0), std::min(level + 8, 80));
}

void CUIPartyBBS::SetPartySeeking(std::uint8_t sub)
{
    if (!OwnPlayer)
        return;
    // Any sub-opcode other than 1 clears the flag. The state sent below is 2 while seeking and 1
    // otherwise.
    OwnPlayer->m_bRecruitParty = sub == 1 ? 1 : 0;
    if (OwnPlayer->m_bRecruitParty) {
        OwnPlayer->SetInfoText(SeekingText(OwnPlayer->m_iLevel), kSeekingColour);
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::UserStateChange)).U8(0x02).U16(2));
    } else {
        OwnPlayer->SetInfoText("", kSeekingColour);
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::UserStateChange)).U8(0x02).U16(1));
    }
}

void CUIPartyBBS::MsgRecv_PartyBBS(Packet& packet)
{
    // Cleared before the result is looked at, so that a refused request also frees the board for
    // the next one.
    m_bWaiting = false;
    const std::uint8_t sub = packet.ReadUInt8();
    if (packet.ReadUInt8() != 1)
        return;
    switch (sub) {
    case 1:
        if (!m_bVisible)
            SetVisible(true);
        SetPartySeeking(1);
        break;
    case 2:
        // The flag and the text over the character are cleared even when the window is hidden;
        // only the list that follows is then left unread.
        SetPartySeeking(2);
        if (!m_bVisible)
            return;
        break;
    case 3:
        if (!m_bVisible)
            SetVisible(true);
        break;
    default: break;
    }
    // Reached by accepted replies of each kind, since a register or unregister answer also carries
    // a fresh page.
    m_Entries.clear();
    // Rows stop at the packet's end: a row it does not hold whole is not read.
    for (int row = 0; row < npcwnd::BoardCells::kRows && packet.Remaining() >= 2; ++row) {
        const std::int16_t length = packet.ReadInt16();
        PartyBBSEntry e;
        if (length > 0 && !packet.ReadString(e.name, length))
            break;
        // Level and class are read for a row without a name too, otherwise the next row would
        // start three bytes early. Such a row is not stored, so the named rows close up.
        e.level = packet.ReadUInt8();
        e.classCode = std::uint8_t(packet.ReadUInt16() & 0xFF);
        if (length > 0)
            m_Entries.push_back(std::move(e));
    }
    m_iPage = packet.ReadInt16();
    m_iPageCount = npcwnd::BoardCells::PageCount(packet.ReadInt16());
    UpdateList();
}

void CUIPartyBBS::UpdateList()
{
    m_Board.StartPage(m_iPage);
    // The old index belonged to the old list; -1 means that nothing is selected.
    m_iSelected = m_Entries.empty() ? -1 : 0;
    for (std::size_t j = 0; j < m_Entries.size() && j < std::size_t(npcwnd::BoardCells::kRows); ++j) {
        const PartyBBSEntry& e = m_Entries[j];
        std::string className;
        CGameBase::GetTextByClass(e.classCode, className);
        m_Board.Cells().Set(int(j), 0, e.name);
        m_Board.Cells().Set(int(j), 1, std::to_string(e.level));
        m_Board.Cells().Set(int(j), 2, className);
    }
}

const CUIPartyBBS::PartyBBSEntry* CUIPartyBBS::OtherSelected() const
{
    // The index is checked against the current list. The pointer returned points into m_Entries
    // and is good only until the next reply refills it.
    if (m_iSelected < 0 || m_iSelected >= int(m_Entries.size()))
        return nullptr;
    const PartyBBSEntry& e = m_Entries[std::size_t(m_iSelected)];
    return npcwnd::IsOwnName(e.name) ? nullptr : &e;
}

bool CUIPartyBBS::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return true;
    if (code == UIMSG_STRING_CLICK) {
        const int row = m_Board.Cells().RowOf(sender);
        // A click on a cell below the last entry keeps the old selection.
        if (row >= 0 && row < int(m_Entries.size()))
            m_iSelected = row;
        return true;
    }
    if (code != UIMSG_PRESSED)
        return true;
    switch (m_Board.RoleOf(sender)) {
    case Frame::kRefresh: MsgSend_RequestPage(m_iPage); break;
    case Frame::kPrevious:
        if (m_iPage - 1 >= 0)
            MsgSend_RequestPage(m_iPage - 1);
        break;
    case Frame::kNext:
        if (m_iPage + 1 < m_iPageCount)
            MsgSend_RequestPage(m_iPage + 1);
        break;
    case Frame::kClose:
        m_iPage = 0;
        // With the time of the last request back at zero, the interval does not hold up the first
        // request after the window is opened again.
        m_fLastRequest = 0.0f;
        SetVisible(false);
        break;
    case Frame::kAdd:
        // Nothing is sent from here: the question goes out with a behaviour code that names the
        // action it asks about.
        TheMainProcHost().MessageBoxPost(GetText(6300), "", CUIMessageBox::STYLE_YESNO,
                                         CUIMessageBox::BEHAVIOR_PARTY_BBS_REGISTER);
        break;
    case Frame::kRemove:
        TheMainProcHost().MessageBoxPost(GetText(6301), "", CUIMessageBox::STYLE_YESNO,
                                         CUIMessageBox::BEHAVIOR_PARTY_BBS_REGISTER_CANCEL);
        break;
    case Frame::kWhisper:
        if (const PartyBBSEntry* e = OtherSelected())
            TheMainProcHost().MsgSend_ChatSelectTarget(e->name);
        break;
    case Frame::kDeal:
        if (const PartyBBSEntry* e = OtherSelected()) {
            const bool sent = TheMainProcHost().MsgSend_PartyOrForceCreate(e->name);
            // The notice depends on whether the invitation went out: text 3411 if it did, 3412 if
            // not.
            ThePlayerHost().AddMessage(e->name + GetText(sent ? 3411 : 3412), kInviteColour);
        }
        break;
    default: break;
    }
    return true;
}

void CUIPartyBBS::Render()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Render();
    // Drawn after the base so that the outline lies over the controls.
    m_Board.Cells().Outline(m_iSelected);
}
