/*
 * Asks for an amount of gold and passes it to the trade without judging it. Open prepares the edit
 * and places the window, and ReceiveMessage turns the two buttons into calls on m_pTrade. Without
 * a trade the buttons do nothing.
 */
#include "client/items/CUITradeEditDlg.h"

#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIPerTradeDlg.h"
#include "client/players/CSubProcPerTrade.h"

CUITradeEditDlg::CUITradeEditDlg() : CUITradeEditDlg(nullptr) {}

CUITradeEditDlg::CUITradeEditDlg(CSubProcPerTrade* trade) : m_pTrade(trade) {}

CUITradeEditDlg::~CUITradeEditDlg() = default;

void CUITradeEditDlg::Release()
{
    m_pGoldIcon = nullptr; // a child: the base deletes it
    CR4UIBase::Release();
}

void CUITradeEditDlg::InitControls()
{
    const CR4UIArea* area = FindChildArea("area_trade_icon");
    if (!area)
        return;
    // The icon is made once; a later call just places it on the area again. It becomes a child of
    // this window, which the base deletes.
    if (!m_pGoldIcon) {
        std::string iconFile;
        if (const __TABLE_ITEM_BASIC* gold = Tables().ItemBasic.Find(kGoldItemID)) {
            std::uint8_t part = 0, plug = 0;
            CGameBase::BuildItemFileNames(gold, nullptr, nullptr, &iconFile, part, plug, -1);
        }
        m_pGoldIcon = new CR4UIIcon();
        m_pGoldIcon->Init(this);
        m_pGoldIcon->SetTexture(iconFile);
        m_pGoldIcon->SetUVRect({0.0f, 0.0f, 0.703125f, 0.703125f});
    }
    m_pGoldIcon->SetRect(area->Region());
    m_pGoldIcon->SetMoveRect({});
}

void CUITradeEditDlg::Open()
{
    if (CR4UIString* prompt = FindChildString("String_PersonTradeEdit_Msg"))
        prompt->SetString(GetText(6033));
    SetVisible(true);
    if (CR4UIEdit* edit = FindChildEdit("edit_trade"))
        edit->SetFocus();
    ResetEdit();
    // Without a trade window the position stays as it was.
    const CUIPerTradeDlg* trade = m_pTrade ? dynamic_cast<const CUIPerTradeDlg*>(m_pTrade->TradeWindow()) : nullptr;
    if (trade) {
        const UIRect& r = trade->Region();
        // Centre minus half the own size: a trade window from 100 to 500 and a width of 200 give
        // 300 - 100 = 200.
        SetPos((r.left + r.right) / 2 - m_rcRegion.Width() / 2, (r.top + r.bottom) / 2 - m_rcRegion.Height() / 2);
    }
}

void CUITradeEditDlg::Close()
{
    SetVisible(false);
    // Takes the focus from whichever edit holds it, so that typing no longer goes into a hidden
    // field.
    if (CR4UIEdit* focused = CR4UIEdit::FocusedEdit())
        focused->KillFocus();
}

void CUITradeEditDlg::ResetEdit()
{
    if (CR4UIEdit* edit = FindChildEdit("edit_trade"))
        edit->SetString("0");
}

bool CUITradeEditDlg::IsVisible() const { return CR4UIBase::IsVisible(); }

bool CUITradeEditDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // Has to come before the button comparisons: a button absent from the layout is looked up as
    // null and would match a null sender.
    if (!sender)
        return false;
    if (code != UIMSG_PRESSED || !m_pTrade)
        return true;
    if (sender == FindChildButton("btn_ok")) {
        const CR4UIEdit* edit = FindChildEdit("edit_trade");
        // A missing edit counts as 0.
        m_pTrade->GoldEntryOk(edit ? LeadingNumber(edit->GetString()) : 0);
        // The state is read after the call, which may have changed it. In any other state the
        // typed amount stays in the edit to be corrected.
        if (m_pTrade->State() == PERTRADE_TRADING)
            ResetEdit();
    } else if (sender == FindChildButton("btn_cancel")) {
        m_pTrade->GoldEntryCancel();
    }
    return true;
}
