/*
 * Turns a press of the bound button into the host's chat toggle and leaves other messages
 * unconsumed; the null test keeps a missing button from matching a null sender.
 */
#include "client/chat/CUIChat2.h"

#include "client/players/MainProcHost.h"
#include "client/ui/UIChildById.h"

CUIChat2::CUIChat2() = default;

CUIChat2::~CUIChat2() = default;

void CUIChat2::Release()
{
    CR4UIBase::Release();
    m_pBtnOn = nullptr;
}

bool CUIChat2::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnOn = UIChildById(this, "btn_on");
    return true;
}

bool CUIChat2::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender || sender != m_pBtnOn)
        return false;
    TheMainProcHost().CommandToggleUIChat();
    return true;
}
