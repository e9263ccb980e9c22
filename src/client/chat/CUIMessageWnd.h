#pragma once
// The system message window: the column of coloured lines in which every part of the game tells the player
// what happened. AddMsg is the one way in; the window keeps the last 255 messages. It has the chat window's
// line model without its edit field, modes and filters.
//
// Controls bound at load (each may be missing): text_message (the text area and the font of the lines),
// scroll, and btn_off (folds the window away).
#include "R4Base/ui/CR4UIBase.h"
#include "client/chat/ChatLineView.h"
#include "client/chat/__ChatLine.h"

#include <cstdint>
#include <deque>
#include <string>

class CUIMessageWnd : public CR4UIBase {
public:
    CUIMessageWnd();
    ~CUIMessageWnd() override;

    static constexpr std::size_t kMaxMessages = ChatLineView::kMaxMessages;

    void Release() override;
    bool Load(File& file) override;
    bool MoveBy(int dx, int dy) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    // Appends a system line in an ARGB colour: the text is copied; a text whose length is 0 is ignored;
    // every other text is stored, wrapped (a line feed breaks the line) and shown, also while the window is
    // folded away; the view follows only when it was at the bottom.
    void AddMsg(const std::string& text, std::uint32_t color);
    // The wrap and view steps on their own.
    void AddLineBuffer(const std::string& text, std::uint32_t color);
    void UpdateTextView(int firstLine);

    // The stored messages, oldest first.
    const std::deque<__ChatLine>& Messages() const { return m_View.Messages(); }
    const ChatLineView& View() const { return m_View; }

private:
    ChatLineView m_View;
    // Bound among the direct children whatever its type.
    CR4UIBase* m_pBtnOff = nullptr;
};
