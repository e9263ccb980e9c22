#pragma once
// The command list: the chat commands by category, so the player can run one without typing it; it slides
// in from the right edge of the screen.
#include "R4Base/ui/CR4UIBase.h"
#include "client/ui/WindowSlide.h"

class CUICmdList : public CR4UIBase {
public:
    CUICmdList();
    ~CUICmdList() override;

    void SetVisible(bool show) override;
    // Refills the categories (the game master's only for authority 0).
    void CreateCategoryList();
    // Starts the slide-out.
    void Close();
    // The slide in from the right edge and out again; the command-list command starts both.
    WindowSlide slide;
};
