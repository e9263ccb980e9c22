/*
 * Runs the upgrade window on copies of the bag: RebuildPane clones it slot for slot into m_pane,
 * and right clicks or drags turn one pane entry into the target and others into materials. The OK
 * button opens the confirmation, whose answer leads to SendRequest; m_byBusy then blocks new
 * choices until Tick ends the animation, a refusal arrives or the window is hidden.
 * MsgRecv_ItemUpgrade changes the bag first and then rebuilds the pane from it. Units move between
 * pane counts and material copies, so a TakeUnit has to be matched by a GiveUnit or a rebuilt
 * pane.
 */
#include "client/items/CUIItemUpgrade.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/input/CGameInput.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/ItemWindowEntries.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMsgBoxOkCancel.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr std::uint32_t kRefusedColour = 0xFFFF00FF;
constexpr std::uint32_t kSuccessColour = 0xFF8080FF;
constexpr int kConfirmCode = 1;

UIPoint Cursor() { return GameInput ? GameInput->MousePos() : UIPoint{0, 0}; }

CUIInventory* Inventory() { return TheMainProcHost().Windows().inventory; }

// Sets both rectangles together so they cannot drift apart. A null icon is skipped, so callers may
// pass an entry's icon unchecked.
void Place(CR4UIBase* icon, const UIRect& rect)
{
    if (icon) {
        icon->SetRect(rect);
        icon->SetMoveRect(rect);
    }
}

// Writes the low bytes of v, lowest first: 0x1234 with bytes = 2 stores 0x34 at at and 0x12 after
// it. There is no range check, so the caller must have sized out beforehand.
void PutInt(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

} // namespace

// The array's own initialiser gives zeros, and 0 is a valid pane slot, so the sources must be set
// to kNone before anything reads them.
CUIItemUpgrade::CUIItemUpgrade() { m_bySources.fill(kNone); }

// The drag ends first because CancelDrag gives its unit back to a pane entry, which must still
// exist at that point.
CUIItemUpgrade::~CUIItemUpgrade()
{
    CancelDrag();
    FreeMaterials();
    FreePane();
}

void CUIItemUpgrade::FreePane()
{
    for (ItemSlot*& entry : m_pane)
        FreeEntry(entry);
}

void CUIItemUpgrade::FreeMaterials()
{
    for (int i = 0; i < kMaterials; ++i) {
        FreeEntry(m_materials[std::size_t(i)]);
        m_bySources[std::size_t(i)] = kNone;
    }
}

// Entries are freed while the window still has its children; after the base release the control
// pointers would dangle, so they are nulled. The null tooltip and confirmation also tell Load to
// create them again.
void CUIItemUpgrade::Release()
{
    CancelDrag();
    FreeMaterials();
    FreePane();
    m_byTarget = kNone;
    m_eAnim = AnimIdle;
    m_fAnimTimer = 0.0f;
    m_iFrame = 0;
    m_bySuccess = m_byBusy = 0;
    m_SentTarget = {};
    CR4UIBase::Release();
    m_pBtnClose = m_pBtnOk = m_pBtnCancel = nullptr;
    m_pTextGold = nullptr;
    m_pAreaUpgrade = m_pAreaResult = nullptr;
    std::fill(std::begin(m_pPaneAreas), std::end(m_pPaneAreas), nullptr);
    std::fill(std::begin(m_pPaneCounts), std::end(m_pPaneCounts), nullptr);
    std::fill(std::begin(m_pMaterialAreas), std::end(m_pMaterialAreas), nullptr);
    std::fill(std::begin(m_pFailFrames), std::end(m_pFailFrames), nullptr);
    std::fill(std::begin(m_pSuccessFrames), std::end(m_pSuccessFrames), nullptr);
    m_pCovers[0] = m_pCovers[1] = nullptr;
    m_pTooltip = nullptr; // children: gone with the base release
    m_pConfirm = nullptr;
}

// Controls are looked up by name and may be null if the layout lacks them, which is why the other
// methods test each pointer before using it.
bool CUIItemUpgrade::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnClose = FindChildButton("btn_close");
    m_pBtnOk = FindChildButton("btn_ok");
    m_pBtnCancel = FindChildButton("btn_cancel");
    m_pTextGold = FindChildString("text_gold");
    m_pAreaUpgrade = FindChildArea("a_upgrade");
    m_pAreaResult = FindChildArea("a_result");
    for (int i = 0; i < kPaneSlots; ++i) {
        m_pPaneAreas[i] = FindChildArea(fmt::format("a_slot_{}", i));
        m_pPaneCounts[i] = FindChildString(fmt::format("s_count_{}", i));
        // Count labels stay hidden outside Render, which switches each one on just for its own
        // draw call.
        if (m_pPaneCounts[i])
            m_pPaneCounts[i]->SetVisibleQuiet(false);
    }
    for (int i = 0; i < kMaterials; ++i)
        m_pMaterialAreas[i] = FindChildArea(fmt::format("a_m_{}", i));
    for (int i = 0; i < kFrames; ++i) {
        m_pFailFrames[i] = FindChildImage(fmt::format("img_f_load_{}", i));
        m_pSuccessFrames[i] = FindChildImage(fmt::format("img_s_load_{}", i));
    }
    HideFrames();
    m_pCovers[0] = FindChildImage("img_cover_01");
    m_pCovers[1] = FindChildImage("img_cover_02");
    for (CR4UIImage* cover : m_pCovers)
        if (cover)
            cover->SetVisibleQuiet(false);
    if (m_pTextGold)
        m_pTextGold->SetString("0");

    // Without a player, nation 0 selects the row. If no row is found, neither tooltip nor
    // confirmation is created, and the OK button then does nothing.
    const std::uint8_t nation = OwnPlayer ? OwnPlayer->m_eNation : 0;
    if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(nation)) {
        if (!m_pTooltip)
            m_pTooltip = CreateItemTooltip(this);
        if (!m_pConfirm) {
            m_pConfirm = new CUIMsgBoxOkCancel();
            m_pConfirm->Init(this);
            m_pConfirm->LoadFromFile(row->Column(99));
            if (CR4UIString* text = m_pConfirm->TextMessage())
                text->SetString(GetText(6705));
            // Centres the box on the window and lifts it by 80. For a window spanning 0..800 by
            // 0..600 and a 300 by 100 box, the position is (250, 170).
            const UIRect& box = m_pConfirm->Region();
            const int cx = (m_rcRegion.left + m_rcRegion.right) / 2, cy = (m_rcRegion.top + m_rcRegion.bottom) / 2;
            m_pConfirm->SetPos(cx - box.Width() / 2, cy - box.Height() / 2 - 80);
            m_pConfirm->SetVisibleQuiet(false);
        }
    }
    return true;
}

void CUIItemUpgrade::HideFrames()
{
    for (int i = 0; i < kFrames; ++i) {
        if (m_pFailFrames[i])
            m_pFailFrames[i]->SetVisibleQuiet(false);
        if (m_pSuccessFrames[i])
            m_pSuccessFrames[i]->SetVisibleQuiet(false);
    }
}

// Showing starts from a fresh copy of the bag, so an earlier selection does not survive. The drag
// is cancelled before RebuildPane frees the pane entry that its unit belongs to.
void CUIItemUpgrade::SetVisible(bool show)
{
    CR4UIBase::SetVisible(show);
    if (show) {
        CancelDrag();
        RebuildPane();
        RefreshGold();
        if (UIManager)
            UIManager->ApplyShowRulesFor(this);
    } else if (UIManager) {
        UIManager->ApplyShowRules();
    }
}

// Covers return to the rectangles saved when the animation began. A saved width of 0 means none
// has been saved yet, so the covers stay where they are.
void CUIItemUpgrade::StopAnimation()
{
    m_eAnim = AnimIdle;
    m_fAnimTimer = 0.0f;
    m_iFrame = 0;
    for (int i = 0; i < 2; ++i)
        if (m_pCovers[i]) {
            m_pCovers[i]->SetVisibleQuiet(false);
            if (m_rcCoverHome[i].Width() > 0)
                m_pCovers[i]->SetRect(m_rcCoverHome[i]);
        }
}

// Showing is passed on to SetVisible so that the pane is rebuilt on this path too. Hiding drops
// the drag, selection and animation but leaves m_SentTarget alone, because a result may still
// arrive while the window is hidden and must be checked against it.
void CUIItemUpgrade::SetVisibleQuiet(bool show, bool second, bool applyRules)
{
    if (show) {
        SetVisible(true);
        return;
    }
    if (m_pChildUI) {
        m_pChildUI->SetVisibleQuiet(false);
        m_pChildUI = nullptr;
    }
    if (m_pTooltip)
        m_pTooltip->SetVisibleQuiet(false);
    if (m_eState == UI_STATE_ICON_MOVING)
        CancelDrag();
    SetState(UI_STATE_COMMON_NONE);
    ClearSelection();
    StopAnimation();
    m_byBusy = 0;
    HideFrames();
    SetVisibleQuietWithRules(this, false, true);
}

bool CUIItemUpgrade::HandleKeyDown(int key)
{
    if (key != 1)
        return false;
    SetVisibleQuiet(false);
    return true;
}

void CUIItemUpgrade::RefreshGold()
{
    if (m_pTextGold)
        m_pTextGold->SetString(CGameBase::FormatThousands(OwnPlayer ? OwnPlayer->m_iGold : 0));
}

// Puts an entry's icon back on its own pane area. The slot must be in 0..27; an empty slot or a
// missing area is ignored.
void CUIItemUpgrade::PlaceOnPane(int slot)
{
    if (ItemSlot* entry = m_pane[std::size_t(slot)]; entry && m_pPaneAreas[slot])
        Place(entry->icon, m_pPaneAreas[slot]->Region());
}

// The selection is dropped without giving units back, since the counts it borrowed from are thrown
// away with the old pane. Callers cancel a running drag first, because this method does not touch
// m_pDragged. Without an inventory the pane stays empty.
void CUIItemUpgrade::RebuildPane()
{
    m_bySources.fill(kNone);
    m_byTarget = kNone;
    FreeMaterials();
    FreePane();
    CUIInventory* inventory = Inventory();
    if (!inventory)
        return;
    // Pane index and bag slot are the same number. BuildRequest relies on this when it sends pane
    // indexes as slots.
    for (int i = 0; i < kPaneSlots; ++i) {
        const ItemSlot* item = inventory->bag[std::size_t(i)];
        if (!item)
            continue;
        ItemSlot* copy = item->Clone(this);
        MakeEntryIcon(*copy, this); // a bag entry without an icon gets the usual one
        m_pane[std::size_t(i)] = copy;
        PlaceOnPane(i);
    }
}

// Matches by icon pointer, not position, so the target's icon still yields its slot after it has
// moved off the pane. Callers that must leave the target alone therefore test IsTargetIcon first.
int CUIItemUpgrade::PaneSlotOf(const CR4UIBase* icon) const
{
    for (int i = 0; i < kPaneSlots; ++i)
        if (m_pane[std::size_t(i)] && m_pane[std::size_t(i)]->icon == icon)
            return i;
    return -1;
}

int CUIItemUpgrade::MaterialOf(const CR4UIBase* icon) const
{
    for (int i = 0; i < kMaterials; ++i)
        if (m_materials[std::size_t(i)] && m_materials[std::size_t(i)]->icon == icon)
            return i;
    return -1;
}

// The position counts as well as the slot: after a success the same entry lies on the result area,
// where this returns false and OnResultArea takes over. The range test also rules out kNone before
// it can index the pane.
bool CUIItemUpgrade::IsTargetIcon(const CR4UIBase* icon) const
{
    return m_byTarget < kPaneSlots && m_pane[m_byTarget] && m_pane[m_byTarget]->icon == icon && m_pAreaUpgrade &&
           icon->Region() == m_pAreaUpgrade->Region();
}

// Compares whole rectangles for equality, so it recognises an icon that Place put there, not one
// that merely overlaps the area.
bool CUIItemUpgrade::OnResultArea(const CR4UIBase* icon) const
{
    return m_pAreaResult && icon->Region() == m_pAreaResult->Region();
}

bool CUIItemUpgrade::CanBeTarget(const ItemSlot* entry) const
{
    if (m_byTarget != kNone || !entry || !entry->basic || !entry->ext)
        return false;
    const int grade = TableCol::ExtGrade(*entry->ext);
    return TableCol::ItemSlot(*entry->basic) <= 9 && (grade == 4 || grade == 5);
}

// Both ways of adding a material pass this check, so at most two of the nine areas fill. With a
// kind 255 material held, another of kind 255 is refused while one of kind 12 is accepted; after
// that, every candidate is refused.
bool CUIItemUpgrade::CanAddMaterial(const ItemSlot* entry) const
{
    if (m_byBusy || !entry || !entry->basic || TableCol::ItemUpgradeMaterial(*entry->basic) != 255)
        return false;
    bool kind255 = false, otherKind = false;
    // The conditional expression picks which flag to assign, so a held material marks just its own
    // group.
    for (const ItemSlot* material : m_materials)
        if (material && material->basic)
            (TableCol::ItemKind(*material->basic) == 255 ? kind255 : otherKind) = true;
    const bool candidate255 = TableCol::ItemKind(*entry->basic) == 255;
    return !(kind255 && otherKind) && !(candidate255 ? kind255 : otherKind);
}

// A stack that falls to 0 is hidden but keeps its place in m_pane, so that GiveUnit can restore it
// and BuildRequest can still read its id.
void CUIItemUpgrade::TakeUnit(int slot)
{
    ItemSlot* entry = m_pane[std::size_t(slot)];
    if (!entry || !IsCountable(entry->basic))
        return;
    entry->count -= 1;
    if (entry->count <= 0 && entry->icon)
        entry->icon->SetVisibleQuiet(false);
}

// The test uses the count before the increment: going from 0 to 1 shows the icon again, going from
// 3 to 4 leaves it as it is. The range check lets CancelDrag pass a slot of -1.
void CUIItemUpgrade::GiveUnit(int slot)
{
    if (slot < 0 || slot >= kPaneSlots)
        return;
    ItemSlot* entry = m_pane[std::size_t(slot)];
    if (!entry || !IsCountable(entry->basic))
        return;
    if (entry->count++ <= 0 && entry->icon)
        entry->icon->SetVisibleQuiet(true);
}

// Moves the pane entry's own icon and records only its index; no copy is made, unlike with
// materials.
void CUIItemUpgrade::MakeTarget(int slot)
{
    if (ItemSlot* entry = m_pane[std::size_t(slot)]; entry && m_pAreaUpgrade) {
        Place(entry->icon, m_pAreaUpgrade->Region());
        m_byTarget = std::uint8_t(slot);
    }
}

// On true the material array owns copy; on false it still belongs to the caller, who must free it.
// RightClick can ignore the result because it has already picked a free area that exists.
bool CUIItemUpgrade::AddMaterial(int slot, ItemSlot* copy, int area)
{
    // An area that holds a material already takes no second one: the earlier one would be lost.
    if (area < 0 || area >= kMaterials || m_materials[std::size_t(area)] || !m_pMaterialAreas[area])
        return false;
    // One area stands for the single unit TakeUnit removed, whatever count the copy came with.
    if (IsCountable(copy->basic))
        copy->count = 1;
    m_materials[std::size_t(area)] = copy;
    m_bySources[std::size_t(area)] = std::uint8_t(slot);
    Place(copy->icon, m_pMaterialAreas[area]->Region());
    if (copy->icon)
        copy->icon->SetVisibleQuiet(true);
    return true;
}

// Undoes a choice that was not consumed: icons return to the pane, borrowed units are added back
// and the material copies are freed. It also clears m_byBusy, so calling it while a request is
// pending would allow a second one.
void CUIItemUpgrade::ClearSelection()
{
    if (m_byTarget < kPaneSlots)
        PlaceOnPane(m_byTarget);
    m_byTarget = kNone;
    for (int i = 0; i < kMaterials; ++i) {
        const std::uint8_t source = m_bySources[std::size_t(i)];
        if (source < kPaneSlots) {
            PlaceOnPane(source);
            GiveUnit(source);
        }
        FreeEntry(m_materials[std::size_t(i)]);
        m_bySources[std::size_t(i)] = kNone;
    }
    m_bySuccess = m_byBusy = 0;
}

// Does nothing without a drag, so it can be called at any time. The unit goes back before
// m_iDraggedSlot is reset, as that index names the entry it came from.
void CUIItemUpgrade::CancelDrag()
{
    if (!m_pDragged)
        return;
    GiveUnit(m_iDraggedSlot);
    FreeEntry(m_pDragged);
    m_iDraggedSlot = -1;
}

// Sizes the dragged icon like the result area and centres it on the cursor. Halves are truncated:
// a 41 by 41 area with the cursor at (100, 100) gives 80..120 on both axes.
UIRect CUIItemUpgrade::DragRect() const
{
    if (!m_pAreaResult)
        return {};
    const UIPoint c = Cursor();
    const int hw = int(m_pAreaResult->Region().Width() * 0.5), hh = int(m_pAreaResult->Region().Height() * 0.5);
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// One click decides the role: an entry that can be the target becomes it, otherwise it is tried as
// a material in the first free area. Clicking the finished item on the result area clears the
// selection instead.
void CUIItemUpgrade::RightClick(CR4UIBase* icon)
{
    if (m_byBusy || !icon->IsVisible() || !m_pAreaUpgrade || !m_pAreaResult)
        return;
    if (MaterialOf(icon) >= 0 || IsTargetIcon(icon))
        return;
    if (OnResultArea(icon)) {
        ClearSelection();
        return;
    }
    const int slot = PaneSlotOf(icon);
    if (slot < 0)
        return;
    // After a success m_byTarget still names the finished item. It must be cleared first, or
    // CanBeTarget would refuse the new one.
    if (m_bySuccess)
        ClearSelection();
    ItemSlot* entry = m_pane[std::size_t(slot)];
    if (CanBeTarget(entry)) {
        MakeTarget(slot);
        return;
    }
    if (!CanAddMaterial(entry))
        return;
    int area = -1;
    for (int i = 0; i < kMaterials && area < 0; ++i)
        if (m_bySources[std::size_t(i)] == kNone && m_pMaterialAreas[i])
            area = i;
    if (area < 0)
        return;
    // The copy is made before TakeUnit lowers the count and perhaps hides the icon.
    ItemSlot* copy = entry->Clone(this);
    TakeUnit(slot);
    AddMaterial(slot, copy, area);
}

// The pane entry stays in place and a clone follows the cursor. Each refusal resets the state to
// UI_STATE_COMMON_NONE, since drawing and moving the dragged icon depend on UI_STATE_ICON_MOVING.
void CUIItemUpgrade::Grab(CR4UIBase* icon)
{
    if (m_byBusy) {
        SetState(UI_STATE_COMMON_NONE);
        return;
    }
    CancelDrag();
    const int slot = PaneSlotOf(icon);
    if (!m_pAreaResult || !m_pAreaUpgrade || MaterialOf(icon) >= 0 || IsTargetIcon(icon) || slot < 0) {
        SetState(UI_STATE_COMMON_NONE);
        return;
    }
    if (OnResultArea(icon)) {
        ClearSelection();
        SetState(UI_STATE_COMMON_NONE);
        return;
    }
    if (m_bySuccess)
        ClearSelection();
    m_pDragged = m_pane[std::size_t(slot)]->Clone(this);
    m_iDraggedSlot = slot;
    TakeUnit(slot);
    if (m_pDragged->icon) {
        m_pDragged->icon->SetVisibleQuiet(true);
        Place(m_pDragged->icon, DragRect());
    }
}

// The cursor point decides the drop, not the icon's rectangle. An entry that can be the target is
// tested against the upgrade area alone, so dropping it anywhere else returns it to the pane.
void CUIItemUpgrade::Drop()
{
    if (!m_pDragged)
        return;
    const UIPoint cursor = Cursor();
    const int slot = m_iDraggedSlot;
    ItemSlot* entry = slot >= 0 ? m_pane[std::size_t(slot)] : nullptr;
    if (m_byTarget == kNone && CanBeTarget(entry)) {
        const bool onTarget = m_pAreaUpgrade && m_pAreaUpgrade->Region().ContainsInclusive(cursor);
        // The target is the pane entry itself, so the dragged copy is discarded and its unit
        // returned before the original icon is moved.
        CancelDrag();
        if (onTarget)
            MakeTarget(slot);
    } else {
        int area = -1;
        if (CanAddMaterial(entry))
            for (int i = 0; i < kMaterials && area < 0; ++i)
                if (m_pMaterialAreas[i] && m_pMaterialAreas[i]->Region().ContainsInclusive(cursor))
                    area = i;
        if (area >= 0 && AddMaterial(slot, m_pDragged, area))
            m_pDragged = nullptr; // the material keeps the unit
        else
            CancelDrag();
    }
    m_pDragged = nullptr;
    m_iDraggedSlot = -1;
    SetState(UI_STATE_COMMON_NONE);
}

bool CUIItemUpgrade::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        if (sender == m_pBtnClose && m_pBtnClose) {
            SetVisibleQuiet(false);
        } else if (sender == m_pBtnCancel && m_pBtnCancel) {
            // Cancel is ignored while a request is pending, because ClearSelection would lift the
            // busy lock. The close button works at any time.
            if (!m_byBusy)
                ClearSelection();
        } else if (sender == m_pBtnOk && m_pBtnOk) {
            if (!m_byBusy && m_pConfirm)
                m_pConfirm->ShowAsChildDialog(kConfirmCode, this);
        } else {
            return false;
        }
        return true;
    }
    // Only the masked bits are compared, so differences in the other bits of the code do not
    // matter here.
    switch (code & 0x0F1F0000) {
    case UIMSG_ICON_RPRESS: RightClick(sender); return true;
    case UIMSG_ICON_GRAB: Grab(sender); return true;
    case UIMSG_ICON_DRAG:
        if (m_pDragged && m_eState == UI_STATE_ICON_MOVING)
            Place(m_pDragged->icon, DragRect());
        return true;
    case UIMSG_ICON_UP: Drop(); return true;
    default: return false;
    }
}

// The request goes out only on result 1, but the box is hidden for any answer. OK does not check
// for a target beforehand; SendRequest does.
void CUIItemUpgrade::OnChildDialogResult(int code, int result)
{
    if (code != kConfirmCode)
        return;
    if (result == 1)
        SendRequest();
    if (m_pConfirm)
        m_pConfirm->SetVisibleQuiet(false);
}

// Layout: two opcode bytes, the low 16 bits of NpcId at 2, the target's id at 4 and slot at 8,
// then nine records of five bytes. The last record has its id at 49 and its slot at 53, which
// fills the 54 bytes exactly.
std::vector<std::uint8_t> CUIItemUpgrade::BuildRequest() const
{
    std::vector<std::uint8_t> out(kRequestBytes, 0);
    out[0] = 0x5B;
    out[1] = 0x02;
    PutInt(out, 2, std::uint32_t(std::uint16_t(NpcId)), 2);
    const ItemSlot* target = m_byTarget < kPaneSlots ? m_pane[m_byTarget] : nullptr;
    PutInt(out, 4, target ? target->ItemID() : 0, 4);
    out[8] = m_byTarget;
    struct Record {
        std::int32_t id;
        std::uint8_t slot;
    };
    std::array<Record, kMaterials> records{};
    for (int i = 0; i < kMaterials; ++i) {
        const std::uint8_t source = m_bySources[std::size_t(i)];
        const ItemSlot* entry = source < kPaneSlots ? m_pane[source] : nullptr;
        records[std::size_t(i)] = entry ? Record{std::int32_t(entry->ItemID()), source} : Record{0, kNone};
    }
    // Empty areas carry id 0 and so sort behind positive ids: 500, empty, 900 becomes 900, 500,
    // empty. Records with equal ids keep their area order.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id > b.id; });
    for (int i = 0; i < kMaterials; ++i) {
        PutInt(out, std::size_t(9 + 5 * i), std::uint32_t(records[std::size_t(i)].id), 4);
        out[std::size_t(13 + 5 * i)] = records[std::size_t(i)].slot;
    }
    return out;
}

// Without a target nothing is sent and the window stays usable. The id is stored beside the slot
// because the bag may change before the result arrives.
void CUIItemUpgrade::SendRequest()
{
    if (m_byTarget >= kPaneSlots || !m_pane[m_byTarget])
        return;
    const std::vector<std::uint8_t> request = BuildRequest();
    ThePlayerHost().Send(request.data(), int(request.size()));
    m_byBusy = 1;
    m_SentTarget = {m_pane[m_byTarget]->ItemID(), m_byTarget};
}

bool CUIItemUpgrade::TargetStillAt(const ItemSlot* entry, std::uint8_t slot) const
{
    // The request does not lock the bag: with the window hidden the player may have moved the target away.
    if (!entry)
        return false;
    // If item 1234005 was sent from slot 7, a result for slot 7 needs that id there, while a
    // result for slot 3 accepts whatever entry it finds.
    return m_SentTarget.slot != slot || entry->ItemID() == m_SentTarget.itemId;
}

// Result 0 destroys the target, 1 upgrades it and 2 to 4 refuse the request; other values only
// refresh the gold. The fields must be read in this order: result, item id, target slot, then nine
// pairs of id and slot, 51 bytes in all.
void CUIItemUpgrade::MsgRecv_ItemUpgrade(Packet& packet)
{
    CUIInventory* inventory = Inventory();
    if (!inventory)
        return;
    CancelDrag();
    const std::uint8_t result = packet.ReadUInt8();
    const std::uint32_t itemId = packet.ReadUInt32();
    const std::uint8_t targetSlot = packet.ReadUInt8();
    struct Record {
        std::uint32_t id;
        std::uint8_t slot;
    } records[kMaterials];
    for (Record& r : records) {
        r.id = packet.ReadUInt32();
        r.slot = packet.ReadUInt8();
    }
    PlayerHost& player = ThePlayerHost();

    // The bag entries the result names, where the bag is now (a window's pane while one holds it).
    const BagLoan::Place bag = inventory->bagLoan.Now();
    if (result == 0 || result == 1) {
        // The materials are used up, so they are freed without GiveUnit, and a later
        // ClearSelection finds no source to credit.
        FreeMaterials();
        for (const Record& r : records) {
            if (r.slot >= kPaneSlots)
                continue;
            ItemSlot*& bagEntry = (*bag.slots)[r.slot];
            // A unit is taken only if the slot still holds the named item. Empty records with slot
            // 255 were already skipped above.
            if (!bagEntry || bagEntry->ItemID() != r.id)
                continue;
            if (--bagEntry->count <= 0)
                FreeEntry(bagEntry);
        }
        if (targetSlot >= kPaneSlots)
            return;
        ItemSlot*& target = (*bag.slots)[targetSlot];
        // Must be worked out before m_SentTarget is reset, since TargetStillAt compares against
        // it.
        const bool inPlace = TargetStillAt(target, targetSlot);
        m_SentTarget = {};
        if (!inPlace)
            WriteLog("CUIItemUpgrade::MsgRecv_ItemUpgrade - result {} for bag slot {}, which no longer holds the "
                     "item sent; the bag is left as it is",
                     result, targetSlot);
        if (result == 0) {
            if (inPlace)
                FreeEntry(target);
            // A hidden window needs no update here: the bag has already been changed and the next
            // show rebuilds the pane from it.
            if (m_bVisible) {
                RebuildPane();
                m_bySuccess = 0;
                m_eAnim = AnimResultArrived;
            }
            player.AddMessage(GetText(6701), kRefusedColour);
        } else {
            if (m_bVisible) {
                m_bySuccess = 1;
                if (m_byBusy)
                    m_eAnim = AnimResultArrived;
            }
            player.AddMessage(GetText(6700), kSuccessColour);
            // The id splits into two table keys: 1234005 gives base row 1234000 and extension row
            // 5. The base row's byExtIndex chooses the extension table.
            const std::int32_t signedId = std::int32_t(itemId);
            const __TABLE_ITEM_BASIC* basic = Tables().ItemBasic.Find(std::uint32_t(signedId / 1000 * 1000));
            const __TABLE_ITEM_EXT* ext = nullptr;
            if (basic && basic->byExtIndex < GameTables::ItemExtCount)
                ext = Tables().ItemExt[basic->byExtIndex].Find(std::uint32_t(signedId - signedId / 1000 * 1000));
            std::string iconFile;
            std::uint8_t part = 0, plug = 0;
            // Everything is looked up before the target is touched, so an id without rows or file
            // names leaves the entry unchanged.
            if (!basic || !ext ||
                CGameBase::BuildItemFileNames(basic, ext, nullptr, &iconFile, part, plug, OwnPlayer ? OwnPlayer->m_eRace : -1) ==
                    255)
                return;
            if (inPlace) {
                // Only the entry the request named changes: its rows, durability and icon texture.
                target->basic = basic;
                target->ext = ext;
                // The old durability is replaced, not adjusted: a maximum of 100 with a bonus of
                // 20 gives 120.
                target->durability = TableCol::ExtDurabilityBonus(*ext) + TableCol::ItemMaxDurability(*basic);
                target->iconFile = iconFile;
                MakeEntryIcon(*target, bag.window)->SetTexture(iconFile);
                BagLoan::PlaceIcon(bag, targetSlot);
            }
            if (m_bVisible) {
                // RebuildPane resets m_byTarget, so the target is set again afterwards, and the
                // upgraded copy goes to the result area.
                RebuildPane();
                if (inPlace) {
                    m_byTarget = targetSlot;
                    if (ItemSlot* entry = m_pane[targetSlot]; entry && m_pAreaResult)
                        Place(entry->icon, m_pAreaResult->Region());
                }
            }
        }
    } else if (result >= 2 && result <= 4) {
        // A refusal consumes nothing, so ClearSelection returns the borrowed units. Results 2 to 4
        // map to texts 6702 to 6704.
        m_SentTarget = {};
        if (m_bVisible) {
            m_byBusy = 0;
            ClearSelection();
        }
        player.AddMessage(GetText(6700 + result), kRefusedColour);
    }
    RefreshGold();
}

void CUIItemUpgrade::ShowOnTop(CR4UIBase* child)
{
    if (!child)
        return;
    child->SetVisibleQuiet(true);
    MoveChildToFront(child);
}

// Steps the result animation by one frame time: wait for a result, play the frames, place the
// item, slide the covers apart. The busy lock holds until the covers have finished.
void CUIItemUpgrade::Tick()
{
    if (m_pCovers[0] && m_pCovers[1]) {
        const float frameTime = FrameTime;
        switch (m_eAnim) {
        case AnimIdle:
            m_fAnimTimer = 0.0f;
            m_iFrame = 0;
            break;
        case AnimResultArrived:
            if (!m_byBusy)
                break;
            m_fAnimTimer = 0.0f;
            m_iFrame = 0;
            for (int i = 0; i < 2; ++i) {
                ShowOnTop(m_pCovers[i]);
                m_rcCoverHome[i] = m_pCovers[i]->Region();
            }
            m_eAnim = AnimFrames;
            break;
        case AnimFrames: {
            m_fAnimTimer += frameTime;
            CR4UIImage* const* frames = m_bySuccess ? m_pSuccessFrames : m_pFailFrames;
            // The loop catches up after a slow frame: 0.25 s from a zero timer advances two images
            // and keeps 0.05 s. The state test stops it after the last image, before m_iFrame
            // could index past the array.
            while (m_fAnimTimer >= 0.1f && m_eAnim == AnimFrames) {
                m_fAnimTimer -= 0.1f;
                if (frames[m_iFrame])
                    frames[m_iFrame]->SetVisibleQuiet(false);
                ++m_iFrame;
                if (m_iFrame >= kFrames) {
                    HideFrames();
                    m_eAnim = AnimFramesDone;
                    m_fAnimTimer = 0.0f;
                } else {
                    ShowOnTop(frames[m_iFrame]);
                }
            }
            break;
        }
        case AnimFramesDone:
            if (m_bySuccess && m_byTarget < kPaneSlots && m_pane[m_byTarget] && m_pAreaResult)
                Place(m_pane[m_byTarget]->icon, m_pAreaResult->Region());
            m_eAnim = AnimOpening;
            break;
        case AnimOpening: {
            m_fAnimTimer += frameTime;
            const float t = m_fAnimTimer / 0.8f;
            if (t >= 1.0f) {
                StopAnimation();
                m_byBusy = 0;
                break;
            }
            // The slide starts fast and slows down over 0.8 s: halfway through, t = 0.5 gives
            // 0.75, so a cover 100 high has moved 75.
            const int d = int((1.0f - (1.0f - t) * (1.0f - t)) * float(m_rcCoverHome[0].Height()));
            UIRect up = m_rcCoverHome[0], down = m_rcCoverHome[1];
            up.top -= d;
            up.bottom -= d;
            down.top += d;
            down.bottom += d;
            m_pCovers[0]->SetRect(up);
            m_pCovers[1]->SetRect(down);
            break;
        }
        default: break;
        }
    }
    CR4UIBase::Tick();
}

std::uint32_t CUIItemUpgrade::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible)
        return 0;
    std::uint32_t result = 0;
    if (m_eState == UI_STATE_ICON_MOVING && m_pDragged) {
        Place(m_pDragged->icon, DragRect());
        result |= 0x1;
    }
    return result | CR4UIBase::HandleMouse(flags, current, previous);
}

// Draws in layers: children with their dialogs, the dragged icon, the stack counts, then the
// tooltip. The dragged icon and tooltip are left out of the first pass for that reason.
void CUIItemUpgrade::Render()
{
    if (!m_bVisible)
        return;
    if (m_pTooltip)
        m_pTooltip->SetVisibleQuiet(false);
    const CR4UIBase* draggedIcon = m_eState == UI_STATE_ICON_MOVING && m_pDragged ? m_pDragged->icon : nullptr;
    // Walks the list backwards so that its first child is painted over the others.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        if (*it == draggedIcon || *it == m_pTooltip)
            continue;
        (*it)->Render();
        for (CR4UIBase* dlg = (*it)->ChildDialog(); dlg; dlg = dlg->ChildDialog())
            dlg->Render();
    }
    const ItemSlot* highlighted = nullptr;
    // Tooltips are looked for only when nothing is being dragged. Materials are searched first,
    // and the first highlighted icon wins.
    if (m_eState == UI_STATE_COMMON_NONE) {
        for (const ItemSlot* e : m_materials)
            if (!highlighted && e && e->icon && (e->icon->Style() & UISTYLE_ICON_HIGHLIGHT))
                highlighted = e;
        for (const ItemSlot* e : m_pane)
            if (!highlighted && e && e->icon && (e->icon->Style() & UISTYLE_ICON_HIGHLIGHT))
                highlighted = e;
    }
    if (draggedIcon)
        const_cast<CR4UIBase*>(draggedIcon)->Render();
    for (int i = 0; i < kPaneSlots; ++i) {
        const ItemSlot* e = m_pane[std::size_t(i)];
        // A stack lent out completely has count 0 and shows no number.
        if (!e || e->count <= 0 || !IsCountable(e->basic) || !m_pPaneCounts[i])
            continue;
        m_pPaneCounts[i]->SetVisibleQuiet(true);
        if (m_pPaneCounts[i]->GetString() != std::to_string(e->count))
            m_pPaneCounts[i]->SetStringAsInt(e->count);
        m_pPaneCounts[i]->Render();
        m_pPaneCounts[i]->SetVisibleQuiet(false);
    }
    if (highlighted && m_pTooltip) {
        const UIPoint c = Cursor();
        m_pTooltip->DisplayTooltip(c.x, c.y, highlighted, false, false);
    }
}
