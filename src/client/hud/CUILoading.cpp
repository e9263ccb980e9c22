#include "client/hud/CUILoading.h"

#include "client/app/ScreenFrame.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

#include <fmt/format.h>

CUILoading* LoadingScreen = nullptr;
std::function<void()> CUILoading::PumpEvents;

CUILoading::~CUILoading()
{
    m_pTextVersion = nullptr;
    m_pTextInfo = nullptr;
    m_pProgress = nullptr;
}

void CUILoading::Release()
{
    CR4UIBase::Release();
    m_pTextVersion = nullptr;
    m_pTextInfo = nullptr;
    m_pProgress = nullptr;
}

bool CUILoading::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pTextVersion = FindChildString("Text_Version");
    if (m_pTextVersion)
        m_pTextVersion->SetString(fmt::format("Ver. {:.3f}", kVersion));
    m_pTextInfo = FindChildString("Text_Info");
    m_pProgress = FindChildProgress("Progress_Loading");

    if (EngineDevice) {
        const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
        const int left = (int(vp.width) - m_rcRegion.Width()) / 2;
        const int top = (int(vp.height) - m_rcRegion.Height()) / 2;
        MoveBy(left - m_rcRegion.left, top - m_rcRegion.top);
    }
    // After the move: the version stands at the screen's top left wherever the picture is.
    if (m_pTextVersion)
        m_pTextVersion->SetPos(10, 10);
    if (m_pProgress) {
        m_pProgress->SetRange(0, 100);
        m_pProgress->UpdateBar();
    }
    return true;
}

void CUILoading::SetProgress(const std::string& text, int percent)
{
    if (PumpEvents)
        PumpEvents();
    if (m_pTextInfo)
        m_pTextInfo->SetString(text);
    if (m_pProgress) {
        const int value = std::clamp(percent, m_pProgress->Min(), m_pProgress->Max());
        if (float(value) != m_pProgress->Value())
            m_pProgress->SetValue(value);
    }
    DrawScreenFrame([this] {
        for (CR4UIBase* child : m_Children)
            child->Tick();
        SaveUIRenderStates();
        Render();
        RestoreUIRenderStates();
    });
}
