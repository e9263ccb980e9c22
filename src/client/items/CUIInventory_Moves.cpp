// The inventory's moves: the equip rules, the move request and its reply, the character model following
// the equipment, the drop handler, and the right-click use of an entry.
#include "client/items/CUIInventory.h"

#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIArea.h"
#include "client/base/CGameBase.h"
#include "client/entries/CR4UIIcon.h"
#include "client/entries/ItemSlot.h"
#include "client/items/ItemWindowEntries.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MagicSkillRules.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/skills/CUIHotKeyDlg.h"


namespace {

// The first byte of the 8-byte request SendMoveRequest builds. The sub code after it tells which
// area each of the two slot bytes counts in, because both are sent zero-based: bag slot 5 goes out
// as 5, not as the window-wide 19.
constexpr std::uint8_t kMoveOpcode = 0x1F;
enum MoveSub : std::uint8_t { BagToEquipment = 1, EquipmentToBag = 2, BagToBag = 3, EquipmentToEquipment = 4 };
constexpr std::uint32_t kFirstItemSkill = 450000;

// A missing entry or one without a table row gives -1, which no equip rule below accepts.
int EquipKind(const ItemSlot* entry) { return entry && entry->basic ? TableCol::ItemSlot(*entry->basic) : -1; }

int OwnRace() { return OwnPlayer ? OwnPlayer->m_eRace : -1; }

// Runs the name builder only for its return value, where 255 counts as failure. An item whose
// names can't be built for the own race is refused by every equip rule, before any request goes
// out.
bool FileNamesBuild(const ItemSlot* entry)
{
    if (!entry || !entry->basic)
        return false;
    std::uint8_t part = 255, plug = 255;
    return CGameBase::BuildItemFileNames(entry->basic, entry->ext, nullptr, nullptr, part, plug, OwnRace()) != 255;
}

// The equip kind the two slots of a pair share (0 and 2, 6 and 8, 9 and 11); -1 for any other slot.
int PairKind(int slot)
{
    switch (slot) {
    case 0: case 2: return 10;
    case 6: case 8: return 0;
    case 9: case 11: return 12;
    default: return -1;
    }
}

__IconPosition At(int area, int slot) { return {WndKindInventory, std::uint8_t(area), slot}; }

void Refuse(int text, std::uint32_t colour = CUIInventory::kRefusalColor)
{
    ThePlayerHost().AddMessage(GetText(text), colour);
}

} // namespace

// The checks run in a fixed order and stop at the first failure, so the player sees one reason at
// a time. A missing table row or own player fails without a message. Although const, each failing
// call writes to the message window, so don't use it as a silent test.
bool CUIInventory::CheckItemRequirements(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext) const
{
    if (!basic || !OwnPlayer)
        return false;
    const CPlayerMySelf& me = *OwnPlayer;
    // Race 0 in the table means the item has no race limit.
    if (const int race = TableCol::ItemRace(*basic); race != 0 && race != me.m_eRace) {
        Refuse(3018);
        return false;
    }
    if (!magic_rules::ItemClassAllows(TableCol::ItemClass(*basic), me.m_eClass)) {
        Refuse(3028);
        return false;
    }
    const auto bonus = [ext](auto column) { return ext ? int(column(*ext)) : 0; };
    // Level counts only for items of kind 17. The table's level byte is read as signed and the
    // extension's bonus is added: level 10 with bonus 5 refuses a level 14 character and passes
    // level 15.
    if (TableCol::ItemSlot(*basic) == 17 &&
        me.m_iLevel < bonus([](const __TABLE_ITEM_EXT& e) { return TableCol::ExtLevelBonus(e); }) +
                          int(std::int8_t(TableCol::ItemLevel(*basic)))) {
        Refuse(3022);
        return false;
    }
    if (int(me.m_byRank) < bonus([](const __TABLE_ITEM_EXT& e) { return TableCol::ExtRequirementBonusA(e); }) +
                               TableCol::ItemRequirementA(*basic)) {
        Refuse(3024);
        return false;
    }
    if (int(me.m_byRank2) < bonus([](const __TABLE_ITEM_EXT& e) { return TableCol::ExtRequirementBonusB(e); }) +
                                TableCol::ItemRequirementB(*basic)) {
        Refuse(3026);
        return false;
    }
    // The stats, the text numbers and the column index of the table share one order; changing one
    // means changing the others.
    const std::int32_t stats[5] = {me.m_iStrength, me.m_iStamina, me.m_iDexterity, me.m_iIntelligence, me.m_iMagicPower};
    constexpr int texts[5] = {3023, 3025, 3020, 3021, 3019};
    for (int i = 0; i < 5; ++i) {
        const int base = TableCol::ItemRequiredStat(*basic, i);
        // A base of 0 means the stat isn't required, and the extension's bonus is then ignored:
        // base 0 with bonus 5 needs 0, while base 20 with bonus 5 needs 25.
        const int required = base == 0 ? 0 : base + (ext ? TableCol::ExtRequiredStatBonus(*ext, i) : 0);
        if (stats[i] < required) {
            Refuse(texts[i], texts[i] == 3020 ? 0xFFFF1010 : kRefusalColor);
            return false;
        }
    }
    return true;
}

// Chooses a target when the player named no slot: a right click, or a drop on the character view
// beside the slots. The slot returned may be occupied; SendMoveRequest then settles which entry
// gives way.
int CUIInventory::GetEquipSlotForItem(const ItemSlot* entry) const
{
    if (!FileNamesBuild(entry) || !CheckItemRequirements(entry->basic, entry->ext))
        return -1;
    const auto occupied = [this](int s) { return equipment[std::size_t(s)] != nullptr; };
    switch (EquipKind(entry)) {
    case 0:
        // Kind 0 fits either hand. It goes left only when the right hand holds something other
        // than a kind 3 item and the left is free; otherwise it goes right and may displace what
        // is there.
        return occupied(kRightHand) && EquipKind(equipment[kRightHand]) != 3 && !occupied(kLeftHand) ? kLeftHand
                                                                                                   : kRightHand;
    case 1: return kRightHand;
    case 2: return kLeftHand;
    // A two-handed item needs both hands, but a move can displace only one entry. With both hands
    // filled there is no target; with one filled, CanEquipInSlot sends that entry to the bag.
    case 3: return occupied(kRightHand) && occupied(kLeftHand) ? -1 : kRightHand;
    case 4: return occupied(kRightHand) && occupied(kLeftHand) ? -1 : kLeftHand;
    case 5: return 4;
    case 6: return 10;
    case 7: return 1;
    case 8: return 12;
    case 9: return 13;
    // Of a pair the first free slot is taken; when both are filled, the item trades places with
    // the one in slot 0.
    case 10: return !occupied(0) ? 0 : !occupied(2) ? 2 : 0;
    case 11: return 3;
    case 12: return !occupied(9) ? 9 : !occupied(11) ? 11 : 9;
    case 13: return 5;
    case 14: return 7;
    default: return -1;
    }
}

// Works on the selected entry and assumes it comes from the bag. For the hands it also writes the
// displaced entry into PendingIconMove, so SendMoveRequest calls it only after BeginPendingMove
// and ends the record when it refuses.
bool CUIInventory::CanEquipInSlot(int slot)
{
    const ItemSlot* dragged = SelectedIconInfo.entry;
    if (slot < 0 || slot >= kEquipmentSlots || !FileNamesBuild(dragged) ||
        !CheckItemRequirements(dragged->basic, dragged->ext))
        return false;
    const int kind = EquipKind(dragged);
    if (slot != kRightHand && slot != kLeftHand) {
        // The kind each slot takes, indexed by slot and matching the switch in
        // GetEquipSlotForItem. The -1 entries are the hands, which never reach this table.
        constexpr int accepted[kEquipmentSlots] = {10, 7, 10, 11, 5, 13, -1, 14, -1, 12, 6, 12, 8, 9};
        return accepted[slot] == kind;
    }
    // The hands: a two-handed item takes both, so one of them may have to give way.
    const int other = slot == kRightHand ? kLeftHand : kRightHand;
    ItemSlot* here = equipment[std::size_t(slot)];
    ItemSlot* there = equipment[std::size_t(other)];
    const int oneHanded = slot == kRightHand ? 1 : 2;  // the other one-hand kind besides 0
    const int twoHanded = slot == kRightHand ? 3 : 4;  // two-handed in this hand
    const int blocking = slot == kRightHand ? 4 : 3;   // two-handed in the other hand
    // The bag slot the dragged entry leaves; the displaced entry goes there, so no further bag
    // space is needed.
    const int source = SelectedIconInfo.pos.slot;
    const auto displace = [&](ItemSlot* entry, int from) {
        PendingIconMove.swapped = entry;
        PendingIconMove.swappedFrom = At(kAreaEquipment, from);
        PendingIconMove.swappedTo = At(kAreaBag, source);
    };
    // Whether the entry in the other hand must leave. A kind 1 item for the right hand pushes out
    // a kind 4 item on the left but leaves a kind 2 item alone; a kind 3 item for the right hand
    // pushes out whatever the left holds.
    bool otherGivesWay = false;
    if (kind == 0 || kind == oneHanded)
        otherGivesWay = there && EquipKind(there) == blocking;
    else if (kind == twoHanded)
        otherGivesWay = there != nullptr;
    else
        return false;
    if (otherGivesWay) {
        // Both hands would have to be emptied, but the record and the vacated bag slot have room
        // for one entry only.
        if (here)
            return false;
        displace(there, other);
        return true;
    }
    if (here)
        displace(here, slot);
    return true;
}

// Only slots of the same pair exchange items, so in the hands just kind 0 can change sides. The
// kind >= 0 test comes first because an unpaired slot and a missing entry both give -1 and would
// otherwise match. The entry already in the target slot is checked by SendMoveRequest.
bool CUIInventory::CanMoveBetweenEquipSlots(int slot) const
{
    const ItemSlot* moved = PendingIconMove.moved;
    const int kind = PairKind(slot);
    return kind >= 0 && EquipKind(moved) == kind && FileNamesBuild(moved) &&
           CheckItemRequirements(moved->basic, moved->ext);
}

// Works in three steps: validate the source, find the target, then open the pending record and
// fill it by the kind of move. The slot arrays stay unchanged here; MoveItem rearranges them from
// the record once this returns true.
bool CUIInventory::SendMoveRequest()
{
    ItemSlot* entry = SelectedIconInfo.entry;
    const __IconPosition from = SelectedIconInfo.pos;
    const bool fromBag = from.area == kAreaBag;
    if (!entry || from.wndKind != WndKindInventory || (from.area != kAreaEquipment && !fromBag))
        return false;
    const int sourceSlots = fromBag ? kBagSlots : kEquipmentSlots;
    // The selection must still match the slot's content, since MoveItem later empties that slot
    // and would otherwise drop a different entry from it.
    if (from.slot < 0 || from.slot >= sourceSlots || SlotRef(from.area, from.slot) != entry)
        return false;

    // The target: an equipment slot (0..13) or a bag slot (14..41).
    int target = kNoSlot;
    if (m_bAutoMove) {
        if (fromBag) {
            target = GetEquipSlotForItem(entry);
        } else if (const int free = FirstEmptyBagSlot(); free != kNoSlot) {
            // Targets use the window-wide numbering of SlotAt, so free bag slot 3 becomes 17; it
            // is turned back into 3 below.
            target = kEquipmentSlots + free;
        }
    } else {
        const UIPoint cursor = m_ptDrop;
        target = SlotAt(cursor);
        // A bag entry dropped on the character view but on no slot is equipped as by a right
        // click.
        if (target == kNoSlot && fromBag && m_pAreaChar && m_pAreaChar->IsIn(cursor))
            target = GetEquipSlotForItem(entry);
    }
    if (target == kNoSlot)
        return false;

    // From here on the record is open, so each refusal must go through refuse(), which ends it. A
    // plain return false would leave a move pending that was never sent.
    if (!BeginPendingMove(entry, from))
        return false;
    const auto refuse = [] {
        EndPendingMove();
        return false;
    };
    const bool toBag = target >= kEquipmentSlots;
    const int to = toBag ? target - kEquipmentSlots : target;
    std::uint8_t sub = 0;
    if (!fromBag && !toBag) {
        sub = EquipmentToEquipment;
        if (!CanMoveBetweenEquipSlots(to))
            return refuse();
        if (ItemSlot* there = equipment[std::size_t(to)]; there && there != entry) {
            PendingIconMove.swapped = there;
            PendingIconMove.swappedFrom = At(kAreaEquipment, to);
            PendingIconMove.swappedTo = At(kAreaEquipment, from.slot);
            // The entry in the target slot goes to the source slot, so it must fit there too.
            // Moving a kind 0 item from slot 6 to slot 8 is refused when slot 8 holds a kind 2
            // item.
            const int pair = PairKind(from.slot);
            if (pair < 0 || EquipKind(there) != pair || !FileNamesBuild(there) ||
                !CheckItemRequirements(there->basic, there->ext))
                return refuse();
        }
        PendingIconMove.movedTo = At(kAreaEquipment, to);
    } else if (!fromBag) {
        sub = EquipmentToBag;
        // Taking an item off never swaps: if the chosen bag slot is filled, the first empty one is
        // used, and a full bag refuses the move.
        const int slot = bag[std::size_t(to)] ? FirstEmptyBagSlot() : to;
        if (slot == kNoSlot)
            return refuse();
        PendingIconMove.movedTo = At(kAreaBag, slot);
    } else if (!toBag) {
        sub = BagToEquipment;
        if (!CanEquipInSlot(to))
            return refuse();
        // The hands are left out because CanEquipInSlot has already recorded their displaced
        // entry, which may come from the other hand.
        if (to != kRightHand && to != kLeftHand)
            if (ItemSlot* there = equipment[std::size_t(to)]) {
                PendingIconMove.swapped = there;
                PendingIconMove.swappedFrom = At(kAreaEquipment, to);
                PendingIconMove.swappedTo = At(kAreaBag, from.slot);
            }
        PendingIconMove.movedTo = At(kAreaEquipment, to);
    } else {
        sub = BagToBag;
        PendingIconMove.movedTo = At(kAreaBag, to);
        // An entry dropped on its own slot must not be recorded as its own swap partner.
        if (ItemSlot* there = bag[std::size_t(to)]; there && there != entry) {
            PendingIconMove.swapped = there;
            PendingIconMove.swappedFrom = At(kAreaBag, to);
            PendingIconMove.swappedTo = At(kAreaBag, from.slot);
        }
    }

    // The item number goes out low byte first. The last byte is taken from the record, not from
    // the drop target, because a take-off may have been redirected to another bag slot. Bag slot 3
    // to the right hand sends sub 1, the number, then 3 and 6.
    const std::uint32_t id = entry->ItemID();
    const std::uint8_t request[8] = {kMoveOpcode,
                                     sub,
                                     std::uint8_t(id),
                                     std::uint8_t(id >> 8),
                                     std::uint8_t(id >> 16),
                                     std::uint8_t(id >> 24),
                                     std::uint8_t(from.slot),
                                     std::uint8_t(PendingIconMove.movedTo.slot)};
    ThePlayerHost().Send(request, sizeof request);
    return true;
}

// Overwrites the slot and doesn't empty the one the entry came from, so callers clear the old
// slots first. A null entry is ignored, which lets them pass m.swapped without a test.
void CUIInventory::PutAt(ItemSlot* entry, const __IconPosition& pos)
{
    if (!entry)
        return;
    SlotRef(pos.area, pos.slot) = entry;
    PlaceEntryIcon(entry, pos.area, pos.slot);
}

// The entry must be the selected one, because SendMoveRequest reads the selection and not this
// parameter. Highlights and state are reset whether or not the move goes out. The record stays
// open for ReceiveResultFromServer.
bool CUIInventory::MoveItem(ItemSlot* entry)
{
    if (!entry || SelectedIconInfo.entry != entry || !SendMoveRequest()) {
        ClearIconHighlights();
        SetState(UI_STATE_COMMON_NONE);
        return false;
    }
    const __PendingIconMove& m = PendingIconMove;
    // Both old slots are emptied before either entry is placed. When bag slots 2 and 5 swap, each
    // is source and target at once, so clearing one after placing would wipe out the entry just
    // put there.
    SlotRef(m.movedFrom.area, m.movedFrom.slot) = nullptr;
    if (m.swapped)
        SlotRef(m.swappedFrom.area, m.swappedFrom.slot) = nullptr;
    PutAt(m.moved, m.movedTo);
    PutAt(m.swapped, m.swappedTo);
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
    return true;
}

void CUIInventory::ReceiveResultFromServer(std::uint8_t result)
{
    if (!PendingMoveOf(WndKindInventory) || m_bDestroyRecord) {
        // Not a move of ours (none, another window's, or the destroy question's): nothing to keep or undo.
        return;
    }
    const __PendingIconMove m = PendingIconMove;
    // The recorded positions index the two arrays directly, so an area or slot out of range skips
    // both the keep and the undo; the record is still ended below.
    const auto valid = [](const __IconPosition& p) {
        return (p.area == kAreaEquipment && p.slot >= 0 && p.slot < kEquipmentSlots) ||
               (p.area == kAreaBag && p.slot >= 0 && p.slot < kBagSlots);
    };
    const bool movedOk = valid(m.movedFrom) && valid(m.movedTo);
    const bool swappedOk = !m.swapped || (valid(m.swappedFrom) && valid(m.swappedTo));
    if (movedOk && swappedOk) {
        // On success the slots already stand as they should, and only the character model has to
        // follow. Both take-offs come before both wears: when a new item replaces one in slot 6,
        // taking the old one off last would strip the new one.
        if (result == 1) {
            if (m.movedFrom.area == kAreaEquipment)
                TakeOffItemModel(m.moved->basic, m.moved->ext, m.movedFrom.slot);
            if (m.swapped && m.swappedFrom.area == kAreaEquipment)
                TakeOffItemModel(m.swapped->basic, m.swapped->ext, m.swappedFrom.slot);
            if (m.movedTo.area == kAreaEquipment)
                WearItemModel(m.moved->basic, m.moved->ext, m.movedTo.slot);
            if (m.swapped && m.swappedTo.area == kAreaEquipment)
                WearItemModel(m.swapped->basic, m.swapped->ext, m.swappedTo.slot);
        } else {
            // The undo empties a target slot only if it still holds the entry this move put there,
            // because a bag or equipment record may have changed it since. As in MoveItem, both
            // are cleared before the entries return.
            ItemSlot*& movedAt = SlotRef(m.movedTo.area, m.movedTo.slot);
            if (movedAt == m.moved)
                movedAt = nullptr;
            if (m.swapped) {
                ItemSlot*& swappedAt = SlotRef(m.swappedTo.area, m.swappedTo.slot);
                if (swappedAt == m.swapped)
                    swappedAt = nullptr;
            }
            PutAt(m.moved, m.movedFrom);
            PutAt(m.swapped, m.swappedFrom);
        }
    }
    ClearIconHighlights();
    SetState(UI_STATE_COMMON_NONE);
    EndPendingMove();
    TheMainProcHost().UpdateSkillDisableChecks();
}

namespace {

// The plug of a hand item, or the plug kind the item's names gave for any other slot.
int PlugOf(int slot, std::uint8_t plugKind)
{
    // A hand item's plug follows the hand it is in, so a kind 0 item can appear on either side.
    return slot == CUIInventory::kRightHand ? 0 : slot == CUIInventory::kLeftHand ? 1 : plugKind;
}

} // namespace

// The builder's result picks the way: 1 hangs a model on a plug, 2 replaces a body part, and
// anything else changes nothing.
void CUIInventory::WearItemModel(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, int slot)
{
    if (!OwnPlayer || !basic)
        return;
    CPlayerMySelf& me = *OwnPlayer;
    std::string model;
    std::uint8_t part = 255, plug = 255;
    const int kind = CGameBase::BuildItemFileNames(basic, ext, &model, nullptr, part, plug, me.m_eRace);
    if (kind == 1)
        me.SetPlug(PlugOf(slot, plug), model, basic, ext);
    else if (kind == 2)
        me.SetPart(part, model, basic, ext);
    else
        return;
    // Durability is read from the entry now in the slot, so the slot must be filled before this
    // call; MoveItem has done that by the time the reply arrives. An empty slot gives 0.
    const ItemSlot* now = slot >= 0 && slot < kEquipmentSlots ? equipment[std::size_t(slot)] : nullptr;
    me.SetDurability(std::uint8_t(slot), now ? now->durability : 0);
}

// Undoes WearItemModel by the same two ways: a plug is emptied with an empty model name, and a
// body part gets the default look of the own race. Without a looks row for the race nothing
// changes, not even a plug.
void CUIInventory::TakeOffItemModel(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext, int slot)
{
    if (!OwnPlayer || !basic)
        return;
    CPlayerMySelf& me = *OwnPlayer;
    const __TABLE_PLAYER_LOOKS* looks = Tables().DefaultLooks.Find(me.m_eRace);
    if (!looks)
        return;
    std::uint8_t part = 255, plug = 255;
    const int kind = CGameBase::BuildItemFileNames(basic, ext, nullptr, nullptr, part, plug, me.m_eRace);
    if (kind == 1) {
        me.SetPlug(PlugOf(slot, plug), std::string(), nullptr, nullptr);
    } else if (kind == 2) {
        // Hair has its own restore call instead of a file from the looks row. Part numbers from
        // kParts up are skipped, as they would index past the row's parts.
        if (part == CPlayerBase::kHairPart)
            me.SetHairPart();
        else if (part < CPlayerBase::kParts)
            me.SetPart(part, TableCol::LooksPartFile(*looks, part), nullptr, nullptr);
    }
}

bool CUIInventory::ReceiveIconDrop(ItemSlot* entry, const UIPoint& point)
{
    if (!m_bVisible || !entry || SelectedIconInfo.pos.wndKind != WndKindInventory)
        return false;
    const __IconPosition& from = SelectedIconInfo.pos;
    const CR4UIArea* source = from.area == kAreaEquipment || from.area == kAreaBag ? SlotArea(from.area, from.slot)
                                                                                     : nullptr;
    if (!source)
        return false;
    // A drop still inside the source slot isn't taken as a wish to destroy, even where the two
    // areas overlap.
    if (!source->IsIn(point) && m_pAreaSamma && m_pAreaSamma->IsIn(point)) {
        // The confirmation remembers the entry; the request waits for the player's answer.
        if (g_WaitingForServer)
            return false;
        // PendingIconMove holds only one operation, hence the wait test above. The question fills
        // it directly and sends nothing yet; m_bDestroyRecord keeps ReceiveResultFromServer from
        // treating it as a move.
        PendingIconMove = {};
        PendingIconMove.moved = entry;
        PendingIconMove.movedFrom = from;
        m_bDestroyRecord = true;
        m_bDestroyConfirm = true;
        m_pAreaSamma->SetVisibleQuiet(true);
        if (entry->icon) {
            // Only the icon moves onto the destroy area while the question is open; the entry
            // stays in its slot array.
            entry->icon->SetRect(m_pAreaSamma->Region());
            entry->icon->SetMoveRect({});
        }
        ClearIconHighlights();
        SetState(UI_STATE_COMMON_NONE);
        return true;
    }
    // Must be set before MoveItem, since SendMoveRequest finds the target slot from this point.
    m_ptDrop = point;
    return MoveItem(entry);
}

// Places the item's skill in the first free hotkey slot. It returns false when the number is below
// kFirstItemSkill (0, for example), when the skill table has no such row, or when the bar has no
// free slot.
bool CUIInventory::UseItemSkill(ItemSlot* entry)
{
    if (!entry || !entry->basic)
        return false;
    const std::uint32_t skillId = std::uint32_t(TableCol::ItemUseSkill(*entry->basic));
    CUIHotKeyDlg* bar = TheMainProcHost().Windows().hotKey;
    if (!bar || skillId < kFirstItemSkill)
        return false;
    const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(skillId);
    if (!skill)
        return false;
    const int slot = bar->FirstFreeSlot();
    return slot >= 0 && bar->PlaceItemSkill(slot, skill);
}

// The flag makes SendMoveRequest choose the target itself and ignore the last drop point; it is
// cleared right after so that later drags use their own. The caller must have selected the entry,
// or MoveItem refuses it. The sound plays before the outcome is known, so a refused move is heard
// too.
void CUIInventory::AutoMove(ItemSlot* entry)
{
    if (!entry)
        return;
    PlayItemSound(entry->basic);
    m_bAutoMove = true;
    MoveItem(entry);
    m_bAutoMove = false;
}
