/*
 * Routes one typed number, or a refusal, back to the window that asked for it. Open records the
 * window kind, the context and the gold flag; a button, a key or a closing owner then goes through
 * ReceiveMessage, which picks Ok or Cancel, and these choose the owner's method from the recorded
 * values. The owner is looked up again at the answer instead of being kept, so when it has gone
 * meanwhile the lookup gives null and the answer is dropped. Ok and Cancel do not call Close
 * themselves.
 */
#include "client/items/CCountableItemEditDlg.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

#include <cctype>
#include <limits>

CCountableItemEditDlg* CountableItemEditDlg = nullptr;

namespace {

constexpr int kKeyEscape = 1, kKeyEnter = 28;

// Gives null both when there is no trade handler and when its window is of another type, so
// callers need just one test.
CUIPerTradeDlg* TradeWindow()
{
    CSubProcPerTrade* trade = TheMainProcHost().SubProcPerTrade();
    return trade ? dynamic_cast<CUIPerTradeDlg*>(trade->TradeWindow()) : nullptr;
}

// The window a count entry of that kind belongs to, or null.
CR4UIBase* OwnerWindow(std::uint8_t wndKind)
{
    const PlayWindows& w = TheMainProcHost().Windows();
    switch (wndKind) {
    case WndKindNpcShop: return w.transaction;
    case WndKindPerTrade: return TradeWindow();
    case WndKindWareHouse: return w.wareHouse;
    default: return nullptr;
    }
}

} // namespace

std::int32_t LeadingNumber(const std::string& text)
{
    // The cast matters because isspace is undefined for a negative char, which a byte above 127
    // can be.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The sum is capped at 2^40 after each digit, so a long run of digits cannot overflow 64 bits,
    // and the sign is applied before the clamp. " -12ab" gives -12, while "99999999999" ends as
    // 2147483647.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t(1) << 40);
    value = negative ? -value : value;
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

CCountableItemEditDlg::CCountableItemEditDlg() = default;

CCountableItemEditDlg::~CCountableItemEditDlg() = default;

bool CCountableItemEditDlg::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnOk = FindChildButton("btn_ok");
    m_pBtnCancel = FindChildButton("btn_cancel");
    return true;
}

void CCountableItemEditDlg::Open(std::uint8_t wndKind, std::uint8_t context, bool goldPrompt, bool gold)
{
    if (CR4UIString* prompt = FindChildString("String_PersonTradeEdit_Msg"))
        prompt->SetString(GetText(goldPrompt ? 6033 : 6034));
    m_bOpen = true;
    CR4UIEdit* edit = FindChildEdit("edit_trade");
    if (edit)
        edit->SetString("");
    SetVisible(true);
    if (edit)
        edit->SetFocus();
    m_iWndKind = wndKind;
    m_iContext = context;
    m_bGold = gold;
    if (const CR4UIBase* owner = OwnerWindow(wndKind)) {
        const UIRect& r = owner->Region();
        // The dialog's middle is laid on the owner's: an owner from 100 to 500 and a dialog 200
        // wide give a left edge of 300 - 100 = 200. Without an owner the old position stays.
        SetPos((r.left + r.right) / 2 - m_rcRegion.Width() / 2, (r.top + r.bottom) / 2 - m_rcRegion.Height() / 2);
    }
}

// Hides without pressCancel, so closing does not answer the entry. The focus is taken from
// whichever edit holds it, even one outside this dialog.
void CCountableItemEditDlg::Close()
{
    m_bOpen = false;
    SetVisibleQuiet(false);
    if (CR4UIEdit* focused = CR4UIEdit::FocusedEdit())
        focused->KillFocus();
}

// A minus sign is passed on, so "-5" returns -5; a missing edit counts as 0.
std::int32_t CCountableItemEditDlg::GetCount() const
{
    const CR4UIEdit* edit = FindChildEdit("edit_trade");
    return edit ? LeadingNumber(edit->GetString()) : 0;
}

void CCountableItemEditDlg::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CCountableItemEditDlg::SetVisibleQuiet(bool show, bool pressCancel, bool applyRules)
{
    // The press must come before the base hides the dialog, since ReceiveMessage refuses presses
    // once m_bVisible is false.
    if (pressCancel)
        ReceiveMessage(m_pBtnCancel, UIMSG_PRESSED);
    CR4UIBase::SetVisibleQuiet(show, pressCancel, applyRules);
}

// Only addresses are compared. Cancel is called directly, so this also works where ReceiveMessage
// would refuse because the dialog is hidden.
void CCountableItemEditDlg::ForgetEntry(const ItemSlot& entry)
{
    if (m_bOpen && !m_bGold && (PendingIconMove.moved == &entry || PendingIconMove.swapped == &entry))
        Cancel();
}

// Both keys count as used even when ReceiveMessage turns the press down.
bool CCountableItemEditDlg::HandleKeyDown(int key)
{
    if (key == kKeyEscape) {
        ReceiveMessage(m_pBtnCancel, UIMSG_PRESSED);
        return true;
    }
    if (key == kKeyEnter) {
        ReceiveMessage(m_pBtnOk, UIMSG_PRESSED);
        return true;
    }
    return false;
}

// False means there is no entry to answer: no sender, a hidden dialog, or no recorded kind or
// context. Otherwise the message counts as taken, even if it is not a press or comes from another
// child.
bool CCountableItemEditDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender || !m_bVisible || m_iWndKind == WndKindNone || m_iContext == kContextNone)
        return false;
    if (code != UIMSG_PRESSED)
        return true;
    if (sender == m_pBtnOk)
        Ok();
    else if (sender == m_pBtnCancel)
        Cancel();
    return true;
}

// The range check is the owner's: n is handed over as typed, zero and negatives included. A
// context that does not fit the window kind drops the answer.
void CCountableItemEditDlg::Ok()
{
    const std::int32_t n = GetCount();
    const PlayWindows& w = TheMainProcHost().Windows();
    switch (m_iWndKind) {
    case WndKindNpcShop:
        if (!w.transaction)
            return;
        if (m_iContext == kContextToPlayer)
            w.transaction->AcceptBuyCount(n);
        else if (m_iContext == kContextFromPlayer)
            w.transaction->AcceptSellCount(n);
        return;
    case WndKindPerTrade:
        if (m_iContext == kContextTradeOffer)
            if (CUIPerTradeDlg* trade = TradeWindow())
                trade->AcceptOfferCount(n);
        return;
    case WndKindWareHouse:
        if (!w.wareHouse || (m_iContext != kContextToPlayer && m_iContext != kContextFromPlayer))
            return;
        // MoveGold's flag is true for putting gold in (context 8) and false for taking it out
        // (context 2).
        if (m_bGold)
            w.wareHouse->MoveGold(m_iContext == kContextFromPlayer, n);
        else
            w.wareHouse->AcceptItemCount();
        return;
    default: return;
    }
}

// Accepts the same pairs of kind and context as Ok, so what could be confirmed can also be
// withdrawn; other pairs do nothing.
void CCountableItemEditDlg::Cancel()
{
    const PlayWindows& w = TheMainProcHost().Windows();
    const bool storeContext = m_iContext == kContextToPlayer || m_iContext == kContextFromPlayer;
    switch (m_iWndKind) {
    case WndKindNpcShop:
        if (storeContext && w.transaction)
            w.transaction->CancelCountEntry();
        return;
    case WndKindPerTrade:
        if (m_iContext == kContextTradeOffer)
            if (CUIPerTradeDlg* trade = TradeWindow())
                trade->CancelOfferCount();
        return;
    case WndKindWareHouse:
        if (!storeContext || !w.wareHouse)
            return;
        if (m_bGold)
            w.wareHouse->CancelGoldCount();
        else
            w.wareHouse->CancelCountEntry();
        return;
    default: return;
    }
}
