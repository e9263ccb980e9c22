// The action and move state machines and the animations they choose: by the state, the move state, the
// weapons held and whether the character is a monster.
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/tables/GameTableColumns.h"
#include "client/players/CPlayerBase.h"

namespace {

// Allowed action changes: row the current state, column the new one.
constexpr bool kActionTable[PSA_COUNT][PSA_COUNT] = {
    {1, 1, 1, 1, 1, 0, 1, 1}, // stand
    {1, 1, 0, 0, 1, 0, 1, 0}, // attack
    {1, 1, 1, 0, 1, 0, 1, 0}, // guard
    {1, 1, 1, 1, 1, 0, 1, 0}, // struck
    {0, 0, 0, 0, 0, 1, 0, 0}, // dying
    {0, 0, 0, 0, 0, 0, 0, 0}, // dead
    {1, 0, 0, 0, 1, 1, 1, 0}, // casting
    {1, 0, 0, 0, 1, 0, 0, 0}, // sit
};

constexpr std::int16_t kAnimStand = 0;
constexpr std::int16_t kAnimStandUp = 13;
constexpr std::int16_t kAnimSitDown = 11;
constexpr std::int16_t kAnimSeated = 12;
// Seconds-like hold values handed to the model together with an animation: the guard pose is held
// 1.5, the end pose of a corpse 1000.
constexpr float kGuardHold = 1.5f;
constexpr float kDeadHold = 1000.0f;

int Random(int n) { return R4Rand() % n; }

} // namespace

// Checks the request, stores the new state, lets the switch choose animation, follow-up and hold,
// and starts them at the end. The state after this one is left in m_eStateNext, which
// AdvanceAnimationQueue requests once its queue is empty.
bool CPlayerBase::Action(std::uint8_t state, bool repeat, CPlayerBase* target, bool force)
{
    if (state >= PSA_COUNT)
        return false;
    // Dying leads only to dead, and the row of dead is all zeros, so without force nothing brings
    // a dead character back.
    if (!force && !kActionTable[m_eState][state])
        return false;
    const std::uint8_t previous = m_eState;
    // By default a state follows itself; the cases below overwrite m_eStateNext where something
    // else must come after.
    m_eState = m_eStateNext = state;

    const bool monster = m_eRace == kRaceMonster;
    const bool moving = m_eStateMove >= PSM_WALK && m_eStateMove <= PSM_WALK_BACKWARD;
    std::int16_t anim = -1;
    std::int16_t follow = -1;
    bool once = false;
    float hold = 0.0f;
    bool upperOnly = false;

    switch (state) {
    case PSA_STAND:
        // Move states 1 to 3 double as animation indices, so running (2) plays animation 2.
        if (moving)
            anim = m_eStateMove;
        else if (m_eStateMove != PSM_STOP)
            anim = StandAnimation();
        else if (previous == PSA_SIT) {
            // Getting up plays once and the stance waits in the queue. This needs the saved
            // previous state, since m_eState has already been overwritten.
            anim = kAnimStandUp;
            follow = StandAnimation();
            once = true;
        } else
            anim = StandAnimation();
        break;
    case PSA_ATTACK:
        if (target) {
            if (!IsHostileTo(target))
                return false;
            // A weapon's stance is followed by its two swings: kind 11 stands in 38 and strikes
            // with 39 or 40. Kind 110 stands in 0, where the same sum would give the walk or run
            // animation, so it names 39 itself; the missing target id is caught before the sum for
            // the same reason.
            const __TABLE_ITEM_BASIC* right = m_pItemPlugBasics[kRightHandPlug];
            if (monster)
                anim = std::int16_t(4 + Random(2));
            else if (moving) {
                anim = right ? 14 : 15;
                // Only the upper body strikes, so the legs keep their walk or run.
                upperOnly = true;
            } else if (m_iIDTarget == -1)
                anim = kAnimStand;
            else if (right && TableCol::ItemKind(*right) == 110)
                anim = 39;
            else
                anim = std::int16_t(StandAnimation() + 1 + Random(2));
        }
        // With repeat the next state stays attack, and AdvanceAnimationQueue begins another swing.
        if (!repeat)
            m_eStateNext = PSA_STAND;
        break;
    case PSA_GUARD:
        m_eStateNext = PSA_STAND;
        anim = monster ? 9 : 7;
        upperOnly = !monster;
        hold = kGuardHold;
        break;
    case PSA_STRUCK:
        m_eStateNext = PSA_STAND;
        // Monsters flinch with one of 6 to 8, everyone else with one of 4 to 6.
        anim = std::int16_t((monster ? 6 : 4) + Random(3));
        upperOnly = !monster;
        break;
    case PSA_DYING:
        // When the dying animation is over, AdvanceAnimationQueue asks for dead, the one change
        // the table allows from here.
        m_eStateNext = PSA_DEAD;
        m_eStateMove = PSM_STOP;
        anim = DyingAnimation();
        once = true;
        break;
    case PSA_DEAD:
        m_eStateNext = PSA_DEAD;
        // Forced means no dying animation need have been played, so the end pose of one is shown
        // directly; otherwise the pose already reached stays.
        if (force) {
            const std::int16_t dying = DyingAnimation();
            m_Chr.ShowAnimationEnd(dying, kDeadHold);
        }
        RebuildCollisionBox();
        // Leaves before the common code below, which would replace the corpse's pose with
        // animation -1.
        return true;
    case PSA_CASTING:
        m_eStateNext = PSA_STAND;
        anim = m_iMagicAni;
        hold = m_fCastingHoldTime;
        once = true;
        break;
    case PSA_SIT:
        anim = kAnimSitDown;
        follow = kAnimSeated;
        once = true;
        break;
    default: break;
    }

    float blend = FRAME_ADVANCE; // the record's own blend time
    // A forced change must show at once: running animations stop, there is no blend, the whole
    // body takes part, and the new animation jumps to its end below.
    if (force) {
        m_Chr.StopAnimation();
        upperOnly = false;
        blend = 0.0f;
    }
    // Cleared before the follow-up is queued, or leftovers of the former state would play ahead of
    // it.
    m_AnimQueue.clear();
    if (follow >= 0)
        QueueAnimation(follow, false);
    if (upperOnly)
        m_Chr.SetUpperAnimation(anim, hold);
    else
        m_Chr.SetAnimation(anim, once, blend, hold, true);
    if (force)
        m_Chr.JumpToAnimationEnd();
    return true;
}

bool CPlayerBase::ActionMove(std::uint8_t state)
{
    if (m_eState == PSA_DYING || m_eState == PSA_DEAD)
        return false;
    if (state >= PSM_COUNT || state == m_eStateMove)
        return false;
    m_eStateNext = m_eState;
    // Set before Action is called, because its stand case reads the move state.
    m_eStateMove = state;
    const std::int16_t anim = state == PSM_STOP ? StandAnimation() : std::int16_t(state);
    // Ends an attack, guard, cast or seat; the table allows standing from every state that gets
    // past the check above.
    Action(PSA_STAND, true, nullptr, false);
    // Drops a follow-up that Action may have queued, such as the stance after getting up, so that
    // it does not cut into the movement.
    m_AnimQueue.clear();
    m_Chr.SetAnimation(anim, false, FRAME_ADVANCE, 0.0f, false);
    return true;
}

void CPlayerBase::ActionDying(std::uint8_t kind, const __Vector3& knockBack)
{
    // Has to come before the dying state is set, as ActionMove refuses a character that is dying.
    ActionMove(PSM_STOP);
    Action(PSA_DYING, false, nullptr, false);
    m_eStateDying = kind;
    m_vDirDying = knockBack;
    m_fTimeDying = 0.0f; // the push of a character that died before starts over
    const bool monster = m_eRace == kRaceMonster;
    // Replaces the random animation Action has just picked with the one for this kind: 0, 1 and 2
    // give 10, 9 and 8, or 11, 11 and 10 for a monster.
    const std::int16_t anim = kind == 0 ? (monster ? 11 : 10) : kind == 1 ? (monster ? 11 : 9) : (monster ? 10 : 8);
    m_Chr.SetAnimation(anim, true, FRAME_ADVANCE, 0.0f, true);
}

// A monster idles in 0 and about one time in ten in 12 to 15. Others take a weapon stance only
// while their target exists and is hostile.
std::int16_t CPlayerBase::StandAnimation()
{
    if (m_eRace == kRaceMonster)
        return R4Rand() % 10 == 0 ? std::int16_t(12 + Random(4)) : kAnimStand;
    if (m_iIDTarget < 0)
        return kAnimStand;
    const CPlayerBase* target = TargetOf();
    if (!target || !IsHostileTo(target))
        return kAnimStand;

    const __TABLE_ITEM_BASIC* right = m_pItemPlugBasics[kRightHandPlug];
    const __TABLE_ITEM_BASIC* left = m_pItemPlugBasics[kLeftHandPlug];
    const int r = right ? TableCol::ItemKind(*right) : -1;
    const int l = left ? TableCol::ItemKind(*left) : -1;
    // The row holds the length in tenths: 45 becomes 4.5 and takes the short stance of kind 21
    // (32), 50 becomes 5.0 and takes the long one (35).
    const float length = right ? float(TableCol::ItemLength(*right)) / 10.0f : 0.0f;
    switch (r) {
    case 21:
        if (l == 21 || l == 31)
            return length < 5 ? 44 : 47;
        return length < 5 ? 32 : 35;
    case 31:
        if (l == 31 || l == 21)
            return length < 5 ? 44 : 47;
        return length < 5 ? 68 : 71;
    case 11: return 38;
    case 22: return 50;
    case 32:
    case 42: return 62;
    case 41: return length < 8 ? 56 : 59;
    case 51: return 74;
    case 52: return 80;
    case 71: return l == -1 ? 93 : 86;
    case 100: return 94;
    case 110: return kAnimStand;
    case -1:
        if (l == 70)
            return 92;
        // Reached with an empty right hand; with both hands empty l is -1, which gives 86.
        return l >= 60 ? 98 : 86;
    default: return 86;
    }
}

std::int16_t CPlayerBase::DyingAnimation()
{
    if (m_eRace == kRaceMonster)
        return 10;
    return std::int16_t(8 + Random(3));
}

// Either appends behind what is waiting, or throws the queue away and starts at once.
void CPlayerBase::QueueAnimation(std::int16_t index, bool now)
{
    if (!now) {
        m_AnimQueue.push_back(index);
        return;
    }
    m_AnimQueue.clear();
    m_Chr.SetAnimation(index, false, FRAME_ADVANCE, 0.0f, true);
}

void CPlayerBase::AdvanceAnimationQueue()
{
    if (!m_AnimQueue.empty()) {
        const std::int16_t next = m_AnimQueue.front();
        m_AnimQueue.pop_front();
        m_Chr.SetAnimation(next, false, FRAME_ADVANCE, 0.0f, true);
        return;
    }
    // Standing may follow standing, so an idle monster gets a new roll for its stance each time.
    Action(m_eStateNext, true, LivingTargetOf(), false);
}
