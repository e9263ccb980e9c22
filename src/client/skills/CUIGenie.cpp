// The helper's state machine: start and stop, and the step of each frame of play with its duties in their
// order of priority (death and full bag, potions, heal, support, loot, attack, search, return, rest).
// Everything it does goes through its world: the commands of play, the skill manager and the loot window.
#include "client/skills/CUIGenie.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/log/Clock.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/players/CPlayerMySelf.h"
#include "client/skills/GeniePotions.h"
#include "client/skills/PlayGenieWorld.h"
#include "client/skills/SkillIcons.h"
#include "client/ui/FormatInto.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr std::uint32_t kGreen = 0xFF4CE070, kRed = 0xFFE8553F, kNotice = 0xFFFFFF00;
// A skill's HP cost from this value up means none.
constexpr int kNoHPCost = 10000;
// A recast is never put further ahead than ten days.
constexpr std::int64_t kLongestRecastMs = 10LL * 24 * 3600 * 1000;

// Built on the first call and shared by every helper that has no other world set.
PlayGenieWorld& PlayWorld()
{
    static PlayGenieWorld world;
    return world;
}

float Distance(const __Vector3& a, const __Vector3& b) { return (a - b).Length(); }

// Multiplies in 64 bits, so large values cannot overflow, and rounds down: 299 of 1000 is 29,
// which already counts as below a limit of 30. A maximum below 1 gives 100, so unknown points
// never call for a potion, a heal or a rest.
int Percent(std::int32_t value, std::int32_t max)
{
    return max < 1 ? 100 : int(std::int64_t(value) * 100 / max);
}

// The skill of a filled slot (null for an empty slot or a skill the table lacks).
const __TABLE_UPC_SKILL* SlotSkill(const GenieSlot& slot)
{
    return slot.skillId ? Tables().Skills.Find(std::uint32_t(slot.skillId)) : nullptr;
}

} // namespace

CUIGenie::CUIGenie() : m_pWorld(&PlayWorld())
{
    SetKitStyle({.buttonHover = false, .titleKey = "title", .subtitleKey = "title_sub"});
}

CUIGenie::~CUIGenie() = default;

// Null puts the world of play back, so m_pWorld always points to a world.
void CUIGenie::SetWorld(GenieWorld* world) { m_pWorld = world ? world : &PlayWorld(); }

// Start clears and GenieTick refreshes the deadlines through this one list; a new deadline has to
// be added here to be part of both.
template <typename F>
void CUIGenie::ForEachTimer(F f)
{
    for (GenieDeadline* d : {&m_NextSkill, &m_NextPotion, &m_NextSearch, &m_NextSupport, &m_NextPickUp, &m_LootDeadline,
                             &m_LootWindowEnd})
        f(*d);
    for (GenieDeadline& d : m_RecastTimes)
        f(d);
}

// Needs a living character in play. A call while already running starts over, with a new centre
// and an empty memory of corpses.
void CUIGenie::Start()
{
    GenieWorld& w = World();
    if (!w.InPlay())
        return;
    const CPlayerMySelf& own = *w.Own();
    if (!own.IsAlive()) {
        SystemLine("[Wf Helper] You cannot start while dead.", kRed);
        return;
    }
    m_bRunning = true;
    // This position is the centre of the activity range for monsters and corpses alike, and the
    // point the character walks back to.
    m_vStart = own.Position();
    ForEachTimer([](GenieDeadline& d) { d.Clear(); });
    m_iRememberedCorpse = -1;
    m_iLastTarget = -1;
    m_TriedCorpses.clear();
    m_Status = "Starting...";
    const std::string line = fmt::format("[Wf Helper] Started. Attack range {} m, range of activities {} m.",
                                         m_Settings.attackRange, m_Settings.activityRange);
    WriteLog("{}", line);
    SystemLine(line, kGreen);
}

// Does nothing unless running. Outside play only the flag and the status are cleared, since there
// may be no own character to command; in play the attack and the walk are ended as well, so the
// character does not carry on alone.
void CUIGenie::Stop(std::string_view reason)
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    m_Status.clear();
    GenieWorld& w = World();
    if (!w.InPlay())
        return;
    w.CommandDisableAttack();
    CPlayerMySelf& own = *w.Own();
    own.m_bTargetOrPosMove = 0;
    own.m_iMoveTarget = -1;
    w.CommandMove(0);
    const std::string line = fmt::format("[Wf Helper] Stopped: {}", reason);
    WriteLog("{}", line);
    SystemLine(line, kNotice);
}

void CUIGenie::ResetSupportRecast(int index)
{
    if (index >= 0 && index < SupportSlotCount)
        m_RecastTimes[std::size_t(index)].Clear();
}

int CUIGenie::SupportRecastSecondsLeft(int index) const
{
    if (index < 0 || index >= SupportSlotCount)
        return 0;
    // Rounded down, so 1999 ms left are shown as 1 second.
    return int(m_RecastTimes[std::size_t(index)].LeftMs(World().NowMs()) / 1000);
}

void CUIGenie::SetSupportRecastIn(int index, float seconds)
{
    if (index >= 0 && index < SupportSlotCount)
        m_RecastTimes[std::size_t(index)].Set(World().NowMs(), std::uint32_t(std::max(0.0f, seconds) * 1000.0f));
}

int CUIGenie::CountFreeBagSlots() const { return World().FreeBagSlots(); }

void CUIGenie::SetStatus(std::string_view prefix, std::string_view name, std::size_t width)
{
    m_Status.assign(prefix);
    m_Status.append(FitTextInto(m_szStatusName, name, width));
}

// Needs the own character, which GenieTick has checked before its duties run. The move target is
// left alone; a caller that was following a monster resets it itself.
void CUIGenie::EndAutoMove()
{
    World().Own()->m_bTargetOrPosMove = 0;
    World().CommandMove(0);
}

// Null when there is no table of monsters, the id is not in it or its entry is empty, so callers
// need only one check.
CPlayerNPC* CUIGenie::FindNpc(std::int32_t id) const
{
    const auto* npcs = World().Npcs();
    if (!npcs)
        return nullptr;
    const auto it = npcs->find(id);
    return it == npcs->end() ? nullptr : it->second.get();
}

bool CUIGenie::IsValidTarget(const CPlayerBase* c) const
{
    if (!c || !c->IsAlive() || c->m_pShapeExtraRef || !World().Hostile(*c))
        return false;
    if (!m_Settings.targetAll && !m_Monsters.contains(c->m_szName))
        return false;
    // A target is kept a quarter farther out than SearchTarget picks one: with an activity range
    // of 40 it is chosen up to 40 from the start point and dropped beyond 50. Without the margin a
    // monster moving along the border would be taken and dropped in turn.
    return Distance(c->Position(), m_vStart) <= 1.25f * float(m_Settings.activityRange);
}

// Two ranges apply: the activity range is measured from the start point, the attack range from
// where the character stands now. The nearest monster within both wins, and at equal distance the
// one met first stays.
CPlayerNPC* CUIGenie::SearchTarget() const
{
    const auto* npcs = World().Npcs();
    if (!npcs)
        return nullptr;
    const __Vector3 own = World().Own()->Position();
    CPlayerNPC* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [id, npc] : *npcs) {
        if (!IsValidTarget(npc.get()) || Distance(npc->Position(), m_vStart) > float(m_Settings.activityRange))
            continue;
        const float d = Distance(npc->Position(), own);
        if (d <= float(m_Settings.attackRange) && (!best || d < bestDistance)) {
            best = npc.get();
            bestDistance = d;
        }
    }
    return best;
}

// The nearest corpse that has a bundle and was not tried in this run. The attack range plays no
// part here, only the activity range around the start point.
CPlayerBase* CUIGenie::SearchCorpse() const
{
    const auto* corpses = World().Corpses();
    if (!corpses)
        return nullptr;
    const __Vector3 own = World().Own()->Position();
    CPlayerBase* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [id, corpse] : *corpses) {
        if (!corpse || corpse->m_iDroppedItemID <= 0 || m_TriedCorpses.contains(id) ||
            Distance(corpse->Position(), m_vStart) > float(m_Settings.activityRange))
            continue;
        const float d = Distance(corpse->Position(), own);
        if (!best || d < bestDistance) {
            best = corpse.get();
            bestDistance = d;
        }
    }
    return best;
}

// Tells whether mana, health and the needed item allow the cast, so that a slot that cannot be
// paid for is passed over without asking the world to cast it.
bool CUIGenie::PassesPreCheck(const __TABLE_UPC_SKILL& skill) const
{
    const CPlayerMySelf& own = *World().Own();
    if (own.m_iMSP < TableCol::SkillMPCost(skill))
        return false;
    const int hpCost = TableCol::SkillHPCost(skill);
    // The cost must leave at least one health point: at 200 HP a cost of 200 is refused and 199
    // passes.
    if (hpCost > 0 && hpCost < kNoHPCost && hpCost >= own.m_iHP)
        return false;
    const int needItem = TableCol::SkillNeedItem(skill);
    return needItem == 0 || World().CountInBag(std::uint32_t(needItem)) >= 1;
}

// Each row pairs an item with the skill that uses it, and the order of the rows is the order of
// preference. Rows whose item is not in the bag or whose skill is not in the table are passed
// over.
bool CUIGenie::DrinkPotion(const std::uint32_t (*table)[2], int rows)
{
    GenieWorld& w = World();
    for (int r = 0; r < rows; ++r) {
        if (w.CountInBag(table[r][0]) <= 0)
            continue;
        const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(table[r][1]);
        if (!skill)
            continue;
        // Only the first row that qualifies is tried, whether or not its cast starts.
        return w.UseSkill(w.Own()->m_iID, *skill);
    }
    return false;
}

bool CUIGenie::TryPotions(std::uint32_t now)
{
    if (m_NextPotion.Before(now))
        return false;
    // Set before the checks, so the bag is searched at most every 300 ms even when nothing is
    // drunk; a potion that was started lengthens the wait to 1000 ms. Health comes first, and mana
    // gets its turn in the same call if no health potion could be started.
    m_NextPotion.Set(now, 300);
    const CPlayerMySelf& own = *World().Own();
    if (m_Settings.useHpPotion && Percent(own.m_iHP, own.m_iHPMax) < m_Settings.hpPotionPct &&
        DrinkPotion(kGenieHpPotions, int(std::size(kGenieHpPotions)))) {
        m_NextPotion.Set(now, 1000);
        return true;
    }
    if (m_Settings.useMpPotion && Percent(own.m_iMSP, own.m_iMSPMax) < m_Settings.mpPotionPct &&
        DrinkPotion(kGenieMpPotions, int(std::size(kGenieMpPotions)))) {
        m_NextPotion.Set(now, 1000);
        return true;
    }
    return false;
}

// Tries the heal slots in order and stops at the first cast that starts. At exactly the set
// percentage nothing is cast; it has to be below.
bool CUIGenie::TryHeal(std::uint32_t now)
{
    GenieWorld& w = World();
    const CPlayerMySelf& own = *w.Own();
    if (m_NextSkill.Before(now) || Percent(own.m_iHP, own.m_iHPMax) >= m_Settings.recoverySkillPct || w.IsCasting())
        return false;
    for (const GenieSlot& slot : m_HealSlots) {
        const __TABLE_UPC_SKILL* skill = SlotSkill(slot);
        if (!skill || !PassesPreCheck(*skill) || !w.UseSkill(own.m_iID, *skill))
            continue;
        SetStatus("Healing: ", skill_icons::ShownName(*skill), 24);
        // Attack waits on the same deadline, so a heal also holds the attack skills back for 800
        // ms.
        m_NextSkill.Set(now, 800);
        return true;
    }
    return false;
}

bool CUIGenie::TrySupport(std::uint32_t now)
{
    GenieWorld& w = World();
    if (m_NextSupport.Before(now))
        return false;
    m_NextSupport.Set(now, 500);
    if (w.IsCasting())
        return false;
    // At most one support skill starts per call, the first slot that is due. A slot that cannot be
    // cast gets a short wait of its own and the loop goes on, so it does not block the slots
    // behind it.
    for (int i = 0; i < SupportSlotCount; ++i) {
        const GenieSlot& slot = m_SupportSlots[std::size_t(i)];
        GenieDeadline& recast = m_RecastTimes[std::size_t(i)];
        const __TABLE_UPC_SKILL* skill = SlotSkill(slot);
        if (!skill || recast.Before(now))
            continue;
        // A missing item is looked for again after 5 s; a failed check or cast is retried after 2
        // s.
        if (slot.itemId != 0 && w.CountInBag(std::uint32_t(slot.itemId)) <= 0) {
            recast.Set(now, 5000);
            continue;
        }
        if (!PassesPreCheck(*skill) || !w.UseSkill(w.Own()->m_iID, *skill)) {
            recast.Set(now, 2000);
            continue;
        }
        // In 64 bits from the table's values, and held to days, which the tick's differences hold.
        std::int64_t intervalMs = std::max<std::int64_t>(std::int64_t(TableCol::SkillCooldown(*skill)) * 100 + 1000, 10000);
        // A known duration replaces the interval taken from the cooldown, and the recast comes 4 s
        // before the effect ends. A cooldown of 600 gives 600 * 100 + 1000 = 61000 ms; a duration
        // of 120 s gives 116000 ms instead. One of 10 s would give 6000 ms and is raised to 10000.
        if (const int duration = w.BuffSeconds(skill->dwID); duration > 0)
            intervalMs = std::max<std::int64_t>(std::int64_t(duration) * 1000 - 4000, 10000);
        recast.Set(now, std::uint32_t(std::min<std::int64_t>(intervalMs, kLongestRecastMs)));
        SetStatus("Support: ", skill_icons::ShownName(*skill), 24);
        m_NextSupport.Set(now, 1200);
        return true;
    }
    return false;
}

// Works over many frames: pick a corpse, walk to it, ask for its bundle, then empty the loot
// window once it is open. True means looting has this frame, and GenieTick then neither attacks
// nor searches.
bool CUIGenie::TryLoot(std::uint32_t now)
{
    GenieWorld& w = World();
    if (w.LootWindowOpen()) {
        // A window that opened without a deadline, for instance by the player's own hand, gets one
        // here, so it cannot hold the helper up for good.
        if (!m_LootDeadline.IsSet())
            m_LootDeadline.Set(now, 4000);
        m_Status = "Looting...";
        if (m_NextPickUp.Before(now))
            return true;
        // Items are taken 350 ms apart, and each one keeps the window open for at least another
        // 1500 ms, so a full bundle is not cut off by the first 4 s.
        if (!m_LootDeadline.After(now) && w.PickUpFirstItem()) {
            m_NextPickUp.Set(now, 350);
            m_LootDeadline.AtLeast(now, 1500);
            return true;
        }
        m_NextPickUp.Set(now, 100);
        // Nothing could be taken: the try is repeated every 100 ms, but the time left is cut to
        // 600 ms at most. Further failures do not lengthen it, so an empty window closes soon.
        m_LootDeadline.AtMost(now, 600);
        if (!m_LootDeadline.Before(now)) {
            w.CloseLootWindow();
            m_LootDeadline.Clear();
        }
        return true;
    }
    m_LootDeadline.Clear();
    // Once the time after a kill has run out no new corpse is looked for, but one already
    // remembered is still walked to.
    if (m_LootWindowEnd.After(now) && m_iRememberedCorpse == -1)
        return false;

    CPlayerBase* corpse = nullptr;
    // Only the id is kept between frames and looked up again each time, because the corpse may
    // have been removed or have lost its bundle meanwhile. Then it is forgotten and another one is
    // searched for at once.
    if (m_iRememberedCorpse != -1) {
        if (const auto* corpses = w.Corpses())
            if (const auto it = corpses->find(m_iRememberedCorpse); it != corpses->end() && it->second)
                corpse = it->second.get();
        if (!corpse || corpse->m_iDroppedItemID <= 0) {
            corpse = nullptr;
            m_iRememberedCorpse = -1;
        }
    }
    if (!corpse) {
        corpse = SearchCorpse();
        if (!corpse)
            return false;
        m_iRememberedCorpse = corpse->m_iID;
    }

    w.CommandDisableAttack();
    CPlayerMySelf& own = *w.Own();
    const float d = Distance(own.Position(), corpse->Position());
    // The distance needed grows with the size of the corpse: a radius of 1.5 gives 8, so the walk
    // goes on at 8 or more and the bundle is asked for below that.
    if (d >= 2.0f * w.Radius(*corpse) + 5.0f) {
        m_Status = "Going to loot";
        // A walk under way is left to run, so the command is not given anew every frame.
        if (!own.m_bTargetOrPosMove) {
            w.CommandMove(1);
            own.m_vTargetPos = corpse->Position();
            own.m_bTargetOrPosMove = 1;
            own.m_iMoveTarget = -1;
        }
        return true;
    }
    EndAutoMove();
    // Marked before the request, whatever comes of it, so no corpse is asked twice until the next
    // Start clears the set.
    m_TriedCorpses.insert(corpse->m_iID);
    m_iRememberedCorpse = -1;
    if (corpse->m_iDroppedItemID <= 0)
        return false;
    // The corpse stays until its loot is taken: removed 10 s after the request at the latest.
    corpse->m_fTimeDead = std::max(corpse->m_fTimeDead, 80.0f);
    w.OpenBundle(std::uint32_t(corpse->m_iDroppedItemID));
    m_LootDeadline.Set(now, 4000);
    m_NextPickUp.Set(now, 400);
    m_Status = "Looting...";
    return true;
}

// Sitting down and standing up use different limits, so the character does not bob up and down
// around one value. With a rest limit of 50 it sits once health or mana is at 49 and stands up
// when both have reached 98. It does not sit down during a walk.
void CUIGenie::TryRest()
{
    if (!m_Settings.recoveryMode || !m_Settings.rest)
        return;
    GenieWorld& w = World();
    const CPlayerMySelf& own = *w.Own();
    const int hp = Percent(own.m_iHP, own.m_iHPMax), mp = Percent(own.m_iMSP, own.m_iMSPMax);
    if (own.m_eState != PSA_SIT) {
        if ((hp < m_Settings.restPct || mp < m_Settings.restPct) && !own.m_bTargetOrPosMove) {
            w.CommandSitDown(true, true);
            m_Status = "Resting...";
        }
    } else if (hp < 98 || mp < 98) {
        FormatInto(m_Status, "Resting... HP {}%  MP {}%", hp, mp);
    } else {
        w.CommandSitDown(true, false);
    }
}

// Brings the character within reach of the target, then casts the first attack skill that starts.
// It runs again every frame while the target stays valid, so each command is given only where the
// state still differs from the one wanted.
void CUIGenie::Attack(CPlayerNPC& target, std::uint32_t now)
{
    GenieWorld& w = World();
    CPlayerMySelf& own = *w.Own();
    // Noted for the next GenieTick, which opens the time for looting when this monster is gone or
    // dead.
    m_iLastTarget = target.m_iID;
    if (own.m_eState == PSA_SIT)
        w.CommandSitDown(false, false);
    if (m_Settings.basicAttack) {
        if (!own.m_bAttackContinous)
            w.CommandEnableAttack(target);
    } else if (own.m_bAttackContinous) {
        w.CommandDisableAttack();
    }
    SetStatus("Attacking ", target.m_szName, 22);

    float reach = w.MeleeReach(target);
    if (!m_Settings.basicAttack) {
        int smallest = 0;
        for (const GenieSlot& slot : m_AttackSlots)
            if (const __TABLE_UPC_SKILL* skill = SlotSkill(slot)) {
                const int range = TableCol::SkillRange(*skill);
                if (range > 0 && (smallest == 0 || range < smallest))
                    smallest = range;
            }
        // Without the basic attack the character stops at 90% of the shortest skill range, so
        // every slot with a range can be used from there: ranges of 20 and 30 with a melee reach
        // of 3 give 18. Ranges of 0 or less are not counted.
        if (smallest > 0)
            reach = std::max(reach, 0.9f * float(smallest));
    }
    const bool walkingToTarget = own.m_bTargetOrPosMove && own.m_iMoveTarget == target.m_iID;
    if (Distance(own.Position(), target.Position()) > reach) {
        // The walk already follows this monster; a walk to anything else is replaced by the one
        // below.
        if (walkingToTarget)
            return;
        own.RotateTowards(&target);
        w.CommandMove(1);
        own.m_bTargetOrPosMove = 1;
        own.m_iMoveTarget = target.m_iID;
        return;
    }
    // The walk after the target follows it to melee reach; the skills reach farther, so it ends here.
    if (walkingToTarget) {
        own.m_iMoveTarget = -1;
        EndAutoMove();
    }
    if (m_NextSkill.Before(now))
        return;
    // Set before the slots are tried, so a round in which nothing starts is repeated after 250 ms;
    // a cast that starts makes it 600 ms.
    m_NextSkill.Set(now, 250);
    if (w.IsCasting())
        return;
    for (const GenieSlot& slot : m_AttackSlots) {
        const __TABLE_UPC_SKILL* skill = SlotSkill(slot);
        if (!skill || !PassesPreCheck(*skill))
            continue;
        if (w.UseSkill(target.m_iID, *skill)) {
            m_NextSkill.Set(now, 600);
            return;
        }
    }
}

// One frame of the helper. The panel is shown and ticked in play even while the helper is stopped.
// After that the duties run from the most urgent down, and one that returns true ends the frame
// for those below it.
void CUIGenie::GenieTick()
{
    GenieWorld& w = World();
    if (!w.InPlay())
        return;
    if (!IsVisible())
        SetVisibleQuiet(true);
    TickPanel(GetTimeSeconds());
    if (!m_bRunning)
        return;
    const std::uint32_t now = w.NowMs();
    ForEachTimer([now](GenieDeadline& d) { d.Refresh(now); });

    CPlayerMySelf& own = *w.Own();
    if (!own.IsAlive()) {
        Stop("your character died.");
        return;
    }
    if (m_Settings.stopWhenFull && CountFreeBagSlots() == 0) {
        Stop("the inventory is full.");
        return;
    }
    // The result is not used: a potion does not end the frame, so healing and fighting go on
    // beside it.
    if (m_Settings.recoveryMode)
        TryPotions(now);
    if (TryHeal(now))
        return;
    if (m_Settings.supportMode && TrySupport(now))
        return;

    // The character's current target is taken over, so a monster the player selects is attacked
    // too if it passes the same checks.
    CPlayerNPC* target = FindNpc(own.m_iIDTarget);
    if (target && (target->m_eState == PSA_DEAD || !IsValidTarget(target)))
        target = nullptr;
    // The monster attacked until now is gone or falling: its corpse may leave a bundle.
    if (m_iLastTarget != -1 && (!target || target->m_iID != m_iLastTarget)) {
        const CPlayerNPC* last = FindNpc(m_iLastTarget);
        if (!last || !last->IsAlive())
            m_LootWindowEnd.Set(now, 4000);
    }
    // Cleared once looked at, so one kill opens the time for looting once; Attack sets it again
    // while the fight goes on.
    m_iLastTarget = -1;

    if (m_Settings.autoLoot && TryLoot(now))
        return;
    if (!m_Settings.attackMode) {
        m_Status = "Attack mode is off";
        TryRest();
        return;
    }
    if (!target) {
        // Going through all monsters is limited to once every 250 ms; the frames between leave
        // status and movement as they are.
        if (m_NextSearch.Before(now))
            return;
        m_NextSearch.Set(now, 250);
        target = SearchTarget();
        if (!target) {
            w.CommandDisableAttack();
            m_Status = "Searching for monsters...";
            // The walk back starts only beyond 4 from the start point and never replaces a walk
            // under way. Resting is considered only when no such walk is started.
            if (m_Settings.returnToStart && Distance(own.Position(), m_vStart) > 4.0f && !own.m_bTargetOrPosMove) {
                m_Status = "Returning to the start point";
                w.CommandMove(1);
                own.m_vTargetPos = m_vStart;
                own.m_bTargetOrPosMove = 1;
                own.m_iMoveTarget = -1;
                return;
            }
            TryRest();
            return;
        }
        // The found monster is selected and attacked in the same frame, through the pointer at
        // hand.
        w.TargetSelect(*target);
    }
    Attack(*target, now);
}
