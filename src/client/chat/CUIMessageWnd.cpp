/*
 * Runs the system message window on a ChatLineView: AddMsg stores, wraps and scrolls, and scroll
 * messages redraw the rows from the bar's position. Load must bind the view before text can be
 * wrapped, as the font and width come from the text control. The off button asks the host to
 * toggle the window, and MoveBy takes the folded form along.
 */
#include "client/chat/CUIMessageWnd.h"

#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/players/MainProcHost.h"
#include "client/ui/UIChildById.h"

CUIMessageWnd::CUIMessageWnd() = default;

CUIMessageWnd::~CUIMessageWnd() = default;

void CUIMessageWnd::Release()
{
    CR4UIBase::Release();
    m_View.Release();
    m_pBtnOff = nullptr;
}

bool CUIMessageWnd::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_View.Bind(*this, FindChildString("text_message"), FindChildScrollBar("scroll"));
    m_pBtnOff = UIChildById(this, "btn_off");
    return true;
}

void CUIMessageWnd::AddMsg(const std::string& text, std::uint32_t color)
{
    if (text.empty())
        return;
    // The stored message and its display lines are separate lists, so both calls are needed; the
    // scroll step then works from the new line count.
    m_View.StoreMessage(text, color);
    m_View.AddLineBuffer(text, color);
    m_View.AdjustScroll();
}

void CUIMessageWnd::AddLineBuffer(const std::string& text, std::uint32_t color) { m_View.AddLineBuffer(text, color); }

void CUIMessageWnd::UpdateTextView(int firstLine) { m_View.UpdateTextView(firstLine); }

bool CUIMessageWnd::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_SCROLL_MOVED) {
        m_View.ShowScrollPosition();
        return true;
    }
    if (code == UIMSG_PRESSED && sender == m_pBtnOff) {
        TheMainProcHost().CommandToggleUIMsgWnd();
        return true;
    }
    return false;
}

bool CUIMessageWnd::MoveBy(int dx, int dy)
{
    if (!CR4UIBase::MoveBy(dx, dy))
        return false;
    if (CUIMessageWnd2* folded = TheMainProcHost().Windows().messageWnd2) {
        // The folded window is aligned by its bottom edge, so its own height is taken off: bottom
        // 500 and height 20 give top 480.
        const UIRect& r = folded->Region();
        folded->SetPos(m_rcRegion.left, m_rcRegion.bottom - r.Height());
    }
    return true;
}

bool CUIMessageWnd::HandleKeyDown(int key) { return CUIChat::HandleEscapeKey(*this, key); }
