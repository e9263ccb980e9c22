#pragma once
// The notice window: the notice texts the server sends after entering the game, one entry a line, with a
// scroll bar and a close button. The notice packet's handler fills NoticeList, sets the text, places and
// shows the window.
#include "R4Base/ui/CR4UIBase.h"

#include <list>
#include <string>

class CUINotice : public CR4UIBase {
public:
    CUINotice();
    ~CUINotice() override;

    void SetVisible(bool show) override;

    // The entries of the last notice packet, in arrival order.
    std::list<std::string> NoticeList;
};
