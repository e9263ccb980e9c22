/*
 * Draws the mouse cursor from layout images in place of the system cursor. Load hides the system
 * cursor and binds the images, Tick moves them to the mouse, and Render draws the current one; the
 * destructor gives the system cursor back.
 */
#include "client/cursor/CGameCursor.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIImage.h"
#include "client/input/CGameInput.h"
#include "client/ui/UIRenderStates.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

CGameCursor* SoftwareCursor = nullptr;

CGameCursor::~CGameCursor()
{
    // Set only once Load has succeeded, so a failed layout leaves the system cursor untouched.
    if (m_bHidSystem) {
        SetSystemCursor(m_hRememberedSystem);
        ShowSystemCursor(true);
    }
}

bool CGameCursor::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_hRememberedSystem = CurrentSystemCursor();
    m_bHidSystem = true;
    ShowSystemCursor(false);
    for (int i = 0; i < kImageCount; ++i)
        m_pImages[std::size_t(i)] = FindChildImage(fmt::format("Image_Cursor{:02}", i));
    return true;
}

void CGameCursor::Tick()
{
    // Hides the system cursor again if other code has shown it meanwhile.
    if (IsSystemCursorShown())
        ShowSystemCursor(false);
    if (!GameInput)
        return;
    const UIPoint p = GameInput->MousePos();
    for (CR4UIImage* image : m_pImages)
        if (image)
            image->SetPos(p.x, p.y);
}

void CGameCursor::Render()
{
    // Index 255, which means no cursor, is stopped here before it can reach the array.
    if (m_iCurrent >= kImageCount || !m_pImages[m_iCurrent])
        return;
    SaveUIRenderStates();
    wf::gfx::RenderDevice* device = EngineDevice;
    std::uint32_t z = 0;
    if (device) {
        // Depth testing is off for the draw so the scene cannot cover the cursor, and the old
        // value is put back afterwards.
        z = device->GetRenderState(wf::gfx::RenderState::ZEnable);
        device->SetRenderState(wf::gfx::RenderState::ZEnable, wf::gfx::ZBuffer::Off);
    }
    m_pImages[m_iCurrent]->Render();
    if (device)
        device->SetRenderState(wf::gfx::RenderState::ZEnable, z);
    RestoreUIRenderStates();
}
