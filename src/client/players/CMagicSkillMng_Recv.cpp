// The server's skill packets (other characters' casts, projectiles, hits and failures, and the answers to
// the own skills), the arrows of archery skills, and the buffs, over-time effects and stuns skills put on
// the own player.
#include "R4Base/math/R4Random.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "client/net/Packet.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MagicSkillRules.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace magic_rules;

namespace {

constexpr int kBowSound = 5500;
constexpr float kSideArrowStep = 3.14159265f / 12.0f; // 15 degrees
// From this resistance on, more of it no longer helps: the threshold in TryStun stays at its
// lowest value, 30.
constexpr float kLightningResistanceCap = 80.0f;

// False while there is no own player, so a true result also means that OwnPlayer may be
// dereferenced.
bool IsOwn(std::int32_t id) { return OwnPlayer && OwnPlayer->m_iID == id; }

// The own player for its id, else the living NPC of the id, else the living user.
CPlayerBase* LivingCharacter(std::int32_t id) { return CGameBase::CharacterGetByIDOrMySelf(id, true); }

// The own player for its id, else the NPC (dead ones included), else the user.
CPlayerBase* AnyCharacter(std::int32_t id) { return CGameBase::CharacterGetByIDOrMySelf(id, false); }

// The id comes from packets, buff entries or the casting skill, where -1 stands for none; the
// callers here test the result for null before they use the row.
const __TABLE_UPC_SKILL* SkillRow(std::int32_t id) { return Tables().Skills.Find(static_cast<std::uint32_t>(id)); }

// A factor from a speed percent; a percent of 0 or less changes nothing (it would divide by zero later).
float SpeedFactor(int percent) { return percent > 0 ? float(percent) / 100.0f : 1.0f; }

} // namespace

void CMagicSkillMng::MsgRecv_MagicProcess(Packet& packet)
{
    const std::uint8_t sub = packet.ReadUInt8();
    // A buff end carries a single category byte instead of the common body, so it has to leave
    // before the fixed reads below.
    if (sub == SkillPacket::BuffEnd) {
        MsgRecv_BuffEnd(packet.ReadUInt8());
        return;
    }
    if (sub < SkillPacket::Casting || sub > SkillPacket::Fail)
        return;
    // The reads must stay in this order because each one advances the packet: a 32-bit skill id,
    // then 16-bit fields. Caster and target are read as signed values, so a target of -1 (a
    // position instead of a character) keeps its meaning.
    SkillPacket p;
    p.sub = sub;
    p.skill = packet.ReadInt32();
    p.caster = packet.ReadInt16();
    p.target = packet.ReadInt16();
    p.x = packet.ReadInt16();
    p.y = packet.ReadInt16();
    p.z = packet.ReadInt16();
    for (std::int16_t& d : p.data)
        d = packet.ReadInt16();
    switch (sub) {
    case SkillPacket::Casting: MsgRecv_Casting(p); break;
    case SkillPacket::Flying: MsgRecv_Flying(p); break;
    case SkillPacket::Effecting: MsgRecv_Effecting(p); break;
    // The range test above leaves Fail for this branch. A sub-opcode added between Casting and
    // Fail would also end up here until it gets its own case.
    default: MsgRecv_Fail(p); break;
    }
}

// Shows the start of another character's cast. An NPC plays an attack and may need an answer from
// this client; a user gets the casting effect and is held in the casting state until a later
// Flying, Effecting or Fail packet releases it.
void CMagicSkillMng::MsgRecv_Casting(const SkillPacket& packet)
{
    // The own cast was already begun locally by BeginOwnCast, so acting on its packet would start
    // it a second time.
    if (packet.caster < 0 || IsOwn(packet.caster))
        return;
    CPlayerBase* caster = LivingCharacter(packet.caster);
    const __TABLE_UPC_SKILL* skill = SkillRow(packet.skill);
    if (!caster || !skill)
        return;
    if (caster->m_eKind == CHR_KIND_NPC) {
        caster->RotateTowards(OwnPlayer);
        caster->m_iIDTarget = packet.target;
        caster->ActionMove(PSM_STOP);
        caster->m_iMagicAni = static_cast<std::int16_t>(TableCol::SkillCastAnimation(*skill));
        caster->Action(PSA_ATTACK, false, OwnPlayer, false);
        // An NPC's cast at someone else ends here with its animation. The answer below comes only
        // from the client whose own player is the target.
        if (!IsOwn(packet.target))
            return;
        // The client answers for an NPC casting at the own player.
        SkillPacket answer;
        // The NPC stays the caster in the answer, which is why it is filled by hand and not by
        // OwnPacket, which names the own player as the caster.
        answer.skill = packet.skill;
        answer.caster = packet.caster;
        answer.target = static_cast<std::int16_t>(OwnPlayer->m_iID);
        answer.SetPosition(m_vTargetPos);
        // A skill with a flying effect is answered as a projectile start, any other one directly
        // as a hit. A volley reserves one serial per arrow but sends only the first, since
        // StartFlying derives the others from it: a first serial of 7 with 5 arrows gives 7 to 10
        // for the arrows shown.
        if (TableCol::SkillFlyingEffect(*skill) != 0) {
            int count = 1;
            if (IsType(*skill, SKILL_ARCHERY))
                if (const __TABLE_UPC_SKILL_TYPE_2* archery = ArcheryRow(skill->dwID))
                    count = TableCol::ArcheryArrowCount(*archery);
            answer.sub = SkillPacket::Flying;
            answer.data[0] = static_cast<std::int16_t>(AllocFlyingSerials(packet.skill, count));
        } else {
            answer.sub = SkillPacket::Effecting;
        }
        Send(answer);
        return;
    }
    // Dead NPCs count as targets too. A cast at a position has no target, and Action then gets
    // null.
    CPlayerBase* target = packet.target >= 0 ? AnyCharacter(packet.target) : nullptr;
    StartCastingEffect(*skill, *caster);
    caster->m_iIDTarget = packet.target;
    caster->ActionMove(PSM_STOP);
    caster->m_iMagicAni = static_cast<std::int16_t>(TableCol::SkillCastAnimation(*skill));
    // This has to follow the assignment from the table, which it replaces for a crossbow holder.
    if (IsType(*skill, SKILL_ARCHERY) && HoldsKind(*caster, kCrossbowKind))
        caster->m_iMagicAni = kCrossbowCastAnimation;
    caster->m_fCastingHoldTime = kCastHoldSeconds;
    caster->Action(PSA_CASTING, false, target, false);
    if (TableCol::SkillTargetKind(*skill) == TARGET_ENEMY)
        TheMainProcHost().PlayBGM_Battle();
}

// Shows the projectile of another character: the caster leaves its casting pose, the casting
// effect ends and the flying effect starts with the serial from data[0]. That serial lets a later
// FailFlightEnded stop exactly this effect.
void CMagicSkillMng::MsgRecv_Flying(const SkillPacket& packet)
{
    if (packet.caster < 0 || IsOwn(packet.caster))
        return;
    CPlayerBase* caster = LivingCharacter(packet.caster);
    const __TABLE_UPC_SKILL* skill = SkillRow(packet.skill);
    if (!caster || !skill)
        return;
    if (caster->m_eState == PSA_CASTING)
        PlayReleaseAnimation(*skill, *caster, true);
    // Outside the state test on purpose of order: a caster that has already left the casting state
    // still loses its casting effect.
    StopCastingEffect(*skill, caster->m_iID);
    if (IsType(*skill, SKILL_ARCHERY)) {
        StartFlying(skill, packet.caster, packet.target, packet);
        return;
    }
    // The column packs more than one joint into a number; the low three decimal digits are the one
    // projectiles start from, so 5012 gives joint 12.
    const int joint = TableCol::SkillCastingEffectJoints(*skill) % 1000;
    const int fx = TableCol::SkillFlyingEffect(*skill);
    PlayerHost& host = ThePlayerHost();
    // Without a target, or when it is not known on this client, the projectile is sent towards a
    // point one forward vector ahead of the caster.
    if (packet.target >= 0 && AnyCharacter(packet.target))
        host.TriggerBundle(caster->m_iID, joint, fx, packet.target, 0, packet.data[0], 1);
    else
        host.TriggerBundleAt(caster->m_iID, joint, fx, caster->Position() + caster->ForwardDirection(), packet.data[0], 0);
}

void CMagicSkillMng::StartFlying(const __TABLE_UPC_SKILL* skill, std::int32_t casterId, std::int32_t targetId,
                                 const SkillPacket& packet)
{
    if (!skill || casterId < 0)
        return;
    CPlayerBase* caster = IsOwn(casterId) ? static_cast<CPlayerBase*>(OwnPlayer) : LivingCharacter(casterId);
    const __TABLE_UPC_SKILL_TYPE_2* archery = ArcheryRow(skill->dwID);
    if (!caster || !archery)
        return;
    PlayerHost& host = ThePlayerHost();
    const __Vector3 from = caster->Position();
    const int leftKind = HeldKind(*caster, CPlayerBase::kLeftHandPlug);
    // The sound belongs to the shot, not to the arrow, so a volley plays it once.
    if (leftKind >= 70 && leftKind <= 79)
        host.PlayOneShot(kBowSound, from);

    const std::int32_t serial = packet.data[0];
    const int joint = TableCol::SkillCastingEffectJoints(*skill) % 1000;
    const int fx = TableCol::SkillFlyingEffect(*skill);
    const int mode = TableCol::ArcheryMoveMode(*archery);
    // Side arrows exist only in pairs around the main one, and the division rounds down: 1 arrow
    // gives 0 pairs, 3 give 1, 5 give 2, and a count of 4 gives 1 pair, which shows 3 arrows.
    const int pairs = (TableCol::ArcheryArrowCount(*archery) - 1) / 2;
    __Vector3 aim;
    if (const CPlayerBase* target = targetId >= 0 ? AnyCharacter(targetId) : nullptr) {
        aim = target->BoxCenterWorld();
        // With a move mode the effect is bound to the target itself; mode 0 sends it to the centre
        // of the target's box as it is at this moment. The side arrows use that same point as
        // their base direction.
        if (mode != 0)
            host.TriggerBundle(caster->m_iID, joint, fx, targetId, TableCol::SkillHitEffectJoint(*skill), serial, mode);
        else
            host.TriggerBundleAt(caster->m_iID, joint, fx, aim, serial, 0);
    } else {
        aim = from + caster->ForwardDirection();
        host.TriggerBundleAt(caster->m_iID, joint, fx, aim, serial, mode);
    }
    // Pairs of side arrows, 15 degrees apart on either side, numbered from the volley's first serial: the
    // first pair takes the main arrow's serial and the next one, each further pair the two after.
    const float dx = aim.x - from.x, dz = aim.z - from.z;
    // Each pair turns the vector from caster to aim about the vertical axis, once each way, so
    // distance and height stay the same. With the aim 10 ahead along z, the first pair ends near x
    // -2.59 and 2.59 at z 9.66. For serial 7 and 5 arrows, the pairs get 7 and 8, then 9 and 10.
    for (int i = 1; i <= pairs; ++i) {
        const float a = float(i) * kSideArrowStep;
        const float c = std::cos(a), s = std::sin(a);
        const int index = serial + 2 * (i - 1);
        host.TriggerBundleAt(caster->m_iID, joint, fx, {from.x + c * dx - s * dz, aim.y, from.z + s * dx + c * dz}, index, mode);
        host.TriggerBundleAt(caster->m_iID, joint, fx, {from.x + c * dx + s * dz, aim.y, from.z - s * dx + c * dz}, index + 1,
                             mode);
    }
}

// Applies a hit. Unlike Casting and Flying, it also handles the own player as caster, because the
// effects on the target and the hit effect are shown from here. Dead casters are accepted, so a
// hit still counts when its caster has fallen meanwhile.
void CMagicSkillMng::MsgRecv_Effecting(const SkillPacket& packet)
{
    if (packet.caster < 0)
        return;
    CPlayerBase* caster = AnyCharacter(packet.caster);
    const __TABLE_UPC_SKILL* skill = SkillRow(packet.skill);
    if (!caster || !skill)
        return;
    // The own player is left out because the frame update releases the own cast.
    if (caster != OwnPlayer && caster->m_eState == PSA_CASTING)
        PlayReleaseAnimation(*skill, *caster, false);
    StopCastingEffect(*skill, caster->m_iID);

    const bool atOwn = IsOwn(packet.target);
    // These are separate tests and not a chain, so a skill that matches more than one type gets
    // the handling of each.
    if (IsType(*skill, SKILL_MELEE))
        EffectingType1(packet.skill, packet.caster, packet.target);
    if (IsType(*skill, SKILL_BUFF) && atOwn)
        EffectingType4(packet.skill);
    if (IsType(*skill, SKILL_MAGIC) && atOwn) {
        if (const __TABLE_UPC_SKILL_TYPE_3* magic = MagicRow(skill->dwID)) {
            TryStun(*magic);
            const int key = OverTimeKey(*magic);
            if (key == OVER_TIME_DAMAGE && TableCol::MagicAttribute(*magic) == 3)
                TryInterruptCasting();
            // A duration of 0 means the magic acts once and leaves nothing to track. Otherwise the
            // entry under the over-time key lets MsgRecv_BuffEnd find the skill again and take it
            // off the state bar. Entries with the same key may stand side by side here, unlike
            // those of buffs.
            if (const int duration = TableCol::MagicDuration(*magic); duration != 0) {
                TheMainProcHost().StateBarAddMagic(*skill, float(duration));
                m_ListBuffTypeID.emplace(key, packet.skill);
            }
        }
    }
    const int kind = TableCol::SkillTargetKind(*skill);
    // A projectile shows its hit effect when its flight ends, in MsgRecv_Fail; showing it here as
    // well would double it. Target kinds 10 to 13 are the exception and show it now.
    if (TableCol::SkillFlyingEffect(*skill) != 0 && (kind < 10 || kind > 13))
        return;
    const int hitFx = TableCol::SkillHitEffect(*skill);
    if (hitFx <= 0)
        return;
    if (packet.target == -1)
        ThePlayerHost().TriggerBundleAt(caster->m_iID, 0, hitFx, packet.Position(), 0, -1);
    else
        ThePlayerHost().TriggerBundle(caster->m_iID, 0, hitFx, packet.target, TableCol::SkillHitEffectJoint(*skill), 0, -1);
}

bool CMagicSkillMng::EffectingType1(std::int32_t skillId, std::int32_t casterId, std::int32_t targetId)
{
    // The own player's melee animations are queued when the skill is used, so a packet naming it
    // as caster must not play them again.
    if (targetId < 0 || IsOwn(casterId))
        return true;
    CPlayerBase* target = AnyCharacter(targetId);
    const __TABLE_UPC_SKILL_TYPE_1* melee = MeleeRow(static_cast<std::uint32_t>(skillId));
    CPlayerBase* caster = CharacterGetByIDOrMySelf(casterId, true);
    if (!target || !melee || !caster)
        return true;
    // A skill on oneself gives no direction to turn to.
    if (caster != target)
        caster->RotateTowards(target);
    caster->Action(PSA_CASTING, false, target, false);
    const int second = TableCol::MeleeAnimation(*melee, 1);
    // The second animation stands in for the first only for a row that counts at most one
    // animation, a two-handed weapon and a filled second column. With animations 10 and 20, a
    // count of 1 and a two-handed weapon play 20; a count of 2 plays 10.
    const bool useSecond = TableCol::MeleeAnimationCount(*melee) <= 1 && HoldsTwoHanded(*caster) && second > 0;
    caster->QueueAnimation(static_cast<std::int16_t>(useSecond ? second : TableCol::MeleeAnimation(*melee, 0)), true);
    return true;
}

// Ends a cast or a projectile. Despite the name, it is also the normal end of a flight:
// FailFlightEnded frees the serial, lets a hit on the own player break its cast or stun it, and
// shows the hit effect.
void CMagicSkillMng::MsgRecv_Fail(const SkillPacket& packet)
{
    if (packet.caster < 0)
        return;
    CPlayerBase* caster = AnyCharacter(packet.caster);
    const __TABLE_UPC_SKILL* skill = SkillRow(packet.skill);
    if (!caster || !skill)
        return;
    const bool own = caster == OwnPlayer;
    if (!own && caster->m_eState == PSA_CASTING) {
        PlayReleaseAnimation(*skill, *caster, false);
        StopCastingEffect(*skill, caster->m_iID);
    }
    MainProcHost& proc = TheMainProcHost();
    PlayerHost& host = ThePlayerHost();
    const std::int16_t code = packet.data[0];
    switch (code) {
    case SkillPacket::FailBroken:
        // Needed although casting characters had theirs stopped above: the own player and
        // characters already out of the casting state skip that block.
        StopCastingEffect(*skill, caster->m_iID);
        if (own) {
            // -1 marks that no skill is being cast. The cast is ended only locally, without
            // MsgSend_MagicCancel, since the news came from the server.
            OwnPlayer->m_iCastingSkill = -1;
            proc.CommandStandUp();
            ShowSkillText(3015, *skill, kProtocolColour);
        }
        break;
    case SkillPacket::FailRefused:
    case SkillPacket::FailCancel:
        StopCastingEffect(*skill, caster->m_iID);
        // Unlike a broken cast, a refused or cancelled one puts the caster, own or other, back to
        // standing.
        caster->Action(PSA_STAND, true, nullptr, false);
        if (own) {
            OwnPlayer->m_iCastingSkill = -1;
            proc.CommandStandUp();
            if (code == SkillPacket::FailRefused)
                ShowSkillText(4004, *skill, kProtocolColour);
            else
                host.AddMessage(GetText(4002), kProtocolColour);
        }
        break;
    case SkillPacket::FailFlightEnded: {
        const std::int32_t serial = packet.data[1];
        const bool atOwn = IsOwn(packet.target);
        // m_MySelf holds the serials this client reserved: for own projectiles and, through the
        // answer in MsgRecv_Casting, for NPC projectiles at the own player. Any other serial was
        // not reserved here and may equal one that is, so erasing it could free a projectile still
        // in flight; only its effect is stopped.
        if (own || (atOwn && caster->m_eKind == CHR_KIND_NPC))
            m_MySelf.erase(serial);
        else
            host.StopEffect(caster->m_iID, TableCol::SkillFlyingEffect(*skill), serial, false);
        if (atOwn) {
            // Any arrow may break the own cast, but of the magic projectiles only those with
            // attribute 3, lightning, do so, and they may stun as well.
            if (IsType(*skill, SKILL_ARCHERY)) {
                TryInterruptCasting();
            } else if (IsType(*skill, SKILL_MAGIC)) {
                const __TABLE_UPC_SKILL_TYPE_3* magic = MagicRow(skill->dwID);
                if (magic && TableCol::MagicAttribute(*magic) == 3) {
                    TryInterruptCasting();
                    TryStun(*magic);
                }
            }
        }
        const int hitFx = TableCol::SkillHitEffect(*skill);
        if (hitFx <= 0)
            break;
        const int joint = TableCol::SkillHitEffectJoint(*skill);
        // When the target is no longer known, the hit effect goes to the position in the packet.
        if (packet.target >= 0 && (atOwn || AnyCharacter(packet.target)))
            host.TriggerBundle(caster->m_iID, joint, hitFx, packet.target, joint, 0, -1);
        else
            host.TriggerBundleAt(caster->m_iID, 0, hitFx, packet.Position(), 0, -1);
        break;
    }
    default: break;
    }
}

// Takes one entry of the category off the list and the state bar, then removes its bonus. The keys
// 100 and 200 of effects over time arrive here too; UndoBuff has no case for them and leaves the
// values alone.
void CMagicSkillMng::MsgRecv_BuffEnd(std::uint8_t category)
{
    const auto it = m_ListBuffTypeID.find(category);
    if (it != m_ListBuffTypeID.end()) {
        if (const __TABLE_UPC_SKILL* skill = SkillRow(it->second))
            TheMainProcHost().StateBarDelMagic(*skill);
        m_ListBuffTypeID.erase(it);
    }
    // Runs even without an entry: the stored bonus is then 0, or the stored factor 1, and undoing
    // it changes no stat.
    UndoBuff(category);
}

// Puts a buff on the own player. A category holds one buff at a time, so an older one is first
// taken off the list and the state bar. Its bonus is not undone here because ApplyBuff replaces
// the old value by the new one. BUFF_NONE is listed and shown but changes no value.
void CMagicSkillMng::EffectingType4(std::int32_t skillId)
{
    const __TABLE_UPC_SKILL* skill = SkillRow(skillId);
    const __TABLE_UPC_SKILL_TYPE_4* buff = BuffRow(static_cast<std::uint32_t>(skillId));
    if (!skill || !buff)
        return;
    MainProcHost& proc = TheMainProcHost();
    const int category = TableCol::BuffCategory(*buff);
    if (const auto it = m_ListBuffTypeID.find(category); it != m_ListBuffTypeID.end()) {
        if (const __TABLE_UPC_SKILL* old = SkillRow(it->second))
            proc.StateBarDelMagic(*old);
        m_ListBuffTypeID.erase(it);
    }
    proc.StateBarAddMagic(*skill, float(TableCol::BuffDuration(*buff)));
    m_ListBuffTypeID.emplace(category, skillId);
    ApplyBuff(category, *buff);
}

// Needs an own player; ApplyBuff and UndoBuff test for it before they call this or
// RefreshResistanceTexts.
void CMagicSkillMng::RefreshStatTexts() const
{
    const CPlayerMySelf& own = *OwnPlayer;
    MainProcHost& proc = TheMainProcHost();
    proc.UpdateStatus(StatusText::Strength, own.m_iStrength, own.m_iStrength_Delta);
    proc.UpdateStatus(StatusText::Stamina, own.m_iStamina, own.m_iStamina_Delta);
    proc.UpdateStatus(StatusText::Dexterity, own.m_iDexterity, own.m_iDexterity_Delta);
    proc.UpdateStatus(StatusText::Intelligence, own.m_iIntelligence, own.m_iIntelligence_Delta);
    proc.UpdateStatus(StatusText::MagicAttack, own.m_iMagicPower, own.m_iMagicPower_Delta);
}

void CMagicSkillMng::RefreshResistanceTexts() const
{
    const CPlayerMySelf& own = *OwnPlayer;
    MainProcHost& proc = TheMainProcHost();
    proc.UpdateStatus(StatusText::RegistFire, own.m_iRegistFire, own.m_iRegistFire_Delta);
    proc.UpdateStatus(StatusText::RegistIce, own.m_iRegistIce, own.m_iRegistIce_Delta);
    proc.UpdateStatus(StatusText::RegistLight, own.m_iRegistLight, own.m_iRegistLight_Delta);
    proc.UpdateStatus(StatusText::RegistMagic, own.m_iRegistMagic, own.m_iRegistMagic_Delta);
    proc.UpdateStatus(StatusText::RegistCurse, own.m_iRegistCurse, own.m_iRegistCurse_Delta);
    proc.UpdateStatus(StatusText::RegistPoison, own.m_iRegistPoison, own.m_iRegistPoison_Delta);
}

namespace {
// The own values the stat and resistance buffs change, in the order of the buff table's columns.
std::array<std::int32_t*, 5> StatBonuses(CPlayerMySelf& own)
{
    return {&own.m_iStrength_Delta, &own.m_iStamina_Delta, &own.m_iDexterity_Delta, &own.m_iIntelligence_Delta,
            &own.m_iMagicPower_Delta};
}
std::array<std::int32_t*, 6> ResistanceBonuses(CPlayerMySelf& own)
{
    return {&own.m_iRegistFire_Delta, &own.m_iRegistIce_Delta,   &own.m_iRegistLight_Delta,
            &own.m_iRegistMagic_Delta, &own.m_iRegistCurse_Delta, &own.m_iRegistPoison_Delta};
}
// The own bonuses lose the buff's old values (stored) and gain its new ones (next(i)), which are stored.
template <std::size_t N, typename Next>
void SwapBonuses(const std::array<std::int32_t*, N>& own, std::int32_t (&stored)[N], Next next)
{
    // Only the difference is added, so other bonuses in the same value survive. With 30 on the
    // player, 10 of it stored, a new value of 15 gives 35; a later swap to 0 gives 20, the amount
    // without any buff.
    for (std::size_t i = 0; i < N; ++i) {
        const std::int32_t value = next(int(i));
        *own[i] += value - stored[i];
        stored[i] = value;
    }
}
} // namespace

// Every case takes the category's stored contribution out of the player's value, puts the new one
// in and stores it. Applying the same buff twice therefore does not stack, and UndoBuff knows
// exactly what to take away. The stored value must be overwritten last, since the step before it
// still needs the old one.
void CMagicSkillMng::ApplyBuff(int category, const __TABLE_UPC_SKILL_TYPE_4& buff)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!own)
        return;
    MainProcHost& proc = TheMainProcHost();
    switch (category) {
    case BUFF_MAX_HP:
        // With a maximum of 500 that includes a stored bonus of 100, a buff of 150 gives 550, not
        // 650.
        own->m_iHPMax += TableCol::BuffMaxHP(buff) - m_iMaxHP;
        m_iMaxHP = TableCol::BuffMaxHP(buff);
        proc.UpdateHP(own->m_iHP, own->m_iHPMax);
        break;
    case BUFF_DEFENCE:
        own->m_iGuard_Delta += TableCol::BuffDefence(buff) - m_iAC;
        m_iAC = TableCol::BuffDefence(buff);
        proc.UpdateStatus(StatusText::Guard, own->m_iGuard, own->m_iGuard_Delta);
        break;
    case BUFF_ATTACK: {
        // The percent is of the whole attack, so 100 changes nothing: an attack of 200 gives a
        // bonus of 40 at 120 percent and -40 at 80. The amount is stored, not the percent, so
        // undoing it stays exact even if the base attack changes meanwhile.
        const std::int32_t bonus = own->m_iAttack * TableCol::BuffAttackPercent(buff) / 100 - own->m_iAttack;
        own->m_iAttack_Delta += bonus - m_iAttack;
        m_iAttack = bonus;
        proc.UpdateStatus(StatusText::Attack, own->m_iAttack, own->m_iAttack_Delta);
        break;
    }
    case BUFF_ATTACK_SPEED: {
        const float factor = SpeedFactor(TableCol::BuffAttackSpeedPercent(buff));
        // Speeds multiply, so the old factor is divided out first: at 1.2 with a stored factor of
        // 1.2, a buff of 150 percent gives 1.5. SpeedFactor keeps the stored factor above 0, which
        // this division relies on.
        own->m_fAttackAniSpeed = own->m_fAttackAniSpeed / m_fAttackSpeed * factor;
        m_fAttackSpeed = factor;
        break;
    }
    case BUFF_MOVE_SPEED: {
        const float factor = SpeedFactor(TableCol::BuffMoveSpeedPercent(buff));
        own->m_fMoveAniSpeed = own->m_fMoveAniSpeed / m_fMoveSpeed * factor;
        m_fMoveSpeed = factor;
        break;
    }
    case BUFF_STATS:
        SwapBonuses(StatBonuses(*own), m_iStatBonus, [&buff](int i) { return TableCol::BuffStat(buff, i); });
        RefreshStatTexts();
        break;
    case BUFF_RESISTANCES:
        SwapBonuses(ResistanceBonuses(*own), m_iResistBonus, [&buff](int i) { return TableCol::BuffResistance(buff, i); });
        RefreshResistanceTexts();
        break;
    default: break;
    }
}

void CMagicSkillMng::UndoBuff(int category)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!own)
        return;
    MainProcHost& proc = TheMainProcHost();
    switch (category) {
    case BUFF_MAX_HP:
        // At full HP the maximum stays as it is (the server sends the next pair); the bonus is dropped
        // either way.
        if (own->m_iHP < own->m_iHPMax) {
            // The current HP must not exceed the lowered maximum: 480 of 550 with a bonus of 150
            // becomes 400 of 400.
            own->m_iHPMax -= m_iMaxHP;
            own->m_iHP = std::min(own->m_iHP, own->m_iHPMax);
        }
        m_iMaxHP = 0;
        proc.UpdateHP(own->m_iHP, own->m_iHPMax);
        break;
    case BUFF_DEFENCE:
        own->m_iGuard_Delta -= m_iAC;
        m_iAC = 0;
        proc.UpdateStatus(StatusText::Guard, own->m_iGuard, own->m_iGuard_Delta);
        break;
    case BUFF_ATTACK:
        if (m_iAttack != 0)
            own->m_iAttack_Delta -= m_iAttack;
        m_iAttack = 0;
        proc.UpdateStatus(StatusText::Attack, own->m_iAttack, own->m_iAttack_Delta);
        break;
    case BUFF_ATTACK_SPEED:
        // Dividing by the stored factor restores the speed without the buff; the factor then
        // returns to 1, so a second undo has no effect.
        own->m_fAttackAniSpeed /= m_fAttackSpeed;
        m_fAttackSpeed = 1.0f;
        break;
    case BUFF_MOVE_SPEED:
        own->m_fMoveAniSpeed /= m_fMoveSpeed;
        m_fMoveSpeed = 1.0f;
        break;
    case BUFF_STATS:
        // A new value of 0 for each stat makes the swap subtract just what was stored.
        SwapBonuses(StatBonuses(*own), m_iStatBonus, [](int) { return 0; });
        RefreshStatTexts();
        break;
    case BUFF_RESISTANCES:
        SwapBonuses(ResistanceBonuses(*own), m_iResistBonus, [](int) { return 0; });
        RefreshResistanceTexts();
        break;
    default: break;
    }
}

// The undoing has to come first: ResetBuffState clears the stored bonuses, and after that nothing
// could tell how much to take off the player.
void CMagicSkillMng::RemoveAllBuffs()
{
    for (int category : {BUFF_MAX_HP, BUFF_DEFENCE, BUFF_ATTACK, BUFF_ATTACK_SPEED, BUFF_MOVE_SPEED, BUFF_STATS,
                         BUFF_RESISTANCES})
        UndoBuff(category);
    ResetBuffState();
}

// Forgets all buffs and effects over time and clears their icons, but leaves the player's own
// values alone. Called while buffs are active, it would leave their bonuses in those values with
// no record to remove them by.
void CMagicSkillMng::ResetBuffState()
{
    m_fAttackSpeed = m_fMoveSpeed = 1.0f;
    m_iAC = m_iAttack = m_iMaxHP = 0;
    std::fill(std::begin(m_iStatBonus), std::end(m_iStatBonus), 0);
    std::fill(std::begin(m_iResistBonus), std::end(m_iResistBonus), 0);
    MainProcHost& proc = TheMainProcHost();
    for (const auto& [category, skillId] : m_ListBuffTypeID)
        if (const __TABLE_UPC_SKILL* skill = SkillRow(skillId))
            proc.StateBarDelMagic(*skill);
    m_ListBuffTypeID.clear();
}

void CMagicSkillMng::TryInterruptCasting()
{
    MainProcHost& proc = TheMainProcHost();
    // A hit makes the player stand up whether or not a cast is running.
    proc.CommandStandUp();
    CPlayerMySelf* own = OwnPlayer;
    if (!own || !IsCasting())
        return;
    // IsCasting is also true during a stun or the lock after a release, when no skill may be set;
    // the row is then missing and nothing is cancelled.
    const __TABLE_UPC_SKILL* skill = SkillRow(own->m_iCastingSkill);
    // The roll is 0 to 99, so a keep-casting chance of 30 breaks the cast on 30 to 99, a chance of
    // 100 never does and 0 does on every hit.
    if (skill && R4Rand() % 100 >= TableCol::SkillKeepCastingChance(*skill))
        MsgSend_MagicCancel(skill);
}

// Tests the attribute itself, so MsgRecv_Effecting can pass any magic row.
void CMagicSkillMng::TryStun(const __TABLE_UPC_SKILL_TYPE_3& magic)
{
    CPlayerMySelf* own = OwnPlayer;
    if (!own || TableCol::MagicAttribute(magic) != 3)
        return;
    const int r = R4Rand() % 101;
    const float resistance = std::min(float(own->m_iRegistLight + own->m_iRegistLight_Delta), kLightningResistanceCap);
    // The stun happens when the roll of 0 to 100 is below this threshold: 70 without resistance,
    // 50 at a resistance of 40, 30 at 80 or more. A negative resistance raises it above 70.
    const int threshold = static_cast<int>(40.0f - resistance / 80.0f * 40.0f + 30.0f);
    if (r >= threshold)
        return;
    MainProcHost& proc = TheMainProcHost();
    proc.CommandStandUp();
    own->m_bStun = 1;
    // The time is set, not added, so a stun during a stun starts the full time again.
    own->m_fStunTime = CPlayerMySelf::kStunSeconds;
    // An attack that repeats by itself is switched off, so that it does not carry on through the
    // stun.
    if (own->m_bAttackContinous)
        proc.CommandDisableAttack();
    proc.CommandMove(0, true);
}
