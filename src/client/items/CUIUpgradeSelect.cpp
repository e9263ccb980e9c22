/*
 * Offers a choice of upgrades and routes its three buttons. The first shows the item upgrade
 * window and passes on the NPC id, the second posts a notice, and the third only closes. A press
 * on one of them also hides the choice, and other messages are reported as not handled. Load must
 * run first, because presses are matched against the pointers it looks up.
 */
#include "client/items/CUIUpgradeSelect.h"

#include "R4Base/ui/CR4UIButton.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

CUIUpgradeSelect::CUIUpgradeSelect() = default;

CUIUpgradeSelect::~CUIUpgradeSelect() = default;

void CUIUpgradeSelect::Release()
{
    CR4UIBase::Release();
    // Load only looked these children up by name, so they are cleared here and not deleted.
    m_pBtnUpgrade1 = m_pBtnUpgrade2 = m_pBtnClose = nullptr;
}

bool CUIUpgradeSelect::Load(File& file)
{
    const bool loaded = CR4UIBase::Load(file);
    m_pBtnUpgrade1 = FindChildButton("upgrade_1");
    m_pBtnUpgrade2 = FindChildButton("upgrade_2");
    m_pBtnClose = FindChildButton("btn_close");
    return loaded;
}

void CUIUpgradeSelect::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUIUpgradeSelect::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender || code != UIMSG_PRESSED)
        return false;
    MainProcHost& host = TheMainProcHost();
    if (sender == m_pBtnUpgrade1 && m_pBtnUpgrade1) {
        if (CUIItemUpgrade* upgrade = host.Windows().itemUpgrade) {
            upgrade->SetVisible(true);
            upgrade->NpcId = NpcId;
        }
    } else if (sender == m_pBtnUpgrade2 && m_pBtnUpgrade2) {
        host.MessageBoxPost("CUIRingUpgrade needs to be implemented.", "Not implemented", 0, 0);
    } else if (sender != m_pBtnClose || !m_pBtnClose) {
        return false;
    }
    SetVisible(false);
    return true;
}
