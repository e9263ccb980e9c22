/*
 * Takes a new clan's name and hands it on in two steps. Open shows the entry with an empty,
 * focused field; a Yes then stores the bounded text in ClanName, posts the price question and
 * hides the entry. The controls bound in Load are tested for null before each use, so a layout
 * that lacks one still works.
 */
#include "client/clan/CUICreateClanName.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/npc/CUIInn.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "platform/base/Dbcs.h"

CUICreateClanName::CUICreateClanName() = default;

CUICreateClanName::~CUICreateClanName() = default;

void CUICreateClanName::Release()
{
    CR4UIBase::Release();
    m_pTextMessage = nullptr;
    m_pEditClan = nullptr;
}

bool CUICreateClanName::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pTextMessage = FindChildString("Text_Message");
    m_pEditClan = FindChildEdit("Edit_Clan");
    return true;
}

std::string CUICreateClanName::BoundedName(const std::string& name)
{
    // With 19 single bytes followed by a two-byte character, the cut falls back to 19 bytes.
    return name.substr(0, platform::DbcsSafeLength(name, kMaxNameBytes));
}

void CUICreateClanName::Open(int textNumber)
{
    m_iText = textNumber;
    if (m_pTextMessage)
        m_pTextMessage->SetString(GetText(textNumber));
    // SetVisible returns early when the entry is already open, so the field is emptied and focused
    // here and not there.
    SetVisible(true);
    if (m_pEditClan) {
        m_pEditClan->SetString("");
        m_pEditClan->SetFocus();
    }
}

void CUICreateClanName::SetVisible(bool show)
{
    if (show == m_bVisible)
        return;
    // The focus is given up before hiding, so that typing does not go on into a hidden field.
    if (!show && m_pEditClan)
        m_pEditClan->KillFocus();
    SetVisibleWithRules(this, show);
}

bool CUICreateClanName::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (npcwnd::IdIs(sender, "btn_yes")) {
        const std::string typed = m_pEditClan ? m_pEditClan->GetString() : std::string();
        // Yes on an empty field keeps the entry open and posts nothing.
        if (typed.empty())
            return true;
        // The name must be stored before the box is posted, because the confirmation reads it from
        // here.
        ClanName = BoundedName(typed);
        TheMainProcHost().MessageBoxPost(format_text_resource(6506, CUIInn::kClanPrice), "",
                                         CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_CLAN_CREATE);
        SetVisible(false);
    } else if (npcwnd::IdIs(sender, "btn_no")) {
        SetVisible(false);
    }
    return true;
}
