/*
 * Turns the helper's questions and commands into calls on the globals of play, the given
 * character, or the main procedure's managers and windows. The object keeps no state: managers and
 * windows are looked up afresh on every call, so no pointer is held from one tick to the next.
 * Where a query finds its source absent it falls back to null, false or 0, which the helper cannot
 * tell apart from a real answer of that value.
 */
#include "client/skills/PlayGenieWorld.h"

#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"

#include <algorithm>

std::uint32_t PlayGenieWorld::NowMs() const { return GetTickMilliseconds(); }

bool PlayGenieWorld::InPlay() const { return TheMainProcHost().Exists() && OwnPlayer; }

CPlayerMySelf* PlayGenieWorld::Own() const { return OwnPlayer; }

const CPlayerOtherMgr::Map<CPlayerNPC>* PlayGenieWorld::Npcs() const
{
    return OtherPlayerMgr ? &OtherPlayerMgr->NPCs() : nullptr;
}

const CPlayerOtherMgr::Map<CPlayerBase>* PlayGenieWorld::Corpses() const
{
    return OtherPlayerMgr ? &OtherPlayerMgr->Corpses() : nullptr;
}

// Asked from the own player's side; without one nobody counts as hostile, so no target qualifies.
bool PlayGenieWorld::Hostile(const CPlayerBase& c) const { return OwnPlayer && OwnPlayer->IsHostileTo(&c); }

float PlayGenieWorld::MeleeReach(const CPlayerBase& c) const { return OwnPlayer ? OwnPlayer->AttackRange(&c) : 0.0f; }

float PlayGenieWorld::Radius(const CPlayerBase& c) const { return c.Radius(); }

bool PlayGenieWorld::IsCasting() const
{
    // Without a manager the answer is "not casting", so false here does not promise that a cast
    // can start; UseSkill reports that itself.
    const CMagicSkillMng* mng = TheMainProcHost().MagicSkillMng();
    return mng && mng->IsCasting();
}

bool PlayGenieWorld::UseSkill(std::int32_t targetId, const __TABLE_UPC_SKILL& skill)
{
    CMagicSkillMng* mng = TheMainProcHost().MagicSkillMng();
    return mng && mng->UseSkill(targetId, &skill);
}

int PlayGenieWorld::BuffSeconds(std::uint32_t skillId) const
{
    const CMagicSkillMng* mng = TheMainProcHost().MagicSkillMng();
    // Two lookups can fail, the manager and the buff row, and both end as 0 seconds.
    const __TABLE_UPC_SKILL_TYPE_4* buff = mng ? mng->BuffRow(skillId) : nullptr;
    return buff ? TableCol::BuffDuration(*buff) : 0;
}

// The fixed true is what has the move reported, so the helper cannot move the player silently.
void PlayGenieWorld::CommandMove(int kind) { TheMainProcHost().CommandMove(kind, true); }

void PlayGenieWorld::CommandEnableAttack(CPlayerBase& target) { TheMainProcHost().CommandEnableAttack(&target); }

void PlayGenieWorld::CommandDisableAttack() { TheMainProcHost().CommandDisableAttack(); }

void PlayGenieWorld::CommandSitDown(bool rateLimited, bool sit) { TheMainProcHost().CommandSitDown(rateLimited, sit, false); }

void PlayGenieWorld::TargetSelect(CPlayerBase& target) { TheMainProcHost().TargetSelect(&target); }

bool PlayGenieWorld::LootWindowOpen() const
{
    // The window object can exist while hidden, so the pointer alone does not show that loot is
    // open.
    const CUIDroppedItemDlg* loot = TheMainProcHost().Windows().droppedItem;
    return loot && loot->IsVisible();
}

bool PlayGenieWorld::PickUpFirstItem()
{
    CUIDroppedItemDlg* loot = TheMainProcHost().Windows().droppedItem;
    // A missing window gives the same false as a window with nothing left to ask for.
    return loot && loot->PickUpFirstItem();
}

void PlayGenieWorld::CloseLootWindow()
{
    if (CUIDroppedItemDlg* loot = TheMainProcHost().Windows().droppedItem)
        loot->Close();
}

void PlayGenieWorld::OpenBundle(std::uint32_t bundleId) { TheMainProcHost().MsgSend_ItemBundleOpen(bundleId); }

std::int32_t PlayGenieWorld::CountInBag(std::uint32_t itemId) const { return TheMainProcHost().InventoryCountOf(itemId); }

int PlayGenieWorld::FreeBagSlots() const
{
    const CUIInventory* inv = TheMainProcHost().Windows().inventory;
    // An empty slot is a null pointer in the bag, so counting nulls counts free slots: with 20 of
    // 28 entries filled the result is 8. A missing inventory gives 0 and so looks like a full bag.
    return inv ? int(std::count(inv->bag.begin(), inv->bag.end(), nullptr)) : 0;
}

void PlayGenieWorld::SystemLine(const std::string& text, std::uint32_t colour)
{
    // Without a message window the line is dropped, not kept for later.
    if (CUIMessageWnd* wnd = TheMainProcHost().Windows().messageWnd)
        wnd->AddMsg(text, colour);
}
