/*
 * Runs the character window: four tabs, each with a button and a page, and a slide in from and out
 * to the left edge. CreatePages makes the pages as children, Load binds the buttons and selects
 * the state tab, and SelectTab switches pages. Open and Close only set the starting position and a
 * flag; Tick moves the window each frame and hides it at the end of a closing slide. Tick must
 * therefore keep running after Close.
 */
#include "client/character/CUIVarious.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIButton.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

CUIVarious::CUIVarious()
{
    // The pages exist from the start, so the handlers of play can write them before any layout.
    CreatePages(false);
}

CUIVarious::~CUIVarious() = default;

// The state and clan pages are reused whenever they exist, so pointers to them stay valid and
// figures given to the state page before a load survive it. The quest and friends pages are
// rebuilt when fresh is true, which starts the friends page with an empty map.
void CUIVarious::CreatePages(bool fresh)
{
    const auto keep = [this](auto*& page) {
        if (page)
            page->Init(this); // released and kept
        else {
            // page is a reference to the member pointer, so the assignment fills the member, and
            // the type is taken from it; one lambda thus serves pages of different classes.
            page = new std::remove_reference_t<decltype(*page)>(); // owned by the window from Init on
            page->Init(this);
        }
    };
    const auto make = [this, fresh](auto*& page) {
        if (page && !fresh)
            return;
        delete page;
        page = new std::remove_reference_t<decltype(*page)>();
        page->Init(this);
    };
    keep(m_pPageState);
    keep(m_pPageClan);
    make(m_pPageQuest);
    make(m_pPageFriends);
}

void CUIVarious::Release()
{
    // The pages are owned as children, so the pointers below are only cleared; deleting them here
    // would free them twice.
    CR4UIBase::Release(); // deletes the pages and buttons with the other children
    m_pPageState = nullptr;
    m_pPageClan = nullptr;
    m_pPageQuest = nullptr;
    m_pPageFriends = nullptr;
    m_pBtnClan = m_pBtnState = m_pBtnQuest = m_pBtnFriends = m_pBtnClose = nullptr;
    m_pSelectedTab = nullptr;
    m_bOpening = m_bClosing = false;
    m_fSlideOffset = 0.0f;
}

bool CUIVarious::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnClan = FindChildButton("btn_clan");
    m_pBtnState = FindChildButton("Btn_State");
    m_pBtnQuest = FindChildButton("Btn_Quest");
    m_pBtnFriends = FindChildButton("Btn_Friends");
    m_pBtnClose = FindChildButton("Btn_Close");
    CreatePages(true);
    // A new load starts on the state page, the other tabs usable.
    m_pSelectedTab = nullptr;
    // With the selection cleared, SelectTab cannot return early, so the tab buttons and pages are
    // all set again.
    SelectTab(m_pBtnState);
    return true;
}

void CUIVarious::SetVisible(bool show) { SetVisibleWithRules(this, show); }

// The unnamed second flag has no effect here.
void CUIVarious::SetVisibleQuiet(bool show, bool, bool applyRules) { SetVisibleQuietWithRules(this, show, applyRules); }

// Choosing the current tab again does nothing, so repeated presses on the friends tab send no
// further requests.
void CUIVarious::SelectTab(CR4UIButton* tab)
{
    if (!tab || tab == m_pSelectedTab)
        return;
    m_pSelectedTab = tab;
    // Built on each call because Load and Release change the pointers.
    const std::pair<CR4UIButton*, CR4UIBase*> tabs[] = {
        {m_pBtnClan, m_pPageClan}, {m_pBtnState, m_pPageState}, {m_pBtnQuest, m_pPageQuest}, {m_pBtnFriends, m_pPageFriends}};
    for (const auto& [button, page] : tabs) {
        if (!button)
            continue;
        button->SetState(button == tab ? UI_STATE_BUTTON_DOWN : UI_STATE_BUTTON_NORMAL);
        if (page)
            page->SetVisible(button == tab);
    }
    // The friends page asks for its list's status whenever it is chosen, without its refresh button's limit.
    if (tab == m_pBtnFriends && m_pPageFriends)
        m_pPageFriends->MsgSend_FriendStatusRequest(false);
}

bool CUIVarious::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (sender == m_pBtnClose)
        Close();
    else if (sender == m_pBtnClan || sender == m_pBtnState || sender == m_pBtnQuest || sender == m_pBtnFriends)
        SelectTab(static_cast<CR4UIButton*>(sender));
    return true;
}

bool CUIVarious::HandleKeyDown(int key)
{
    if (key != UIKEY_ESCAPE)
        return false;
    // Escape during a closing slide is consumed but not acted on; another Close would put the
    // window back at x 0 and start the slide over.
    if (!m_bClosing)
        Close();
    return true;
}

void CUIVarious::Open()
{
    if (UIManager)
        UIManager->BringToFront(this);
    SetVisible(true);
    // Starts just outside the left edge, which matches an offset of 0 in Tick, where x is the
    // offset minus the width.
    SetPos(-m_rcRegion.Width(), kTop);
    m_fSlideOffset = 0.0f;
    m_bOpening = true;
    m_bClosing = false;
}

void CUIVarious::Close()
{
    SetPos(0, kTop);
    m_fSlideOffset = 0.0f;
    m_bClosing = true;
    m_bOpening = false;
    PlaySound(m_pSnd_CloseUI);
}

// The opening part is fast and slows with the distance left. For a width of 400 and a FrameTime of
// 0.01, the step is 50 at offset 0 and 25 at offset 200. The minimum of 2 lets the slide finish,
// and the width check avoids a division by zero.
float CUIVarious::SlideStep(float width) const
{
    if (width <= 0.0f)
        return 2.0f;
    return std::max(2.0f, (width - m_fSlideOffset) / width * FrameTime * 5000.0f);
}

void CUIVarious::Tick()
{
    // A slide the character-window command started runs as the window's own opening or closing does.
    if (slide.slidingIn || slide.slidingOut) {
        m_fSlideOffset = 0.0f;
        m_bOpening = slide.slidingIn;
        m_bClosing = slide.slidingOut;
        // Cleared once taken over; otherwise the offset would return to 0 each frame and the
        // window would never arrive.
        slide = WindowSlide{};
    }
    const float w = float(m_rcRegion.Width());
    if (m_pPageClan)
        m_pPageClan->AdvanceTimers(FrameTime);
    if (m_bOpening) {
        m_fSlideOffset += SlideStep(w);
        // The cast drops the fraction towards zero, so at width 400 an offset of 399.5 already
        // gives x 0 and ends the opening.
        int x = int(m_fSlideOffset - w);
        if (x >= 0) {
            x = 0;
            m_bOpening = false;
        }
        SetPos(x, m_rcRegion.top);
    } else if (m_bClosing) {
        m_fSlideOffset += SlideStep(w);
        int x = int(-m_fSlideOffset);
        // Closing needs the full width: offset 399.5 gives -399 and goes on, 400 gives -400 and
        // ends. The window is hidden only then, so the whole slide stays visible.
        if (x <= int(-w)) {
            m_bClosing = false;
            SetVisibleQuietWithRules(this, false, true);
            if (UIManager)
                UIManager->ApplyShowRules();
            x = int(-w);
        }
        SetPos(x, m_rcRegion.top);
    }
    for (CR4UIBase* child : m_Children)
        child->Tick();
}
