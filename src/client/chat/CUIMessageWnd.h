#pragma once
// The system message window: the column of coloured lines in which every part of the game tells the player
// what happened. AddMsg is the one way in; the window keeps the last 255 messages.
#include "R4Base/ui/CR4UIBase.h"
#include "client/chat/__ChatLine.h"

#include <cstdint>
#include <deque>
#include <string>

class CUIMessageWnd : public CR4UIBase {
public:
    CUIMessageWnd();
    ~CUIMessageWnd() override;

    static constexpr std::size_t kMaxMessages = 255;

    // Appends a system line (the text is copied; an empty text is ignored).
    void AddMsg(const std::string& text, std::uint32_t color);
    // The wrap and view steps on their own.
    void AddLineBuffer(const std::string& text, std::uint32_t color);
    void UpdateTextView(int firstLine);

    // The stored messages, oldest first.
    const std::deque<__ChatLine>& Messages() const { return m_Messages; }

private:
    std::deque<__ChatLine> m_Messages;
};
