/*
 * Reuses the folded chat window's loading and button, but a press toggles the message window
 * through the host.
 */
#include "client/chat/CUIMessageWnd2.h"

#include "client/players/MainProcHost.h"

CUIMessageWnd2::CUIMessageWnd2() = default;

CUIMessageWnd2::~CUIMessageWnd2() = default;

bool CUIMessageWnd2::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender || sender != m_pBtnOn)
        return false;
    TheMainProcHost().CommandToggleUIMsgWnd();
    return true;
}
