/*
 * Sends the request for a stat or skill re-point and owns the confirmation dialog that goes with
 * it. Load creates that dialog next to the menu, Close hides both, and Release takes the dialog
 * down before the menu's own base. ReceiveMessage holds back both requests while
 * g_WaitingForServer is set, but closing still works then. MsgSend_Repoint also records which kind
 * was asked for last.
 */
#include "client/npc/CUINPCChangeEvent.h"

#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kRefusal = 0xFFFF3B3B;
} // namespace

CUINPCChangeEvent::CUINPCChangeEvent() = default;

CUINPCChangeEvent::~CUINPCChangeEvent() = default;

void CUINPCChangeEvent::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUINPCChangeEvent::Release()
{
    // The dialog gets its own Release while the object still exists; the reset then destroys it
    // and leaves PointInitDlg returning null.
    if (m_pPointInit)
        m_pPointInit->Release();
    m_pPointInit.reset();
    CR4UIBase::Release();
    m_pBtnStat = m_pBtnSkill = m_pBtnClose = nullptr;
}

bool CUINPCChangeEvent::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnStat = FindChildButton("Btn_repoint0");
    m_pBtnSkill = FindChildButton("Btn_repoint1");
    m_pBtnClose = FindChildButton("Btn_close");
    m_pPointInit = std::make_unique<CUIPointInitDlg>();
    // The confirmation is a window of its own under the UI manager, so it is drawn and takes the mouse.
    m_pPointInit->Init(UIManager);
    const std::uint8_t nation = OwnPlayer ? OwnPlayer->m_eNation : 0;
    // With no table row for the nation the dialog still exists, but no layout is loaded into it.
    if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(nation))
        m_pPointInit->LoadFromFile(row->Column(42));
    npcwnd::CentreOnScreenByHalves(*m_pPointInit);
    m_pPointInit->SetVisibleQuiet(false);
    return true;
}

void CUINPCChangeEvent::Close()
{
    SetVisible(false);
    if (m_pPointInit && m_pPointInit->IsVisible())
        m_pPointInit->SetVisible(false);
}

void CUINPCChangeEvent::MsgSend_Repoint(bool stat)
{
    npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::ClassChange)).U8(5).U8(stat ? 1 : 2));
    LastRequestStat = stat;
}

bool CUINPCChangeEvent::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (sender == m_pBtnClose) {
        Close();
    } else if (sender == m_pBtnStat && !g_WaitingForServer) {
        const CUIInventory* inventory = TheMainProcHost().Windows().inventory;
        if (!inventory) {
            // Without the inventory window the equipment cannot be checked, so the menu closes and
            // nothing is sent.
            Close();
        } else if (std::any_of(inventory->equipment.begin(), inventory->equipment.end(),
                               [](const ItemSlot* slot) { return slot != nullptr; })) {
            // A stat re-point needs every equipment slot empty: a single worn item closes the menu
            // and shows text 6112 instead of sending.
            Close();
            ThePlayerHost().AddMessage(GetText(6112), kRefusal);
        } else {
            MsgSend_Repoint(true);
        }
    } else if (sender == m_pBtnSkill && !g_WaitingForServer) {
        // The skill re-point has no equipment condition and is sent directly.
        MsgSend_Repoint(false);
    }
    return true;
}

bool CUINPCChangeEvent::HandleKeyDown(int key)
{
    if (key != UIKEY_ESCAPE)
        return false;
    // Goes through the same path as a press on the close button, so Escape hides the confirmation
    // as well.
    return ReceiveMessage(m_pBtnClose, UIMSG_PRESSED);
}
