// Attack results, death, revival and the HP of the target.
//
//   0x08 attack:     u8 type (1 strike, 2 cast) | u8 result (0 hit, 2 died) | i16 attacker | i16 target
//   0x11 death:      i16 id
//   0x12 revival:    u16 x*10 | u16 z*10 | i16 y*10 (the own character)
//   0x22 target HP:  i16 id | u8 bar mode | i32 HP maximum | i32 HP | i16 change
//   0x22 request:    i16 id | u8 flag
#include "client/procmain/CGameProcMain.h"

#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "client/chat/CUIChat.h"
#include "client/hud/CUITargetBar.h"
#include "client/net/GameOpcode.h"
#include "client/net/Packet.h"
#include "client/npc/CUIDead.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/PlayerHost.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Used only to choose which info request an unknown attacker id leads to: above 10000 the NPC
// request, below 3000 the user request. Ids from 3000 to 10000 match neither test and ask for
// nothing.
constexpr std::int32_t kFirstNPCId = 10000, kLastUserId = 3000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kGain = 0xFF6565FF, kExitCancelled = 0xFFFF0000;
// The value m_fTimeDead gets when a death is reported; ReviveOwn puts the own character's back to
// 0.
constexpr float kDeadTimerStart = 0.1f;
constexpr int kDeathText = 3701;

// The flag passed on is the only difference from AnyCharacter. Without a manager both give null,
// so a caller needs just one null test.
CPlayerNPC* LivingCharacter(std::int32_t id)
{
    return OtherPlayerMgr ? OtherPlayerMgr->CharacterGetByID(id, true) : nullptr;
}

CPlayerNPC* AnyCharacter(std::int32_t id)
{
    return OtherPlayerMgr ? OtherPlayerMgr->CharacterGetByID(id, false) : nullptr;
}

// Keeps an attack packet from starting a new action on an attacker that is already dying or dead.
bool IsDyingOrDead(const CPlayerBase& c) { return c.m_eState == PSA_DYING || c.m_eState == PSA_DEAD; }

} // namespace

// Reached both from an attack with result 2 and from the death packet. The message box is posted
// first because the death window is opened with that box's region.
void CGameProcMain::ShowOwnDeath()
{
    const std::string key =
        MessageBoxPost(GetText(kDeathText), "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_REGENERATION);
    if (!m_pUIDead)
        return;
    // The box is looked up again by the key its posting returned. If it can't be found, the window
    // is opened with a default region instead.
    const CUIMessageBox* box = MessageBoxManager ? MessageBoxManager->Find(key) : nullptr;
    m_pUIDead->Open(box ? box->Region() : UIRect{});
}

// Resolves attacker and target first, then turns and animates the attacker, then updates the
// combat timer, and only then applies the result. The target may be deleted in the last step, so
// nothing that uses it may follow.
void CGameProcMain::MsgRecv_Attack(Packet& packet)
{
    const std::uint8_t type = packet.ReadUInt8();
    const std::uint8_t result = packet.ReadUInt8();
    const std::int32_t attackerId = packet.ReadInt16();
    const std::int32_t targetId = packet.ReadInt16();
    if (attackerId == targetId || !OwnPlayer || !OtherPlayerMgr)
        return;

    // The own character is matched by id and taken from OwnPlayer; the manager is asked only for
    // other ids that aren't negative.
    const bool ownAttacker = attackerId == OwnPlayer->m_iID;
    CPlayerBase* attacker = ownAttacker ? static_cast<CPlayerBase*>(OwnPlayer)
                                        : attackerId >= 0 ? LivingCharacter(attackerId) : nullptr;
    if (!attacker) {
        // The list is replaced, not extended, so the request carries exactly this one id. The
        // attack itself goes no further, since there is nobody to turn or animate.
        m_UnknownIds.assign(1, attackerId);
        if (attackerId > kFirstNPCId)
            MsgSend_RegionNPCInfoRequest(m_UnknownIds);
        else if (attackerId < kLastUserId)
            MsgSend_RegionUserInfoRequest(m_UnknownIds);
        return;
    }

    CPlayerBase* target = nullptr;
    const bool ownTarget = targetId == OwnPlayer->m_iID;
    if (ownTarget) {
        target = OwnPlayer;
        // Being a target calls off sitting, whatever the result byte says.
        if (OwnPlayer->m_eState == PSA_SIT)
            CommandSitDown(false, false, false);
        if (m_pMagicSkillMng && m_pMagicSkillMng->IsCasting() && OwnPlayer->m_iCastingSkill >= 0) {
            const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(std::uint32_t(OwnPlayer->m_iCastingSkill));
            // The remainder is at most 99, so a skill with a required value of 70 is interrupted
            // by remainders 70 to 99, and one with 100 or more can't be interrupted here.
            if (skill && R4Rand() % 100 >= TableCol::SkillRequiredValue(*skill))
                OwnPlayer->Action(PSA_STAND, false, nullptr, true);
        }
    } else if (targetId >= 0) {
        target = LivingCharacter(targetId);
        // A target that no longer counts as living must still be found, because the packet may be
        // the one that reports its death.
        if (!target)
            target = AnyCharacter(targetId);
    }
    if (!target)
        return;

    // Only other characters are driven from the packet; the own character's attack action is not
    // started here.
    if (!ownAttacker && !IsDyingOrDead(*attacker)) {
        if (target != attacker) {
            __Vector3 d = target->Position() - attacker->Position();
            // Only the direction on the ground matters for the yaw. With d = (3, 5, 4) the height
            // is dropped, the length is 5, and sine and cosine are 0.6 and 0.8. A length of 0
            // keeps the old yaw and avoids a division by zero.
            d.y = 0.0f;
            if (const float length = std::sqrt(d.x * d.x + d.z * d.z); length > 0.0f)
                attacker->m_fYawNext = WrapAngle(AngleFromSinCos(d.x / length, d.z / length));
        }
        attacker->m_iIDTarget = target->m_iID;
        if (type == 1)
            attacker->Action(PSA_ATTACK, false, target, false);
        else if (type == 2)
            attacker->Action(PSA_CASTING, false, target, false);
    }

    // Any fight the own character takes part in restarts the combat timer from 0 and calls off a
    // pending exit. The chat line appears only if an exit was really pending.
    if (ownAttacker || ownTarget) {
        m_iCombatTimerRunning = 1;
        m_fCombatTimer = 0.0f;
        if (m_iExitMode != 0) {
            m_iExitMode = 0;
            m_iExitCountdownShown = 10;
            if (m_pUIChatDlg)
                m_pUIChatDlg->AddChatMsg(ChatNormal, GetText(7633), kExitCancelled);
        }
    }

    // Cleared for each attack that gets this far, so the flag can only be left set by the latest
    // one, when it hits a target that is casting.
    target->m_bAttackMissed = 0;
    if (result == 0) {
        if (target->m_eState == PSA_CASTING) {
            target->m_bAttackMissed = 1;
            target->Action(PSA_GUARD, false, nullptr, false);
        }
        if (ownAttacker)
            ThePlayerHost().AddMessage(format_text_resource(3015, target->m_szName), kWhite);
    } else if (result == 2) {
        if (ownTarget)
            ShowOwnDeath();
        // Written before the possible DeleteCharacter below, after which target must not be used.
        // The dying action isn't started here but in MsgRecv_Dead.
        target->m_fTimeDead = kDeadTimerStart;
        if (target->m_pShapeExtraRef)
            OtherPlayerMgr->DeleteCharacter(targetId);
    }
}

void CGameProcMain::MsgRecv_Dead(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    CPlayerBase* c = nullptr;
    if (OwnPlayer && id == OwnPlayer->m_iID) {
        ShowOwnDeath();
        CLogWriter::Write("Dead!!!");
        c = OwnPlayer;
    } else if (id >= 0) {
        // Searches without the living condition, because an earlier attack packet may already have
        // reported this death.
        c = AnyCharacter(id);
    }
    if (!c)
        return;
    // Such characters are removed at once instead of playing a dying action. The own character is
    // excepted, as it has to stay for the revival.
    if (c->m_pShapeExtraRef && c != OwnPlayer) {
        OtherPlayerMgr->DeleteCharacter(id);
        return;
    }
    c->m_fTimeDead = kDeadTimerStart;
    c->ActionDying(2, {0, 0, 1});
}

// The character is placed first, so the collision is rebuilt for the new position. Then what is
// left of the old life is cleared: death state, timer, magic icons, buffs and effects.
void CGameProcMain::ReviveOwn(const __Vector3& position)
{
    if (!OwnPlayer)
        return;
    SetPlayerPosition(position);
    RebuildOwnCollision();
    OwnPlayer->m_iRegenerationState = 0;
    OwnPlayer->m_fTimeDead = 0.0f;
    ClearStateBarMagic();
    if (m_pMagicSkillMng)
        m_pMagicSkillMng->RemoveAllBuffs();
    if (FXManager)
        FXManager->StopOwnBundles();
    CLogWriter::Write("Receive Regeneration");
    // Started after StopOwnBundles, so that the clearing of old effects comes before the new one.
    TriggerRevivalEffect();
    if (m_pUIDead)
        m_pUIDead->OnRegenerated();
}

void CGameProcMain::MsgRecv_Regeneration(Packet& packet)
{
    // The packet order is x, z, y. Tenths are turned into units, so 12345 becomes 1234.5; only y
    // is signed and can be negative.
    const float x = float(packet.ReadUInt16()) / 10.0f;
    const float z = float(packet.ReadUInt16()) / 10.0f;
    const float y = float(packet.ReadInt16()) / 10.0f;
    if (!OwnPlayer)
        return;
    ReviveOwn({x, y, z});
}

void CGameProcMain::MsgRecv_TargetHP(Packet& packet)
{
    const std::int32_t id = packet.ReadInt16();
    const std::uint8_t barMode = packet.ReadUInt8();
    const std::int32_t hpMax = packet.ReadInt32();
    const std::int32_t hp = packet.ReadInt32();
    const std::int16_t change = packet.ReadInt16();
    CPlayerNPC* c = LivingCharacter(id);
    if (hpMax <= 0)
        WriteLog("Invalid HP Change - 0 ID({})", c ? c->m_szName : std::string());
    // The bar depends on the own target id, not on c, so it follows the packet even when no living
    // character has that id. The test for hpMax also guards the division.
    if (OwnPlayer && id == OwnPlayer->m_iIDTarget && hp >= 0 && hpMax > 0)
        if (m_pUITargetBar)
            m_pUITargetBar->SetTargetHP(int(std::clamp<std::int64_t>(std::int64_t(hp) * 100 / hpMax, 0, 100)),
                                        barMode != 0);
    if (!c)
        return;
    c->m_iHP = hp;
    c->m_iHPMax = hpMax;
    // The sign chooses text and colour, and a loss is shown as a positive number. A change of 0
    // updates the HP silently.
    if (change < 0)
        ThePlayerHost().AddMessage(format_text_resource(3016, c->m_szName, -change), kWhite);
    else if (change > 0)
        ThePlayerHost().AddMessage(format_text_resource(3017, c->m_szName, change), kGain);
}

void CGameProcMain::MsgSend_TargetHPRequest(std::int16_t id, std::uint8_t flag)
{
    // The id goes out low byte first, so 0x1234 is sent as 34 12. The cast to unsigned makes a
    // negative id split cleanly: -2 becomes FE FF.
    const std::uint8_t bytes[4] = {std::uint8_t(GameOpcode::TargetHP), std::uint8_t(std::uint16_t(id) & 0xFF),
                                   std::uint8_t(std::uint16_t(id) >> 8), flag};
    ThePlayerHost().Send(bytes, 4);
}

