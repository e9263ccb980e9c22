#include "client/hud/CUIEndingDisplay.h"

#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"

void CUIEndingDisplay::Render()
{
    wf::gfx::RenderDevice* device = EngineDevice;
    if (!device)
        return;
    const wf::gfx::Viewport& vp = device->GetViewport();
    SetPos((int(vp.width) - Region().Width()) / 2, (int(vp.height) - Region().Height()) / 2);
    if (GameEngine)
        GameEngine->Clear(0);
    device->BeginScene();
    SaveUIRenderStates();
    CR4UIBase::Render();
    RestoreUIRenderStates();
    device->EndScene();
    if (GameEngine)
        GameEngine->Present();
}
