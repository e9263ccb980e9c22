#pragma once
// The information box an item window shows beside the cursor while an item icon is hovered: up to 30
// lines built from the item's rows, the texts table and the own character's values, coloured by the
// item's grade and by whether the character meets each requirement, over a stretched background image.
// Every item window owns one (CreateItemTooltip), made in its InitIconWnd from the item-tooltip layout of
// the own nation. The lines are built only when the shown item changes; a moved cursor only moves the box.
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

class CR4UIImage;
class CR4UIString;
struct ItemSlot;

// Thrown by the line builder when an item has more lines than the box holds.
class ItemTooltipTooLargeException : public std::runtime_error {
public:
    ItemTooltipTooLargeException() : std::runtime_error("Too many entries for this tooltip") {}
};

class CUIImageTooltipDlg : public CR4UIBase {
public:
    static constexpr int kMaxLines = 30;
    // Line colours: by the extension's grade, the bonuses (also grade 3), plain lines, unmet requirements.
    static constexpr std::uint32_t kGrade1Color = 0xFF8080FF, kGrade2Color = 0xFFFFFF00, kGrade4Color = 0xFFDCC77C,
                                   kGrade5Color = 0xFFC87CC7, kBonusColor = 0xFF80FF00, kNormalColor = 0xFFFFFFFF,
                                   kUnmetColor = 0xFFFF3C3C;

    CUIImageTooltipDlg();
    ~CUIImageTooltipDlg() override;

    void Release() override;

    // Binds the 30 line strings ("string_0" .. "string_29") and the background image "mins".
    void InitControls();
    // Shows the box for an entry at the cursor point: the lines are built again only when the entry's
    // basic id, extension id, count or durability, or the price line asked for (none, sale or buy), differ
    // from what is shown; otherwise the box is placed again only when the point moved. Then the box is
    // drawn. Without an entry the shown item is forgotten.
    void DisplayTooltip(int x, int y, const ItemSlot* entry, bool priceMode, bool buy);
    // Builds the lines of an entry (with the sale or buy price when priceMode); the line count (0 for an
    // entry without both rows). Lines past the box's capacity are cut with a log line.
    int BuildTooltip(const ItemSlot* entry, bool priceMode, bool buy);
    // Sizes and places the box beside the point (left of it near the screen's right edge, above it when
    // there is room, else below it, kept on the screen) and lays its lines out.
    void SetTooltipPosition(int x, int y);
    // True when the entry is the item shown (same basic id, extension id, count and durability) with that
    // price line.
    bool Shows(const ItemSlot* entry, bool priceMode = false, bool buy = false) const;
    // Forgets the item shown, so that the next display builds its lines again.
    void ForgetShownItem() { m_shown = {}; }

    int LineCount() const { return m_iLineCount; }
    const std::string& LineText(int i) const { return m_lines[std::size_t(i)].text; }
    std::uint32_t LineColor(int i) const { return m_lines[std::size_t(i)].color; }
    // The horizontal alignment style of a line: UISTYLE_STRING_ALIGNCENTER or UISTYLE_STRING_ALIGNLEFT.
    std::uint32_t LineAlign(int i) const { return m_lines[std::size_t(i)].align; }
    CR4UIString* LineString(int i) const { return m_pStrings[std::size_t(i)]; }
    CR4UIImage* Background() const { return m_pBackground; }
    // How often the lines were built (for the tests and the benchmark of the caching rule).
    int BuildCount() const { return m_iBuildCount; }

private:
    struct Line {
        std::string text;
        std::uint32_t color = kNormalColor;
        std::uint32_t align = 0;
    };
    // Two entries that look alike show different lines when one lies in a shop's stock (buy price) and
    // the other in the player's pane (sale price): the price line is part of what is shown.
    enum class PriceLine : std::uint8_t { None, Sale, Buy };
    struct ShownItem {
        std::uint32_t basic = 0, ext = 0;
        std::int32_t count = 0, durability = 0;
        PriceLine price = PriceLine::None;
        bool operator==(const ShownItem&) const = default;
    };
    static ShownItem Identity(const ItemSlot* entry, bool priceMode, bool buy);

    void AddLine(std::string text, std::uint32_t color, bool centred);
    void BuildItemLines(const ItemSlot& entry);
    void LayOutLines();

    std::array<CR4UIString*, kMaxLines> m_pStrings{};
    std::array<Line, kMaxLines> m_lines;
    // The strings' layout places relative to the box's top (top and bottom), kept from InitControls.
    std::array<int, kMaxLines> m_lineTop{}, m_lineBottom{};
    CR4UIImage* m_pBackground = nullptr;
    UIPoint m_ptLast{};
    int m_iLineCount = 0;
    int m_iLineLimit = kMaxLines - 1;
    ShownItem m_shown;
    bool m_bLaidOut = false; // the strings hold the lines and the box's size fits them
    int m_iBuildCount = 0;
};

// A hidden item tooltip under parent, loaded from the item-tooltip layout of the own nation's UIs row
// and bound; null without a parent.
CUIImageTooltipDlg* CreateItemTooltip(CR4UIBase* parent);
