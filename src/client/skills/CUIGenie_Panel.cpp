// The helper's window: its launcher button on the HUD and, when open, its panel with five tabs, the status
// line and the START/STOP button; the mouse acts on what the previous frame drew. Skills and items dropped
// on its slots fill them.
#include "client/skills/CUIGenie.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/entries/ItemSlot.h"
#include "client/entries/UIIconCodes.h"
#include "client/players/MainProcHost.h"
#include "client/skills/GenieWorld.h"
#include "client/skills/SkillIcons.h"
#include "client/ui/CodeDrawnRects.h"
#include "client/ui/FormatInto.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>

namespace {

constexpr const char* kLauncherTexture = "ui_us\\wf_helper_btn.dxt";
constexpr const char* kTabLabels[5] = {"ATTACK", "RECOVER", "SUPPORT", "OTHER", "TARGET"};
constexpr const char* kTabKeys[5] = {"tab0", "tab1", "tab2", "tab3", "tab4"};
constexpr std::uint32_t kGold = 0xFFD9B25A, kBronze = 0xFF7A5E26, kMuted = 0xFF9C9584, kLight = 0xFFEDE4D2;
constexpr std::uint32_t kGreen = 0xFF4CE070, kRed = 0xFFE8553F, kNotice = 0xFFFFFF00;
// A press, release or hold of either button makes HandleMouse report the event as handled; plain
// movement over the window reports only that it is in the region.
constexpr std::uint32_t kAnyButton = MOUSE_LBCLICK | MOUSE_LBCLICKED | MOUSE_LBDOWN | MOUSE_RBCLICK |
                                     MOUSE_RBCLICKED | MOUSE_RBDOWN;
constexpr std::uint32_t kHandled = UI_MOUSEPROC_DONESOMETHING | UI_MOUSEPROC_INREGION;

// Zero without a device. The drag code then gets a negative free width, holds it at 0, and pins
// the panel to the left edge.
int ViewportWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }
int ViewportHeight() { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

// The switches of hit ids 20..29, in id order.
constexpr bool GenieSettings::*kToggles[10] = {
    &GenieSettings::attackMode,  &GenieSettings::basicAttack, &GenieSettings::recoveryMode,
    &GenieSettings::useHpPotion, &GenieSettings::useMpPotion, &GenieSettings::rest,
    &GenieSettings::supportMode, &GenieSettings::autoLoot,    &GenieSettings::returnToStart,
    &GenieSettings::stopWhenFull,
};

// Target kinds a skill of each slot kind may not have.
bool RefusedByAttackSlot(int target) { return target == 1 || target == 2 || target == 3 || target == 4 || target == 6 || target == 11; }
// The two lists share no kind: 7 goes only into attack slots and 1 only into heal or support
// slots, while a kind in neither list, such as 5, is accepted by all three.
bool RefusedByOtherSlot(int target) { return target == 7 || target == 8 || target == 10 || target == 12 || target == 13; }

} // namespace

void CUIGenie::SystemLine(const std::string& text, std::uint32_t color) const { World().SystemLine(text, color); }

// Puts the window back to closed and idle before reading the stored settings. A viewport narrower
// than the panel gives x = 0 instead of a negative position.
void CUIGenie::InitPanel(int viewportWidth)
{
    m_bRunning = false;
    m_bDragging = false;
    m_bOpen = false;
    m_iActiveSlider = -1;
    LoadSettings();
    m_iPanelX = std::max(0, (viewportWidth - kPanelWidth) / 2);
    m_iPanelY = 110;
}

void CUIGenie::SetPanelOpen(bool open)
{
    // Only the step from closed to open resets the refresh value; asking for an open panel again
    // leaves it alone.
    if (open && !m_bOpen)
        m_fViewRefresh = 0.0f;
    m_bOpen = open;
}

// A tab number out of range is held to the nearest end, so 7 becomes 4. Choosing the target tab
// scans at once, even when it is already shown.
void CUIGenie::SetTab(int tab)
{
    m_iTab = std::clamp(tab, 0, 4);
    if (m_iTab == TabTarget)
        ScanMonsters();
}

// Returns null for an index outside the kind's array. DrawSlotRow records a rectangle only after
// this succeeds, so code that starts from a recorded rectangle may use the result without a test.
GenieSlot* CUIGenie::SlotAt(GenieSlotKind kind, int index)
{
    switch (kind) {
    case GenieSlotKind::Attack: return index >= 0 && index < AttackSlotCount ? &m_AttackSlots[std::size_t(index)] : nullptr;
    case GenieSlotKind::Heal: return index >= 0 && index < HealSlotCount ? &m_HealSlots[std::size_t(index)] : nullptr;
    case GenieSlotKind::Support:
        return index >= 0 && index < SupportSlotCount ? &m_SupportSlots[std::size_t(index)] : nullptr;
    }
    return nullptr;
}

void CUIGenie::ClearSlots(GenieSlotKind kind)
{
    const int count = kind == GenieSlotKind::Support ? SupportSlotCount : AttackSlotCount;
    // A fresh GenieSlot clears skill, item and icon together; the drawing code recognises an empty
    // slot by its skill id of 0.
    for (int i = 0; i < count; ++i)
        *SlotAt(kind, i) = GenieSlot{};
}

// The result points into m_SlotRects and is good only until the next Render clears that list.
const CUIGenie::GenieSlotRect* CUIGenie::SlotRectAt(const UIPoint& p) const
{
    for (const GenieSlotRect& r : m_SlotRects)
        if (r.rect.Contains(p))
            return &r;
    return nullptr;
}

// The result tells whether the point was on a slot, not whether the skill was accepted. A refused
// skill also returns true, so the hot key bar puts its icon back instead of removing it.
bool CUIGenie::DropSkill(const UIPoint& p, const __TABLE_UPC_SKILL* skill, const std::string& iconFile)
{
    // Closing the panel leaves the last frame's rectangles in the list until the next Render, so
    // the open flag must be tested as well.
    const GenieSlotRect* at = m_bOpen ? SlotRectAt(p) : nullptr;
    if (!at)
        return false;
    if (!skill)
        return true;
    const int target = TableCol::SkillTargetKind(*skill);
    const std::string& name = skill_icons::ShownName(*skill);
    if (at->kind == GenieSlotKind::Attack && RefusedByAttackSlot(target)) {
        SystemLine("[Wf Helper] " + name + " is not an attack skill - put it into the Heal or Support slots.", kNotice);
        return true;
    }
    if (at->kind != GenieSlotKind::Attack && RefusedByOtherSlot(target)) {
        SystemLine("[Wf Helper] " + name + " is an attack skill - put it into the Attack slots.", kNotice);
        return true;
    }
    *SlotAt(at->kind, at->index) = {std::int32_t(skill->dwID), 0, iconFile};
    // The recast state goes by slot index, so a new skill in the slot must not inherit what its
    // predecessor left there.
    if (at->kind == GenieSlotKind::Support)
        ResetSupportRecast(at->index);
    SaveSettings();
    return true;
}

// An item is stored as a pair: the skill it triggers, which marks the slot as filled, and its own
// id, which makes the slot show the item's icon, name and count. The result has the same meaning
// as in DropSkill.
bool CUIGenie::DropItem(const UIPoint& p, const ItemSlot& item)
{
    const GenieSlotRect* at = m_bOpen ? SlotRectAt(p) : nullptr;
    if (!at)
        return false;
    if (at->kind != GenieSlotKind::Support) {
        SystemLine("[Wf Helper] Items can only be placed into the Support slots.", kNotice);
        return true;
    }
    // An entry without a table row and an item without a known use skill both end as null here and
    // are refused below.
    const __TABLE_UPC_SKILL* skill =
        item.basic ? Tables().Skills.Find(std::uint32_t(TableCol::ItemUseSkill(*item.basic))) : nullptr;
    if (!skill) {
        SystemLine("[Wf Helper] " + (item.basic ? TableCol::ItemName(*item.basic) : std::string("?")) + " cannot be used.",
                   kNotice);
        return true;
    }
    m_SupportSlots[std::size_t(at->index)] = {std::int32_t(skill->dwID), std::int32_t(item.ItemID()), item.iconFile};
    ResetSupportRecast(at->index);
    SaveSettings();
    return true;
}

// Accepts only an icon picked up from the inventory window; a selection from another window is
// left for others to handle.
bool CUIGenie::HelperDrop(const UIPoint& p)
{
    if (!IsVisible() || SelectedIconInfo.pos.wndKind != WndKindInventory || !SelectedIconInfo.entry)
        return false;
    return DropItem(p, *SelectedIconInfo.entry);
}

void CUIGenie::Render()
{
    if (!IsVisible() || !EngineDevice)
        return;
    // The drawing below fills these lists again. Left uncleared, the slot rectangles of a tab no
    // longer shown would still take clicks and drops.
    ClearHitRects();
    m_Sliders.clear();
    m_SlotRects.clear();

    m_rcLauncher = GetLauncherButtonRect(1);
    DrawLauncherButton(kLauncherTexture, m_rcLauncher, m_bLauncherPressed || m_bOpen, m_bLauncherHovered,
                       m_bRunning ? "Wf Helper (running)" : "Wf Helper");
    if (m_bRunning) {
        // The black square is one pixel larger on each side than the green one, which gives the
        // running mark a dark border.
        FillRectSolid(m_rcLauncher.right - 8, m_rcLauncher.top + 1, 7, 7, 0xFF000000);
        FillRectSolid(m_rcLauncher.right - 7, m_rcLauncher.top + 2, 5, 5, kGreen);
    }
    if (m_bOpen)
        RenderPanel();
}

void CUIGenie::RenderPanel()
{
    const int x = m_iPanelX, y = m_iPanelY;
    // HandleMouse tests this rectangle for clicks and for the title strip, so it must follow the
    // position drawn here.
    m_rcPanel = {x, y, x + kPanelWidth, y + kPanelHeight};
    DrawWindowFrame(x, y, kPanelWidth, kPanelHeight, "WF HELPER", "Auto Hunt", 2, 110);

    for (int i = 0; i < 5; ++i) {
        const bool selected = i == m_iTab;
        // Tabs are 78 wide at a pitch of 82, leaving gaps of 4. The fifth starts at x + 340 and
        // ends at x + 418, flush with the page box below.
        const int tx = x + 12 + 82 * i, ty = y + 36;
        FillRectSolid(tx - 1, ty - 1, 80, 27, selected ? kGold : 0xFF40362A);
        if (selected)
            FillRectGradient(tx, ty, 78, 26, 0xFF6A5126, 0xFF2E2210);
        else
            FillRectGradient(tx, ty, 78, 26, 0xFF2E271D, 0xFF2A231A);
        // Click turns the id back into a tab number by subtracting 10.
        AddHitRect(10 + i, tx, ty, 78, 26);
        const auto [w, h] = MeasureText(kTabKeys[i], kTabLabels[i], true, 9);
        DrawText(kTabKeys[i], kTabLabels[i], tx + (78 - w) / 2, ty + (26 - h) / 2, selected ? kGold : kMuted, true, 9);
    }

    FillRectSolid(x + 12, y + 68, 406, 362, 0x90000000);
    DrawRectOutline(x + 12, y + 68, 406, 362, 0xFF40362A);
    // Pages start 10 pixels inside the box on both axes; the 342 given to the target page is the
    // box height of 362 less that margin at top and bottom.
    const int ox = x + 22, oy = y + 78;
    switch (m_iTab) {
    case TabAttack: DrawAttackPage(ox, oy); break;
    case TabRecover: DrawRecoveryPage(ox, oy); break;
    case TabSupport: DrawSupportPage(ox, oy); break;
    case TabOther: DrawOtherPage(ox, oy); break;
    default: DrawTargetPage(ox, oy, 342); break;
    }

    FillRectSolid(x + 12, y + 436, 406, 1, 0x80D9B25A);
    DrawText("ft_status_lbl", "Status", x + 12, y + 448, kMuted, false, 9);
    DrawText("ft_status", m_bRunning ? "RUNNING" : "STOPPED", x + 58, y + 448, m_bRunning ? kGreen : kRed, true, 9);
    if (m_bRunning) {
        FitTextInto(m_szText, m_Status, 34);
        DrawText("ft_activity", m_szText, x + 12, y + 470, kLight, false, 9);
    } else {
        DrawText("ft_activity", "Press START to begin hunting here.", x + 12, y + 470, kMuted, false, 9);
    }
    FillRectSolid(x + 277, y + 449, 142, 40, kBronze);
    if (m_bRunning)
        FillRectGradient(x + 278, y + 450, 140, 38, 0xFFB03A2A, 0xFF5A1610);
    else
        FillRectGradient(x + 278, y + 450, 140, 38, 0xFF3E9A48, 0xFF184A20);
    AddHitRect(3, x + 278, y + 450, 140, 38);
    FillRectSolid(x + 278, y + 450, 140, 1, 0x60FFFFFF);
    const char* startText = m_bRunning ? "STOP" : "START";
    const auto [sw, sh] = MeasureText("ft_start", startText, true, 12);
    DrawText("ft_start", startText, x + 278 + (140 - sw) / 2, y + 450 + (38 - sh) / 2, 0xFFFFFFFF, true, 12);

    // Comes last so that the tip lies over the page, and because it looks the mouse up among the
    // slot rectangles this frame has recorded.
    DrawSlotTooltip();
}

// Draws up to six slots from index first and records where each one lies for clicks, drops and the
// tooltip. Indexes past the end of the kind's array are skipped, so the last row may be shorter.
void CUIGenie::DrawSlotRow(GenieSlotKind kind, int first, int sx, int sy)
{
    for (int i = 0; i < 6; ++i) {
        const int x = sx + 53 * i, g = first + i;
        const GenieSlot* slot = SlotAt(kind, g);
        if (!slot)
            continue;
        const bool hovered = IsMouseInRect(x, sy, 44, 44);
        FillRectSolid(x - 2, sy - 2, 48, 48, 0xFF000000);
        DrawRectOutline(x - 1, sy - 1, 46, 46, hovered ? kGold : kBronze);
        FillRectGradient(x, sy, 44, 44, 0xFF1C1813, 0xFF0A0806);
        if (slot->skillId != 0) {
            // Item icons are sampled only from the upper left part of their texture, skill icons
            // from the whole of it.
            const float uv = slot->itemId ? 0.703125f : 1.0f;
            // An item that has run out keeps its slot and is only drawn darker, so the slot works
            // again once the item is restocked.
            const bool missing = slot->itemId && TheMainProcHost().InventoryCountOf(std::uint32_t(slot->itemId)) < 1;
            DrawSprite(slot->icon, x + 2, sy + 2, 40, 40, 0.0f, 0.0f, uv, uv, missing ? 0xFF606060 : 0xFFFFFFFF);
        } else {
            DrawText("slot_plus", "+", x + 18, sy + 14, 0xFF4A4236, true, 12);
        }
        if (hovered)
            FillRectSolid(x, sy, 44, 44, 0x30FFE6A0);
        FillRectSolid(x, sy, 12, 12, 0xA0000000);
        // Kind and index both go into the key, so slots of the same number in different lists do
        // not share one.
        FormatInto(m_szKey, "slotn{}_{}", int(kind), g);
        FormatInto(m_szValue, "{}", g + 1);
        DrawText(m_szKey, m_szValue, x + 2, sy, kGold, true, 8);
        m_SlotRects.push_back({kind, g, {x, sy, x + 44, sy + 44}});
    }
}

void CUIGenie::DrawSlotTooltip()
{
    const GenieSlotRect* at = SlotRectAt(MousePos());
    if (!at)
        return;
    const GenieSlot* slot = SlotAt(at->kind, at->index);
    if (!slot)
        return;
    if (slot->skillId == 0) {
        m_szTip = at->kind == GenieSlotKind::Support ? "Empty - drag a skill or an item here" : "Empty - drag a skill here";
    } else {
        const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(std::uint32_t(slot->skillId));
        static const std::string unknown = "?";
        const std::string& skillText = skill ? skill_icons::ShownName(*skill) : unknown;
        if (slot->itemId) {
            const std::uint32_t itemId = std::uint32_t(slot->itemId);
            // Integer division drops the last three digits to reach the base row: item 810123 is
            // looked up as 810000.
            const __TABLE_ITEM_BASIC* basic = Tables().ItemBasic.Find(itemId / 1000 * 1000);
            // Without a base row the tip falls back to the skill's name, and without a skill row
            // to "?".
            FormatInto(m_szTip, "{} (x{})", basic ? TableCol::ItemName(*basic) : skillText,
                       TheMainProcHost().InventoryCountOf(itemId));
        } else {
            m_szTip = skillText;
        }
        m_szTip += "   [right-click: remove]";
    }
    const UIPoint c = MousePos();
    const auto [w, h] = MeasureText("slot_tip", m_szTip, false, 9);
    // The box is 12 wider and 8 higher than the text, which is drawn 6 and 4 pixels inside its
    // corner.
    FillRectSolid(c.x + 14, c.y + 18, w + 12, h + 8, 0xF0000000);
    DrawRectOutline(c.x + 14, c.y + 18, w + 12, h + 8, kBronze);
    DrawText("slot_tip", m_szTip, c.x + 20, c.y + 22, kLight, false, 9);
}

// Carries out the control with the given hit id. Changes to stored settings are saved at once;
// tab, scroll position and open state are not saved. An unknown id does nothing.
void CUIGenie::Click(int id)
{
    if (id == 1) {
        SetPanelOpen(!m_bOpen);
    } else if (id == 2) {
        m_bOpen = false;
    } else if (id == 3) {
        if (m_bRunning)
            Stop("stopped by you.");
        else
            Start();
    } else if (id >= 10 && id <= 14) {
        SetTab(id - 10);
    } else if (id >= 20 && id <= 29) {
        // The id picks the member by position: 27 gives index 7, autoLoot. The table's order must
        // therefore match the ids the pages draw.
        bool& flag = m_Settings.*kToggles[id - 20];
        flag = !flag;
        SaveSettings();
    } else if (id == 30 || id == 31) {
        m_Settings.targetAll = id == 30;
        SaveSettings();
    } else if (id == 32) {
        m_Monsters.clear();
        SaveSettings();
    } else if (id == 33) {
        m_iMonsterScroll = std::max(0, m_iMonsterScroll - 1);
    } else if (id == 34) {
        ++m_iMonsterScroll;
    } else if (id >= 35 && id <= 37) {
        // Ids 35 to 37 become the enum values 0 to 2, so reordering GenieSlotKind would change
        // which list each button clears.
        ClearSlots(GenieSlotKind(id - 35));
        SaveSettings();
    } else if (id >= 5000 && std::size_t(id - 5000) < m_View.size()) {
        const std::string& name = m_View[std::size_t(id - 5000)].name;
        // erase returns the number of names removed: a listed name is taken out, and only an
        // absent one is inserted.
        if (!m_Monsters.erase(name))
            m_Monsters.insert(name);
        SaveSettings();
    }
}

// A running slider or panel drag is served before the region test, so it goes on when the cursor
// leaves the panel. A result of 0 means the event is not for this window.
std::uint32_t CUIGenie::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint&)
{
    if (!IsVisible())
        return 0;
    SetMousePos(current);
    m_bLauncherHovered = LauncherTakes(m_rcLauncher, current);
    if (!(flags & MOUSE_LBDOWN))
        m_bLauncherPressed = false;

    if (m_iActiveSlider != -1) {
        if (flags & MOUSE_LBDOWN) {
            // The slider is found again by id, since Render rebuilds the list during the drag and
            // a kept pointer would dangle.
            for (const GenieSlider& s : m_Sliders)
                if (s.id == m_iActiveSlider)
                    SetSliderFromMouse(s, current.x);
            return kHandled;
        }
        // The button is up: the value is saved once here instead of on every move of the drag.
        m_iActiveSlider = -1;
        SaveSettings();
    }
    if (m_bDragging) {
        if (flags & MOUSE_LBDOWN) {
            // Keeps the whole panel inside the viewport. The inner max is needed because
            // std::clamp requires an upper bound not below the lower one.
            m_iPanelX = std::clamp(current.x - m_iGrabX, 0, std::max(0, ViewportWidth() - kPanelWidth));
            m_iPanelY = std::clamp(current.y - m_iGrabY, 0, std::max(0, ViewportHeight() - kPanelHeight));
            return kHandled;
        }
        m_bDragging = false;
    }

    const bool overPanel = m_bOpen && m_rcPanel.Contains(current);
    if (!m_bLauncherHovered && !overPanel)
        return 0;

    if (flags & MOUSE_LBCLICK) {
        if (m_bLauncherHovered)
            m_bLauncherPressed = true;
        for (const GenieSlider& s : m_Sliders) {
            // The thin track answers a little beyond its edges: one from x 100 to 200 takes clicks
            // from 94 to 206.
            const UIRect grown{s.track.left - 6, s.track.top - 8, s.track.right + 6, s.track.bottom + 8};
            if (grown.Contains(current)) {
                m_iActiveSlider = s.id;
                SetSliderFromMouse(s, current.x);
                return kHandled;
            }
        }
        const int id = HitTest(current);
        if (id != -1) {
            Click(id);
            return kHandled;
        }
        // Only a click that no slider or control took can start a drag, and only in the top 30
        // pixels. The grab offset stops the panel from jumping: grabbed at 340 with its left edge
        // at 300, it moves to 320 when the cursor reaches 360.
        if (overPanel && current.y - m_rcPanel.top < 30) {
            m_bDragging = true;
            m_iGrabX = current.x - m_iPanelX;
            m_iGrabY = current.y - m_iPanelY;
        }
    }
    if ((flags & MOUSE_RBCLICK) && m_bOpen) {
        if (const GenieSlotRect* at = SlotRectAt(current)) {
            *SlotAt(at->kind, at->index) = GenieSlot{};
            SaveSettings();
        }
    }
    return (flags & kAnyButton) ? kHandled : UI_MOUSEPROC_INREGION;
}
