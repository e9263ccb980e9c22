/*
 * Runs the creation screen from an emptied own player to the server's answer. Init resets the
 * player's choices, loads the value table and opens the window laid out for the player's nation.
 * Tick then feeds the window its mouse input, works through waiting packets and advances the
 * preview, which Render draws into the rectangle set through SetPreviewRect. A successful answer
 * leads back to character selection, while a refusal posts a message box.
 */
#include "client/procedures/CGameProcCharacterCreate.h"

#include "client/app/ScreenFrame.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "client/cursor/CGameCursor.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CUICharacterCreate.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device/RenderDevice.h"

CGameProcCharacterCreate::CGameProcCharacterCreate()
{
    if (OwnPlayer) {
        OwnPlayer->m_eRace = 255;
        OwnPlayer->m_eClass = 255;
    }
}

CGameProcCharacterCreate::~CGameProcCharacterCreate() = default;

void CGameProcCharacterCreate::Release()
{
    if (UIManager)
        UIManager->BringToFront(nullptr);
    m_pUICharacterCreate.reset();
    m_rcChr = {};
    m_Table.Clear();
    EmptyPreview();
}

// The preview belongs to the own player and not to this procedure, so it is emptied on entry and
// again on leaving. Releasing it also drops its part and plug slots, which are allocated again so
// that the model can be dressed afterwards.
void CGameProcCharacterCreate::EmptyPreview()
{
    if (!OwnPlayer)
        return;
    CR4Chr& preview = OwnPlayer->PreviewModel();
    preview.Release();
    preview.AllocParts(CPlayerBase::kParts);
    preview.AllocPlugs(CPlayerBase::kPlugs);
}

void CGameProcCharacterCreate::Init()
{
    if (UIManager)
        UIManager->BringToFront(nullptr);
    m_rcChr = {};
    m_Table.LoadFromFile("Data\\NewChrValue.tbl");
    if (OwnPlayer) {
        // A new character starts from nothing: neither the looks nor the points of the last one show.
        OwnPlayer->m_eRace = 255;
        OwnPlayer->m_eClass = 255;
        OwnPlayer->m_iFace = 0;
        OwnPlayer->m_iHair = 0;
        OwnPlayer->m_iStrength = OwnPlayer->m_iStamina = OwnPlayer->m_iDexterity = 0;
        OwnPlayer->m_iIntelligence = OwnPlayer->m_iMagicPower = 0;
    }
    EmptyPreview();
    m_pUICharacterCreate = std::make_unique<CUICharacterCreate>();
    m_pUICharacterCreate->Init(UIManager);
    // The nation picks the row and column 23 names the layout file. Without a player or a matching
    // row the window exists but has loaded no layout.
    if (OwnPlayer)
        if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(OwnPlayer->m_eNation))
            m_pUICharacterCreate->LoadFromFile(row->Column(23));
}

void CGameProcCharacterCreate::Tick()
{
    CGameProcedure::Tick();
    if (m_pUICharacterCreate) {
        m_pUICharacterCreate->Tick();
        if (GameInput)
            m_pUICharacterCreate->HandleMouse(GameInput->MouseFlag(), GameInput->MousePos(), GameInput->PrevMousePos());
    }
    SndMgr.Tick();
    if (GameSocket) {
        auto& queue = GameSocket->Queue();
        while (!queue.empty()) {
            // A packet leaves the queue after it was handled. One that is refused ends the loop
            // and stays in front, so the packets behind it wait as well.
            if (!ProcessPacket(*queue.front()))
                break;
            queue.pop_front();
        }
    }
    if (OwnPlayer) {
        CR4Chr& preview = OwnPlayer->PreviewModel();
        // Moved before its tick, so that the preview is advanced at the player's present place.
        preview.SetPosition(OwnPlayer->Position());
        preview.Tick(FRAME_ADVANCE);
    }
}

void CGameProcCharacterCreate::Render()
{
    // Later drawing covers earlier drawing: the preview lies over the window, message boxes over
    // the preview, and the cursor on top.
    DrawScreenFrame([this] {
        if (UIManager)
            UIManager->Render();
        if (OwnPlayer)
            OwnPlayer->RenderInventoryModel(m_rcChr);
        RenderMessageBoxes();
        if (SoftwareCursor)
            SoftwareCursor->Render();
    });
}

bool CGameProcCharacterCreate::ProcessPacket(Packet& packet)
{
    // The base class looks at the packet first; the opcode is read here once it has declined.
    if (ProcessBasePacket(packet))
        return true;
    if (packet.ReadUInt8() != std::uint8_t(GameOpcode::NewCharacter))
        return false;
    const int result = packet.ReadUInt8();
    if (result == 0)
        ProcActiveSet(ProcCharacterSelect);
    else
        ReportCreateError(result);
    if (UIManager)
        UIManager->SetEnabled(false);
    return true;
}

void CGameProcCharacterCreate::ReportCreateError(int code)
{
    static constexpr int kTexts[11] = {0, 1911, 1907, 1912, 1902, 1906, 1905, 1908, 1910, 1904, 1913};
    // The code is the index into the table, whose entry 0 just fills the place. Code 3 gives text
    // 1912; a code outside 1 to 10, such as 11, gives 1915.
    const int text = (code >= 1 && code <= 10) ? kTexts[code] : 1915;
    MessageBoxPost(GetText(text), GetText(1901), CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
}
