/*
 * Runs the own character's item window: it keeps the worn items and the bag as two arrays of
 * entries, draws them, and turns mouse, keys and server records into changes. HandleMouse notes
 * the cursor and lets the base classes raise messages, which ReceiveMessage turns into drags,
 * automatic moves, item skills or answers to the destroy question. A dragged entry stays in its
 * array and only its icon moves, so a refused move just puts the icon back. Tick drives the slide
 * at the screen's right edge and the repair mode (mode 2), which polls the mouse itself. Render
 * finds the hovered entry anew for the tooltip.
 */
#include "client/items/CUIInventory.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/base/ItemUpgrade.h"
#include "client/entries/ItemSlot.h"
#include "client/input/CGameInput.h"
#include "client/items/CItemRepairMgr.h"
#include "client/items/CUIImageTooltipDlg.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/ExchangeEntries.h"
#include "client/items/ItemWindowEntries.h"
#include "client/items/ScreenExtent.h"
#include "client/items/UpgradeGlow.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIManager.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <string_view>

namespace {

constexpr std::uint8_t kDestroyOpcode = 0x3F;
// Request areas of the destroy and repair requests.
constexpr std::uint8_t kRequestEquipment = 1, kRequestBag = 2;

CUIRepairTooltipDlg* RepairTooltip() { return TheMainProcHost().Windows().repairTooltip; }

// The direct child of that identifier (any case), whatever its type.
CR4UIBase* ChildNamed(const CR4UIBase& parent, std::string_view id)
{
    // The sizes are compared first because std::equal reads as many characters from id as name
    // holds.
    for (CR4UIBase* child : parent.Children()) {
        const std::string& name = child->ID();
        if (name.size() == id.size() &&
            std::equal(name.begin(), name.end(), id.begin(), [](char a, char b) {
                // tolower is undefined for negative values, which a plain char above 127 can be,
                // hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return child;
    }
    return nullptr;
}

// The bag's count strings are named by their slot number.
bool TradeIsTrading()
{
    const CSubProcPerTrade* trade = TheMainProcHost().SubProcPerTrade();
    return trade && trade->State() == PERTRADE_TRADING;
}

} // namespace

CUIInventory::CUIInventory() : m_pRepairMgr(std::make_unique<CItemRepairMgr>(this)) {}

CUIInventory::~CUIInventory() { FreeEntries(equipment, bag); }

// The pointers to child controls are dropped before the base releases the window. The cleared
// m_pTooltip also lets a later InitIconWnd make a new tooltip.
void CUIInventory::Release()
{
    FreeEntries(equipment, bag);
    bagLoan.Clear();
    m_bDestroyConfirm = false;
    m_bDestroyRecord = false;
    slide = {};
    m_pAreaChar = nullptr;
    m_pAreaSamma = nullptr;
    m_pWeight = nullptr;
    m_pTooltip = nullptr;
    m_pHovered = nullptr;
    m_bAutoMove = false;
    rightPressSlot = kNoSlot;
    CR4UIWndBase::Release();
}

// A right press noted before the window was shown or hidden must not pair with a release
// afterwards, so it is forgotten here.
void CUIInventory::SetVisible(bool show)
{
    SetVisibleWithRules(this, show);
    rightPressSlot = kNoSlot;
}

// With applyRules false only the base class changes the visibility. With reset the running
// interaction ends at once, without the slide and the sound of Close.
void CUIInventory::SetVisibleQuiet(bool show, bool reset, bool applyRules)
{
    if (applyRules)
        SetVisibleQuietWithRules(this, show, true);
    else
        CR4UIWndBase::SetVisibleQuiet(show, false, false);
    if (reset) {
        ResetInteraction();
        if (m_pTooltip)
            m_pTooltip->SetVisibleQuiet(false);
    }
    rightPressSlot = kNoSlot;
}

// The window stays where it is while the shop window is visible.
bool CUIInventory::MayStartMoving() const
{
    const CUITransactionDlg* shop = TheMainProcHost().Windows().transaction;
    return !(shop && shop->IsVisible());
}

// The layout must hold both area_char and area_samma: without either the function returns before
// the base InitIconWnd. A repeated call keeps the tooltip already made.
void CUIInventory::InitIconWnd(UIWndKind kind)
{
    m_pAreaChar = FindChildArea("area_char");
    if (!m_pAreaChar)
        return;
    m_pAreaSamma = ChildNamed(*this, "area_samma");
    if (!m_pAreaSamma)
        return;
    m_pAreaSamma->SetVisibleQuiet(false);
    m_pWeight = FindChildString("text_weight");
    if (!m_pTooltip)
        m_pTooltip = CreateItemTooltip(this);
    if (m_pTooltip)
        m_pTooltip->SetVisibleQuiet(false);
    CR4UIWndBase::InitIconWnd(kind);
}

// Every area other than the equipment counts as the bag here, so callers with an unchecked area
// must test it first.
CR4UIArea* CUIInventory::SlotArea(int area, int slot)
{
    return GetChildAreaByIndex(area == kAreaEquipment ? AreaTypeEquipment : AreaTypeBag, slot);
}

// Makes the icon on first need, as a child of this window, and lays it on the slot's area. Without
// such an area the icon is made but not placed.
void CUIInventory::PlaceEntryIcon(ItemSlot* entry, int area, int slot)
{
    if (!entry)
        return;
    if (!entry->icon)
        MakeEntryIcon(*entry, this);
    if (const CR4UIArea* a = SlotArea(area, slot))
        PlaceIcon(entry->icon, a->Region());
}

void CUIInventory::InitIconUpdate()
{
    for (int i = 0; i < kEquipmentSlots; ++i)
        PlaceEntryIcon(equipment[std::size_t(i)], kAreaEquipment, i);
    // The bag may be on loan to another window, so its icons are placed wherever the loan says it
    // is now.
    const BagLoan::Place place = bagLoan.Now();
    for (int i = 0; i < kBagSlots; ++i)
        BagLoan::PlaceIcon(place, i);
}

ItemSlot* CUIInventory::GetItemSlotByIcon(CR4UIIcon* icon)
{
    if (!icon)
        return nullptr;
    for (ItemSlot* entry : equipment)
        if (entry && entry->icon == icon)
            return entry;
    for (ItemSlot* entry : bag)
        if (entry && entry->icon == icon)
            return entry;
    return nullptr;
}

// Only the icon has to move back, since a grab never takes the entry out of its array. A selection
// from an area other than the equipment or the bag is left alone.
void CUIInventory::IconRestore()
{
    const __IconPosition& pos = SelectedIconInfo.pos;
    if (!SelectedIconInfo.entry || (pos.area != kAreaEquipment && pos.area != kAreaBag))
        return;
    if (const CR4UIArea* a = SlotArea(pos.area, pos.slot))
        PlaceIcon(SelectedIconInfo.entry->icon, a->Region());
}

void CUIInventory::CancelIconDrop()
{
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
}

// Drops this window's own pointers to an entry that is going away. With the destroy record ended
// too, a late reply finds nothing to act on and is only logged.
void CUIInventory::ForgetEntry(const ItemSlot& entry)
{
    CR4UIWndBase::ForgetEntry(entry);
    if (m_pHovered == &entry)
        m_pHovered = nullptr;
    if (m_bDestroyRecord && PendingIconMove.moved == &entry) {
        // The free path ends the record itself.
        HideDestroyConfirm();
        m_bDestroyRecord = false;
    }
}

// Gives both areas one numbering: equipment slots come first from 0, and bag slot 3 is
// kEquipmentSlots + 3. The right-click code subtracts kEquipmentSlots again to get the bag slot.
int CUIInventory::SlotAt(const UIPoint& point)
{
    for (int i = 0; i < kEquipmentSlots; ++i)
        if (const CR4UIArea* a = SlotArea(kAreaEquipment, i); a && a->IsIn(point))
            return i;
    for (int i = 0; i < kBagSlots; ++i)
        if (const CR4UIArea* a = SlotArea(kAreaBag, i); a && a->IsIn(point))
            return kEquipmentSlots + i;
    return kNoSlot;
}

int CUIInventory::FirstEmptyBagSlot() const
{
    for (int i = 0; i < kBagSlots; ++i)
        if (!bag[std::size_t(i)])
            return i;
    return kNoSlot;
}

// --- opening and closing ---

void CUIInventory::Open(int mode)
{
    m_iMode = mode;
    if (mode == 2)
        TheMainProcHost().SetGameCursor(kRepairCursor, true);
    GoldUpdate();
    SetVisible(true);
    // Starts just past the screen's right edge, from where TickSlide pulls the window in.
    // TickSlide keeps the top, so the 10 set here lasts through the slide.
    SetPos(ScreenExtent().x, 10);
    slide.StartIn();
    rightPressSlot = kNoSlot;
}

// Acts only while m_iMode is still 2, so it has to run before the mode is changed; otherwise the
// repair cursor and the repair tooltip would stay.
void CUIInventory::LeaveRepairMode()
{
    if (m_iMode != 2)
        return;
    TheMainProcHost().RestoreGameCursor();
    if (CUIRepairTooltipDlg* tip = RepairTooltip())
        tip->Hide();
}

void CUIInventory::ResetInteraction()
{
    if (m_bDestroyConfirm)
        CancelDestroyQuestion(); // closing answers the question as Cancel
    LeaveRepairMode();
    m_iMode = 1;
    // The icon goes back before the state is cleared, because this test needs the moving state to
    // know that a drag was running.
    if (m_eState == UI_STATE_ICON_MOVING && SelectedIconInfo.pos.wndKind == WndKindInventory)
        IconRestore();
    SetState(UI_STATE_COMMON_NONE);
    ClearIconHighlights();
}

// Only starts the slide; the window stays visible until TickSlide has moved it off the screen.
// With keepInRepairMode a window in repair mode stays open.
void CUIInventory::Close(bool keepInRepairMode)
{
    if (keepInRepairMode && m_iMode == 2)
        return;
    ResetInteraction();
    // The slide out is counted from the fully open place, so a window closed halfway through
    // sliding in first jumps there.
    SetPos(ScreenExtent().x - m_rcRegion.Width(), 10);
    slide.StartOut();
    PlaySound(m_pSnd_CloseUI);
    rightPressSlot = kNoSlot;
}

// Searches the layout when the string has not been bound by InitIconWnd.
CR4UIString* CUIInventory::WeightText() const { return m_pWeight ? m_pWeight : FindChildString("text_weight"); }

void CUIInventory::GoldUpdate()
{
    CR4UIBase* gold = FindChild(UI_TYPE_STRING, "text_gold");
    if (!gold || !OwnPlayer)
        return;
    static_cast<CR4UIString*>(gold)->SetString(CGameBase::FormatThousands(OwnPlayer->m_iGold));
}

// --- entries the server drives ---

void CUIInventory::ReleaseItem()
{
    FreeEntries(equipment);
    for (const BagLoan::Place& place : bagLoan.All()) // the bag, and the panes of the windows holding it
        FreeEntries(*place.slots);
}

// Applies one server record to one slot. With item 100 x5 in the slot, a record of 100 x8 only
// sets the count to 8, 100 x0 frees the entry, and 200 x1 frees it and builds a new one.
void CUIInventory::SetSlotItem(int area, int slot, int count, std::uint32_t itemId, int durability)
{
    const int slots = area == kAreaEquipment ? kEquipmentSlots : area == kAreaBag ? kBagSlots : 0;
    if (slots == 0)
        return;
    if (slot < 0 || slot >= slots) {
        WriteLog("MyInfo - slot - area {} slot {} out of range, item {} ignored", area, slot, itemId);
        return;
    }
    // A bag record changes the slot where the bag's entry is now (a window's pane while it holds the bag).
    const BagLoan::Place bagPlace = bagLoan.Now();
    // A reference to the slot's pointer, so that the new entry assigned to it further down lands
    // in the array itself.
    ItemSlot*& place = area == kAreaBag ? (*bagPlace.slots)[std::size_t(slot)] : SlotRef(area, slot);
    // The same item keeps its entry and icon; only the count is taken from the record.
    if (place && place->ItemID() == itemId) {
        place->count = count;
        if (count == 0)
            FreeEntry(place);
        return;
    }
    // The old entry goes before the new rows are looked up, so a record with an unknown item id
    // still removes what was there.
    FreeEntry(place);
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(itemId, basic, ext)) {
        WriteLog("MyInfo - Inv - Unknown Item {}, IDNumber", itemId);
        return;
    }
    // An entry that could not be named is logged but still put into the slot.
    bool named = false;
    ItemSlot* entry = ItemSlot::Make(basic, ext, count, durability, &named);
    if (!named)
        CLogWriter::Write("MyInfo - slot - Unknown Item");
    place = entry;
    if (area == kAreaBag)
        BagLoan::PlaceIcon(bagPlace, slot);
    else
        PlaceEntryIcon(entry, area, slot);
}

// Takes equipment slots only. Any value is stored, but just 0 has a visible effect: the icon is
// tinted red and a message names the broken item.
void CUIInventory::DurabilityChange(int slot, int durability)
{
    if (slot < 0 || slot >= kEquipmentSlots) {
        WriteLog("Durability Change Item Index Weird. Slot({}) Durability({})", slot, durability);
        return;
    }
    ItemSlot* entry = equipment[std::size_t(slot)];
    if (!entry) {
        WriteLog("Durability Change Item ... NULL Slot. Slot({}) Durability({})", slot, durability);
        return;
    }
    entry->durability = durability;
    if (durability != 0)
        return;
    if (!entry->icon || !entry->basic) {
        WriteLog("Durability Change Item NULL icon or NULL item. Slot({}) Durability({})", slot, durability);
        return;
    }
    // The tint is added to the style bits already set, so the icon keeps its other styles.
    entry->icon->SetStyle(entry->icon->Style() | CR4UIIcon::kStyleRedTint);
    ThePlayerHost().AddMessage(format_text_resource(6068, TableCol::ItemName(*entry->basic)), kRefusalColor);
}

// The first bag entry with the id answers; further stacks are not added, and worn items are not
// looked at. Items of kind 255 keep their amount in the durability, so one with count 1 and
// durability 40 answers 40.
std::int32_t CUIInventory::GetCountInInvByID(std::uint32_t itemId) const
{
    for (const ItemSlot* entry : bag)
        if (entry && entry->ItemID() == itemId)
            return entry->basic && TableCol::ItemKind(*entry->basic) == 255 ? entry->durability : entry->count;
    return 0;
}

// --- the destroy confirmation ---

void CUIInventory::HideDestroyConfirm()
{
    // Hides the question only. The destroy record stays, because after an OK the server's reply
    // still needs it.
    m_bDestroyConfirm = false;
    if (m_pAreaSamma)
        m_pAreaSamma->SetVisibleQuiet(false);
}

void CUIInventory::CancelDestroyQuestion()
{
    HideDestroyConfirm();
    // Once a request is under way the record must survive a cancel, or the reply could not be
    // matched to it.
    if (m_bDestroyRecord && !g_WaitingForServer) {
        PendingIconMove.moved = nullptr;
        m_bDestroyRecord = false;
    }
    IconRestore();
}

void CUIInventory::SendDestroyRequest()
{
    const __IconPosition& pos = SelectedIconInfo.pos;
    const ItemSlot* entry = SelectedIconInfo.entry;
    if (!entry || (pos.area != kAreaEquipment && pos.area != kAreaBag))
        return;
    const std::uint32_t id = entry->ItemID();
    // Seven bytes: opcode, area, slot, then the item id with its lowest byte first. Bag slot 5
    // with id 0x12345678 becomes 3F 02 05 78 56 34 12.
    const std::uint8_t request[7] = {kDestroyOpcode,
                                     pos.area == kAreaEquipment ? kRequestEquipment : kRequestBag,
                                     std::uint8_t(pos.slot),
                                     std::uint8_t(id),
                                     std::uint8_t(id >> 8),
                                     std::uint8_t(id >> 16),
                                     std::uint8_t(id >> 24)};
    ThePlayerHost().Send(request, sizeof request);
    // While this is set, HandleMouse goes past the icon handling and the repair tick stands still.
    g_WaitingForServer = true;
}

void CUIInventory::ReceiveDestroyResult(std::uint8_t result)
{
    if (!m_bDestroyRecord || !PendingMoveOf(WndKindInventory)) {
        // The entry went meanwhile (its record with it), or no destroy was asked.
        WriteLog("Inventory - destroy reply {} with no destroy waiting, ignored", result);
        return;
    }
    m_bDestroyRecord = false;
    // Copied before EndPendingMove ends the record that holds it.
    const __IconPosition from = PendingIconMove.movedFrom;
    EndPendingMove();
    // Result 0 leaves the item and puts its icon back, 1 removes it; with any other value only the
    // pending move ends.
    if (result == 0) {
        IconRestore();
    } else if (result == 1) {
        const int slots = from.area == kAreaEquipment ? kEquipmentSlots : kBagSlots;
        if ((from.area == kAreaEquipment || from.area == kAreaBag) && from.slot >= 0 && from.slot < slots) {
            ItemSlot*& place = SlotRef(from.area, from.slot);
            // The worn model is taken off first, since that needs the rows of the entry freed just
            // below.
            if (place && from.area == kAreaEquipment)
                TakeOffItemModel(place->basic, place->ext, from.slot);
            FreeEntry(place);
        }
    }
    TheMainProcHost().UpdateSkillDisableChecks();
}

// --- mouse, messages and keys ---

std::uint32_t CUIInventory::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    if (!m_bVisible)
        return 0;
    // Messages carry no position, so ReceiveMessage reads the cursor from here. It must be stored
    // before any base call that can send one.
    m_ptMouse = current;
    // Calling CR4UIBase directly skips the window handling of CR4UIWndBase, while the child
    // controls still get the mouse.
    if (g_WaitingForServer || m_iMode == 2)
        return CR4UIBase::HandleMouse(flags, current, previous);
    // The open question holds the mouse: inside its image only the controls of area_samma get it,
    // and elsewhere in the window it is taken without effect.
    if (m_bDestroyConfirm) {
        const CR4UIBase* image = m_pAreaSamma ? m_pAreaSamma->FindChild(UI_TYPE_IMAGE, "img_Destroy") : nullptr;
        if (image && image->IsIn(current)) {
            std::uint32_t result = 0;
            for (CR4UIBase* child : m_pAreaSamma->Children())
                result |= child->HandleMouse(flags, current, previous);
            return result;
        }
        return IsIn(current) ? UI_MOUSEPROC_INREGION : 0;
    }
    // Moves the dragged icon with every mouse call, before the base class handles the same
    // position.
    if (m_eState == UI_STATE_ICON_MOVING && SelectedIconInfo.pos.wndKind == WndKindInventory && SelectedIconInfo.entry)
        PlaceIcon(SelectedIconInfo.entry->icon, DragRect(AreaTypeBag, current));
    return CR4UIWndBase::HandleMouse(flags, current, previous);
}

bool CUIInventory::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        const std::string& id = sender->ID();
        if (id == "btn_close") {
            Close(false);
        } else if (id == "btn_Destroy_ok") {
            // Hiding first closes the question and keeps the record; the request then reads the
            // entry from SelectedIconInfo.
            HideDestroyConfirm();
            SendDestroyRequest();
        } else if (id == "btn_Destroy_cancel") {
            CancelDestroyQuestion();
        }
    }
    // In repair mode only the buttons above work. Icon messages end here, so nothing can be
    // dragged or used.
    if (m_iMode == 2) {
        SetState(UI_STATE_COMMON_NONE);
        return false;
    }
    if (code == UIMSG_PRESSED && sender->ID() == "area_gold" && TradeIsTrading())
        TheMainProcHost().SubProcPerTrade()->BeginGoldEntry();

    const UIPoint cursor = m_ptMouse;
    auto* icon = dynamic_cast<CR4UIIcon*>(sender);
    // The mask keeps bits 16 to 20 and 24 to 27, so a code with anything set in its low 16 bits
    // still reaches the same case.
    switch (code & 0x0F1F0000u) {
    case UIMSG_ICON_GRAB: {
        ClearIconHighlights();
        ItemSlot* entry = GetItemSlotByIcon(icon);
        // The slot stays -1 until the entry is found, and the bag is searched only when the
        // equipment did not hold it. The place found is what IconRestore later returns the icon
        // to.
        int area = kAreaEquipment, slot = -1;
        for (int i = 0; entry && i < kEquipmentSlots && slot < 0; ++i)
            if (equipment[std::size_t(i)] == entry)
                slot = i;
        for (int i = 0; entry && slot < 0 && i < kBagSlots; ++i)
            if (bag[std::size_t(i)] == entry)
                area = kAreaBag, slot = i;
        if (!entry || slot < 0) {
            SetState(UI_STATE_COMMON_NONE);
            return false;
        }
        SelectedIconInfo.pos = {WndKindInventory, std::uint8_t(area), slot};
        SelectedIconInfo.entry = entry;
        PlaceIcon(entry->icon, DragRect(AreaTypeBag, cursor));
        PlayItemSound(entry->basic);
        break;
    }
    case UIMSG_ICON_DRAG:
        if (m_eState == UI_STATE_ICON_MOVING && SelectedIconInfo.entry)
            PlaceIcon(SelectedIconInfo.entry->icon, DragRect(AreaTypeBag, cursor));
        break;
    case UIMSG_ICON_UP:
        // A true result means a window took the drop, which plays the item's sound; otherwise the
        // icon goes home.
        if (UIManager && UIManager->DispatchIconDrop(cursor)) {
            if (SelectedIconInfo.entry)
                PlayItemSound(SelectedIconInfo.entry->basic);
        } else {
            IconRestore();
        }
        SetState(UI_STATE_COMMON_NONE);
        break;
    case UIMSG_ICON_DBLCLICK:
        SetState(UI_STATE_COMMON_NONE);
        IconRestore();
        break;
    case UIMSG_ICON_RPRESS:
        rightPressSlot = SlotAt(cursor);
        break;
    case UIMSG_ICON_RRELEASE: {
        // A right click counts only when it is released over the slot where it was pressed.
        const int slot = SlotAt(cursor);
        if (slot == kNoSlot || slot != rightPressSlot)
            break;
        ItemSlot* entry = GetItemSlotByIcon(icon);
        if (!entry)
            break;
        const bool inBag = slot >= kEquipmentSlots;
        SelectedIconInfo.pos = {WndKindInventory, std::uint8_t(inBag ? kAreaBag : kAreaEquipment),
                                inBag ? slot - kEquipmentSlots : slot};
        SelectedIconInfo.entry = entry;
        // A bag item is first tried as a skill item; when that returns false, and for worn items,
        // the entry is moved automatically.
        if (!(inBag && UseItemSkill(entry)))
            AutoMove(entry);
        break;
    }
    default: break;
    }
    return true;
}

bool CUIInventory::HandleKeyDown(int key)
{
    constexpr int kEscape = 1, kEnter = 28;
    // While the question is open, Escape and Enter act as its Cancel and OK buttons through the
    // same message path, and other keys are not taken.
    if (m_bDestroyConfirm) {
        const char* id = key == kEscape ? "btn_Destroy_cancel" : key == kEnter ? "btn_Destroy_ok" : nullptr;
        CR4UIBase* button = id && m_pAreaSamma ? m_pAreaSamma->FindChild(UI_TYPE_BUTTON, id) : nullptr;
        if (!button)
            return false;
        return ReceiveMessage(button, UIMSG_PRESSED);
    }
    if (key != kEscape)
        return false;
    // A window already sliding out is not closed again, which would restart the slide; Escape is
    // still taken.
    if (!slide.slidingOut)
        Close(false);
    if (m_pTooltip)
        m_pTooltip->SetVisibleQuiet(false);
    return true;
}

// --- frame update ---

void CUIInventory::TickSlide()
{
    const float width = float(m_rcRegion.Width());
    // A zero width would divide by zero in the step below.
    if (!Sliding() || width <= 0.0f)
        return;
    // The step shrinks with the way left but is at least 2 pixels, so the slide ends. At width 340
    // and a frame of 0.02 seconds, offset 0 moves 100 pixels and offset 170 moves 50.
    slide.slideOffset += std::max(2.0f, (width - slide.slideOffset) / width * FrameTime * 5000.0f);
    const int screen = ScreenExtent().x;
    // With a 1024 screen and width 340, offset 100 puts the left edge at 924. It stops at 684,
    // where the whole window is on the screen.
    if (slide.slidingIn) {
        int x = screen - int(slide.slideOffset);
        if (x <= screen - int(width)) {
            x = screen - int(width);
            slide.slidingIn = false;
        }
        SetPos(x, m_rcRegion.top);
        ClearIconHighlights();
    } else {
        // The same numbers sliding out: offset 100 gives 784, and at offset 340 the edge reaches
        // 1024, where the window is hidden.
        const int x = screen - (int(width) - int(slide.slideOffset));
        if (x < screen) {
            SetPos(x, m_rcRegion.top);
        } else {
            slide.slidingOut = false;
            // The base version is called directly, so that none of this class's reset or rule
            // handling runs at the end of the slide.
            CR4UIWndBase::SetVisibleQuiet(false);
            SetPos(screen, m_rcRegion.top);
        }
    }
}

void CUIInventory::Tick()
{
    if (!m_bVisible)
        return;
    TickSlide();
    if (OwnPlayer) {
        CR4Chr& model = OwnPlayer->PreviewModel();
        model.SetPosition(OwnPlayer->Position());
        // FLT_MIN is the smallest normal positive float: the preview model is updated at its new
        // position with practically no time passing.
        model.Tick(FLT_MIN);
    }
    CR4UIWndBase::Tick();
    if (OwnPlayer)
        OwnPlayer->PreviewModel().SetChrLOD(1);
    if (m_iMode == 2 && !g_WaitingForServer)
        TickRepairMode();
}

void CUIInventory::TickRepairMode()
{
    CUIRepairTooltipDlg* tip = RepairTooltip();
    if (tip)
        tip->showFlag = false;
    const UIPoint cursor = GameInput ? GameInput->MousePos() : UIPoint{};
    ItemSlot* found = nullptr;
    int area = 0, slot = -1;
    // The equipment is searched before the bag and the first icon under the cursor wins. The areas
    // 1 and 2 equal kRequestEquipment and kRequestBag.
    for (int i = 0; i < kEquipmentSlots && !found; ++i)
        if (ItemSlot* e = equipment[std::size_t(i)]; e && e->icon && e->icon->IsIn(cursor))
            found = e, area = 1, slot = i;
    for (int i = 0; i < kBagSlots && !found; ++i)
        if (ItemSlot* e = bag[std::size_t(i)]; e && e->icon && e->icon->IsIn(cursor))
            found = e, area = 2, slot = i;
    const std::int32_t cost = found ? RepairCost(*found) : 0;
    const std::int64_t gold = OwnPlayer ? OwnPlayer->m_iGold : 0;
    if (tip) {
        tip->showFlag = true;
        tip->cursor = cursor;
        tip->entry = found;
        tip->cost = cost;
        tip->affordable = cost <= gold;
    }
    const std::uint32_t flags = GameInput ? GameInput->MouseFlag() : 0;
    CItemRepairMgr& mgr = *m_pRepairMgr;
    // A press over no item is passed on too, as null, so that it does not count as a press on
    // whatever lies under the later release.
    if (flags & MOUSE_LBCLICK)
        mgr.Press(found, area, slot);
    // Press and release must hit the same entry, and it must cost something to repair. With a cost
    // of 500, 400 gold brings the message and exactly 500 sends the request.
    if ((flags & MOUSE_LBCLICKED) && found && mgr.Pressed() == found && cost > 0) {
        if (cost > gold)
            ThePlayerHost().AddMessage(GetText(3801), 0xFFFF00FF);
        else
            mgr.SendRepair(found, area, slot);
    }
}

// --- drawing ---

void CUIInventory::RenderGlows()
{
    wf::gfx::RenderDevice* device = EngineDevice;
    if (!device)
        return;
    // Read once for all icons, so that items of the same upgrade level glow in step.
    const float clock = GetTimeSeconds();
    const auto glow = [&](const ItemSlot* e) {
        if (!e || !e->ext || !e->icon || !e->icon->IsVisible())
            return;
        const float s = GetUpgradeGlowAlpha(GetItemUpgradeLevel(e->ext->dwID), clock);
        DrawUpgradeGlow(*device, e->icon->Region(), s);
    };
    for (const ItemSlot* e : equipment)
        glow(e);
    for (const ItemSlot* e : bag)
        glow(e);
}

void CUIInventory::RenderCounts()
{
    const bool dragging = m_eState == UI_STATE_ICON_MOVING && SelectedIconInfo.pos.wndKind == WndKindInventory;
    for (int i = 0; i < kBagSlots; ++i) {
        // The strings are found by bag slot number. Each is hidden unless its slot shows a
        // countable item, and the dragged stack shows no number, since the string would stay
        // behind at the slot.
        CR4UIString* text = GetChildStringByIndex(i);
        if (!text)
            continue;
        const ItemSlot* e = bag[std::size_t(i)];
        const bool byDurability = e && e->basic && TableCol::ItemKind(*e->basic) == 255;
        const bool counted = e && (IsCountable(e->basic) || byDurability);
        if (!counted || (dragging && SelectedIconInfo.entry == e) || !e->icon || !e->icon->IsVisible()) {
            text->SetVisibleQuiet(false);
            continue;
        }
        text->SetVisibleQuiet(true);
        text->SetStringAsInt(byDurability ? e->durability : e->count);
        text->Render();
    }
}

void CUIInventory::Render()
{
    if (!m_bVisible)
        return;
    if (m_pTooltip)
        m_pTooltip->SetVisibleQuiet(false);
    // Found again in every frame from the highlighted icons, so no entry from an earlier frame is
    // used for the tooltip.
    m_pHovered = nullptr;
    const bool dragging = m_eState == UI_STATE_ICON_MOVING && SelectedIconInfo.pos.wndKind == WndKindInventory;
    const CR4UIBase* dragged = dragging && SelectedIconInfo.entry ? SelectedIconInfo.entry->icon : nullptr;
    if (m_szID != "Base_Iteminfo") {
        // Children are drawn from last to first, so the first child ends on top. The question, the
        // dragged icon and the tooltip are left out here and drawn later.
        for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
            CR4UIBase* child = *it;
            if (child == m_pAreaSamma || child == dragged || child == m_pTooltip)
                continue;
            if (IsCountString(child))
                continue; // the bag counts, drawn below
            // The character model is drawn right before this child, which therefore lies over it,
            // but within the region of area_char.
            if (child->ID() == "elmo_tarn818" && m_pAreaChar && OwnPlayer)
                OwnPlayer->RenderInventoryModel(m_pAreaChar->Region());
            child->Render();
            // Each highlighted icon replaces the one before, so the last drawn decides. Nothing
            // counts as hovered while the window slides.
            if (child->UIType() == UI_TYPE_ICON && (child->Style() & UISTYLE_ICON_HIGHLIGHT) && !Sliding())
                m_pHovered = GetItemSlotByIcon(static_cast<CR4UIIcon*>(child));
        }
    }
    if (m_bDestroyConfirm && m_pAreaSamma)
        m_pAreaSamma->Render();
    if (dragged)
        const_cast<CR4UIBase*>(dragged)->Render();
    if (!Sliding())
        RenderGlows();
    // The counts come after the icons and glows, or these would cover the numbers.
    RenderCounts();
    if (m_iMode == 2) {
        if (CUIRepairTooltipDlg* tip = RepairTooltip())
            tip->Render();
    } else if (m_pHovered && m_pTooltip) {
        const UIPoint cursor = GameInput ? GameInput->MousePos() : UIPoint{};
        // Drawn last so that it lies over the window, and without a price line, since nothing is
        // being traded here.
        m_pTooltip->DisplayTooltip(cursor.x, cursor.y, m_pHovered, false, false);
    }
}
