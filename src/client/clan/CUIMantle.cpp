/*
 * Routes the three buttons of a small frame to hiding it, opening the shop panel it owns or
 * registering the clan symbol, and leaves other messages to the base class.
 */
#include "client/clan/CUIMantle.h"

#include "client/npc/NpcWindowKit.h"
#include "client/players/ClanSymbols.h"
#include "client/ui/CUIManager.h"

CUIMantle::CUIMantle() = default;

CUIMantle::~CUIMantle() = default;

void CUIMantle::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIMantle::Release()
{
    m_Shop.Release();
    CR4UIBase::Release();
}

bool CUIMantle::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

bool CUIMantle::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return CR4UIBase::ReceiveMessage(sender, code);
    // Without a loaded table the shop gets null: it still opens, but each choice then counts as
    // not sold.
    if (npcwnd::IdIs(sender, "btn_close"))
        SetVisible(false);
    else if (npcwnd::IdIs(sender, "btn_mantle"))
        m_Shop.Open(CloakTableLoaded ? &m_CloakTable : nullptr);
    else if (npcwnd::IdIs(sender, "btn_application"))
        RegisterClanSymbol();
    else
        return CR4UIBase::ReceiveMessage(sender, code);
    return true;
}
