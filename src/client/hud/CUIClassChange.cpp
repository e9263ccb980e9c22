/*
 * Runs the class promotion dialog and keeps what is needed to undo a promotion. Open picks the
 * controls for the kind and, for an offer, remembers the current class. The class button then
 * changes the own character, sends the request, rebuilds the skill tree and empties the hot-key
 * bar after copying its records. RevertClassChange goes back from the remembered class and those
 * records, so it depends on an offer having been shown first.
 */
#include "client/hud/CUIClassChange.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"

#include <string>

namespace {

void Show(CR4UIBase* w, bool show)
{
    if (w)
        w->SetVisible(show);
}

// The skill tree builds the icons of the own class again.
void RebuildSkillTree()
{
    if (CUISkillTreeDlg* tree = TheMainProcHost().Windows().skillTree)
        tree->InitIconUpdate();
}

} // namespace

CUIClassChange::CUIClassChange() = default;

CUIClassChange::~CUIClassChange() = default;

std::uint8_t CUIClassChange::MasterClassOf(std::uint8_t classCode)
{
    // Novice 101 becomes 105 and 204 becomes 211. A master code such as 105 falls to the default,
    // so applying the mapping to its own result changes nothing.
    switch (classCode) {
    case 101: return 105;
    case 102: return 107;
    case 103: return 109;
    case 104: return 111;
    case 201: return 205;
    case 202: return 207;
    case 203: return 209;
    case 204: return 211;
    default: return classCode;
    }
}

void CUIClassChange::Release()
{
    CR4UIBase::Release();
    m_pBtnOk = m_pBtnCancel = m_pBtnClass = nullptr;
    m_pTextWarning = m_pTextInfo = m_pTextMessage = nullptr;
    // The undo state goes together with the controls, so a refusal that arrives after a release
    // finds no offer and changes nothing.
    m_bOfferShown = m_bHotKeysReleased = false;
    m_DeletedHotKeys.clear();
}

bool CUIClassChange::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnOk = FindChildButton("Btn_Ok");
    m_pBtnCancel = FindChildButton("Btn_Cancel");
    m_pBtnClass = FindChildButton("Btn_Class");
    m_pTextWarning = FindChildString("Text_Waring");
    m_pTextInfo = FindChildString("Text_info");
    m_pTextMessage = FindChildString("Text_Message");
    return true;
}

void CUIClassChange::Open(int kind)
{
    m_iKind = kind;
    SetVisible(true);
    // Hides the controls first, so that reopening with another kind shows none of the last kind's.
    // A kind outside 1 to 3 then leaves only the message control, with the text it had before.
    for (CR4UIBase* w : {static_cast<CR4UIBase*>(m_pBtnOk), static_cast<CR4UIBase*>(m_pBtnCancel),
                         static_cast<CR4UIBase*>(m_pBtnClass), static_cast<CR4UIBase*>(m_pTextWarning),
                         static_cast<CR4UIBase*>(m_pTextInfo)})
        Show(w, false);
    Show(m_pTextMessage, true);
    const auto message = [this](int text) {
        if (m_pTextMessage)
            m_pTextMessage->SetString(GetText(text));
    };
    switch (kind) {
    case 1: {
        message(1303);
        Show(m_pBtnClass, true);
        Show(m_pBtnCancel, true);
        Show(m_pTextInfo, true);
        if (!OwnPlayer)
            break;
        // Must be taken here, before the class button can overwrite m_eClass: this is the value a
        // refusal restores.
        m_byRememberedClass = OwnPlayer->m_eClass;
        m_bOfferShown = true;
        const std::uint8_t master = MasterClassOf(m_byRememberedClass);
        std::string name;
        // The name is set only when there is a master class to offer; for a class that maps to
        // itself the control keeps its earlier text.
        if (master != m_byRememberedClass && m_pTextInfo && CGameBase::GetTextByClass(master, name))
            m_pTextInfo->SetString(name);
        break;
    }
    case 2:
        message(1302);
        Show(m_pBtnOk, true);
        break;
    case 3:
        message(1301);
        Show(m_pBtnOk, true);
        break;
    default: break;
    }
}

bool CUIClassChange::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (sender == m_pBtnOk || sender == m_pBtnCancel) {
        SetVisible(false);
    } else if (sender == m_pBtnClass) {
        if (OwnPlayer) {
            OwnPlayer->m_eClass = MasterClassOf(OwnPlayer->m_eClass);
            TheMainProcHost().RefreshStatePage();
            // The third byte is read after the assignment above, so it carries the new class: a
            // character of class 101 sends 105.
            const std::uint8_t packet[4] = {0x34, 0x02, OwnPlayer->m_eClass, 0x00};
            ThePlayerHost().Send(packet, 4);
        }
        // Has to follow the class change, because the tree builds its icons from the class the
        // character has now.
        RebuildSkillTree();
        if (CUIHotKeyDlg* hotKeys = TheMainProcHost().Windows().hotKey) {
            // The records must be copied before ReleaseItems clears the bar, or there would be
            // nothing to restore after a refusal.
            m_DeletedHotKeys = hotKeys->Records();
            hotKeys->ReleaseItems();
        }
        m_bHotKeysReleased = true;
        SetVisible(false);
    }
    return true;
}

void CUIClassChange::RevertClassChange()
{
    if (!m_bOfferShown || !OwnPlayer)
        return;
    // Put back before the tree is rebuilt, for the same reason as in the promotion.
    OwnPlayer->m_eClass = m_byRememberedClass;
    RebuildSkillTree();
    // The keys the promotion deleted come back as they were then (a key placed since, and saved, must
    // not decide), and are saved again.
    if (CUIHotKeyDlg* hotKeys = TheMainProcHost().Windows().hotKey; hotKeys && m_bHotKeysReleased)
        hotKeys->Restore(m_DeletedHotKeys);
    // With the flag down, another refusal leaves the bar alone instead of restoring an empty list
    // over it.
    m_bHotKeysReleased = false;
    m_DeletedHotKeys.clear();
    TheMainProcHost().RefreshStatePage();
}
