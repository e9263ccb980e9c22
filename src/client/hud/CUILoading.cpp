#include "client/hud/CUILoading.h"

#include "client/app/ScreenFrame.h"
#include "R4Base/base/StandIn.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"

CUILoading* LoadingScreen = nullptr;

bool CUILoading::Load(File& file)
{
    WF_STANDIN(CUILoading::Load); // the version text, the centring and the bar's range are still to come
    if (!CR4UIBase::Load(file))
        return false;
    m_pText = FindChildString("text_loading");
    m_pProgress = FindChildProgress("progress_loading");
    return true;
}

void CUILoading::RenderWithProgress(const std::string& text, int progress)
{
    WF_STANDIN(CUILoading::SetProgress);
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
