/*
 * Computes where a text is drawn and which part of it the font object holds. Changes to font,
 * style or region go through UpdateLayout, as does setting a non-empty text; it measures with the
 * font and hands it the visible part. Multi-line layout records the byte offset of each line in
 * m_LineStarts, and SetStartLine builds the visible page from those offsets. Render then just
 * draws what the font holds. Without a font, layout and measuring do nothing, so CreateResources
 * has to run before Load or SetFont can have an effect on it.
 */
#include "R4Base/ui/CR4UIString.h"

#include "R4Base/files/File.h"
#include "R4Base/ui/UILoadHelpers.h"
#include "platform/base/CodePage.h"
#include "platform/base/Dbcs.h"

#include <algorithm>
#include <stdexcept>

const std::string kDefaultStringFace = [] {
    std::string s = platform::Utf8ToCodePage("\xEA\xB5\xB4\xEB\xA6\xBC");
    // If the conversion yields nothing, the plain ASCII name keeps the face from being empty.
    return s.empty() ? std::string("Gulim") : s;
}();

CR4UIString::CR4UIString() { m_eType = UI_TYPE_STRING; }

CR4UIString::~CR4UIString() = default;

void CR4UIString::Release()
{
    CR4UIBase::Release();
    m_szString.clear();
    m_pDFont.reset();
    m_Color = 0xFFFFFFFF;
    m_ptDrawPos = {};
    m_iLineCount = 0;
    m_iStartLine = 0;
    m_LineStarts.clear();
    m_iShownFrom = 0;
}

// The offset is not moved to a character boundary here, so the caller must pass one. Its upper
// limit is applied in UpdateLayout, where the text length is known.
void CR4UIString::SetShownFrom(int offset)
{
    offset = std::max(offset, 0);
    if (offset == m_iShownFrom)
        return;
    m_iShownFrom = offset;
    if (m_dwStyle & UISTYLE_STRING_SINGLELINE)
        UpdateLayout();
}

void CR4UIString::CreateResources()
{
    m_pDFont = CreateUIFont(kDefaultStringFace, 16, 0);
}

// The tail is read completely before anything but colour and spacing is applied. The font is then
// set before the text, so that the new text is measured with the new font.
bool CR4UIString::Load(File& file)
{
    using namespace ui_load;
    if (!CR4UIBase::Load(file))
        return false;
    std::string face;
    int height = 0;
    std::uint32_t fontFlags = 0;
    const bool hasFace = ReadSizedText(file, kMaxFaceLength, "CR4UIString: invalid font name length", face);
    if (hasFace) {
        height = ReadI32(file, 0);
        fontFlags = ReadU32(file);
    }
    m_Color = ReadU32(file, m_Color);
    std::string text;
    const bool hasText = ReadSizedText(file, kMaxTextLength, "CR4UIString: invalid string length", text);
    if (m_iFileFormatVersion >= 1264) {
        std::int32_t spacing = 0;
        std::int64_t got = 0;
        if (!file.Read(&spacing, sizeof spacing, &got) || got != sizeof spacing)
            throw std::runtime_error("CR4UIString: expected line spacing, not found");
        // The cast lets one comparison reject both ends: -1 becomes 4294967295, which is above
        // 128.
        if (static_cast<std::uint32_t>(spacing) > kMaxLineSpacing)
            throw std::runtime_error("CR4UIString: invalid line spacing size");
        m_iLineSpacing = spacing;
    }
    if (hasFace)
        SetFont(face, height, (fontFlags & 0x1u) != 0, (fontFlags & 0x2u) != 0);
    if (hasText)
        SetString(text);
    return true;
}

bool CR4UIString::Measure(std::string_view text, int& w, int& h) const
{
    w = h = 0;
    return m_pDFont && m_pDFont->GetTextExtent(text, w, h);
}

void CR4UIString::SetString(const std::string& text)
{
    m_szString = text;
    if (text.empty()) {
        if (m_pDFont)
            m_pDFont->SetText("");
        return;
    }
    UpdateLayout();
}

void CR4UIString::SetStringAsInt(int value) { SetString(std::to_string(value)); }

void CR4UIString::SetFont(const std::string& face, int height, bool bold, bool italic)
{
    if (!m_pDFont)
        return;
    const std::uint32_t flags = (bold ? 0x1u : 0u) | (italic ? 0x2u : 0u); // IUIFont::FLAG_BOLD, FLAG_ITALIC
    m_pDFont->SetFont(face, height, flags);
    UpdateLayout();
}

// The bits of an alignment group are cleared before one is set, so they exclude each other. An
// unknown value leaves the group clear, which UpdateLayout treats as left or top. An unknown kind
// changes nothing.
void CR4UIString::SetStyleFlag(int kind, std::uint32_t value)
{
    std::uint32_t style = m_dwStyle;
    switch (kind) {
    case 0:
        if (value == UISTYLE_STRING_SINGLELINE)
            style |= UISTYLE_STRING_SINGLELINE;
        else if (value == 0)
            style &= ~std::uint32_t(UISTYLE_STRING_SINGLELINE);
        break;
    case 1:
        style &= ~std::uint32_t(UISTYLE_STRING_ALIGNLEFT | UISTYLE_STRING_ALIGNRIGHT | UISTYLE_STRING_ALIGNCENTER);
        if (value == UISTYLE_STRING_ALIGNLEFT || value == UISTYLE_STRING_ALIGNRIGHT || value == UISTYLE_STRING_ALIGNCENTER)
            style |= value;
        break;
    case 2:
        style &= ~std::uint32_t(UISTYLE_STRING_ALIGNTOP | UISTYLE_STRING_ALIGNBOTTOM | UISTYLE_STRING_ALIGNVCENTER);
        if (value == UISTYLE_STRING_ALIGNTOP || value == UISTYLE_STRING_ALIGNBOTTOM || value == UISTYLE_STRING_ALIGNVCENTER)
            style |= value;
        break;
    default: return;
    }
    SetStyle(style);
}

void CR4UIString::SetStyle(std::uint32_t style)
{
    m_dwStyle = style;
    UpdateLayout();
}

void CR4UIString::SetRect(const UIRect& rect)
{
    m_rcRegion = rect;
    UpdateLayout();
}

bool CR4UIString::MoveBy(int dx, int dy)
{
    if (!CR4UIBase::MoveBy(dx, dy))
        return false;
    // The size is unchanged, so shifting the draw position is enough. A new layout would also put
    // a scrolled multi-line text back to its first line.
    m_ptDrawPos.x += dx;
    m_ptDrawPos.y += dy;
    return true;
}

void CR4UIString::UpdateLayout()
{
    // The count starts at 0 so that an early exit leaves no lines, and SetStartLine then refuses
    // to read m_LineStarts.
    m_iLineCount = 0;
    if (!m_pDFont)
        return;
    const UIRect& rc = m_rcRegion;
    const bool single = (m_dwStyle & UISTYLE_STRING_SINGLELINE) != 0;
    if (m_szString.empty()) {
        m_pDFont->SetText("");
        if (single) {
            m_ptDrawPos.x = (m_dwStyle & UISTYLE_STRING_ALIGNCENTER) ? rc.left + rc.Width() / 2 : rc.left;
            int w = 0, h = 0;
            // An empty text has no height of its own, so a sample glyph stands for it. Region top
            // 100, height 30 and glyph height 16 give y = 107.
            if ((m_dwStyle & UISTYLE_STRING_ALIGNVCENTER) && Measure(kMeasureGlyph, w, h))
                m_ptDrawPos.y = rc.top + (rc.Height() - h) / 2;
            else
                m_ptDrawPos.y = rc.top;
        } else {
            m_ptDrawPos = {rc.left, rc.top};
        }
        return;
    }
    int w = 0, h = 0;
    if (!Measure(m_szString, w, h)) {
        m_pDFont->SetText(m_szString);
        return;
    }
    // The bottom bit wins if it is set together with the centre bit.
    const auto verticalY = [&](int height) {
        if (m_dwStyle & UISTYLE_STRING_ALIGNBOTTOM)
            return rc.bottom - height;
        if (m_dwStyle & UISTYLE_STRING_ALIGNVCENTER)
            return rc.top + (rc.Height() - height) / 2;
        return rc.top;
    };
    if (single) {
        const int W = rc.Width();
        // With left 10, width 200 and a text 80 wide, centring gives x = 70 and right alignment
        // gives x = 130.
        if (w <= W) {
            if (m_dwStyle & UISTYLE_STRING_ALIGNRIGHT)
                m_ptDrawPos.x = rc.right - w;
            else if (m_dwStyle & UISTYLE_STRING_ALIGNCENTER)
                m_ptDrawPos.x = rc.left + (W - w) / 2;
            else
                m_ptDrawPos.x = rc.left;
            m_ptDrawPos.y = verticalY(h);
            m_pDFont->SetText(m_szString);
        } else {
            // A text that is too wide starts at the left edge whatever its horizontal alignment.
            m_ptDrawPos = {rc.left, verticalY(h)};
            // The text may have become shorter since the offset was set. Limiting it to the size
            // keeps substr from throwing and shows an empty part instead.
            const std::size_t from = std::min(std::size_t(m_iShownFrom), m_szString.size());
            std::size_t fit = from;
            // The whole run from the offset is measured again with each added character, and a
            // line feed ends it. At 8 pixels per character and a width of 50, six characters (48)
            // fit and the seventh (56) stops the loop. The cut falls between characters, so a
            // two-byte one is not split.
            while (fit < m_szString.size() && m_szString[fit] != '\n') {
                const std::size_t next = fit + platform::DbcsCharLength(m_szString, fit);
                int cw = 0, ch = 0;
                if (!Measure(std::string_view(m_szString).substr(from, next - from), cw, ch) || cw > W)
                    break;
                fit = next;
            }
            m_pDFont->SetText(std::string_view(m_szString).substr(from, fit - from));
        }
        m_iLineCount = 1;
        return;
    }
    m_ptDrawPos = {rc.left, rc.top};
    m_LineStarts.clear();
    int gw = 0, gh = 0;
    if (!Measure(kMeasureGlyph, gw, gh))
        return;
    m_iLineCount = 1;
    m_LineStarts.push_back(0);
    const std::string_view s = m_szString;
    const int length = int(s.size());
    int running = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\n') {
            ++i;
            running = 0;
            // A new line is recorded only if more than one byte is left, so a line feed at the end
            // adds no empty line: after "ab\n", i is 3 and the length is 3.
            if (int(i) < length - 1) {
                ++m_iLineCount;
                m_LineStarts.push_back(int(i));
            }
            continue;
        }
        const std::size_t len = platform::DbcsCharLength(s, i);
        int cw = 0, ch = 0;
        if (!Measure(s.substr(i, len), cw, ch))
            break;
        // Lines break between characters, not words. At a width of 50 and 20 pixels per character,
        // the third one would reach 60, so its offset starts the next line and running restarts at
        // 20. A character wider than the region is still consumed below, so the loop ends.
        if (running + cw > rc.Width()) {
            running = 0;
            if (int(i) < length - 1) {
                ++m_iLineCount;
                m_LineStarts.push_back(int(i));
            }
        }
        i += len;
        running += cw;
    }
    // This gives the font its first page, so each new multi-line layout also resets the scroll
    // position.
    SetStartLine(0);
}

// Does nothing for single-line texts and for lines outside 0..m_iLineCount - 1; the bound also
// guards the index into m_LineStarts.
void CR4UIString::SetStartLine(int line)
{
    if ((m_dwStyle & UISTYLE_STRING_SINGLELINE) || line >= m_iLineCount || line < 0 || !m_pDFont)
        return;
    m_iStartLine = line;
    int gw = 0, gh = 0;
    if (!Measure(kMeasureGlyph, gw, gh) || gh == 0)
        return;
    // Only whole lines count: a region 50 high with glyphs 16 high shows 3. A region lower than
    // one glyph shows an empty text.
    const int perPage = m_rcRegion.Height() / gh;
    const int last = std::min(line + perPage, m_iLineCount);
    std::string shown;
    for (int l = line; l < last; ++l) {
        const std::size_t start = std::size_t(m_LineStarts[std::size_t(l)]);
        const bool moreLines = l + 1 < m_iLineCount;
        const std::size_t end = moreLines ? std::size_t(m_LineStarts[std::size_t(l + 1)]) : m_szString.size();
        std::string_view part = std::string_view(m_szString).substr(start, end - start);
        shown.append(part);
        // A wrapped line has no line feed in the source text, so one is added to make the font
        // break there. A line that ends with its own feed must not get a second, and the last
        // shown line needs none.
        if (l + 1 < last && !part.empty() && part.back() != '\n')
            shown.push_back('\n');
    }
    m_pDFont->SetText(shown);
}

// Adding up single characters matches how UpdateLayout wraps, and can differ from measuring the
// text as a whole. A character that cannot be measured counts as 0.
int CR4UIString::MeasureTextWidth(const std::string& text) const
{
    int total = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = platform::DbcsCharLength(text, i);
        int w = 0, h = 0;
        if (Measure(std::string_view(text).substr(i, len), w, h))
            total += w;
        i += len;
    }
    return total;
}

std::string CR4UIString::ShownText() const { return m_pDFont ? m_pDFont->Text() : std::string(); }

void CR4UIString::Render()
{
    if (!m_bVisible)
        return;
    if (m_pDFont)
        m_pDFont->Draw(float(m_ptDrawPos.x), float(m_ptDrawPos.y), m_Color, 0);
    CR4UIBase::Render();
}

std::uint32_t CR4UIString::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible || g_WaitingForServer)
        return 0;
    if (IsIn(current) && m_pParent) {
        // Telling the parent does not consume the event: both messages can go out in one call, and
        // the base handler still runs.
        if (flags & MOUSE_LBCLICKED)
            m_pParent->ReceiveMessage(this, UIMSG_STRING_CLICK);
        if (flags & MOUSE_LBDBLCLK)
            m_pParent->ReceiveMessage(this, UIMSG_STRING_DBLCLICK);
    }
    return CR4UIBase::HandleMouse(flags, current, previous);
}

// SetFont and SetString lay the text out again in this string's own region and style, so the
// copied draw position survives only where no layout can be computed, such as without a font.
void CR4UIString::CopyStringFrom(const CR4UIString& source)
{
    m_ptDrawPos = source.m_ptDrawPos;
    m_Color = source.m_Color;
    if (source.m_pDFont) {
        const std::uint32_t f = source.m_pDFont->Flags();
        SetFont(source.m_pDFont->Face(), source.m_pDFont->Height(), (f & IUIFont::FLAG_BOLD) != 0,
                (f & IUIFont::FLAG_ITALIC) != 0);
    } else {
        SetFont("", 0, false, false);
    }
    SetString(source.m_szString);
}

void CR4UIString::CopyOwnValues(const CR4UIBase& source) { CopyStringFrom(static_cast<const CR4UIString&>(source)); }
