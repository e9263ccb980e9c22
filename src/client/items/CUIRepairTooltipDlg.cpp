/*
 * Turns the values the inventory sets each frame into a small box beside the cursor. InitControls
 * has to bind the strings first; Render then compares cursor, item and cost with those it last
 * used, and moves the box or rebuilds the texts only on a difference. Hide and ForgetEntry drop
 * the remembered item, which forces a rebuild the next time.
 */
#include "client/items/CUIRepairTooltipDlg.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/ItemSlot.h"
#include "client/items/ScreenExtent.h"

#include <algorithm>

namespace {

// In the order of the enum kRepairGold to kTitle, which indexes m_pStrings and m_colors.
constexpr const char* kIds[4] = {"string_repairgold", "string_dur_max", "string_dur_current", "string_title"};

} // namespace

CUIRepairTooltipDlg::CUIRepairTooltipDlg() = default;

CUIRepairTooltipDlg::~CUIRepairTooltipDlg() = default;

void CUIRepairTooltipDlg::Release()
{
    m_pStrings = {};
    Hide();
    CR4UIBase::Release();
}

void CUIRepairTooltipDlg::InitControls()
{
    for (std::size_t i = 0; i < m_pStrings.size(); ++i) {
        m_pStrings[i] = FindChildString(kIds[i]);
        if (m_pStrings[i]) {
            m_pStrings[i]->SetString("0");
            // Kept because Render recolours the gold text and needs the layout's colour to go back
            // to.
            m_colors[i] = m_pStrings[i]->Color();
        }
    }
}

void CUIRepairTooltipDlg::Hide()
{
    showFlag = false;
    entry = nullptr;
    m_pShown = nullptr;
    m_iCostShown = -1;
    if (m_bVisible)
        SetVisibleQuiet(false);
}

void CUIRepairTooltipDlg::ForgetEntry(const ItemSlot& freed)
{
    if (entry == &freed)
        entry = nullptr;
    // A later entry could be created at the same address, and the pointer comparison in Render
    // would then take it for the one already shown.
    if (m_pShown == &freed)
        m_pShown = nullptr;
}

void CUIRepairTooltipDlg::Render()
{
    if (!showFlag) {
        m_pShown = nullptr;
        if (m_bVisible)
            SetVisibleQuiet(false);
        return;
    }
    if (!entry)
        return;
    if (!m_bVisible)
        SetVisibleQuiet(true);
    if (cursor != m_ptLast) {
        // Right of the cursor and above it where there is room; left of it near the screen's right edge;
        // never off the screen's left or top.
        const int w = m_rcRegion.Width(), h = m_rcRegion.Height(), x = cursor.x, y = cursor.y;
        const int screen = ScreenExtent().x;
        int px = 0, py = 0;
        // With a screen of 1024 and a box of 200 by 120, the cursor at (500, 300) puts it at (526,
        // 180); at (900, 300) it flips to (700, 180).
        if (x + w < screen) {
            px = x + 26;
            py = y - h > 0 ? y - h : y;
        } else if (x + w == screen) {
            px = x + 26, py = y;
        } else {
            px = x - w;
            py = y >= h ? y - h : y;
        }
        // The 26 pixel offset is not part of the test above: at x 820 the box would start at 846
        // and is pulled back to 824.
        px = std::clamp(px, 0, std::max(0, screen - w));
        SetPos(px, std::max(0, py));
        m_ptLast = cursor;
    }
    const std::uint32_t basicId = entry->basic ? entry->basic->dwID : 0;
    // An entry without a basic row has id 0 and is rebuilt in each frame. The id is compared as
    // well as the pointer, since a slot can come to hold another item.
    if (!m_pShown || basicId == 0 || basicId != m_dwBasicShown || cost != m_iCostShown || m_pShown != entry) {
        const __TABLE_ITEM_BASIC* basic = entry->basic;
        const int maximum = basic ? TableCol::ItemMaxDurability(*basic) +
                                        (entry->ext ? TableCol::ExtDurabilityBonus(*entry->ext) : 0)
                                  : 0;
        // Countable items and those with a maximum of exactly 1 get the "no repair" title alone.
        const bool repairable = basic && !IsCountable(basic) && maximum != 1;
        const auto set = [this](int i, const std::string& text, bool shown) {
            if (CR4UIString* s = m_pStrings[std::size_t(i)]) {
                if (shown)
                    s->SetString(text);
                s->SetVisibleQuiet(shown);
            }
        };
        if (repairable) {
            set(kRepairGold, format_text_resource(6082, cost), true);
            if (CR4UIString* gold = m_pStrings[kRepairGold])
                gold->SetColor(affordable ? m_colors[kRepairGold] : kUnaffordableColor);
            set(kDurMax, format_text_resource(4536, maximum), true);
            set(kDurCurrent, format_text_resource(4524, entry->durability), true);
            set(kTitle, GetText(6084), true);
        } else {
            set(kTitle, GetText(6085), true);
            set(kRepairGold, {}, false);
            set(kDurMax, {}, false);
            set(kDurCurrent, {}, false);
        }
        m_pShown = entry;
        m_dwBasicShown = basicId;
    }
    m_iCostShown = cost;
    CR4UIBase::Render();
}
