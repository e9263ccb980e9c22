// The skill manager's life cycle, its five skill-kind tables and the checks before a skill is used.
#include "client/players/CMagicSkillMng.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/world/CR4WorldBase.h"
#include "client/entries/ItemSlot.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MagicSkillRules.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"

#include <cmath>

using namespace magic_rules;

// The five tables are created before the body runs because Init loads through these pointers
// without testing them.
CMagicSkillMng::CMagicSkillMng()
    : m_pTbl_Type_1(std::make_unique<CR4TableBase<__TABLE_UPC_SKILL_TYPE_1>>()),
      m_pTbl_Type_2(std::make_unique<CR4TableBase<__TABLE_UPC_SKILL_TYPE_2>>()),
      m_pTbl_Type_3(std::make_unique<CR4TableBase<__TABLE_UPC_SKILL_TYPE_3>>()),
      m_pTbl_Type_4(std::make_unique<CR4TableBase<__TABLE_UPC_SKILL_TYPE_4>>()),
      m_pTbl_Type_7(std::make_unique<CR4TableBase<__TABLE_UPC_SKILL_TYPE_7>>())
{
    TableCol::SkillCastAnimation(m_MyRegionSkill) = -1;
    Init();
}

CMagicSkillMng::~CMagicSkillMng() = default;

void CMagicSkillMng::Init()
{
    // The skill-kind files carry no language suffix.
    m_pTbl_Type_1->LoadFromFile("Data\\Skill_Magic_1.tbl");
    m_pTbl_Type_2->LoadFromFile("Data\\Skill_Magic_2.tbl");
    m_pTbl_Type_3->LoadFromFile("Data\\Skill_Magic_3.tbl");
    m_pTbl_Type_4->LoadFromFile("Data\\Skill_Magic_4.tbl");
    m_pTbl_Type_7->LoadFromFile("Data\\Skill_Magic_7.tbl");
    m_MySelf.clear();
    m_iTarget = -1;
    m_vTargetPos = {0, 0, 0};
    m_fRecastTimeNonAction = 0.0f;
    ResetBuffState();
    m_iMyAreaMarkerFX = 0;
}

// A running non-action recast time counts as casting even when there is no own player. Otherwise
// the casting state, a skill in progress or a stun each suffices.
bool CMagicSkillMng::IsCasting() const
{
    if (m_fRecastTimeNonAction > 0.0f)
        return true;
    const CPlayerMySelf* own = OwnPlayer;
    return own && (own->m_eState == PSA_CASTING || own->m_iCastingSkill != -1 || own->m_bStun);
}

bool CMagicSkillMng::CheckWeaponKind(const __TABLE_UPC_SKILL* skill) const
{
    if (!skill)
        return false;
    const int need = TableCol::SkillNeedWeapon(*skill);
    if (need == kNoWeaponNeeded || need == 0)
        return true;
    const CPlayerMySelf* own = OwnPlayer;
    if (!own)
        return false;
    // The last digit of the held kind is dropped, so any kind from 110 to 119 meets a need of 11.
    // Either hand will do.
    return HeldKind(*own, CPlayerBase::kRightHandPlug) / 10 == need || HeldKind(*own, CPlayerBase::kLeftHandPlug) / 10 == need;
}

// Differs from CheckWeaponKind for a need of 0: that accepts any kind, but here one hand must
// still hold a weapon. Only kNoWeaponNeeded lifts both conditions.
bool CMagicSkillMng::CheckWeaponHeld(const __TABLE_UPC_SKILL* skill) const
{
    if (!skill)
        return false;
    if (TableCol::SkillNeedWeapon(*skill) == kNoWeaponNeeded)
        return true;
    const CPlayerMySelf* own = OwnPlayer;
    return own && (IsWeaponKind(HeldKind(*own, CPlayerBase::kRightHandPlug)) || IsWeaponKind(HeldKind(*own, CPlayerBase::kLeftHandPlug)));
}

// Sets itemMissing only when the inventory count is too low and leaves it untouched otherwise, so
// the caller must start it at false. This lets CheckValidSkill tell a shortage from the other
// failures.
bool CMagicSkillMng::CheckNeedItem(const __TABLE_UPC_SKILL* skill, bool* itemMissing) const
{
    if (!skill)
        return false;
    const auto itemId = static_cast<std::uint32_t>(TableCol::SkillNeedItem(*skill));
    if (itemId == 0)
        return true;
    // One item is enough except for archery, where the skill's own row gives the number of arrows
    // used.
    int needed = 1;
    if (IsType(*skill, SKILL_ARCHERY)) {
        const __TABLE_UPC_SKILL_TYPE_2* archery = ArcheryRow(skill->dwID);
        if (!archery)
            return false;
        needed = TableCol::ArcheryArrowCount(*archery);
    }
    if (TheMainProcHost().InventoryCountOf(itemId) < needed) {
        if (itemMissing)
            *itemMissing = true;
        return false;
    }
    const __TABLE_ITEM_BASIC* basic = nullptr;
    const __TABLE_ITEM_EXT* ext = nullptr;
    if (!FindItemRows(itemId, basic, ext)) {
        WriteLog("MyInfo - Inv - Unknown Item {}, IDNumber", itemId);
        return false;
    }
    // For items of other slots the count alone decides; those of kUsedItemType must also suit the
    // own character.
    if (TableCol::ItemSlot(*basic) != kUsedItemType)
        return true;
    const CPlayerMySelf* own = OwnPlayer;
    return own && ItemSuits(*own, *basic, *ext);
}

// The silent test of costs, weapon and item. It looks at neither class, active buffs nor target,
// which CheckValidSkill adds.
bool CMagicSkillMng::IsSkillUsable(const __TABLE_UPC_SKILL* skill) const
{
    const CPlayerMySelf* own = OwnPlayer;
    if (!skill || !own)
        return false;
    if (own->m_iMSP < TableCol::SkillMPCost(*skill))
        return false;
    const int hpCost = TableCol::SkillHPCost(*skill);
    // A cost of kNoHPNeeded or more means no HP is needed. HP equal to the cost is enough: 100 HP
    // pays for a cost of 100.
    if (hpCost < kNoHPNeeded && own->m_iHP < hpCost)
        return false;
    return CheckWeaponKind(skill) && CheckWeaponHeld(skill) && CheckNeedItem(skill);
}

// Runs the checks in a fixed order and stops at the first failure, so that one alone decides which
// message the player sees. Some failures return false without a message.
bool CMagicSkillMng::CheckValidSkill(std::int32_t targetId, const __TABLE_UPC_SKILL* skill) const
{
    const CPlayerMySelf* own = OwnPlayer;
    if (!skill || !own)
        return false;
    PlayerHost& host = ThePlayerHost();
    const auto refuse = [&host](int text) {
        host.AddMessage(GetText(text), kCheckColour);
        return false;
    };
    const int group = GetClassGroup(own->m_eClass);
    const int needClass = TableCol::SkillNeedClass(*skill);
    // The class need is compared without its last digit, so 21 is tested as 2. A need of 0 or a
    // group outside 0 to 3 skips the test.
    if (needClass != 0 && group >= 0 && group <= 3 && !ClassInGroup(needClass / 10, group))
        return refuse(4003);
    if (own->m_iMSP < TableCol::SkillMPCost(*skill)) {
        if (group == 2 || group == 3)
            return refuse(3004);
        if (group == 0 || group == 1)
            return refuse(4008);
        return false;
    }
    const int hpCost = TableCol::SkillHPCost(*skill);
    if (hpCost < kNoHPNeeded && own->m_iHP < hpCost)
        return refuse(4006);
    if (!CheckWeaponKind(skill))
        return refuse(4005);
    if (!CheckWeaponHeld(skill))
        return refuse(7658);
    bool itemMissing = false;
    // Only a shortage is reported; an unknown or unsuitable item, or an archery skill without its
    // row, is refused silently.
    if (!CheckNeedItem(skill, &itemMissing))
        return itemMissing ? refuse(4007) : false;

    const int targetKind = TableCol::SkillTargetKind(*skill);
    if (IsType(*skill, SKILL_MAGIC) && targetKind == TARGET_SELF) {
        const __TABLE_UPC_SKILL_TYPE_3* magic = MagicRow(skill->dwID);
        if (!magic)
            return false;
        // A healing over time on oneself is refused while one is already listed as active. The
        // type is the sum of the row's key and its offset.
        if (OverTimeKey(*magic) + TableCol::MagicOverTimeOffset(*magic) == OVER_TIME_HEAL
            && m_ListBuffTypeID.count(OVER_TIME_HEAL) > 0)
            return false;
    }
    // A buff aimed at oneself, by its target kind or by the own id, is refused while a bonus of
    // the same category is in effect. Additive bonuses rest at 0 and speed factors at 1, so an
    // attack speed of 1.2 counts as active.
    if (IsType(*skill, SKILL_BUFF) && (targetKind == TARGET_SELF || targetId == own->m_iID)) {
        const __TABLE_UPC_SKILL_TYPE_4* buff = BuffRow(skill->dwID);
        if (!buff)
            return false;
        bool active = false;
        switch (TableCol::BuffCategory(*buff)) {
        case BUFF_MAX_HP: active = m_iMaxHP != 0; break;
        case BUFF_DEFENCE: active = m_iAC != 0; break;
        case BUFF_ATTACK: active = m_iAttack != 0; break;
        case BUFF_ATTACK_SPEED: active = m_fAttackSpeed != 1.0f; break;
        case BUFF_MOVE_SPEED: active = m_fMoveSpeed != 1.0f; break;
        case BUFF_STATS:
            // One changed value among the stats is enough to block the whole category.
            for (std::int32_t v : m_iStatBonus)
                active = active || v != 0;
            break;
        case BUFF_RESISTANCES:
            for (std::int32_t v : m_iResistBonus)
                active = active || v != 0;
            break;
        default: break;
        }
        if (active)
            return false;
    }

    // From here on only the line to the target matters; without a target, or for a kind not listed
    // below, the skill passes.
    const CPlayerBase* target = CharacterGetByIDOrMySelf(targetId, false);
    if (!target)
        return true;
    if (targetKind != TARGET_NPC && targetKind != TARGET_ANY && targetKind != TARGET_ENEMY && targetKind != TARGET_FALLEN_FRIEND)
        return true;
    CR4WorldBase* world = host.World();
    if (!world)
        return true;
    // The line runs between the middles of both bodies, so a height of 1.8 puts its end 0.9 above
    // the position.
    const __Vector3 from = own->Position() + __Vector3{0.0f, own->Height() * 0.5f, 0.0f};
    const __Vector3 to = target->Position() + __Vector3{0.0f, target->Height() * 0.5f, 0.0f};
    __Vector3 dir = to - from;
    const float distance = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // At zero distance the direction stays zero, which avoids a division by zero.
    if (distance > 0.0f)
        dir = dir / distance;
    if (!world->CheckShapeCollisionAlongMove(from, dir, distance, nullptr, nullptr, nullptr))
        return true;
    // Something stands in the way, but it only counts if the target fits the skill: a hostile one
    // for TARGET_ENEMY, a dying or dead non-hostile one for TARGET_FALLEN_FRIEND. Other targets of
    // those two kinds pass here despite the obstacle.
    bool blocked = false;
    switch (targetKind) {
    case TARGET_NPC:
    case TARGET_ANY: blocked = true; break;
    case TARGET_ENEMY: blocked = own->IsHostileTo(target); break;
    case TARGET_FALLEN_FRIEND:
        blocked = !own->IsHostileTo(target) && (target->m_eState == PSA_DYING || target->m_eState == PSA_DEAD);
        break;
    default: break;
    }
    return blocked ? refuse(4010) : true;
}
