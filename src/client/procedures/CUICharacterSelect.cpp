/*
 * Lays out the character-selection window and turns its buttons and keys into actions. Load
 * spreads the controls over the viewport, and HandleKeyDown feeds Escape and the arrow keys into
 * ReceiveMessage as if the buttons had been pressed, so both ways obey the same checks. The left
 * and right buttons start a turn in ProcCharacterSelect and set the shared CharacterSlotIndex; the
 * others post a message box or go back to the log-in.
 */
#include "client/procedures/CUICharacterSelect.h"

#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/CAPISocket.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/UIChildById.h"
#include "platform/device/RenderDevice.h"
#include "platform/window/DikCodes.h"

void CUICharacterSelect::Release()
{
    m_pBtnLeft = m_pBtnRight = m_pBtnExit = m_pBtnDelete = m_pBtnBack = nullptr;
    m_pText = nullptr;
    CR4UIBase::Release();
}

bool CUICharacterSelect::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnLeft = UIChildById(this, "bt_left");
    m_pBtnRight = UIChildById(this, "bt_right");
    m_pBtnExit = UIChildById(this, "bt_exit");
    m_pBtnDelete = UIChildById(this, "bt_delete");
    m_pBtnBack = UIChildById(this, "bt_back");
    m_pText = FindChildString("text00");
    if (!EngineDevice)
        return true;
    const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
    const int vw = int(vp.width), vh = int(vp.height);
    // The controls keep their size and only their left edges are stretched: a 1024 wide layout in
    // a 2048 wide viewport moves a left edge of 100 to 200. A layout of width 0 is not stretched.
    const float s = Region().Width() != 0 ? float(vw) / float(Region().Width()) : 1.0f;
    int rowY = 0;
    for (CR4UIBase* b : {m_pBtnLeft, m_pBtnRight, m_pBtnExit}) {
        if (!b)
            continue;
        // The row sits 10 pixels above the bottom: at height 768 a 40 high button gets y = 718.
        // The last button found sets rowY, and a 30 high back button then goes to 718 - 15 - 30 =
        // 673.
        rowY = vh - 10 - b->Region().Height();
        b->SetPos(int(float(b->Region().left) * s), rowY);
    }
    if (m_pBtnBack)
        m_pBtnBack->SetPos(int(float(m_pBtnBack->Region().left) * s), rowY - 15 - m_pBtnBack->Region().Height());
    if (m_pBtnDelete)
        m_pBtnDelete->SetPos(int(float(m_pBtnDelete->Region().left) * s), 20);
    // The window takes the whole viewport only now, after its original width has served for the
    // scale.
    SetRect({0, 0, vw, vh});
    return true;
}

bool CUICharacterSelect::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // The null test also keeps a missing sender from matching a button pointer that is itself
    // null.
    if (!sender || (UIManager && !UIManager->IsEnabled()))
        return false;
    if (code != UIMSG_PRESSED)
        return true;
    CGameProcCharacterSelect* proc = ProcCharacterSelect;
    if (!proc)
        return true;
    const int p = proc->CurrentPlace();
    if (sender == m_pBtnLeft || sender == m_pBtnRight) {
        const bool left = sender == m_pBtnLeft;
        // Place 1 is the middle with slot 0, place 2 the left with slot 1 and place 3 the right
        // with slot 2. At an end the outward button is ignored and the other leads back to the
        // middle.
        const int blocked = left ? 2 : 3;
        if (p == blocked)
            return true;
        // A press during a turn is dropped, so target place and slot can't change halfway.
        if (proc->TurnStateValue() == CGameProcCharacterSelect::TURNING)
            return true;
        proc->SetTurnState(CGameProcCharacterSelect::TURNING);
        if (p == 1) {
            proc->SetTargetPlace(left ? 2 : 3);
            // The slot changes as the turn starts, not when it ends.
            CharacterSlotIndex = left ? 1 : 2;
        } else {
            proc->SetTargetPlace(1);
            CharacterSlotIndex = 0;
        }
        if (proc->TurnSound())
            proc->TurnSound()->Play(nullptr, 0.0f, 0.0f);
    } else if (sender == m_pBtnExit) {
        CGameProcedure::MessageBoxPost(GetText(1502), "", CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_EXIT);
    } else if (sender == m_pBtnBack) {
        // The notice is off only around this deliberate disconnect and comes back on before the
        // log-in procedure takes over.
        DisconnectNoticeEnabled = false;
        if (GameSocket)
            GameSocket->Disconnect();
        DisconnectNoticeEnabled = true;
        CGameProcedure::ProcActiveSet(ProcLogIn);
    } else if (sender == m_pBtnDelete) {
        // This button only posts a text with an OK button; no request is sent.
        CGameProcedure::MessageBoxPost(GetText(1501), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
    }
    return true;
}

// The window covers the whole viewport, so the pointer would always count as inside it. Removing
// the two region flags keeps that out of the result.
std::uint32_t CUICharacterSelect::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    return CR4UIBase::HandleMouse(flags, current, previous) & ~(UI_MOUSEPROC_INREGION | UI_MOUSEPROC_PREVINREGION);
}

// Returns true for the keys it handles, even if the press had no effect. The test for a disabled
// interface is needed here because Return goes straight to the procedure, past the one in
// ReceiveMessage.
bool CUICharacterSelect::HandleKeyDown(int key)
{
    namespace dik = platform::dik;
    if (UIManager && !UIManager->IsEnabled())
        return false;
    switch (key) {
    case dik::Escape:
        ReceiveMessage(m_pBtnExit, UIMSG_PRESSED);
        return true;
    case dik::Return:
    case dik::NumpadEnter:
        if (ProcCharacterSelect)
            ProcCharacterSelect->CharacterSelectOrCreate();
        return true;
    case dik::Left:
        ReceiveMessage(m_pBtnLeft, UIMSG_PRESSED);
        return true;
    case dik::Right:
        ReceiveMessage(m_pBtnRight, UIMSG_PRESSED);
        return true;
    default:
        return false;
    }
}
