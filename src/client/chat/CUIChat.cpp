#include "client/chat/CUIChat.h"

#include "R4Base/base/StandIn.h"

CUIChat::CUIChat() { WF_STANDIN(CUIChat); }

CUIChat::~CUIChat() = default;

void CUIChat::AddChatMsg(ChatType type, const std::string& text, std::uint32_t color)
{
    WF_STANDIN(CUIChat::AddChatMsg);
    m_Messages.push_back({text, color});
    if (m_Messages.size() > kMaxMessages)
        m_Messages.pop_front();
}

void CUIChat::AddLineBuffer(const std::string& text, std::uint32_t color) { WF_STANDIN(CUIChat::AddLineBuffer); }

void CUIChat::AdjustScroll() { WF_STANDIN(CUIChat::AdjustScroll); }

void CUIChat::UpdateTextView(int firstLine) { WF_STANDIN(CUIChat::UpdateTextView); }

void CUIChat::ChangeChatMode(ChatType mode)
{
    WF_STANDIN(CUIChat::ChangeChatMode);
    m_eChatMode = mode;
}

void CUIChat::ClearContinuousMsg()
{
    WF_STANDIN(CUIChat::ClearContinuousMsg);
    m_ContinuousMsgs.clear();
}

void CUIChat::ShowContinuousMsg() { WF_STANDIN(CUIChat::ShowContinuousMsg); }
