/*
 * Keeps a list box and the destination list in step by position: row n of the box is entry n of
 * destinations. UpdateList has to run after destinations changes, since it rebuilds the rows and
 * then reads the selection back through ShowAgreement. Double click, OK and Enter all go through
 * Choose, which refreshes Selected before the request goes out, and then hide the window.
 */
#include "client/npc/CUIWarp.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"

#include <iterator>

CUIWarp::CUIWarp() = default;

CUIWarp::~CUIWarp() = default;

void CUIWarp::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIWarp::Release()
{
    CR4UIBase::Release();
    m_pBtnOk = m_pBtnCancel = nullptr;
    m_pList = nullptr;
    m_pTextAgreement = nullptr;
}

bool CUIWarp::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnOk = FindChildButton("Btn_Ok");
    m_pBtnCancel = FindChildButton("Btn_Cancel");
    m_pList = FindChildList("List_Infos");
    m_pTextAgreement = FindChildString("Text_Agreement");
    return true;
}

void CUIWarp::UpdateList()
{
    if (m_pList) {
        m_pList->ClearItems();
        for (const WarpListEntry& e : destinations)
            m_pList->AddString(e.name);
        // An empty list gets selection -1, so ShowAgreement then keeps the old text.
        m_pList->SetSelection(m_pList->ItemCount() > 0 ? 0 : -1);
    }
    ShowAgreement();
}

void CUIWarp::ShowAgreement()
{
    // The list's selection is the one the main procedure warps to.
    Selected = m_pList ? m_pList->Selection() : -1;
    if (Selected < 0 || Selected >= int(destinations.size()) || !m_pTextAgreement)
        return;
    // The range test above keeps this walk inside the list, even if destinations has shrunk since
    // the box was filled.
    m_pTextAgreement->SetString(std::next(destinations.begin(), Selected)->agreement);
}

void CUIWarp::Choose()
{
    ShowAgreement();
    TheMainProcHost().MsgSend_WarpListSelect();
}

bool CUIWarp::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return true;
    if (code == UIMSG_LIST_SELECT && sender == m_pList) {
        ShowAgreement();
    } else if (code == UIMSG_LIST_DBLCLICK) {
        Choose();
        SetVisible(false);
    } else if (code == UIMSG_PRESSED) {
        if (sender == m_pBtnOk)
            Choose();
        // A press from a button other than OK closes the window without a request.
        SetVisible(false);
    }
    return true;
}

bool CUIWarp::HandleKeyDown(int key)
{
    if (key != UIKEY_ESCAPE && key != UIKEY_RETURN)
        return false;
    if (key == UIKEY_RETURN)
        Choose();
    SetVisible(false);
    return true;
}
