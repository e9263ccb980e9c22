#include "client/chat/CUIMessageWnd.h"

#include "R4Base/base/StandIn.h"

CUIMessageWnd::CUIMessageWnd() { WF_STANDIN(CUIMessageWnd); }

CUIMessageWnd::~CUIMessageWnd() = default;

void CUIMessageWnd::AddMsg(const std::string& text, std::uint32_t color)
{
    WF_STANDIN(CUIMessageWnd::AddMsg);
    if (text.empty())
        return;
    m_Messages.push_back({text, color});
    if (m_Messages.size() > kMaxMessages)
        m_Messages.pop_front();
}

void CUIMessageWnd::AddLineBuffer(const std::string& text, std::uint32_t color)
{
    WF_STANDIN(CUIMessageWnd::AddLineBuffer);
}

void CUIMessageWnd::UpdateTextView(int firstLine) { WF_STANDIN(CUIMessageWnd::UpdateTextView); }
