// Using a skill of the own player: targets by target kind, ranges, cooldowns, instant, delayed, timed and
// area starts, the area ring, cancels, projectile serials, and the frame update that releases casts.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MagicSkillRules.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

#include <cmath>

using namespace magic_rules;

namespace {

// UseSkill picks one of these effects by the player's nation, 1 or 2, as the ground marker of an
// area skill. For another nation the marker stays 0 and is looked up again at the next use.
constexpr int kMarkerNation1 = 10039, kMarkerNation2 = 10036;
constexpr float kRingStep = 0.7853982f;    // 45 degrees between the ring's parts
constexpr float kRingTurnRate = 0.87266463f; // 50 degrees a second
// Seconds put into m_fRecastTimeNonAction when a cast that is not melee is released; Tick runs
// them down to 0 and no lower.
constexpr float kCastLock = 0.3f, kArcheryCastLock = 0.1f;
// Shown with the skill's name when a skill takes effect: at once for an instant one, at release
// for a cast, and at the end of the delay for a delayed one. The beginning of a cast does not show
// it.
constexpr int kStartText = 4402;

// Height counts too, so a target on a ledge is farther away than its distance on the map suggests.
float Distance(const __Vector3& a, const __Vector3& b)
{
    const __Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The length column holds tenths: 25 gives a reach of 2.5. An empty hand reaches 0, so callers may
// pass a null item.
float ReachOf(const __TABLE_ITEM_BASIC* basic) { return basic ? float(TableCol::ItemLength(*basic)) / 10.0f : 0.0f; }

// Ticks a timer map: every entry loses dt; entries below 0 go.
void CountDown(std::map<std::int32_t, float>& timers, float dt)
{
    for (auto it = timers.begin(); it != timers.end();) {
        it->second -= dt;
        // The iterator moves on by the return value of erase, because the erased entry can't be
        // stepped from. An entry that lands exactly on 0 stays one more tick, which does no harm:
        // UseSkill counts a timer as running just while it is above 0.
        it = it->second < 0.0f ? timers.erase(it) : std::next(it);
    }
}

} // namespace

void CMagicSkillMng::Send(const SkillPacket& packet) const
{
    const auto bytes = packet.Encode();
    ThePlayerHost().Send(bytes.data(), SkillPacket::Size);
}

// Fills in the fields that every packet here shares. Both character ids are narrowed to 16 bits;
// -1 stands for no target and, without an own player, for the caster. Position and data are left
// to the caller to add before Send.
SkillPacket CMagicSkillMng::OwnPacket(std::uint8_t sub, const __TABLE_UPC_SKILL& skill, std::int32_t targetId) const
{
    SkillPacket p;
    p.sub = sub;
    p.skill = static_cast<std::int32_t>(skill.dwID);
    p.caster = static_cast<std::int16_t>(OwnPlayer ? OwnPlayer->m_iID : -1);
    p.target = static_cast<std::int16_t>(targetId);
    return p;
}

void CMagicSkillMng::ShowSkillText(int text, const __TABLE_UPC_SKILL& skill, std::uint32_t colour) const
{
    ThePlayerHost().AddMessage(format_text_resource(text, TableCol::SkillName(skill)), colour);
}

void CMagicSkillMng::StartCastingEffect(const __TABLE_UPC_SKILL& skill, const CPlayerBase& caster)
{
    const int fx = TableCol::SkillCastingEffect(skill);
    if (fx <= 0)
        return;
    const int joints = TableCol::SkillCastingEffectJoints(skill);
    // Two joints are packed into one column: 5012 means joint 12 first and joint 5 second. With
    // nothing in the thousands, as in 12, the second is 0 and just one effect starts.
    const int first = joints % 1000, second = std::abs(joints / 1000);
    PlayerHost& host = ThePlayerHost();
    // The effects are told apart by the indexes -1 and -2. StopCastingEffect stops exactly these
    // two, and ReleaseCast uses -3 for its own effect, so the three numbers must stay distinct and
    // in step.
    host.TriggerBundle(caster.m_iID, first, fx, caster.m_iID, first, -1, -1);
    if (second != 0)
        host.TriggerBundle(caster.m_iID, second, fx, caster.m_iID, second, -2, -1);
}

void CMagicSkillMng::StopCastingEffect(const __TABLE_UPC_SKILL& skill, std::int32_t casterId)
{
    PlayerHost& host = ThePlayerHost();
    const int fx = TableCol::SkillCastingEffect(skill);
    host.StopEffect(casterId, fx, -1, true);
    host.StopEffect(casterId, fx, -2, true);
}

void CMagicSkillMng::PlayReleaseAnimation(const __TABLE_UPC_SKILL& skill, CPlayerBase& caster, bool crossbow)
{
    caster.m_iMagicAni = static_cast<std::int16_t>(TableCol::SkillReleaseAnimation(skill));
    if (crossbow && IsType(skill, SKILL_ARCHERY) && HoldsKind(caster, kCrossbowKind))
        caster.m_iMagicAni = kCrossbowReleaseAnimation;
    // A hold time of 0 replaces the kCastHoldSeconds that BeginOwnCast set for the casting pose.
    // It is set before Action, like the animation number, so that both are in place when the state
    // starts.
    caster.m_fCastingHoldTime = 0.0f;
    caster.Action(PSA_CASTING, false, nullptr, false);
}

void CMagicSkillMng::QueueMeleeAnimations(const __TABLE_UPC_SKILL_TYPE_1& melee)
{
    CPlayerMySelf* own = OwnPlayer;
    const int count = TableCol::MeleeAnimationCount(melee);
    if (count <= 1) {
        const int second = TableCol::MeleeAnimation(melee, 1);
        // A row with one animation may offer a second column as the variant for two-handed
        // weapons. It is taken when such a weapon is held and the column is above 0; otherwise
        // column 0 plays.
        const int anim = HoldsTwoHanded(*own) && second > 0 ? second : TableCol::MeleeAnimation(melee, 0);
        own->QueueAnimation(static_cast<std::int16_t>(anim), true);
        return;
    }
    // Only three animation columns exist.
    for (int i = 0; i < std::min(count, 3); ++i)
        own->QueueAnimation(static_cast<std::int16_t>(TableCol::MeleeAnimation(melee, i)), i == 0);
}

// Runs the checks that don't depend on the target kind, finds the target, drops an earlier area
// choice, and then starts the skill by its kind. True means that the skill was handed on, not that
// a packet went out: a melee skill without its row still returns true. Area kinds also return true
// while the player has yet to choose the point; Tick starts them later.
bool CMagicSkillMng::UseSkill(std::int32_t targetId, const __TABLE_UPC_SKILL* skill)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!skill || !own || own->m_eState == PSA_DYING || own->m_eState == PSA_DEAD)
        return false;
    const auto find = [](const std::map<std::int32_t, float>& timers, std::int32_t id) {
        const auto it = timers.find(id);
        return it != timers.end() && it->second > 0.0f;
    };
    const auto id = static_cast<std::int32_t>(skill->dwID);
    // Skills without a casting animation have a cooldown map of their own and may be used during a
    // cast. StartCooldown splits the maps by the same test, so both must change together. Using
    // such a skill also drops a delayed skill that is still waiting, even if CheckValidSkill then
    // refuses the new one.
    if (TableCol::SkillCastAnimation(*skill) <= 0) {
        if (find(m_QuickCooldowns, id))
            return false;
        m_iDelayedFlag = 0;
        m_fDelay = 0.0f;
        m_iDelayedSkillID = 0;
        m_iDelayedTargetID = -1;
    } else if (IsCasting() || find(m_Cooldowns, id)) {
        return false;
    }
    if (!CheckValidSkill(targetId, skill))
        return false;

    CPlayerBase* target = nullptr;
    if (targetId == own->m_iID)
        target = own;
    else if (targetId >= 0 && OtherPlayerMgr) {
        // NPCs are searched before users. An id found in neither leaves target null, and each kind
        // below decides for itself what that means.
        target = OtherPlayerMgr->NPCGetByID(targetId, false);
        if (!target)
            target = OtherPlayerMgr->UserGetByID(targetId, false);
    }

    // This comes after the checks, so a refused skill leaves an open area choice alone, while an
    // accepted one ends it. The marker has to be stopped before its number is chosen below, since
    // the effect is stopped by that number.
    ThePlayerHost().StopEffect(own->m_iID, m_iMyAreaMarkerFX, m_iMyAreaMarkerFX, true);
    RemoveAreaRing();
    m_iMyRegionTargetMode = AREA_NONE;
    if (m_iMyAreaMarkerFX == 0)
        m_iMyAreaMarkerFX = own->m_eNation == 1 ? kMarkerNation1 : own->m_eNation == 2 ? kMarkerNation2 : 0;

    // Range is measured between centres, so both radii are added. With radii 0.5 and 0.7 the bonus
    // is 2.2; CheckRange adds 1 more, so a skill of range 10 reaches 13.2.
    float bonus = own->Radius() + 1.0f;
    if (target)
        bonus += target->Radius();

    const int kind = TableCol::SkillTargetKind(*skill);
    switch (kind) {
    case TARGET_SELF:
        StartSkillOnTarget(skill, own->m_iID);
        return true;
    case TARGET_SELF_OR_FRIEND:
        // Without a target the skill falls back on the caster and needs no range check. With one,
        // it follows the friend rule of the next case.
        if (!target) {
            StartSkillOnTarget(skill, own->m_iID);
            return true;
        }
        [[fallthrough]];
    case TARGET_FRIEND:
        if (!target || own->IsHostileTo(target))
            return false;
        return StartInRange(skill, target, bonus);
    case TARGET_PARTY: {
        MainProcHost& proc = TheMainProcHost();
        std::int32_t selected = -1;
        const bool hasSelection = proc.PartySelectedMember(selected);
        // With no member selected and no target given, the skill goes to the player. A target that
        // was given must be a party member or the player; failing that, the selected member gets
        // the skill.
        if (!hasSelection && targetId == -1)
            target = own;
        if (target && (proc.PartyHasMember(target->m_iID) || target == own))
            return StartInRange(skill, target, bonus);
        if (!hasSelection)
            return false;
        StartSkillOnTarget(skill, selected);
        return true;
    }
    case TARGET_NPC:
        if (!target || !OtherPlayerMgr || !OtherPlayerMgr->NPCGetByID(target->m_iID, true))
            return false;
        return StartInRange(skill, target, bonus);
    case TARGET_OWN_POSITION:
    case TARGET_OWN_POSITION_2:
        StartSkillAtPosition(skill, own->Position());
        return true;
    case TARGET_ENEMY:
        if (!target || !own->IsHostileTo(target))
            return false;
        return StartInRange(skill, target, bonus);
    case TARGET_ANY:
        if (!target)
            return false;
        return StartInRange(skill, target, bonus);
    case TARGET_FALLEN_FRIEND:
        // The target must be on the player's side and dying or dead; a living friend is refused.
        if (!target || own->IsHostileTo(target) || (target->m_eState != PSA_DYING && target->m_eState != PSA_DEAD))
            return false;
        return StartInRange(skill, target, bonus);
    default:
        if (kind >= TARGET_AREA_FIRST && kind <= TARGET_AREA_LAST) {
            PlaceAreaSkill(*skill);
            return true;
        }
        return false;
    }
}

bool CMagicSkillMng::StartInRange(const __TABLE_UPC_SKILL* skill, const CPlayerBase* target, float bonus)
{
    if (!CheckRange(skill, target->Position(), bonus))
        return false;
    StartSkillOnTarget(skill, target->m_iID);
    return true;
}

// Opens the choice of a ground point: the marker appears at the mouse and the skill's row is
// copied, so it stays valid until Tick starts it. The ring is added for the three types that have
// a radius. If the row of such a type is absent, the choice goes on with the marker alone.
void CMagicSkillMng::PlaceAreaSkill(const __TABLE_UPC_SKILL& skill)
{
    m_iMyRegionTargetMode = AREA_CHOOSING;
    m_MyRegionSkill = skill;
    const __Vector3 point = TheMainProcHost().MouseGroundPoint();
    PlayerHost& host = ThePlayerHost();
    const std::int32_t own = OwnPlayer->m_iID;
    host.TriggerBundleAt(own, 0, m_iMyAreaMarkerFX, point, m_iMyAreaMarkerFX, -1);
    float size = -1.0f;
    switch (TableCol::SkillType1(skill)) {
    case SKILL_MAGIC:
        if (const __TABLE_UPC_SKILL_TYPE_3* magic = MagicRow(skill.dwID))
            size = float(TableCol::MagicRadius(*magic)) - 1.0f;
        else
            return;
        break;
    case SKILL_BUFF:
        if (const __TABLE_UPC_SKILL_TYPE_4* buff = BuffRow(skill.dwID))
            size = float(TableCol::BuffRadius(*buff)) - 1.0f;
        else
            return;
        break;
    case SKILL_AREA:
        if (const __TABLE_UPC_SKILL_TYPE_7* area = AreaRow(skill.dwID))
            size = float(TableCol::AreaRadius(*area)) - 1.0f;
        else
            return;
        break;
    default: return;
    }
    // The size is one less than the table's radius because Tick adds 1 as long as the ring is not
    // above the size. A radius of 6 gives size 5, and the ring grows 0, 1, 2 and so on up to 6,
    // where it stops.
    m_fRegionCircleSize = size;
    m_fRegionCircleAngle = 0.0f;
    m_fRegionCircleRadius = 0.0f;
    for (int i = 0; i < kRingParts; ++i)
        host.TriggerBundleAt(own, 0, kRingEffect, point, kRingEffect + i, -1);
}

// Passes if one of three reaches is enough: the skill's own range, the right-hand weapon's for
// melee, or the weapon's scaled by a percent for archery. Just the last refusal, by distance,
// shows a text; a null skill, no player or an absent archery row fails silently.
bool CMagicSkillMng::CheckRange(const __TABLE_UPC_SKILL* skill, const __Vector3& position, float rangeBonus) const
{
    const CPlayerMySelf* own = OwnPlayer;
    if (!skill || !own)
        return false;
    // An archery skill without its archery row has no range percent: it is refused.
    const __TABLE_UPC_SKILL_TYPE_2* archery = ArcheryRow(skill->dwID);
    if (IsType(*skill, SKILL_ARCHERY) && !archery)
        return false;
    const float d = Distance(own->Position(), position);
    const int range = TableCol::SkillRange(*skill);
    if (range > 0 && d <= float(range) + rangeBonus + 1.0f)
        return true;
    const __TABLE_ITEM_BASIC* right = own->PlugBasic(CPlayerBase::kRightHandPlug);
    const __TABLE_ITEM_BASIC* left = own->PlugBasic(CPlayerBase::kLeftHandPlug);
    if (IsType(*skill, SKILL_MELEE) && right && d <= ReachOf(right) + rangeBonus + 1.0f)
        return true;
    if (IsType(*skill, SKILL_ARCHERY)) {
        // The left hand's weapon goes first and the right one counts if the left is empty. The
        // percent scales the bonus as well: weapon reach 30, bonus 2 and 150 percent give 150 * 33
        // / 100 = 49.5.
        const float weapon = left ? ReachOf(left) : ReachOf(right);
        if (d <= float(TableCol::ArcheryRangePercent(*archery)) * (weapon + rangeBonus + 1.0f) / 100.0f)
            return true;
    }
    ShowSkillText(4009, *skill, kCheckColour);
    return false;
}

void CMagicSkillMng::StartCooldown(const __TABLE_UPC_SKILL* skill)
{
    if (!skill)
        return;
    auto& timers = TableCol::SkillCastAnimation(*skill) > 0 ? m_Cooldowns : m_QuickCooldowns;
    // The column holds tenths of a second, so 25 becomes 2.5. Starting again overwrites the
    // remaining time instead of adding to it.
    timers[static_cast<std::int32_t>(skill->dwID)] = float(TableCol::SkillCooldown(*skill)) / 10.0f;
}

// Puts the player into the casting state and keeps the target and point for ReleaseCast, which
// runs in a later Tick. The callers send the Casting packet themselves, since just one of them
// adds a position.
void CMagicSkillMng::BeginOwnCast(const __TABLE_UPC_SKILL& skill, std::int32_t targetId, const __Vector3& point)
{
    CPlayerMySelf* own = OwnPlayer;
    own->m_iCastingSkill = static_cast<std::int32_t>(skill.dwID);
    own->m_fCastingTime = 0.0f;
    m_iTarget = targetId;
    m_vTargetPos = point;
    StartCastingEffect(skill, *own);
    own->m_iIDTarget = targetId;
    TheMainProcHost().CommandMove(0, true);
    own->m_iMagicAni = static_cast<std::int16_t>(TableCol::SkillCastAnimation(skill));
    if (IsType(skill, SKILL_ARCHERY) && HoldsKind(*own, kCrossbowKind))
        own->m_iMagicAni = kCrossbowCastAnimation;
    own->m_fCastingHoldTime = kCastHoldSeconds;
    // Tick cancels the cast unless the player is in PSA_CASTING and standing still, so the cast
    // depends on this action taking hold. A cast at a point passes no target.
    own->Action(PSA_CASTING, false, targetId >= 0 ? CharacterGetByIDOrMySelf(targetId, false) : nullptr, false);
}

// Holds the skill back without sending anything; Tick sends Effecting when the delay falls below
// 0. A cast time of 15 waits 1.5 seconds. The cooldown starts here, so the delay is part of it.
// There is one slot: arming again replaces a waiting skill.
void CMagicSkillMng::ArmDelayedSkill(const __TABLE_UPC_SKILL& skill, std::int32_t targetId)
{
    m_iDelayedFlag = 1;
    m_fDelay = float(TableCol::SkillCastTime(skill)) / 10.0f;
    m_iDelayedSkillID = static_cast<std::int32_t>(skill.dwID);
    m_iDelayedTargetID = targetId;
    StartCastingEffect(skill, *OwnPlayer);
    StartCooldown(&skill);
}

void CMagicSkillMng::StartSkillAtPosition(const __TABLE_UPC_SKILL* skill, const __Vector3& position)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!skill || !own)
        return;
    // A negative casting animation marks a delayed skill. It leaves before CommandStandUp, so a
    // seated player isn't told to rise for it.
    if (TableCol::SkillCastAnimation(*skill) < 0) {
        ArmDelayedSkill(*skill, -1);
        return;
    }
    MainProcHost& proc = TheMainProcHost();
    proc.CommandStandUp();
    if (TableCol::SkillCastTime(*skill) == 0) {
        ShowSkillText(kStartText, *skill, kCheckColour);
        SkillPacket p = OwnPacket(SkillPacket::Effecting, *skill, -1);
        p.SetPosition(position);
        Send(p);
        return;
    }
    BeginOwnCast(*skill, -1, position);
    SkillPacket p = OwnPacket(SkillPacket::Casting, *skill, -1);
    p.SetPosition(position);
    Send(p);
    StartCooldown(skill);
    if (TableCol::SkillTargetKind(*skill) == TARGET_ENEMY)
        proc.PlayBGM_Battle();
}

void CMagicSkillMng::StartSkillOnTarget(const __TABLE_UPC_SKILL* skill, std::int32_t targetId)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!skill || !own)
        return;
    if (TableCol::SkillCastAnimation(*skill) < 0) {
        ArmDelayedSkill(*skill, targetId);
        return;
    }
    MainProcHost& proc = TheMainProcHost();
    proc.CommandStandUp();
    if (TableCol::SkillCastTime(*skill) == 0) {
        if (IsType(*skill, SKILL_MELEE)) {
            CPlayerBase* target = CharacterGetByIDOrMySelf(targetId, true);
            const __TABLE_UPC_SKILL_TYPE_1* melee = MeleeRow(skill->dwID);
            // Without the target or the melee row nothing is sent and no cooldown starts, so the
            // skill can be tried again at once.
            if (!target || !melee)
                return;
            own->RotateTowards(target);
            m_iTarget = targetId;
            QueueMeleeAnimations(*melee);
            ShowSkillText(kStartText, *skill, kCheckColour);
            SkillPacket p = OwnPacket(SkillPacket::Effecting, *skill, targetId);
            p.x = 1;
            p.y = 1;
            Send(p);
            StartCooldown(skill);
            return;
        }
        ShowSkillText(kStartText, *skill, kCheckColour);
        Send(OwnPacket(SkillPacket::Effecting, *skill, targetId));
        StartCooldown(skill);
        return;
    }
    // The stored point is passed back unchanged, as this cast is aimed at a character. No cooldown
    // starts here: ReleaseCast starts it, so a cast that is cancelled first costs none.
    BeginOwnCast(*skill, targetId, m_vTargetPos);
    Send(OwnPacket(SkillPacket::Casting, *skill, targetId));
    if (TableCol::SkillTargetKind(*skill) == TARGET_ENEMY)
        proc.PlayBGM_Battle();
}

void CMagicSkillMng::TickAreaRing()
{
    const __Vector3 centre = TheMainProcHost().MouseGroundPoint();
    CR4WorldBase* world = ThePlayerHost().World();
    // One height, taken at the centre, serves all the parts, so the ring stays level on a slope.
    // Without a world the mouse point's own height is used.
    const float height = world ? world->GetHeight(centre.x, centre.z) : centre.y;
    for (int i = 0; i < kRingParts; ++i) {
        // Part 2 starts at 90 degrees and so lies at centre.z plus the radius; the shared angle
        // then turns the whole ring without changing the gaps.
        const float angle = float(i) * kRingStep + m_fRegionCircleAngle;
        const __Vector3 at{centre.x + std::cos(angle) * m_fRegionCircleRadius, height,
                           centre.z + std::sin(angle) * m_fRegionCircleRadius};
        ThePlayerHost().SetEffectTarget(kRingEffect, kRingEffect + i, at);
    }
}

void CMagicSkillMng::RemoveAreaRing()
{
    if (OwnPlayer)
        for (int i = 0; i < kRingParts; ++i)
            ThePlayerHost().StopEffect(OwnPlayer->m_iID, kRingEffect, kRingEffect + i, true);
    // A size of -1 is what switches the ring off: Tick moves it just while the size is above 0.
    m_fRegionCircleSize = -1.0f;
    m_fRegionCircleRadius = 0.0f;
    m_fRegionCircleAngle = 0.0f;
}

void CMagicSkillMng::MsgSend_MagicCancel(const __TABLE_UPC_SKILL* skill)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!own)
        return;
    // The cast is cleared before the skill is tested, so a null skill still ends it here, without
    // a packet.
    own->m_iCastingSkill = -1;
    own->m_fCastingTime = 0.0f;
    if (!skill)
        return;
    SkillPacket p = OwnPacket(SkillPacket::Fail, *skill, own->m_iID);
    p.data[0] = SkillPacket::FailCancel;
    Send(p);
}

// Reserves the numbers that tell the player's projectiles apart and notes the skill of each. A
// single one takes the lowest free number from 0: with 0, 1 and 3 in use it gets 2. Several need
// an unbroken run, so they go after the highest: with 0 and 4 in use, three arrows get 5, 6 and 7.
// The first number is returned.
std::int32_t CMagicSkillMng::AllocFlyingSerials(std::int32_t skillId, int count)
{
    if (count < 2) {
        std::int32_t serial = 0;
        for (const auto& [key, skill] : m_MySelf) {
            if (key > serial)
                break;
            if (key == serial)
                ++serial;
        }
        m_MySelf[serial] = skillId;
        return serial;
    }
    const std::int32_t first = m_MySelf.empty() ? 1 : m_MySelf.rbegin()->first + 1;
    for (int i = 0; i < count; ++i)
        m_MySelf.emplace(first + i, skillId);
    return first;
}

std::int32_t CMagicSkillMng::SkillIDOfFlyingSerial(std::int32_t serial) const
{
    // An unknown serial gives 0, so callers can't tell it from a skill numbered 0.
    const auto it = m_MySelf.find(serial);
    return it == m_MySelf.end() ? 0 : it->second;
}

void CMagicSkillMng::ReleaseCast(const __TABLE_UPC_SKILL& skill)
{
    CPlayerMySelf* own = OwnPlayer;
    // Cleared first so that the next Tick doesn't release the same cast again, whichever way this
    // method returns.
    own->m_iCastingSkill = -1;
    own->m_fCastingTime = 0.0f;
    const bool archery = IsType(skill, SKILL_ARCHERY);
    const int flyingFx = TableCol::SkillFlyingEffect(skill);
    PlayerHost& host = ThePlayerHost();

    // A melee cast is a hit: it takes no flying serial (nothing flies to free it) and goes out with the
    // hit's sub-code whatever its flying-effect column says. Without its melee row there is no swing to
    // show, and nothing is sent.
    if (IsType(skill, SKILL_MELEE)) {
        const __TABLE_UPC_SKILL_TYPE_1* melee = MeleeRow(skill.dwID);
        if (!melee)
            return;
        own->RotateTowards(CharacterGetByIDOrMySelf(m_iTarget, true));
        QueueMeleeAnimations(*melee);
        ShowSkillText(kStartText, skill, kCheckColour);
        SkillPacket p = OwnPacket(SkillPacket::Effecting, skill, m_iTarget);
        p.x = 1;
        p.y = 1;
        Send(p);
        StartCooldown(&skill);
        return;
    }

    // A flying skill reports Flying first; one without a flying effect takes effect at once. The
    // serial travels in data[0] and is also the index of the effect below, which ties the packet
    // to the projectile on screen.
    SkillPacket p = OwnPacket(flyingFx != 0 ? SkillPacket::Flying : SkillPacket::Effecting, skill, m_iTarget);
    std::int32_t serial = 0;
    if (flyingFx != 0) {
        int count = 1;
        if (archery)
            if (const __TABLE_UPC_SKILL_TYPE_2* row = ArcheryRow(skill.dwID))
                count = TableCol::ArcheryArrowCount(*row);
        serial = AllocFlyingSerials(static_cast<std::int32_t>(skill.dwID), count);
    }

    ShowSkillText(kStartText, skill, kCheckColour);
    m_fRecastTimeNonAction = archery ? kArcheryCastLock : kCastLock;
    p.SetPosition(m_vTargetPos);
    p.data[0] = static_cast<std::int16_t>(serial);
    Send(p);
    StartCooldown(&skill);
    if (flyingFx != 0) {
        own->m_iMagicAni = static_cast<std::int16_t>(TableCol::SkillReleaseAnimation(skill));
        if (archery && HoldsKind(*own, kCrossbowKind))
            own->m_iMagicAni = kCrossbowReleaseAnimation;
        own->m_fCastingHoldTime = 0.0f;
        own->Action(PSA_CASTING, false, nullptr, false);
        StopCastingEffect(skill, own->m_iID);
        if (archery) {
            StartFlying(&skill, own->m_iID, m_iTarget, p);
        } else {
            // The projectile leaves from the first casting joint, the lower three digits of the
            // column. It is sent to the target if that character can still be found, otherwise to
            // the stored point.
            const int joint = TableCol::SkillCastingEffectJoints(skill) % 1000;
            if (CharacterGetByIDOrMySelf(m_iTarget, false))
                host.TriggerBundle(own->m_iID, joint, flyingFx, m_iTarget, 0, serial, 1);
            else
                host.TriggerBundleAt(own->m_iID, joint, flyingFx, m_vTargetPos, serial, 0);
        }
    } else if (TableCol::SkillReleaseAnimation(skill) >= 0) {
        // Without a projectile the animation is optional: a negative column leaves the player's
        // pose as it is.
        own->m_iMagicAni = static_cast<std::int16_t>(TableCol::SkillReleaseAnimation(skill));
        own->m_fCastingHoldTime = 0.0f;
        own->Action(PSA_CASTING, false, nullptr, false);
    }
    // Archery has no second caster effect.
    const int releaseFx = TableCol::SkillReleaseEffect(skill);
    if (releaseFx > 0 && !archery) {
        const int joint = TableCol::SkillReleaseEffectJoint(skill);
        host.TriggerBundle(own->m_iID, joint, releaseFx, own->m_iID, joint, -3, -1);
    }
}

// Advances all that waits on time: cooldowns, the cast, the ring, the confirmed area point and the
// delayed skill. The timers run even without an own player; the rest needs one.
void CMagicSkillMng::Tick()
{
    const float dt = FrameTime;
    CountDown(m_Cooldowns, dt);
    CountDown(m_QuickCooldowns, dt);
    m_fRecastTimeNonAction = std::max(0.0f, m_fRecastTimeNonAction - dt);

    CPlayerMySelf* own = OwnPlayer;
    if (!own)
        return;
    if (own->m_iCastingSkill != -1) {
        own->RotateTowards(CharacterGetByIDOrMySelf(m_iTarget, true));
        const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(static_cast<std::uint32_t>(own->m_iCastingSkill));
        const bool casting = own->m_eState == PSA_CASTING && own->m_eStateMove == PSM_STOP;
        if (!skill) {
            // The skill is no longer in the table, so there is nothing to name in a cancel packet
            // and the cast is dropped silently.
            own->m_iCastingSkill = -1;
            own->m_fCastingTime = 0.0f;
        } else if (!casting) {
            MsgSend_MagicCancel(skill);
        } else if (own->m_fCastingTime >= float(TableCol::SkillCastTime(*skill)) / 10.0f * own->m_fAttackAniSpeed) {
            // The cast time in tenths is stretched by the attack animation speed: 20 at speed 1.5
            // is released once m_fCastingTime reaches 3.0.
            ReleaseCast(*skill);
        }
    }

    if (m_fRegionCircleSize > 0.0f) {
        if (m_fRegionCircleRadius <= m_fRegionCircleSize)
            m_fRegionCircleRadius += 1.0f;
        m_fRegionCircleAngle += kRingTurnRate * dt;
        TickAreaRing();
    }

    if (m_iMyRegionTargetMode == AREA_CONFIRMED) {
        // The mode is reset before the start so that one confirmation starts one skill. The point
        // is read from the mouse in this tick, and the range check gets no bonus because there is
        // no target radius to allow for.
        m_iMyRegionTargetMode = AREA_NONE;
        ThePlayerHost().StopEffect(own->m_iID, m_iMyAreaMarkerFX, m_iMyAreaMarkerFX, true);
        RemoveAreaRing();
        const __Vector3 point = TheMainProcHost().MouseGroundPoint();
        // Out of range it is dropped (the check says so); the delayed skill below still counts down.
        if (CheckRange(&m_MyRegionSkill, point, 0.0f))
            StartSkillAtPosition(&m_MyRegionSkill, point);
    }

    if (m_iDelayedFlag == 1) {
        m_fDelay -= dt;
        if (m_fDelay < 0.0f) {
            const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(static_cast<std::uint32_t>(m_iDelayedSkillID));
            // The target is saved before the slot is emptied. Emptying it comes before the send,
            // and also happens when the skill isn't found, so the delay can't fire twice.
            const std::int32_t target = m_iDelayedTargetID;
            m_iDelayedFlag = 0;
            m_fDelay = 0.0f;
            m_iDelayedSkillID = 0;
            m_iDelayedTargetID = -1;
            if (skill) {
                Send(OwnPacket(SkillPacket::Effecting, *skill, target));
                ShowSkillText(kStartText, *skill, kCheckColour);
            }
        }
    }
}
