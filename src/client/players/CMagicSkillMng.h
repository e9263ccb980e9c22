#pragma once
// The skill manager of the own player. It decides whether a skill may be used now and tells the user why
// not, starts it (an instant effect, a delayed effect, a timed cast or an area cast with a ground ring),
// keeps the cooldowns and the serial numbers of projectiles in flight, releases and cancels casts, shows
// the casts, projectiles, hits and failures of other characters from the server's skill packets, and
// keeps the buffs the server puts on the own player. Every skill message is the skill packet of
// R4Base/fx/SkillPacket.h.
//
// The main game procedure creates it and runs its frame update (Tick); the item, skill-tree and hot-key
// windows ask it whether a skill can be used. What it needs of the procedure and its windows goes through
// MainProcHost, effects, texts and the connection through PlayerHost. The class is split by concern:
// CMagicSkillMng.cpp (tables and checks), CMagicSkillMng_Use.cpp (using skills, casting, the frame
// update), CMagicSkillMng_Recv.cpp (the server's skill packets and the buffs).
//
// Main thread only.
#include "R4Base/fx/SkillPacket.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"
#include "client/base/CGameBase.h"

#include <cstdint>
#include <map>
#include <memory>

class CPlayerBase;
class Packet;

class CMagicSkillMng : public CGameBase {
public:
    // Buff categories of the buff table, and the keys of effects over time of direct magic.
    enum BuffCategory {
        BUFF_MAX_HP = 1,
        BUFF_DEFENCE = 2,
        BUFF_NONE = 3,
        BUFF_ATTACK = 4,
        BUFF_ATTACK_SPEED = 5,
        BUFF_MOVE_SPEED = 6,
        BUFF_STATS = 7,
        BUFF_RESISTANCES = 8,
        OVER_TIME_HEAL = 100,
        OVER_TIME_DAMAGE = 200,
    };
    // The area mode the main procedure reads and sets: choosing a ground point, and the point confirmed.
    enum AreaMode { AREA_NONE = 0, AREA_CHOOSING = 1, AREA_CONFIRMED = 2 };

    static constexpr int kRingEffect = 30002;
    static constexpr int kRingParts = 8;

    CMagicSkillMng();
    ~CMagicSkillMng() override;

    // Loads the five skill-kind tables and resets the state (serials, cast target, cast lock, buffs).
    void Init();

    // --- checks ---
    // True while the own player casts, has a cast pending, is stunned, or the short lock after a release
    // runs.
    bool IsCasting() const;
    // The weapon class the skill needs is in either hand.
    bool CheckWeaponKind(const __TABLE_UPC_SKILL* skill) const;
    // A weapon is in either hand when the skill needs one.
    bool CheckWeaponHeld(const __TABLE_UPC_SKILL* skill) const;
    // The consumed item is in the bag in the needed number and suits the own player; itemMissing (when
    // given) is set when too few are there.
    bool CheckNeedItem(const __TABLE_UPC_SKILL* skill, bool* itemMissing = nullptr) const;
    // The silent check of the windows: MP, HP, weapons and the consumed item.
    bool IsSkillUsable(const __TABLE_UPC_SKILL* skill) const;
    // The checks before a skill starts; each refusal shows its text (colour 0xFFFFFF00).
    bool CheckValidSkill(std::int32_t targetId, const __TABLE_UPC_SKILL* skill) const;

    // --- using skills ---
    // Resolves the target by the skill's target kind, tests the range and starts the skill; true when it
    // started.
    bool UseSkill(std::int32_t targetId, const __TABLE_UPC_SKILL* skill);
    void StartCooldown(const __TABLE_UPC_SKILL* skill);
    // Whether the position is within the skill's reach, the weapon's for skills without their own; text
    // 4009 when not.
    bool CheckRange(const __TABLE_UPC_SKILL* skill, const __Vector3& position, float rangeBonus) const;
    void StartSkillAtPosition(const __TABLE_UPC_SKILL* skill, const __Vector3& position);
    void StartSkillOnTarget(const __TABLE_UPC_SKILL* skill, std::int32_t targetId);
    // Places the eight parts of the area ring around the ground point under the mouse.
    void TickAreaRing();
    void RemoveAreaRing();
    // Cancels the own cast and tells the server.
    void MsgSend_MagicCancel(const __TABLE_UPC_SKILL* skill);
    // Reserves serials for count projectiles of the skill and gives the first: one projectile takes the
    // smallest free number from 0 up; a volley takes the numbers after the largest one in use (from 1).
    std::int32_t AllocFlyingSerials(std::int32_t skillId, int count);
    // The skill a serial was reserved for; 0 for a serial that is not reserved (nothing is added).
    std::int32_t SkillIDOfFlyingSerial(std::int32_t serial) const;
    // The frame update the main procedure runs: cooldowns and cast lock, the own cast's release or cancel,
    // the area ring, a confirmed area point, a delayed skill.
    void Tick();

    // --- the server's skill packets and the buffs ---
    // A whole packet of opcode 0x31, read from the sub-opcode on; unknown sub-opcodes are ignored.
    void MsgRecv_MagicProcess(Packet& packet);
    void MsgRecv_Casting(const SkillPacket& packet);
    void MsgRecv_Flying(const SkillPacket& packet);
    void MsgRecv_Effecting(const SkillPacket& packet);
    void MsgRecv_Fail(const SkillPacket& packet);
    void MsgRecv_BuffEnd(std::uint8_t category);
    // The arrows of an archery skill from the caster: the main arrow and pairs at 15-degree steps aside.
    void StartFlying(const __TABLE_UPC_SKILL* skill, std::int32_t casterId, std::int32_t targetId,
                     const SkillPacket& packet);
    bool EffectingType1(std::int32_t skillId, std::int32_t casterId, std::int32_t targetId);
    void EffectingType4(std::int32_t skillId);
    // A hit may break the own cast (by the skill's keep-casting chance).
    void TryInterruptCasting();
    // A lightning skill may stun the own player for 3 s, less likely with lightning resistance.
    void TryStun(const __TABLE_UPC_SKILL_TYPE_3& magic);
    void ResetBuffState();
    void RemoveAllBuffs();

    // --- the tables ---
    const __TABLE_UPC_SKILL_TYPE_1* MeleeRow(std::uint32_t id) const { return m_pTbl_Type_1->Find(id); }
    const __TABLE_UPC_SKILL_TYPE_2* ArcheryRow(std::uint32_t id) const { return m_pTbl_Type_2->Find(id); }
    const __TABLE_UPC_SKILL_TYPE_3* MagicRow(std::uint32_t id) const { return m_pTbl_Type_3->Find(id); }
    const __TABLE_UPC_SKILL_TYPE_4* BuffRow(std::uint32_t id) const { return m_pTbl_Type_4->Find(id); }
    const __TABLE_UPC_SKILL_TYPE_7* AreaRow(std::uint32_t id) const { return m_pTbl_Type_7->Find(id); }
    CR4TableBase<__TABLE_UPC_SKILL_TYPE_1>& MeleeTable() { return *m_pTbl_Type_1; }
    CR4TableBase<__TABLE_UPC_SKILL_TYPE_2>& ArcheryTable() { return *m_pTbl_Type_2; }
    CR4TableBase<__TABLE_UPC_SKILL_TYPE_3>& MagicTable() { return *m_pTbl_Type_3; }
    CR4TableBase<__TABLE_UPC_SKILL_TYPE_4>& BuffTable() { return *m_pTbl_Type_4; }
    CR4TableBase<__TABLE_UPC_SKILL_TYPE_7>& AreaTable() { return *m_pTbl_Type_7; }

    // --- reading ---
    const std::map<std::int32_t, std::int32_t>& FlyingSerials() const { return m_MySelf; }
    const std::multimap<std::int32_t, std::int32_t>& ActiveEffects() const { return m_ListBuffTypeID; }
    const std::map<std::int32_t, float>& Cooldowns() const { return m_Cooldowns; }
    const std::map<std::int32_t, float>& QuickCooldowns() const { return m_QuickCooldowns; }
    float AttackSpeedFactor() const { return m_fAttackSpeed; }
    float MoveSpeedFactor() const { return m_fMoveSpeed; }
    std::int32_t DefenceBonus() const { return m_iAC; }
    std::int32_t AttackBonus() const { return m_iAttack; }
    std::int32_t MaxHPBonus() const { return m_iMaxHP; }
    std::int32_t StatBonus(int i) const { return m_iStatBonus[i]; }
    std::int32_t ResistanceBonus(int i) const { return m_iResistBonus[i]; }
    float CastLock() const { return m_fRecastTimeNonAction; }
    std::int32_t CastTargetID() const { return m_iTarget; }
    const __Vector3& CastTargetPoint() const { return m_vTargetPos; }
    std::int32_t AreaMarkerEffect() const { return m_iMyAreaMarkerFX; }
    const __TABLE_UPC_SKILL& AreaSkill() const { return m_MyRegionSkill; }
    float RingSize() const { return m_fRegionCircleSize; }
    float RingRadius() const { return m_fRegionCircleRadius; }
    float RingAngle() const { return m_fRegionCircleAngle; }
    bool DelayedSkillArmed() const { return m_iDelayedFlag == 1; }
    float DelayedSkillDelay() const { return m_fDelay; }
    std::int32_t DelayedSkillID() const { return m_iDelayedSkillID; }
    std::int32_t DelayedTargetID() const { return m_iDelayedTargetID; }

    // Set by the main procedure (AreaMode).
    std::int32_t m_iMyRegionTargetMode = AREA_NONE;

private:
    // The casting effect of the skill on the caster: index -1 at the first joint, -2 at a second one.
    void StartCastingEffect(const __TABLE_UPC_SKILL& skill, const CPlayerBase& caster);
    void StopCastingEffect(const __TABLE_UPC_SKILL& skill, std::int32_t casterId);
    // A caster that is casting switches to the skill's release animation; with crossbow, an archery skill
    // of a crossbow holder takes the crossbow's (a projectile's start shows it, a hit or a failure not).
    void PlayReleaseAnimation(const __TABLE_UPC_SKILL& skill, CPlayerBase& caster, bool crossbow);
    // The melee animations of the skill on the own player, the first at once.
    void QueueMeleeAnimations(const __TABLE_UPC_SKILL_TYPE_1& melee);
    void ReleaseCast(const __TABLE_UPC_SKILL& skill);
    // A delayed instant skill (cast animation below 0): sent by the frame update once its cast time has
    // run out; its casting effect and cooldown start now.
    void ArmDelayedSkill(const __TABLE_UPC_SKILL& skill, std::int32_t targetId);
    // The own cast's state: casting skill, target, casting effect, stop, animation and the casting state.
    void BeginOwnCast(const __TABLE_UPC_SKILL& skill, std::int32_t targetId, const __Vector3& point);
    // Starts the skill on the target when it is within reach.
    bool StartInRange(const __TABLE_UPC_SKILL* skill, const CPlayerBase* target, float bonus);
    void PlaceAreaSkill(const __TABLE_UPC_SKILL& skill);
    void Send(const SkillPacket& packet) const;
    // A skill packet from the own player.
    SkillPacket OwnPacket(std::uint8_t sub, const __TABLE_UPC_SKILL& skill, std::int32_t targetId) const;
    // Text n formatted with the skill's name, in the colour of these checks.
    void ShowSkillText(int text, const __TABLE_UPC_SKILL& skill, std::uint32_t colour) const;
    // The buff of a category applied or undone (on the own record and speeds), with its texts refreshed.
    void ApplyBuff(int category, const __TABLE_UPC_SKILL_TYPE_4& buff);
    void UndoBuff(int category);
    void RefreshStatTexts() const;
    void RefreshResistanceTexts() const;

    std::unique_ptr<CR4TableBase<__TABLE_UPC_SKILL_TYPE_1>> m_pTbl_Type_1;
    std::unique_ptr<CR4TableBase<__TABLE_UPC_SKILL_TYPE_2>> m_pTbl_Type_2;
    std::unique_ptr<CR4TableBase<__TABLE_UPC_SKILL_TYPE_3>> m_pTbl_Type_3;
    std::unique_ptr<CR4TableBase<__TABLE_UPC_SKILL_TYPE_4>> m_pTbl_Type_4;
    std::unique_ptr<CR4TableBase<__TABLE_UPC_SKILL_TYPE_7>> m_pTbl_Type_7;
    std::map<std::int32_t, std::int32_t> m_MySelf; // flying serial to skill id
    std::int32_t m_iTarget = -1;                    // target of the own cast; -1 a position
    __Vector3 m_vTargetPos{0, 0, 0};
    std::multimap<std::int32_t, std::int32_t> m_ListBuffTypeID; // category (or over-time key) to skill id
    float m_fAttackSpeed = 1.0f;
    float m_fMoveSpeed = 1.0f;
    std::int32_t m_iAC = 0;
    std::int32_t m_iAttack = 0;
    std::int32_t m_iMaxHP = 0;
    std::int32_t m_iStatBonus[5] = {};   // strength, stamina, dexterity, intelligence, magic attack
    std::int32_t m_iResistBonus[6] = {}; // fire, ice, lightning, magic, curse, poison
    float m_fRecastTimeNonAction = 0.0f; // the cast lock
    __TABLE_UPC_SKILL m_MyRegionSkill;   // the area skill being placed
    std::int32_t m_iDelayedFlag = 0;
    float m_fDelay = 0.0f;
    std::int32_t m_iDelayedSkillID = 0;
    std::int32_t m_iDelayedTargetID = -1;
    std::int32_t m_iMyAreaMarkerFX = 0;
    std::map<std::int32_t, float> m_Cooldowns;      // skills with a cast animation
    std::map<std::int32_t, float> m_QuickCooldowns; // skills without one
    float m_fRegionCircleAngle = 0.0f;
    float m_fRegionCircleSize = -1.0f;
    float m_fRegionCircleRadius = 0.0f;
};
