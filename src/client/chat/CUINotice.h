#pragma once
// The notice window: the notice texts the server sends after entering the game, one entry a line, with a
// scroll bar and a close button. The notice packet's handler fills NoticeList, sets the text, places and
// shows the window; the player closes it with Btn_Quit, Escape or Enter, which also empties its text.
//
// Controls bound at load (each may be missing): Text_Notice, ScrollBar (range 0..100; moving it scrolls
// nothing), Btn_Quit.
#include "R4Base/ui/CR4UIBase.h"

#include <list>
#include <string>

class CR4UIButton;
class CR4UIScrollBar;
class CR4UIString;

class CUINotice : public CR4UIBase {
public:
    CUINotice();
    ~CUINotice() override;

    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    // Btn_Quit closes the window; every message given with a sender is consumed.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    CR4UIString* NoticeText() const { return m_pTextNotice; }

    // The entries of the last notice packet, in arrival order.
    std::list<std::string> NoticeList;

private:
    void Close();

    CR4UIString* m_pTextNotice = nullptr;
    CR4UIScrollBar* m_pScrollBar = nullptr;
    CR4UIButton* m_pBtnQuit = nullptr;
};
