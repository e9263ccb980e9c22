/*
 * Shows one page of the help layout at a time and turns pages by button or key. Which page is
 * current is not stored: TurnPage finds it by looking for the first visible one, so the pages' own
 * visibility is the state. Load sets this up by showing a single page, and buttons and keys then
 * share TurnPage and SetVisible.
 */
#include "client/chat/CUIHelp.h"

#include "R4Base/ui/CR4UIButton.h"
#include "client/ui/CUIManager.h"
#include "client/ui/UIChildById.h"

#include <string>

namespace {
constexpr int kPageUp = 201, kPageDown = 209;
}

CUIHelp::CUIHelp() = default;

CUIHelp::~CUIHelp() = default;

void CUIHelp::Release()
{
    CR4UIBase::Release();
    for (CR4UIBase*& page : m_pPages)
        page = nullptr;
    m_pBtnLeft = m_pBtnRight = m_pBtnClose = nullptr;
}

bool CUIHelp::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    // Stays true until a page is found, so the lowest page present is the one shown: without Page0
    // that is Page1.
    bool first = true;
    for (int i = 0; i < kPages; ++i) {
        m_pPages[i] = UIChildById(this, "Page" + std::to_string(i));
        if (m_pPages[i]) {
            m_pPages[i]->SetVisible(first);
            first = false;
        }
    }
    m_pBtnClose = FindChildButton("Btn_Close");
    m_pBtnLeft = FindChildButton("Btn_Left");
    m_pBtnRight = FindChildButton("Btn_Right");
    return true;
}

void CUIHelp::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUIHelp::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return false;
    if (sender == m_pBtnClose)
        SetVisible(false);
    else if (sender == m_pBtnLeft || sender == m_pBtnRight)
        TurnPage(sender == m_pBtnRight);
    return false;
}

void CUIHelp::TurnPage(bool forward)
{
    int current = -1;
    for (int i = 0; i < kPages && current < 0; ++i)
        if (m_pPages[i] && m_pPages[i]->IsVisible())
            current = i;
    // From page 2, forward gives 0 and back gives 1; from page 0, back gives 0 and the test below
    // leaves it shown. With no page visible current is -1, and both directions give 0.
    const int next = forward ? (current < kPages - 1 ? current + 1 : 0) : (current > 0 ? current - 1 : 0);
    if (next == current)
        return;
    // A page the layout does not have leaves every page hidden.
    for (CR4UIBase* page : m_pPages)
        if (page)
            page->SetVisible(false);
    if (m_pPages[next])
        m_pPages[next]->SetVisible(true);
}

bool CUIHelp::HandleKeyDown(int key)
{
    // The keys act as the buttons do, whether or not the layout has them.
    if (key == UIKEY_ESCAPE)
        SetVisible(false);
    else if (key == kPageUp || key == kPageDown)
        TurnPage(key == kPageDown);
    else
        return false;
    return true;
}
