#include "client/hud/CUILoading.h"

#include "client/app/ScreenFrame.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"

CUILoading* LoadingScreen = nullptr;

bool CUILoading::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pText = FindChildString("text_loading");
    m_pProgress = FindChildProgress("progress_loading");
    return true;
}

void CUILoading::RenderWithProgress(const std::string& text, int progress)
{
    if (m_pText)
        m_pText->SetString(text);
    if (m_pProgress)
        m_pProgress->SetValue(progress);
    if (!EngineDevice)
        return;
    DrawScreenFrame([this] {
        SaveUIRenderStates();
        Render();
        RestoreUIRenderStates();
    });
}
