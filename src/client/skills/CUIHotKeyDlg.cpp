/*
 * Runs a paged bar of skill icons in which the entries grid owns one ItemSlot for each filled
 * slot, on every page at once, and switching pages only changes which icons are visible. The grid
 * is filled from stored records, from skills dragged in and from inventory items that carry an
 * item skill, and is stored as a count followed by numbered records. A drag travels through the
 * shared g_SkillIconDrag: the grab notes the entry, movement places its icon, and the release
 * uses, moves, hands over or removes it. LoadHotKeys must run before Render can show names and
 * counts, because it looks up their text controls.
 */
#include "client/skills/CUIHotKeyDlg.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/skills/SkillIcons.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979323846f;

// A stored record: page, slot, skill id, little endian.
constexpr std::uint32_t kRecordBytes = 12;

// Writes the low byte first whatever the machine's own byte order: 258 becomes 02 01 00 00. The
// unsigned copy makes the shifts well defined for negative values.
void PutInt(std::uint8_t* p, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(u >> (8 * i));
}

std::int32_t GetInt(const std::uint8_t* p)
{
    std::uint32_t u = 0;
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(p[i]) << (8 * i);
    return std::int32_t(u);
}

std::string DataName(int n) { return "Data" + std::to_string(n); }

// Passes -1 as the target while there is no own player. A null skill gives false, so callers may
// hand over the row of an entry without checking it.
bool UseSkillOnTarget(const __TABLE_UPC_SKILL* skill)
{
    CMagicSkillMng* mng = TheMainProcHost().MagicSkillMng();
    if (!mng || !skill)
        return false;
    return mng->UseSkill(OwnPlayer ? OwnPlayer->m_iIDTarget : -1, skill);
}

bool InRange(int v, int n) { return v >= 0 && v < n; }

// Texts drawn every frame are laid out again only when they change.
void SetStringIfChanged(CR4UIString& s, const std::string& text)
{
    if (s.GetString() != text)
        s.SetString(text);
}

} // namespace

CUIHotKeyDlg::CUIHotKeyDlg() = default;

CUIHotKeyDlg::~CUIHotKeyDlg()
{
    ReleaseItems();
}

// Callers pass empty slots straight in and test only the returned row, so a null entry has to give
// null.
const __TABLE_UPC_SKILL* CUIHotKeyDlg::SkillRow(const ItemSlot* entry) { return skill_icons::SkillOf(entry); }

// Changes only the pointer's type, not the data. Reading item columns through the result would
// read the bytes of a skill row, so it must be turned back into a skill first.
const __TABLE_ITEM_BASIC* CUIHotKeyDlg::AsEntryRow(const __TABLE_UPC_SKILL* skill)
{
    return reinterpret_cast<const __TABLE_ITEM_BASIC*>(skill);
}

void CUIHotKeyDlg::Release()
{
    ReleaseItems();
    // These point at child controls that the bar does not own through the grid, so they are
    // dropped before the base class releases.
    std::fill(std::begin(m_pNameStrings), std::end(m_pNameStrings), nullptr);
    std::fill(std::begin(m_pCountStrings), std::end(m_pCountStrings), nullptr);
    m_iPage = 0;
    m_iSelectedSlot = m_iSelectedPage = -1;
    CR4UIBase::Release();
}

// Frees the entries of all pages but leaves the page number and the selection alone; Restore
// relies on the page surviving.
void CUIHotKeyDlg::ReleaseItems()
{
    for (auto& page : entries)
        FreeEntries(page);
}

// Goes through every page, since the icons of all of them are children of this window and would
// otherwise be drawn on top of each other. The number is not checked here; callers keep it in
// range.
void CUIHotKeyDlg::SetHotKeyPage(int page)
{
    for (int p = 0; p < kPages; ++p)
        for (ItemSlot* entry : entries[std::size_t(p)])
            if (entry && entry->icon)
                entry->icon->SetVisibleQuiet(p == page);
    m_iPage = page;
}

// Gives an empty rectangle when the layout has no area for the slot. The cast is needed because
// the area lookup is not const.
UIRect CUIHotKeyDlg::SlotRect(int slot) const
{
    const CR4UIArea* area = const_cast<CUIHotKeyDlg*>(this)->GetChildAreaByIndex(AreaTypeHotKey, slot);
    return area ? area->Region() : UIRect{};
}

void CUIHotKeyDlg::DisplaySkillIconTooltip(ItemSlot* entry)
{
    const __TABLE_UPC_SKILL* skill = SkillRow(entry);
    if (!skill || !entry->icon)
        return;
    entry->icon->SetTooltipText(fmt::format("[{}] {}", skill_icons::ShownName(*skill), TableCol::SkillDescription(*skill)));
    entry->icon->SetTooltipColor(0xFF8080FF);
}

// The caller owns the new entry and must put it into the grid, where ReleaseItems or RemoveEntry
// later frees it.
ItemSlot* CUIHotKeyDlg::NewEntry(const __TABLE_UPC_SKILL* skill, const std::string& iconFile, int slot,
                                 std::uint32_t style)
{
    ItemSlot* entry = skill_icons::MakeEntry(skill, iconFile, this, style, SlotRect(slot));
    DisplaySkillIconTooltip(entry);
    return entry;
}

// Also called on empty slots. The selection goes with the entry, or EffectTriggerByMouse would
// fire whatever skill is placed there next. Both indexes must be in range.
void CUIHotKeyDlg::RemoveEntry(int page, int slot)
{
    FreeEntry(entries[std::size_t(page)][std::size_t(slot)]);
    if (m_iSelectedPage == page && m_iSelectedSlot == slot)
        m_iSelectedPage = m_iSelectedSlot = -1;
}

// Builds the bar from the store. A missing or oversized count leaves it empty, while a single
// unreadable or refused record is skipped and the others still load.
void CUIHotKeyDlg::LoadHotKeys()
{
    for (int i = 0; i < kSlots; ++i) {
        // Two text controls serve each slot, the count at its own index and the name ten higher:
        // slot 3 uses 3 and 13.
        m_pNameStrings[i] = GetChildStringByIndex(i + 10);
        m_pCountStrings[i] = GetChildStringByIndex(i);
    }
    // A reload in the middle of play (a refused promotion) starts from an empty bar.
    ReleaseItems();

    MainProcHost& host = TheMainProcHost();
    std::uint8_t countBytes[4] = {};
    if (!host.RegGetSetting("Count", countBytes, 4))
        return;
    // Read as unsigned, a negative count turns into a huge one (-1 becomes 4294967295), so the
    // single upper limit below refuses it too.
    const std::uint32_t count = std::uint32_t(GetInt(countBytes));
    if (count > kMaxStoredCount)
        return;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t bytes[kRecordBytes] = {};
        if (host.RegGetSetting(DataName(int(n)), bytes, kRecordBytes))
            PlaceRecord({GetInt(bytes), GetInt(bytes + 4), GetInt(bytes + 8)});
    }
    // Entries have been made for all pages by now; this hides the icons of every page but the
    // first.
    SetHotKeyPage(0);
}

// Every test comes before the first change, so a refused record leaves the slot's present entry in
// place.
bool CUIHotKeyDlg::PlaceRecord(const Record& record)
{
    if (!InRange(record.page, kPages) || !InRange(record.slot, kSlots))
        return false;
    const auto id = std::uint32_t(record.skillId);
    const CUISkillTreeDlg* tree = TheMainProcHost().Windows().skillTree;
    // An ordinary skill must be in the skill tree, and without a tree it is refused, so the tree
    // has to be filled before the bar loads. Item skills, from kFirstItemSkill up, skip this test.
    if (id < skill_icons::kFirstItemSkill && !(tree && tree->HasSkill(id)))
        return false;
    const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(id);
    if (!skill)
        return false;
    RemoveEntry(record.page, record.slot); // a second record for the slot replaces the first
    // Starts in the usable style whatever the skill's present state; UpdateDisableCheck sets the
    // real one.
    entries[std::size_t(record.page)][std::size_t(record.slot)] =
        NewEntry(skill, skill_icons::IconFile(id), record.slot, skill_icons::kStyleUsable);
    return true;
}

// Takes a snapshot that stays good after the entries are freed, since it holds ids and not
// pointers. Restore takes it back.
std::vector<CUIHotKeyDlg::Record> CUIHotKeyDlg::Records() const
{
    std::vector<Record> records;
    for (int p = 0; p < kPages; ++p)
        for (int s = 0; s < kSlots; ++s)
            if (const __TABLE_UPC_SKILL* skill = SkillRow(entries[std::size_t(p)][std::size_t(s)]))
                records.push_back({p, s, std::int32_t(skill->dwID)});
    return records;
}

// Records that PlaceRecord now refuses, such as skills no longer in the tree, are dropped, and the
// save at the end makes that lasting.
void CUIHotKeyDlg::Restore(const std::vector<Record>& records)
{
    ReleaseItems();
    for (const Record& record : records)
        PlaceRecord(record);
    SetHotKeyPage(m_iPage);
    SaveHotKeys();
}

// Records are numbered without gaps from Data0. Going from five entries to three leaves Data3 and
// Data4 in the store, but loading stops at the count and does not read them.
void CUIHotKeyDlg::SaveHotKeys()
{
    MainProcHost& host = TheMainProcHost();
    std::int32_t count = 0;
    for (const auto& page : entries)
        for (const ItemSlot* entry : page)
            count += entry ? 1 : 0;
    std::uint8_t countBytes[4];
    PutInt(countBytes, count);
    host.RegPutSetting("Count", countBytes, 4);
    int n = 0;
    for (int p = 0; p < kPages; ++p)
        for (int s = 0; s < kSlots; ++s) {
            const __TABLE_UPC_SKILL* skill = SkillRow(entries[std::size_t(p)][std::size_t(s)]);
            if (!entries[std::size_t(p)][std::size_t(s)])
                continue;
            std::uint8_t bytes[kRecordBytes];
            PutInt(bytes, p);
            PutInt(bytes + 4, s);
            // An entry without a skill is written with id 0 and not skipped: it was included in
            // the count, and the numbering must agree with that.
            PutInt(bytes + 8, skill ? std::int32_t(skill->dwID) : 0);
            host.RegPutSetting(DataName(n++), bytes, kRecordBytes);
        }
}

// Covers the hidden pages too, so a page switch shows current styles without another check.
void CUIHotKeyDlg::UpdateDisableCheck()
{
    for (auto& page : entries)
        for (ItemSlot* entry : page)
            if (entry && entry->icon)
                entry->icon->SetStyle(skill_icons::StyleFor(SkillRow(entry)));
}

// Works on the page where the selection was made, not the one shown: a slot selected on page 0
// still fires while page 2 is open.
bool CUIHotKeyDlg::EffectTriggerByMouse()
{
    if (!InRange(m_iSelectedSlot, kSlots) || !InRange(m_iSelectedPage, kPages))
        return false;
    const ItemSlot* entry = entries[std::size_t(m_iSelectedPage)][std::size_t(m_iSelectedSlot)];
    return entry && UseSkillOnTarget(SkillRow(entry));
}

// Looks only at the page shown; -1 means that it is full or that the page number is invalid.
int CUIHotKeyDlg::FirstFreeSlot() const
{
    if (!InRange(m_iPage, kPages))
        return -1;
    for (int s = 0; s < kSlots; ++s)
        if (!entries[std::size_t(m_iPage)][std::size_t(s)])
            return s;
    return -1;
}

// The grid takes over the dragged entry, whose icon may come from another window and so gets a new
// parent. Nothing is stored here; that is left to the caller.
void CUIHotKeyDlg::PlaceDraggedSkill(int slot)
{
    ItemSlot* entry = g_SkillIconDrag.entry;
    if (!entry || !InRange(slot, kSlots) || !InRange(m_iPage, kPages))
        return;
    ItemSlot*& target = entries[std::size_t(m_iPage)][std::size_t(slot)];
    // When the entry already sits in this slot, removing it would free the very entry about to be
    // placed.
    if (target != entry)
        RemoveEntry(m_iPage, slot);
    target = entry;
    if (entry->icon) {
        PlaceIcon(entry->icon, SlotRect(slot));
        entry->icon->SetParent(this);
        entry->icon->SetVisibleQuiet(true);
    }
    DisplaySkillIconTooltip(entry);
}

// Accepts only skills from kFirstItemSkill up. Unlike PlaceDraggedSkill it makes its own entry and
// saves the bar at once.
bool CUIHotKeyDlg::PlaceItemSkill(int slot, const __TABLE_UPC_SKILL* skill)
{
    if (!skill || skill->dwID < skill_icons::kFirstItemSkill || !InRange(slot, kSlots) || !InRange(m_iPage, kPages))
        return false;
    RemoveEntry(m_iPage, slot);
    entries[std::size_t(m_iPage)][std::size_t(slot)] =
        NewEntry(skill, skill_icons::IconFile(skill->dwID), slot, skill_icons::StyleFor(skill));
    SaveHotKeys();
    return true;
}

// Returns false in every case, even after filling a slot: the bar builds its own entry from the
// item's skill and does not take over the inventory entry.
bool CUIHotKeyDlg::ReceiveIconDrop(ItemSlot* entry, const UIPoint& point)
{
    if (SelectedIconInfo.pos.wndKind != WndKindInventory || !entry || !entry->basic)
        return false;
    int slot = -1;
    // The edges count as inside, so two touching slots may both contain the point; the loop stops
    // at the lower index.
    for (int i = 0; i < kSlots && slot < 0; ++i)
        if (const CR4UIArea* area = GetChildAreaByIndex(AreaTypeHotKey, i); area && area->Region().ContainsInclusive(point))
            slot = i;
    if (slot < 0)
        return false;
    // Only an item with an item skill changes the slot (and the store).
    PlaceItemSkill(slot, Tables().Skills.Find(std::uint32_t(TableCol::ItemUseSkill(*entry->basic))));
    return false;
}

int CUIHotKeyDlg::GetSlotAtCursor() const
{
    const UIPoint cursor = skill_icons::Cursor();
    for (int i = 0; i < kSlots; ++i)
        if (const CR4UIArea* area = const_cast<CUIHotKeyDlg*>(this)->GetChildAreaByIndex(AreaTypeHotKey, i);
            area && area->Region().ContainsInclusive(cursor))
            return i;
    return -1;
}

// Searches only the page shown, so the icon of an entry on another page gives null.
ItemSlot* CUIHotKeyDlg::GetItemSlotByIcon(CR4UIIcon* icon)
{
    if (!icon || !InRange(m_iPage, kPages))
        return nullptr;
    for (ItemSlot* entry : entries[std::size_t(m_iPage)])
        if (entry && entry->icon == icon)
            return entry;
    return nullptr;
}

// Uses the size of the first slot for every icon and keeps the point where it was grabbed under
// the cursor: cursor x 500 with a grab offset of 12 gives left 488.
UIRect CUIHotKeyDlg::GetDragRect() const
{
    const CR4UIArea* area = const_cast<CUIHotKeyDlg*>(this)->GetChildAreaByIndex(AreaTypeHotKey, 0);
    if (!area)
        return {};
    const UIPoint cursor = skill_icons::Cursor();
    const int left = cursor.x - m_iGrabOffsetX, top = cursor.y - m_iGrabOffsetY;
    return {left, top, left + area->Region().Width(), top + area->Region().Height()};
}

// The drag record is shared between windows, so a drag that began elsewhere must read as none
// here.
ItemSlot* CUIHotKeyDlg::DraggedEntry() const
{
    return g_SkillIconDrag.pos.wndKind == WndKindHotKey ? g_SkillIconDrag.entry : nullptr;
}

std::uint32_t CUIHotKeyDlg::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    // While hidden or waiting for the server, events go to the plain base handler and the window's
    // own handling is passed over.
    if (!m_bVisible || g_WaitingForServer)
        return CR4UIBase::HandleMouse(flags, current, previous);
    if (ItemSlot* dragged = DraggedEntry(); dragged && m_eState == UI_STATE_ICON_MOVING)
        PlaceIcon(dragged->icon, GetDragRect());
    return CR4UIWndBase::HandleMouse(flags, current, previous);
}

// Handles the page buttons and the icon messages of its children. The sender is told apart by id
// first, then the message bits of the code choose the step of a drag.
bool CUIHotKeyDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (sender->ID() == "btn_up") {
        if (m_iPage > 0)
            SetHotKeyPage(m_iPage - 1);
    } else if (sender->ID() == "btn_down") {
        if (m_iPage < kPages - 1)
            SetHotKeyPage(m_iPage + 1);
    }
    const UIPoint cursor = skill_icons::Cursor();
    switch (code & 0x0F1F0000) {
    case UIMSG_ICON_GRAB: {
        const int slot = GetSlotAtCursor();
        g_SkillIconDrag.pos = {WndKindHotKey, 0, slot};
        g_SkillIconDrag.entry = GetItemSlotByIcon(static_cast<CR4UIIcon*>(sender));
        // Without a slot under the cursor there is no corner to measure from, so the previous
        // offsets stay.
        if (slot >= 0) {
            const UIRect r = SlotRect(slot);
            m_iGrabOffsetX = cursor.x - r.left;
            m_iGrabOffsetY = cursor.y - r.top;
        }
        return false;
    }
    case UIMSG_ICON_DRAG:
        if (ItemSlot* dragged = DraggedEntry(); dragged && m_eState == UI_STATE_ICON_MOVING)
            PlaceIcon(dragged->icon, GetDragRect());
        return false;
    case UIMSG_ICON_UP: {
        ItemSlot* dragged = DraggedEntry();
        if (dragged && InRange(m_iPage, kPages)) {
            auto& page = entries[std::size_t(m_iPage)];
            // The source is looked up by pointer and not taken from the grab, because the page may
            // have been switched during the drag; then it stays -1 and nothing is moved.
            int source = -1;
            for (int s = 0; s < kSlots; ++s)
                if (page[std::size_t(s)] == dragged)
                    source = s;
            // -1 covers both a release outside the window and one inside it between the slots;
            // either is then offered to the helper and otherwise removes the entry.
            const int target = IsIn(cursor) ? GetSlotAtCursor() : -1;
            if (source < 0) {
                // The entry left the page meanwhile: nothing of this bar to move.
            } else if (target == source) {
                // Released on its own slot, the drag counts as a click: the icon snaps back and
                // the skill is used.
                PlaceIcon(dragged->icon, SlotRect(source));
                UseSkillOnTarget(SkillRow(dragged));
            } else if (target >= 0) {
                // The entry in the target slot is freed, not swapped. This must come before the
                // assignment, or it would free the dragged entry.
                RemoveEntry(m_iPage, target);
                page[std::size_t(target)] = dragged;
                page[std::size_t(source)] = nullptr;
                if (m_iSelectedPage == m_iPage && m_iSelectedSlot == source)
                    m_iSelectedPage = m_iSelectedSlot = -1;
                PlaceIcon(dragged->icon, SlotRect(target));
                SaveHotKeys();
            } else if (CUIGenie* genie = TheMainProcHost().Windows().genie;
                       genie && genie->DropSkill(cursor, SkillRow(dragged), dragged->iconFile)) {
                PlaceIcon(dragged->icon, SlotRect(source)); // the helper keeps only the skill: the bar keeps it too
            } else {
                RemoveEntry(m_iPage, source); // dragged off the bar
                SaveHotKeys();
            }
        }
        // Cleared after every release, so no later event can act on an entry that was just
        // removed.
        g_SkillIconDrag.entry = nullptr;
        SetState(UI_STATE_COMMON_NONE);
        return false;
    }
    case UIMSG_ICON_RRELEASE: {
        const int slot = IsIn(cursor) ? GetSlotAtCursor() : -1;
        // A right click on an empty slot keeps the earlier selection.
        if (slot >= 0 && InRange(m_iPage, kPages) && entries[std::size_t(m_iPage)][std::size_t(slot)]) {
            m_iSelectedSlot = slot;
            m_iSelectedPage = m_iPage;
        }
        SetState(UI_STATE_COMMON_NONE);
        return false;
    }
    default: return false;
    }
}

// Builds a wedge for the fraction f of a full turn and returns its vertex count, or 0 when f is
// too small for one segment. It starts at the top and runs counterclockwise on the screen: f =
// 0.25 ends at the left.
int CUIHotKeyDlg::CooldownFan(const UIRect& region, float f, UIColorVertex (&out)[kMaxFanVertices])
{
    f = std::clamp(f, 0.0f, 1.0f);
    const int segments = int(f * float(kFanSegments));
    if (segments < 1)
        return 0;
    const float cx = float(region.left + region.right) * 0.5f, cy = float(region.top + region.bottom) * 0.5f;
    // Half the diagonal, so the circle reaches the corners: about 22.6 for a 32 by 32 icon.
    const float r = std::hypot(cx - float(region.left), cy - float(region.top));
    out[0] = {cx, cy, 0.9f, 1.0f, kFanColour};
    for (int j = 0; j <= segments; ++j) {
        const float a = -kPi / 2.0f - float(j) / float(segments) * f * 2.0f * kPi;
        out[j + 1] = {cx + r * std::cos(a), cy + r * std::sin(a), 0.9f, 1.0f, kFanColour};
    }
    // The centre plus one more rim point than there are segments.
    return segments + 2;
}

// Turns the round wedge into one that follows the icon's rectangle, by pulling the rim points onto
// its edge and adding the corners passed between them. The result is again a vertex count for a
// triangle fan.
int CUIHotKeyDlg::ClippedCooldownFan(const UIRect& region, float f, UIColorVertex (&out)[kMaxFanVertices])
{
    UIColorVertex fan[kMaxFanVertices];
    const int count = CooldownFan(region, f, fan);
    if (count == 0)
        return 0;
    const float cx = fan[0].x, cy = fan[0].y;
    const float hw = float(region.Width()) * 0.5f, hh = float(region.Height()) * 0.5f;
    // A point on the circle pulled along its ray onto the region's edge.
    auto onEdge = [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // The nearer of the two edges limits the ray. In a 32 by 32 icon the point straight up is
        // 22.6 away, so t is 16 / 22.6 and it lands 16 above the centre. The tests avoid dividing
        // by a near-zero distance.
        float t = 1.0f;
        if (std::fabs(dx) > 1e-6f)
            t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f)
            t = std::min(t, hh / std::fabs(dy));
        return UIColorVertex{cx + dx * t, cy + dy * t, 0.9f, 1.0f, kFanColour};
    };
    // The angles and the two coordinate lists below must keep the same corner order: top left, top
    // right, bottom right, bottom left.
    const float cornerAngles[4] = {std::atan2(-hh, -hw), std::atan2(-hh, hw), std::atan2(hh, hw), std::atan2(hh, -hw)};
    const float cornerX[4] = {cx - hw, cx + hw, cx + hw, cx - hw}, cornerY[4] = {cy - hh, cy - hh, cy + hh, cy + hh};
    int n = 0;
    out[n++] = fan[0];
    out[n++] = onEdge(fan[1].x, fan[1].y);
    const int segments = count - 2;
    for (int j = 1; j <= segments; ++j) {
        // The fan turns towards smaller angles: a corner between this point's angle and the previous one's
        // is passed on the way.
        const float from = -kPi / 2.0f - float(j - 1) / float(segments) * f * 2.0f * kPi;
        const float to = -kPi / 2.0f - float(j) / float(segments) * f * 2.0f * kPi;
        // Without the corner, the straight line between two edge points would cut it off. The
        // limit keeps one place free for the edge point that follows.
        for (int c = 0; c < 4 && n < kMaxFanVertices - 1; ++c) {
            // The angle is moved by whole turns to within one turn below from, so it can be
            // compared directly. For a step from -130 to -140 degrees, a square's top left corner
            // at -135 is added; the top right one at -45 becomes -405 and is not.
            float a = cornerAngles[c];
            while (a > from)
                a -= 2.0f * kPi;
            while (a <= from - 2.0f * kPi)
                a += 2.0f * kPi;
            if (a < from && a > to)
                out[n++] = {cornerX[c], cornerY[c], 0.9f, 1.0f, kFanColour};
        }
        if (n < kMaxFanVertices)
            out[n++] = onEdge(fan[j + 1].x, fan[j + 1].y);
    }
    return n;
}

void CUIHotKeyDlg::RenderCooldown(const ItemSlot& entry)
{
    const __TABLE_UPC_SKILL* skill = SkillRow(&entry);
    const CMagicSkillMng* mng = TheMainProcHost().MagicSkillMng();
    if (!skill || !entry.icon || !mng)
        return;
    // Skills with a cast animation value below 1 have their timers in a separate table, so looking
    // in the other one would show them as ready.
    const auto& timers = TableCol::SkillCastAnimation(*skill) < 1 ? mng->QuickCooldowns() : mng->Cooldowns();
    const auto it = timers.find(std::int32_t(skill->dwID));
    // No timer, or one below zero, means the skill is ready: the icon is drawn without a wedge.
    if (it == timers.end() || it->second < 0.0f) {
        entry.icon->Render();
        return;
    }
    const int cooldown = TableCol::SkillCooldown(*skill);
    // The column counts in tenths of the timer's unit: a column of 100 with 4 left on the timer
    // gives 4 / 10 = 0.4. A column below 1 gives 0, which avoids the division and draws no wedge.
    const float f = cooldown < 1 ? 0.0f : it->second / (float(cooldown) / 10.0f);
    UIColorVertex fan[kMaxFanVertices];
    const int count = ClippedCooldownFan(entry.icon->Region(), f, fan);
    wf::gfx::RenderDevice* dev = EngineDevice;
    if (count < 3 || !dev)
        return;
    using namespace wf::gfx;
    // The device state is shared with everything drawn afterwards, so the five values changed
    // below are saved here and put back after the draw.
    const std::uint32_t z = dev->GetRenderState(RenderState::ZEnable), fog = dev->GetRenderState(RenderState::FogEnable),
                        blend = dev->GetRenderState(RenderState::AlphaBlendEnable),
                        src = dev->GetRenderState(RenderState::SrcBlend), dst = dev->GetRenderState(RenderState::DestBlend);
    dev->SetRenderState(RenderState::ZEnable, ZBuffer::Off);
    dev->SetRenderState(RenderState::FogEnable, 0);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    dev->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // A fan of n vertices makes n - 2 triangles, the first vertex being common to all of them.
    ui_draw::DrawColored(ui_draw::Prim::TriangleFan, fan, std::uint32_t(count), std::uint32_t(count - 2));
    dev->SetRenderState(RenderState::ZEnable, z);
    dev->SetRenderState(RenderState::FogEnable, fog);
    dev->SetRenderState(RenderState::AlphaBlendEnable, blend);
    dev->SetRenderState(RenderState::SrcBlend, src);
    dev->SetRenderState(RenderState::DestBlend, dst);
}

// Draws in layers: the children, the dragged icon, the selection frame, cooldowns with item
// counts, and last the name under the cursor.
void CUIHotKeyDlg::Render()
{
    if (!m_bVisible)
        return;
    // The texts are children as well; hidden here, they are left out of the general pass and drawn
    // later, above the icons, only where needed.
    for (int i = 0; i < kSlots; ++i) {
        if (m_pNameStrings[i])
            m_pNameStrings[i]->SetVisibleQuiet(false);
        if (m_pCountStrings[i])
            m_pCountStrings[i]->SetVisibleQuiet(false);
    }
    ItemSlot* dragged = m_eState == UI_STATE_ICON_MOVING ? DraggedEntry() : nullptr;
    const CR4UIBase* draggedIcon = dragged ? dragged->icon : nullptr;
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        // The dragged icon is left out of this pass and drawn after it, so that no other child
        // covers it.
        if (*it == draggedIcon)
            continue;
        (*it)->Render();
        for (CR4UIBase* dlg = (*it)->ChildDialog(); dlg; dlg = dlg->ChildDialog())
            dlg->Render();
    }
    if (draggedIcon)
        const_cast<CR4UIBase*>(draggedIcon)->Render();
    if (!InRange(m_iPage, kPages))
        return;
    const auto& page = entries[std::size_t(m_iPage)];

    // The selection may belong to another page, where the same slot number means a different
    // entry.
    if (m_iSelectedPage == m_iPage && InRange(m_iSelectedSlot, kSlots))
        if (const ItemSlot* selected = page[std::size_t(m_iSelectedSlot)]; selected && selected->icon) {
            const UIRect& r = selected->icon->Region();
            const std::int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
            DrawScreenRectLines(rect, 0xFF00FF00);
        }

    const MainProcHost& host = TheMainProcHost();
    for (int s = 0; s < kSlots; ++s) {
        const ItemSlot* entry = page[std::size_t(s)];
        const __TABLE_UPC_SKILL* skill = SkillRow(entry);
        if (!skill)
            continue;
        RenderCooldown(*entry);
        // Only a skill that consumes an item gets a number, which is how many the player holds.
        if (const std::int32_t item = TableCol::SkillNeedItem(*skill); item != 0 && m_pCountStrings[s]) {
            m_pCountStrings[s]->SetVisibleQuiet(true);
            SetStringIfChanged(*m_pCountStrings[s], std::to_string(host.InventoryCountOf(std::uint32_t(item))));
            m_pCountStrings[s]->Render();
        }
    }

    const UIPoint cursor = skill_icons::Cursor();
    // A second loop, so that the cooldown of a later slot cannot cover the name. It stops at the
    // first hit, which leaves one name when the cursor is on a shared edge.
    for (int s = 0; s < kSlots; ++s) {
        const __TABLE_UPC_SKILL* skill = SkillRow(page[std::size_t(s)]);
        // The area is tested as well because a missing one gives an empty rectangle, which would
        // still contain a cursor at 0, 0 when edges count as inside.
        if (!skill || !SlotRect(s).ContainsInclusive(cursor) || !GetChildAreaByIndex(AreaTypeHotKey, s))
            continue;
        if (m_pNameStrings[s]) {
            m_pNameStrings[s]->SetVisibleQuiet(true);
            SetStringIfChanged(*m_pNameStrings[s], skill_icons::ShownName(*skill));
            m_pNameStrings[s]->Render();
        }
        break;
    }
}
