#pragma once
// The text widget: a code-page text drawn with its own font at a position from the region, the style
// bits and the text. Single-line texts are aligned, or cut to the region's width (from their start, or
// from the offset an edit scrolled them to); multi-line texts are
// wrapped at the width and at line feeds. A two-byte character (lead byte with the high bit set) is
// always measured and cut as one.
// Tail: face name (int32 length <= 32 + bytes), and when present height and flags (int32 each); colour
// (uint32); text (int32 length <= 8192 + bytes); from format 1264 the line spacing (int32, 0..128).
#include "R4Base/ui/CR4UIBase.h"
#include "R4Base/ui/UIFont.h"

#include <memory>
#include <vector>

class CR4UIString : public CR4UIBase {
public:
    static constexpr std::uint32_t kMaxFaceLength = 32;
    static constexpr std::uint32_t kMaxTextLength = 8192;
    static constexpr std::uint32_t kMaxLineSpacing = 128;

    CR4UIString();
    ~CR4UIString() override;

    void Release() override;
    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    bool MoveBy(int dx, int dy) override;
    void SetStyle(std::uint32_t style) override;
    void Render() override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    // kind 0: single-line bit; 1: horizontal alignment; 2: vertical alignment.
    virtual void SetStyleFlag(int kind, std::uint32_t value);
    virtual void SetString(const std::string& text);
    virtual void SetStringAsInt(int value);
    virtual void SetFont(const std::string& face, int height, bool bold, bool italic);

    void SetStartLine(int line);
    // Sum of the widths of the characters measured one at a time (a two-byte character as one).
    int MeasureTextWidth(const std::string& text) const;
    void UpdateLayout();
    void CopyStringFrom(const CR4UIString& source);

    const std::string& GetString() const { return m_szString; }
    std::uint32_t Color() const { return m_Color; }
    void SetColor(std::uint32_t c) { m_Color = c; }
    IUIFont* Font() const { return m_pDFont.get(); }
    UIPoint DrawPos() const { return m_ptDrawPos; }
    int LineCount() const { return m_iLineCount; }
    const std::vector<int>& LineStarts() const { return m_LineStarts; }
    int StartLine() const { return m_iStartLine; }
    int LineSpacing() const { return m_iLineSpacing; }
    // The text the font holds (what is drawn); empty without a font.
    std::string ShownText() const;
    // Where a single-line text too wide for the region starts to be shown (a byte offset at a character's
    // start; 0 at construction and after Release): the edits scroll their text with it so that the caret
    // stays in view. A text that fits is shown whole whatever the offset.
    void SetShownFrom(int offset);
    int ShownFrom() const { return m_iShownFrom; }

protected:
    void CreateResources() override;
    void CopyOwnValues(const CR4UIBase& source) override;
    bool Measure(std::string_view text, int& w, int& h) const;

    std::unique_ptr<IUIFont> m_pDFont;
    UIPoint m_ptDrawPos;
    std::string m_szString;
    std::uint32_t m_Color = 0xFFFFFFFF;
    int m_iLineCount = 0;
    std::vector<int> m_LineStarts;
    int m_iStartLine = 0;
    int m_iLineSpacing = 0;
    int m_iShownFrom = 0;
};

// The default face of strings (Gulim, in the game code page).
extern const std::string kDefaultStringFace;
