/*
 * Draws the ending layout as a separate full frame, placing it anew at every call so that it
 * follows the size of the view port.
 */
#include "client/hud/CUIEndingDisplay.h"

#include "client/app/ScreenFrame.h"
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
    // A view port 1024 wide and a region 800 wide give x = 112; a region wider than the view port
    // gives a negative x and overhangs both sides.
    SetPos((int(vp.width) - Region().Width()) / 2, (int(vp.height) - Region().Height()) / 2);
    DrawScreenFrame([this] {
        SaveUIRenderStates();
        CR4UIBase::Render();
        RestoreUIRenderStates();
    });
}
