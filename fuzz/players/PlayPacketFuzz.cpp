// The server's packets of play that the characters read: skill packets (0x31) through the skill manager
// and player-trade packets (0x30) through the trade, against an own player, an NPC and a user, skill rows of
// every kind and item rows, with recording windows; every other packet through the procedure of play's
// packet switch (characters coming, moving, fighting, dying and going, the own record and its changes, the
// item windows, warps and class changes). The input is a run of packets, each one length byte and then
// the packet from its opcode on (0x30 trade, 0x31 skills; 0xFE a user action on the trade or the skill
// manager's frame update, chosen by the next byte), so that a run can walk a trade through its states,
// keep skills in flight and keep the characters a packet brought for the packets after it.
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "client/net/Packet.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/procmain/CGameProcMain.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tools/fixtures/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr int kOwn = 1, kUser = 20, kNpc = 30;

// Skill rows 1..8 of every type and target kind, with projectiles, casting effects and hits; their
// kind rows; countable and single items.
struct Rows {
    Rows()
    {
        const int types[] = {1, 2, 3, 4, 7, 3, 2, 4};
        const int kinds[] = {7, 7, 1, 1, 10, 7, 8, 2};
        for (int i = 0; i < 8; ++i) {
            __TABLE_UPC_SKILL s;
            s.dwID = std::uint32_t(i + 1);
            TableCol::SkillName(s) = "s";
            TableCol::SkillType1(s) = types[i];
            TableCol::SkillTargetKind(s) = kinds[i];
            TableCol::SkillCastAnimation(s) = i % 3 - 1;
            TableCol::SkillCastTime(s) = i;
            TableCol::SkillCastingEffect(s) = 100 + i;
            TableCol::SkillCastingEffectJoints(s) = 1002;
            TableCol::SkillFlyingEffect(s) = i % 2 ? 200 + i : 0;
            TableCol::SkillHitEffect(s) = 300 + i;
            TableCol::SkillKeepCastingChance(s) = 50;
            TableCol::SkillNeedWeapon(s) = 9;
            TableCol::SkillHPCost(s) = 10000;
            skills.push_back(s);
            __TABLE_UPC_SKILL_TYPE_1 m;
            m.dwID = s.dwID;
            TableCol::MeleeAnimationCount(m) = i % 4;
            TableCol::MeleeAnimation(m, 0) = 1;
            melee.push_back(m);
            __TABLE_UPC_SKILL_TYPE_2 a;
            a.dwID = s.dwID;
            TableCol::ArcheryArrowCount(a) = i + 1;
            TableCol::ArcheryMoveMode(a) = i % 2;
            archery.push_back(a);
            __TABLE_UPC_SKILL_TYPE_3 g;
            g.dwID = s.dwID;
            TableCol::MagicAttribute(g) = 3;
            TableCol::MagicDuration(g) = i;
            TableCol::MagicFirstAmount(g) = i - 4;
            magic.push_back(g);
            __TABLE_UPC_SKILL_TYPE_4 b;
            b.dwID = s.dwID;
            TableCol::BuffCategory(b) = i + 1;
            TableCol::BuffAttackSpeedPercent(b) = i * 30;
            TableCol::BuffMoveSpeedPercent(b) = 150 - i * 30;
            TableCol::BuffMaxHP(b) = 100;
            TableCol::BuffAttackPercent(b) = 120;
            buffs.push_back(b);
        }
        for (int kind : {0, 1, 3}) {
            __TABLE_ITEM_BASIC basic;
            basic.dwID = std::uint32_t(100000 * (kind + 1));
            basic.byExtIndex = 0;
            TableCol::ItemCountKind(basic) = std::uint8_t(kind);
            items.push_back(basic);
        }
        exts.resize(1);
        fixtures::LoadRows(tables.Skills, skills);
        fixtures::LoadRows(tables.ItemBasic, items);
        fixtures::LoadRows(tables.ItemExt[0], exts);
        SetGameTables(&tables);
    }
    std::vector<__TABLE_UPC_SKILL> skills;
    std::vector<__TABLE_UPC_SKILL_TYPE_1> melee;
    std::vector<__TABLE_UPC_SKILL_TYPE_2> archery;
    std::vector<__TABLE_UPC_SKILL_TYPE_3> magic;
    std::vector<__TABLE_UPC_SKILL_TYPE_4> buffs;
    std::vector<__TABLE_ITEM_BASIC> items;
    std::vector<__TABLE_ITEM_EXT> exts;
    GameTables tables;
};

void UserAction(std::uint8_t action, CSubProcPerTrade& trade, CMagicSkillMng& skills)
{
    switch (action % 8) {
    case 0: trade.AcceptTrade(0); break;
    case 1: trade.CancelTrade(std::uint8_t(action / 8 % 3)); break;
    case 2: trade.BeginGoldEntry(); break;
    case 3: trade.GoldEntryOk(action * 7); break;
    case 4: trade.ConfirmTrade(); break;
    case 5: trade.EnterRequestSent(kUser, "u"); break;
    case 6: skills.UseSkill(action % 2 ? kUser : kNpc, Tables().Skills.Find(std::uint32_t(action / 8 % 8 + 1))); break;
    default: skills.Tick(); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Rows rows;
    static CGameProcMain play;
    FrameTime = 0.05f;
    RecordingMainProcHost proc;
    CPlayerMySelf own;
    own.SetIDAndName(kOwn, "me", 0xFFFFFFFF);
    own.m_eNation = 1;
    own.m_iMSP = own.m_iHP = own.m_iHPMax = 500;
    CPlayerOtherMgr others;
    OwnPlayer = &own;
    OtherPlayerMgr = &others;
    {
        auto user = std::make_unique<CPlayerOther>();
        user->m_eKind = CHR_KIND_USER;
        user->m_eNation = 2;
        user->SetIDAndName(kUser, "u", 0xFFFFFFFF);
        user->SetPosition({0, 0, 3});
        others.AddUser(std::move(user));
        auto npc = std::make_unique<CPlayerNPC>();
        npc->SetIDAndName(kNpc, "n", 0xFFFFFFFF);
        npc->SetPosition({3, 0, 0});
        others.AddNPC(std::move(npc));
    }
    {
        CMagicSkillMng skills;
        fixtures::LoadRows(skills.MeleeTable(), rows.melee);
        fixtures::LoadRows(skills.ArcheryTable(), rows.archery);
        fixtures::LoadRows(skills.MagicTable(), rows.magic);
        fixtures::LoadRows(skills.BuffTable(), rows.buffs);
        proc.skills = &skills;
        CSubProcPerTrade trade;
        trade.InitUI();

        std::size_t at = 0;
        while (at < size) {
            const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
            const std::uint8_t* p = data + at + 1;
            at += 1 + n;
            if (n == 0)
                continue;
            Packet packet(p + 1, n - 1);
            switch (p[0]) {
            case 0x30: trade.MsgRecv_PerTrade(packet); break;
            case 0x31: skills.MsgRecv_MagicProcess(packet); break;
            case 0xFE:
                if (n > 1)
                    UserAction(p[1], trade, skills);
                break;
            default: {
                Packet whole(p, n);
                play.ProcessPacket(whole);
                break;
            }
            }
        }
        trade.CancelTrade(2);
        skills.RemoveAllBuffs();
        proc.skills = nullptr;
    }
    others.Release();
    OwnPlayer = nullptr;
    OtherPlayerMgr = nullptr;
    return 0;
}
