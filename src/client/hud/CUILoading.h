#pragma once
// The loading screen: a layout with a text and a progress bar, drawn as one whole frame of its own while
// the program loads.
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CR4UIProgress;
class CR4UIString;

class CUILoading : public CR4UIBase {
public:
    CUILoading() = default;
    ~CUILoading() override = default;

    bool Load(File& file) override;
    // Sets the text and the progress (0..100) and draws one frame: clear, the screen, present.
    void RenderWithProgress(const std::string& text, int progress);

private:
    CR4UIString* m_pText = nullptr;
    CR4UIProgress* m_pProgress = nullptr;
};

extern CUILoading* LoadingScreen;
