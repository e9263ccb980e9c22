#pragma once
// The chat window: coloured chat lines with a scroll bar, the edit field the player types in, the chat-mode
// buttons and filters and the notice title. AddChatMsg is the way in for every chat line; the window keeps
// the last 255 messages and the server's continuous notices.
#include "R4Base/ui/CR4UIBase.h"
#include "client/chat/ChatType.h"
#include "client/chat/__ChatLine.h"

#include <cstdint>
#include <deque>
#include <string>

class CUIChat : public CR4UIBase {
public:
    CUIChat();
    ~CUIChat() override;

    static constexpr std::size_t kMaxMessages = 255;

    // Adds one chat message of that type (subject to the type's filter).
    void AddChatMsg(ChatType type, const std::string& text, std::uint32_t color);
    // The wrap and trim steps on their own, for callers that store the message themselves.
    void AddLineBuffer(const std::string& text, std::uint32_t color);
    void AdjustScroll();
    void UpdateTextView(int firstLine);
    void ChangeChatMode(ChatType mode);
    // The server's continuous notices: dropped, and shown one after the other every 5 s.
    void ClearContinuousMsg();
    void ShowContinuousMsg();

    ChatType ChatMode() const { return m_eChatMode; }
    const std::deque<__ChatLine>& Messages() const { return m_Messages; }
    // The server's continuous notices; the chat packet's handler appends to them.
    std::deque<__ChatLine>& ContinuousNotices() { return m_ContinuousMsgs; }
    // The line last taken from the edit field; the key routing of play empties it.
    std::string& EnteredLine() { return m_szString; }

    // Set when Enter in the edit field was handled; read and cleared by the key routing of play.
    std::uint8_t LineSentFlag = 0;

private:
    std::deque<__ChatLine> m_Messages;
    std::deque<__ChatLine> m_ContinuousMsgs;
    std::string m_szString;
    ChatType m_eChatMode = ChatNormal;
};
