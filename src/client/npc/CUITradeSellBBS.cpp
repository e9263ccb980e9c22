/*
 * Runs the trade board, where entries for sale or purchase are listed, posted, deleted and
 * answered. Requests set m_bWaiting and the next reply clears it; accepted replies bring a new
 * page through ReadPage and ShowPage, except the one that starts a trade. Questions, the editor
 * and the memo are child dialogs, each opened with its own code, and their answers return through
 * OnChildDialogResult. Posting thus takes three steps: the question, the editor, then the packet.
 */
#include "client/npc/CUITradeSellBBS.h"

#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/net/PacketWriter.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kBoard = std::uint8_t(GameOpcode::TradeBBS);
constexpr std::uint32_t kRefusal = 0xFFFF0000;
// The child dialogs: the register and trade confirmations, the editor and the explanation.
constexpr int kAskRegister = 1, kAskTrade = 2, kEditor = 3, kMemo = 4;
using Frame = npcwnd::BoardFrame;
// The buttons by their role: previous and next page, refresh, close, post, delete, whisper, trade.
constexpr Frame::ButtonIds kButtons = {"btn_page_up", "btn_page_down", "btn_refresh", "btn_exit",
                                       "btn_add",     "btn_delete",    "btn_whisper", "btn_sale"};

// A u16 length and the text; false when the packet does not hold it whole.
bool ReadText(Packet& packet, std::string& out)
{
    // The length has to be read in its own statement before the text, as it says how many bytes
    // belong to it.
    const std::uint16_t length = packet.ReadUInt16();
    return packet.ReadString(out, length);
}

void Show(CR4UIBase* w, bool show)
{
    if (w)
        w->SetVisible(show);
}

} // namespace

void InitTradeBBSEntry(TradeBBSEntry& entry)
{
    entry.posterName.clear();
    entry.title.clear();
    entry.memo.clear();
    entry.price = 0;
    // An entry number of -1 stands for no entry.
    entry.entryNumber = -1;
}

CUITradeSellBBS::CUITradeSellBBS() { InitTradeBBSEntry(m_Pending); }

CUITradeSellBBS::~CUITradeSellBBS() = default;

void CUITradeSellBBS::Release()
{
    // The two dialogs are members set up under the UI manager, not children of this window, so
    // they are released by hand.
    m_Explanation.Release();
    m_MsgBox.Release();
    CR4UIBase::Release();
    m_Board.Reset();
    m_pImgSellGold = m_pImgBuyGold = m_pImgSell = m_pImgBuy = nullptr;
    m_Entries.clear();
    m_iSelected = -1;
}

bool CUITradeSellBBS::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_Board.Bind(*this, kButtons, "string_page");
    m_pImgSellGold = FindChildImage("img_sell gold");
    m_pImgBuyGold = FindChildImage("img_buy gold");
    m_pImgSell = FindChildImage("img_sell");
    m_pImgBuy = FindChildImage("img_buy");
    // Both are windows of their own under the UI manager, so they are drawn and take the mouse.
    m_MsgBox.Init(UIManager);
    m_Explanation.Init(UIManager);
    // Columns 26 and 48 of row 2 name the layouts of the message box and the memo window. Without
    // that row nothing is loaded, but both are still placed and hidden below.
    if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(2)) {
        m_MsgBox.LoadFromFile(row->Column(26));
        m_Explanation.LoadFromFile(row->Column(48));
    }
    for (CR4UIBase* w : {static_cast<CR4UIBase*>(&m_MsgBox), static_cast<CR4UIBase*>(&m_Explanation)}) {
        npcwnd::CentreOnScreen(*w);
        w->SetVisibleQuiet(false);
    }
    m_iPage = 0;
    return true;
}

void CUITradeSellBBS::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUITradeSellBBS::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

void CUITradeSellBBS::MsgSend_RequestPage(int page)
{
    // Only a pending reply blocks a page request here; the time limit is kept by the refresh
    // button alone.
    if (m_bWaiting)
        return;
    npcwnd::Send(PacketWriter(kBoard).U8(0x03).U8(m_byKind).I16(std::int16_t(page)));
    m_bWaiting = true;
}

void CUITradeSellBBS::MsgRecv_TradeBBS(Packet& packet)
{
    // Cleared for refusals as well, or the board would accept no further request after one.
    m_bWaiting = false;
    const std::uint8_t sub = packet.ReadUInt8();
    const std::uint8_t kind = packet.ReadUInt8();
    const std::uint8_t result = packet.ReadUInt8();
    if (result == 1) {
        if (sub == 4) {
            if (!m_bVisible)
                SetVisible(true);
            // Kind 1 is the purchase side; any other value is taken as 2, the sale side. The
            // images and later requests follow this value.
            m_byKind = kind == 1 ? 1 : 2;
            const bool buy = m_byKind == 1;
            Show(m_pImgSellGold, !buy);
            Show(m_pImgSell, !buy);
            Show(m_pImgBuyGold, buy);
            Show(m_pImgBuy, buy);
            ReadPage(packet);
        } else if (sub == 5) {
            // Uses the copy made when the trade button was pressed, because the selection may have
            // moved since. This reply is not read as a page.
            TheMainProcHost().MsgSend_PerTradeBBSReq(m_Pending.posterName, m_Pending.posterId);
            SetVisible(false);
        } else {
            ReadPage(packet);
        }
        return;
    }
    // Only a refusal has a reason code here; in an accepted reply that carries a page, the rows
    // start at this place.
    const std::uint8_t code = packet.ReadUInt8();
    // Three cases: -1 prints nothing, 0 prints an empty line, and a positive number is a text id.
    // A refused trade with code 2 gives 6306, with an unlisted code 0; a refused page request
    // stays at -1.
    int text = -1;
    switch (sub) {
    case 4: text = 6310; break;
    case 1: text = code == 1 ? 6305 : code == 2 ? 6306 : code == 3 ? 6308 : 0; break;
    case 2: text = 6307; break;
    case 5: text = code == 1 ? 6309 : code == 2 ? 6306 : code == 3 ? 6308 : 0; break;
    default: break;
    }
    if (text >= 0)
        ThePlayerHost().AddMessage(text > 0 ? GetText(text) : std::string(), kRefusal);
}

void CUITradeSellBBS::ReadPage(Packet& packet)
{
    m_Entries.clear();
    for (int row = 0; row < npcwnd::BoardCells::kRows; ++row) {
        TradeBBSEntry e;
        e.posterId = packet.ReadInt16();
        // A row the packet does not hold whole ends the page.
        if (!ReadText(packet, e.posterName) || !ReadText(packet, e.title) || !ReadText(packet, e.memo))
            break;
        e.price = packet.ReadInt32();
        e.entryNumber = packet.ReadInt16();
        // A poster id of -1 marks an empty row. Its fields were read all the same to stay in step
        // with the packet, and since it is not stored, later entries move up.
        if (e.posterId != -1)
            m_Entries.push_back(std::move(e));
    }
    // Page number and entry count come after the rows, so they can only be read once the loop is
    // done.
    m_iPage = packet.ReadInt16();
    m_iPageCount = npcwnd::BoardCells::PageCount(packet.ReadInt16());
    ShowPage();
}

void CUITradeSellBBS::ShowPage()
{
    m_Board.StartPage(m_iPage);
    // A new page starts with its first entry selected, or with none, -1, when it is empty.
    m_iSelected = m_Entries.empty() ? -1 : 0;
    for (std::size_t r = 0; r < m_Entries.size() && r < std::size_t(npcwnd::BoardCells::kRows); ++r)
        FillRow(int(r), m_Entries[r].posterName, m_Entries[r].price, m_Entries[r].title);
}

void CUITradeSellBBS::FillRow(int row, const std::string& posterName, std::int32_t price, const std::string& title)
{
    npcwnd::BoardCells& cells = m_Board.Cells();
    cells.Set(row, 0, posterName);
    // The columns are name, title and price, which is not the order of the parameters.
    cells.Set(row, 1, title);
    cells.Set(row, 2, std::to_string(price) + " " + GetText(4533));
}

const TradeBBSEntry* CUITradeSellBBS::SelectedEntry() const
{
    // Null when nothing valid is selected. The pointer leads into m_Entries and ends with the next
    // ReadPage, so anything needed later has to be copied.
    return m_iSelected >= 0 && m_iSelected < int(m_Entries.size()) ? &m_Entries[std::size_t(m_iSelected)] : nullptr;
}

void CUITradeSellBBS::AskYesNo(const std::string& text, int code)
{
    // One box serves both questions, so style, text and edit field are set anew each time. The
    // code comes back in OnChildDialogResult and tells which question was answered.
    m_MsgBox.SetButtonStyle(CUIMessageBox::STYLE_YESNO);
    m_MsgBox.SetText(text);
    if (CR4UIEdit* edit = m_MsgBox.EditCommon())
        edit->SetString("");
    m_MsgBox.ShowAsChildDialog(code, this);
}

void CUITradeSellBBS::ShowMemo(int row)
{
    // The row must be a valid index, which the callers check. Moving the selection along keeps the
    // outline on the entry whose memo is shown.
    m_iSelected = row;
    m_Explanation.SetExplanation(row, m_Entries[std::size_t(row)].memo);
}

bool CUITradeSellBBS::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return true;
    if (code == UIMSG_STRING_CLICK) {
        const int row = m_Board.Cells().RowOf(sender);
        if (row >= 0 && row < int(m_Entries.size()))
            m_iSelected = row;
        return true;
    }
    if (code == UIMSG_STRING_DBLCLICK) {
        // Opens the memo of the selected entry; the cell that was double-clicked is not looked up
        // here.
        if (SelectedEntry()) {
            m_Explanation.ShowAsChildDialog(kMemo, this);
            ShowMemo(m_iSelected);
        }
        return true;
    }
    if (code != UIMSG_PRESSED)
        return true;
    switch (const Frame::Role role = m_Board.RoleOf(sender)) {
    case Frame::kRefresh:
        // Refreshes closer together than kRefreshInterval are ignored. The time is noted before
        // the request, so it counts even if a pending reply then stops the request.
        if (const float now = GetTimeSeconds(); now - m_fLastRefresh >= kRefreshInterval) {
            m_fLastRefresh = now;
            MsgSend_RequestPage(m_iPage);
        }
        break;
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
        // A refresh after reopening is not held back by one made before closing.
        m_fLastRefresh = 0.0f;
        SetVisible(false);
        break;
    case Frame::kAdd:
        m_Board.Button(role)->SetState(UI_STATE_BUTTON_NORMAL);
        // The question differs by side: text 6304 with 500 for a purchase, 6302 with 1000 for a
        // sale.
        if (!m_bWaiting)
            AskYesNo(m_byKind == 1 ? format_text_resource(6304, 500) : format_text_resource(6302, 1000), kAskRegister);
        break;
    case Frame::kRemove:
        // An entry can be deleted by the player who posted it, or by a player with authority 0,
        // who may delete those of others too.
        if (const TradeBBSEntry* e = SelectedEntry();
            !m_bWaiting && e && (npcwnd::IsOwnName(e->posterName) || (OwnPlayer && OwnPlayer->m_iAuthority == 0))) {
            npcwnd::Send(PacketWriter(kBoard).U8(0x02).U8(m_byKind).I16(e->entryNumber));
            m_bWaiting = true;
        }
        break;
    case Frame::kWhisper:
        if (const TradeBBSEntry* e = SelectedEntry(); e && !npcwnd::IsOwnName(e->posterName))
            TheMainProcHost().MsgSend_ChatSelectTarget(e->posterName);
        break;
    case Frame::kDeal:
        m_Board.Button(role)->SetState(UI_STATE_BUTTON_NORMAL);
        if (const TradeBBSEntry* e = SelectedEntry(); !m_bWaiting && e && !npcwnd::IsOwnName(e->posterName)) {
            // Copied because the list can be replaced before the question is answered and the
            // server replies.
            m_Pending = *e;
            AskYesNo(format_text_resource(6303, 5000), kAskTrade);
        }
        break;
    default: break;
    }
    return true;
}

void CUITradeSellBBS::OnChildDialogResult(int code, int result)
{
    switch (code) {
    case kAskRegister:
        // Yes only opens the editor; the entry is sent when the editor itself answers with
        // kEditor.
        if (result == 1)
            if (CUITradeBBSEditDlg* editor = TheMainProcHost().Windows().tradeBBSEdit)
                editor->ShowAsChildDialog(kEditor, this);
        break;
    case kAskTrade:
        // Checked again, since another request may have gone out while the question was open.
        if (result == 1 && !m_bWaiting && !npcwnd::IsOwnName(m_Pending.posterName)) {
            npcwnd::Send(PacketWriter(kBoard).U8(0x05).U8(m_byKind).I16(m_Pending.entryNumber));
            m_bWaiting = true;
        }
        break;
    case kEditor: {
        const CUITradeBBSEditDlg* editor = TheMainProcHost().Windows().tradeBBSEdit;
        // Cancel, a pending reply or a missing editor ends the posting without a packet.
        if (result != 1 || m_bWaiting || !editor)
            break;
        // The fields can still be read here because the editor reports its result before it hides
        // and empties them.
        npcwnd::Send(PacketWriter(kBoard).U8(0x01).U8(m_byKind).String16(editor->Title()).String16(editor->Memo()).U32(
            std::uint32_t(editor->Price())));
        m_bWaiting = true;
        break;
    }
    case kMemo:
        // Result 1 goes up and 2 goes down, stopping at both ends: with three entries, up from 0
        // and down from 2 do nothing. The bounds come from the current list, which may have
        // changed while the memo was open.
        if (result == 1 && m_iSelected >= 1)
            ShowMemo(m_iSelected - 1);
        else if (result == 2 && m_iSelected >= 0 && m_iSelected + 1 < int(m_Entries.size()))
            ShowMemo(m_iSelected + 1);
        break;
    default: break;
    }
}

void CUITradeSellBBS::Render()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Render();
    // Follows the base drawing so that the outline is not painted over.
    m_Board.Cells().Outline(m_iSelected);
}
