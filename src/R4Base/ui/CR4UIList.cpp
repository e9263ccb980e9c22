/*
 * Shows rows of text as child string objects, with a green outline around the selected one. The
 * child list owns the rows, while m_ListString holds the same pointers in row order and gives them
 * their indexes. Adding a row or moving the scroll bar runs UpdateLayout, which places the rows
 * and decides which are visible. Mouse hits are tested against those rectangles, and the parent is
 * told of the choice by message.
 */
#include "R4Base/ui/CR4UIList.h"

#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/CR4UITrackBar.h"
#include "R4Base/ui/UIDraw.h"
#include "R4Base/ui/UILoadHelpers.h"
#include "platform/base/CodePage.h"

#include <algorithm>

// The face name is converted to the code page in use; if the conversion yields nothing, the plain
// ASCII name is used.
const std::string kDefaultListFace = [] {
    std::string s = platform::Utf8ToCodePage("\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4");
    return s.empty() ? std::string("GulimChe") : s;
}();

CR4UIList::CR4UIList()
{
    m_eType = UI_TYPE_LIST;
    ResetFont();
}

// Sets the values that later rows are created with; rows already in the list keep their font and
// colour.
void CR4UIList::ResetFont()
{
    m_szFontName = kDefaultListFace;
    m_iFontHeight = 10;
    m_bFontBold = 0;
    m_bFontItalic = 0;
    m_crFont = 0xFFFFFFFF;
}

void CR4UIList::Release()
{
    CR4UIBase::Release(); // deletes the items with the other children
    // The rows are gone by now, so the pointers to them must be dropped.
    m_ListString.clear();
    m_iCurSel = 0;
    m_pScrollBarRef = nullptr;
    ResetFont();
}

bool CR4UIList::Load(File& file)
{
    using namespace ui_load;
    if (!CR4UIBase::Load(file))
        return false;
    std::string face;
    // The font values follow the name and are read only when it was accepted; otherwise the
    // present ones stay.
    if (ReadSizedText(file, CR4UIString::kMaxFaceLength, "CR4UIList: invalid font name length", face)) {
        m_szFontName = face;
        m_iFontHeight = ReadI32(file, 0);
        m_crFont = ReadU32(file, 0);
        m_bFontBold = ReadI32(file, 0);
        m_bFontItalic = ReadI32(file, 0);
    }
    m_pScrollBarRef = nullptr;
    for (CR4UIBase* child : m_Children)
        if (child->UIType() == UI_TYPE_SCROLLBAR)
            m_pScrollBarRef = static_cast<CR4UIScrollBar*>(child); // the last visited came first in the file
    return true;
}

// Returns null for an index outside the list, which also covers an empty list, so callers can pass
// a selection unchecked.
CR4UIString* CR4UIList::Item(int index) const
{
    return index >= 0 && index < ItemCount() ? m_ListString[std::size_t(index)] : nullptr;
}

bool CR4UIList::SetItemColor(int index, std::uint32_t color)
{
    CR4UIString* item = Item(index);
    if (!item)
        return false;
    item->SetColor(color);
    return true;
}

// Appends a row and returns its index, so the third row gives 2. Font and text must be set before
// UpdateLayout, which measures the row with them.
int CR4UIList::AddString(const std::string& text)
{
    auto* item = new CR4UIString();
    item->Init(this); // owned by the list as a child from here on
    item->SetFont(m_szFontName, m_iFontHeight, m_bFontBold != 0, m_bFontItalic != 0);
    item->SetColor(m_crFont);
    item->SetString(text);
    m_ListString.push_back(item);
    UpdateLayout();
    return ItemCount() - 1;
}

bool CR4UIList::GetString(int index, std::string& out) const
{
    // Cleared first, so a bad index leaves an empty string and not the caller's old text.
    out.clear();
    const CR4UIString* item = Item(index);
    if (!item)
        return false;
    out = item->GetString();
    return true;
}

// Returns the first row whose text is exactly equal, case included, or null. Later duplicates are
// not found.
CR4UIString* CR4UIList::FindString(const std::string& text) const
{
    for (CR4UIString* item : m_ListString)
        if (item->GetString() == text)
            return item;
    return nullptr;
}

// Deletes the rows but keeps the font settings and the scroll bar, which is set back to zero and
// hidden. The selection returns to 0, so the next row added becomes the selected one.
void CR4UIList::ClearItems()
{
    for (CR4UIString* item : m_ListString)
        delete item;
    m_ListString.clear();
    m_iCurSel = 0;
    if (m_pScrollBarRef) {
        if (CR4UITrackBar* track = m_pScrollBarRef->TrackBar()) {
            if (track->Min() != 0 || track->Max() != 0) {
                track->SetRange(0, 0);
                track->SetPosRaw(0);
                track->UpdateThumbPos();
            }
        }
        m_pScrollBarRef->SetCurrentPos(0);
        m_pScrollBarRef->SetVisibleQuiet(false);
    }
}

// Hides the rows before the scroll position and stacks the others from the top of the region, each
// as high as its measured text. Rows end at the scroll bar's left edge when there is one, so the
// two do not overlap.
void CR4UIList::UpdateLayout()
{
    int y = m_rcRegion.top;
    int skip = 0;
    int right = m_rcRegion.right;
    if (m_pScrollBarRef) {
        skip = m_pScrollBarRef->Pos();
        right = m_pScrollBarRef->Region().left;
    }
    for (int i = 0; i < ItemCount(); ++i) {
        CR4UIString* item = m_ListString[std::size_t(i)];
        if (i < skip) {
            item->SetVisibleQuiet(false);
            continue;
        }
        // A row without a font keeps a height of 0, so the next row starts at the same place.
        int w = 0, h = 0;
        if (item->Font())
            item->Font()->GetTextExtent(item->GetString(), w, h);
        item->SetPos(m_rcRegion.left, y);
        item->SetRect({m_rcRegion.left, y, right, y + h});
        y += h;
        // The row's lower edge must lie above the region's: with a region from 100 to 130 and rows
        // 10 high, those ending at 110 and 120 are shown, but the one ending at 130 is not.
        item->SetVisibleQuiet(y < m_rcRegion.bottom);
    }
    if (m_pScrollBarRef) {
        if (CR4UITrackBar* track = m_pScrollBarRef->TrackBar()) {
            if (track->Pos() != 0) {
                track->SetPosRaw(std::max(track->Min(), std::min(0, track->Max())));
                track->UpdateThumbPos();
            }
        }
        m_pScrollBarRef->SetVisibleQuiet(false);
        m_pScrollBarRef->SetRangeMax(ItemCount());
    }
}

// Selects the row under a click or double click and tells the parent. A hidden or disabled list
// returns 0 without passing the input on.
std::uint32_t CR4UIList::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible || m_eState == UI_STATE_LIST_DISABLE)
        return 0;
    if (IsIn(current) && (flags & (MOUSE_LBCLICK | MOUSE_LBDBLCLK))) {
        int hit = -1;
        for (int i = 0; i < ItemCount() && hit < 0; ++i) {
            CR4UIString* item = m_ListString[std::size_t(i)];
            // Rows that were scrolled away keep their old rectangles, so visibility has to be
            // tested as well.
            if (item->IsVisible() && item->Region().Contains(current))
                hit = i;
        }
        // A press between items chooses nothing: reporting it would make the owner act again on the
        // old selection.
        if (hit < 0)
            return CR4UIBase::HandleMouse(flags, current, previous);
        // Stored before the message goes out, so a parent that asks for the selection gets the new
        // one.
        m_iCurSel = hit;
        // If both flags are set, the single click wins and no double-click message is sent.
        if (flags & MOUSE_LBCLICK) {
            if (m_pParent)
                m_pParent->ReceiveMessage(this, UIMSG_LIST_SELECT);
            return UIMSG_LIST_SELECT | UI_MOUSEPROC_DONESOMETHING;
        }
        if (m_pParent)
            m_pParent->ReceiveMessage(this, UIMSG_LIST_DBLCLICK);
        return UIMSG_LIST_DBLCLICK | UI_MOUSEPROC_DONESOMETHING;
    }
    return CR4UIBase::HandleMouse(flags, current, previous);
}

// Only this list's own scroll bar causes a new layout. Other messages are accepted without effect
// and are not passed to the parent.
bool CR4UIList::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code == UIMSG_SCROLL_MOVED && sender && sender == m_pScrollBarRef)
        UpdateLayout();
    return true;
}

void CR4UIList::Render()
{
    CR4UIBase::Render();
    if (!m_bVisible)
        return;
    // The selection starts at 0, so the first row is outlined before anything is clicked; an empty
    // list gives null and no outline.
    const CR4UIString* sel = Item(m_iCurSel);
    if (!sel)
        return;
    const UIRect& r = sel->Region();
    const std::uint32_t green = 0xFF00FF00;
    // The first corner is repeated as the fifth point to close the outline, which makes four
    // lines.
    const UIColorVertex v[5] = {
        {float(r.left), float(r.top), 0.9f, 1.0f, green},    {float(r.right), float(r.top), 0.9f, 1.0f, green},
        {float(r.right), float(r.bottom), 0.9f, 1.0f, green}, {float(r.left), float(r.bottom), 0.9f, 1.0f, green},
        {float(r.left), float(r.top), 0.9f, 1.0f, green},
    };
    ui_draw::DrawColored(ui_draw::Prim::LineStrip, v, 5, 4, nullptr, 0, true);
}

void CR4UIList::CopyOwnValues(const CR4UIBase& source)
{
    const auto& src = static_cast<const CR4UIList&>(source);
    m_iCurSel = src.m_iCurSel;
    m_szFontName = src.m_szFontName;
    m_iFontHeight = src.m_iFontHeight;
    m_bFontBold = src.m_bFontBold;
    m_bFontItalic = src.m_bFontItalic;
    m_crFont = src.m_crFont;
    // The copies of the source's items, in the source's order: children were copied front to back and
    // inserted at the front, so the item copies sit in the child list in reverse; match them by position.
    m_ListString.clear();
    m_pScrollBarRef = nullptr;
    // Source children A, B, C give copies in the order C, B, A. Reading them backwards restores A,
    // B, C, so B at position 1 finds its own copy at position 1.
    std::vector<CR4UIBase*> copies(m_Children.rbegin(), m_Children.rend());
    std::vector<const CR4UIBase*> originals;
    for (const CR4UIBase* c : src.Children())
        if (CreateByType(c->UIType()))
            originals.push_back(c);
    // Goes through the source's rows, not its children, so the copies get the same indexes as the
    // originals. A row without a matching copy is left out.
    for (const CR4UIString* item : src.m_ListString) {
        const auto it = std::find(originals.begin(), originals.end(), item);
        if (it != originals.end() && std::size_t(it - originals.begin()) < copies.size())
            m_ListString.push_back(static_cast<CR4UIString*>(copies[std::size_t(it - originals.begin())]));
    }
}
