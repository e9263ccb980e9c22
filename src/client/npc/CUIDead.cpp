/*
 * Runs the window that lets a dead player choose how to come back. Open places it by the death
 * box; a click on the town text sends the request at once, while the other text first goes through
 * a message box whose answer returns in OnChildDialogResult. Both ways end in
 * MsgSend_Regeneration, which lets one request through until the state is cleared. Sending does
 * not hide the window; OnRegenerated does.
 */
#include "client/npc/CUIDead.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/ItemSlot.h"
#include "client/items/CUIInventory.h"
#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

CUIDead::CUIDead() = default;

CUIDead::~CUIDead() = default;

bool CUIDead::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    // Either text may be missing from the layout, so later uses compare or check the pointers.
    m_pTextAlive = FindChildString("Text_Alive");
    m_pTextTown = FindChildString("Text_Town");
    if (m_pTextAlive)
        m_pTextAlive->SetString(GetText(6601));
    if (m_pTextTown)
        m_pTextTown->SetString(GetText(6600));
    // The box is a window of its own under the UI manager, so it is drawn and takes the mouse.
    m_MsgBox.Init(UIManager);
    if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(2)) {
        m_MsgBox.LoadFromFile(row->Column(26));
        npcwnd::CentreOnScreen(m_MsgBox);
    }
    m_MsgBox.SetVisibleQuiet(false);
    return true;
}

void CUIDead::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIDead::Open(const UIRect& deathBox)
{
    if (IsVisible())
        return;
    constexpr int kGap = 10;
    const int screenW = npcwnd::ScreenWidth(), screenH = npcwnd::ScreenHeight();
    const int w = Region().Width(), h = Region().Height();
    // Below the death box if it fits, else above: with a box from 500 to 700, height 100 and
    // screen height 768, 710 + 100 is too low, so top becomes 390.
    int top = deathBox.bottom + kGap;
    if (top + h > screenH)
        top = deathBox.top - kGap - h;
    top = std::max(top, 0);
    SetPos((screenW - w) / 2, top);
    const UIRect& box = m_MsgBox.Region();
    // Starts level with this window but is pulled up if its own height would pass the bottom of
    // the screen.
    m_MsgBox.SetPos((screenW - box.Width()) / 2, std::max(std::min(top, screenH - box.Height()), 0));
    SetVisible(true);
}

void CUIDead::OnRegenerated()
{
    // Reopens the way for a request at the next death, even if the window is already hidden.
    m_bSent = false;
    if (m_MsgBox.IsVisible())
        m_MsgBox.SetVisible(false);
    if (IsVisible())
        SetVisible(false);
}

void CUIDead::SetVisibleQuiet(bool show, bool second, bool applyRules)
{
    if (second)
        return;
    SetVisibleQuietWithRules(this, show, applyRules);
}

// Adds up stack counts over worn and carried slots, not the number of slots; empty slots and a
// missing inventory count as nothing.
int CUIDead::CountRevivalItems()
{
    const CUIInventory* inventory = TheMainProcHost().Windows().inventory;
    if (!inventory)
        return 0;
    int count = 0;
    const auto add = [&count](const ItemSlot* slot) {
        if (slot && slot->basic && slot->basic->dwID == kRevivalItem)
            count += slot->count;
    };
    for (const ItemSlot* slot : inventory->equipment)
        add(slot);
    for (const ItemSlot* slot : inventory->bag)
        add(slot);
    return count;
}

// Picks one of three dialogs: code 1 asks yes or no, code 2 reports too few items and code 3 too
// low a level. The level is tested first, so a low-level player gets that notice whatever the bag
// holds.
void CUIDead::AskOnTheSpot()
{
    // Without an own player the level counts as 0, and so does the need.
    const int level = OwnPlayer ? OwnPlayer->m_iLevel : 0;
    const int need = level * kItemsPerLevel;
    int code = 1;
    int style = CUIMessageBox::STYLE_YESNO;
    std::string text;
    if (level < kLowestLevelOnTheSpot) {
        code = 3;
        style = CUIMessageBox::STYLE_OK;
        text = format_text_resource(6604, need);
    } else if (CountRevivalItems() < need) {
        code = 2;
        style = CUIMessageBox::STYLE_OK;
        text = GetText(6602);
    } else {
        text = format_text_resource(6603, need);
    }
    m_MsgBox.SetButtonStyle(style);
    m_MsgBox.SetText(text);
    // The same box serves all three cases, so text left in its edit field is cleared before each
    // showing.
    if (CR4UIEdit* edit = m_MsgBox.EditCommon())
        edit->SetString("");
    m_MsgBox.ShowAsChildDialog(code, this);
}

bool CUIDead::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_STRING_CLICK || !sender)
        return true;
    if (sender == m_pTextTown)
        MsgSend_Regeneration(1);
    else if (sender == m_pTextAlive)
        AskOnTheSpot();
    return true;
}

void CUIDead::OnChildDialogResult(int code, int result)
{
    // Codes 2 and 3 are plain notices, so closing them sends nothing.
    if (code == 1 && result == 1)
        MsgSend_Regeneration(2);
}

std::uint32_t CUIDead::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    std::uint32_t done = CR4UIBase::HandleMouse(flags, current, previous);
    // The strings keep their own visible flags while the dialog is hidden.
    if (!IsVisible() || !(flags & (MOUSE_LBCLICKED | MOUSE_LBDBLCLK)))
        return done;
    // A left click on a visible text is reported as handled even when the base call did not say
    // so.
    for (const CR4UIString* text : {m_pTextAlive, m_pTextTown})
        if (text && text->IsVisible() && text->IsIn(current))
            done |= UI_MOUSEPROC_CHILDDONESOMETHING;
    return done;
}

// Choice 1 comes from the town text, 2 from the confirmed dialog. OnRegenerated clears m_bSent but
// not the player's state, which must also be back at 1 or below before another request goes out.
void CUIDead::MsgSend_Regeneration(std::uint8_t choice)
{
    if (m_bSent || (OwnPlayer && OwnPlayer->m_iRegenerationState > 1))
        return;
    npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::Regeneration)).U8(choice));
    WriteLog("Send Regeneration");
    if (OwnPlayer)
        OwnPlayer->m_iRegenerationState = 2;
    m_bSent = true;
}
