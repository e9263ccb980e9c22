/*
 * Offers the player a choice at an NPC and passes it on to another window. Open stores the trade
 * id and picks the sale or repair layout; a button press then hides this window and opens the
 * transaction window with that id, or the inventory in mode 2. Nothing is opened while a personal
 * trade is running or one of those two windows is already visible.
 */
#include "client/items/CUINPCEvent.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/MainProcHost.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/CUIManager.h"

// Hides through the virtual SetVisible, so the window's own show rules apply. True tells the
// caller that the key was used.
bool HideOnEscape(CR4UIBase& window, int key)
{
    if (key != 1)
        return false;
    window.SetVisible(false);
    return true;
}

CUINPCEvent::CUINPCEvent() = default;

CUINPCEvent::~CUINPCEvent() = default;

void CUINPCEvent::Release()
{
    m_iTradeId = -1;
    m_iNpcValue = -1;
    m_pBtnRepair = nullptr;
    m_pTextRepair = nullptr;
    m_pTextTitle = nullptr;
    CR4UIBase::Release();
}

bool CUINPCEvent::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    BindControls();
    return true;
}

void CUINPCEvent::BindControls()
{
    m_pBtnRepair = FindChildButton("Btn_Repair");
    m_pTextRepair = FindChildString("Text_Repair");
    m_pTextTitle = FindChildString("Text_Title");
}

void CUINPCEvent::Open(int kind, std::int32_t tradeId, int npcValue)
{
    // A null title means the controls are not bound, as after Release, so they are looked up
    // again.
    if (!m_pTextTitle)
        BindControls();
    SetVisible(true);
    m_iKind = kind;
    m_iTradeId = tradeId;
    m_iNpcValue = npcValue;
    // Only kind 1 shows the repair controls; any other kind hides them and uses title 3302.
    const bool repair = kind == 1;
    if (m_pTextTitle)
        m_pTextTitle->SetString(GetText(repair ? 3301 : 3302));
    for (CR4UIBase* control : {static_cast<CR4UIBase*>(m_pBtnRepair), static_cast<CR4UIBase*>(m_pTextRepair)})
        if (control && control->IsVisible() != repair)
            control->SetVisible(repair);
}

void CUINPCEvent::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUINPCEvent::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender || code != UIMSG_PRESSED)
        return true;
    MainProcHost& host = TheMainProcHost();
    const PlayWindows& w = host.Windows();
    const std::string& id = sender->ID();
    const bool sale = id == "Btn_Sale", repair = id == "Btn_Repair";
    if (sale || repair) {
        const CSubProcPerTrade* trade = host.SubProcPerTrade();
        // A trade in progress blocks the choice and leaves this window open.
        if (trade && trade->State() != PERTRADE_IDLE)
            return true;
        // The window closes before the visibility check, so a press still dismisses it when
        // nothing else opens.
        SetVisible(false);
        if ((w.inventory && w.inventory->IsVisible()) || (w.transaction && w.transaction->IsVisible()))
            return true;
        if (w.skillTree && w.skillTree->IsVisible())
            w.skillTree->Close();
        if (sale && w.transaction)
            w.transaction->EnterTransactionState(m_iTradeId);
        if (repair && w.inventory)
            w.inventory->Open(2);
    } else if (id == "btn_close") {
        SetVisible(false);
    }
    return true;
}
