#pragma once
// What the skill, own-player and trade tests share, on top of the character kit: a recording main
// procedure, a texts table whose texts show their number and arguments, skill rows of the skill table and
// of the five skill-kind tables (written as the manager's files before it loads them), item rows, and a
// world with map bounds, a wall, a platform and sloped ground.
#include "R4Base/math/R4Random.h"
#include "client/players/CMagicSkillMng.h"
#include "tests/client/players/PlayerTestKit.h"
#include "tests/support/ArgumentTexts.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tools/fixtures/TableRecords.h"

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// Ground on a plane (PlaneWorld), inside a square map; a wall across x = wallX that no move crosses; a
// platform of height platformHeight over x in platformMinX..platformMaxX with its surface normal; slopes
// steeper than the limit refuse moves that climb them.
class MoveWorld : public PlaneWorld {
public:
    bool IsInMap(float x, float z) override { return x >= -half && x <= half && z >= -half && z <= half; }
    bool CheckShapeCollisionAlongMove(const __Vector3& start, const __Vector3& dir, float distance, __Vector3*,
                                      __Vector3*, __Vector3*) override
    {
        ++shapeTests;
        const float end = start.x + dir.x * distance;
        return hasWall && (start.x < wallX) != (end < wallX);
    }
    float GetShapeHeight(const __Vector3& p, __Vector3* normal) override
    {
        if (p.x < platformMinX || p.x > platformMaxX)
            return NO_GROUND_HEIGHT;
        if (normal)
            *normal = platformNormal;
        return platformHeight;
    }
    bool CheckIncline(const __Vector3&, const __Vector3& dir, float limit) override
    {
        __Vector3 n{-slopeX, 1.0f, -slopeZ};
        Vec3Normalize(&n);
        const float horizontal = std::sqrt(n.x * n.x + n.z * n.z);
        return horizontal > limit && n.x * dir.x + n.z * dir.z < 0.0f;
    }

    float half = 100.0f;
    bool hasWall = false;
    float wallX = 0.0f;
    float platformMinX = 1e9f, platformMaxX = 1e9f, platformHeight = 0.0f;
    __Vector3 platformNormal{0, 1, 0};
    int shapeTests = 0;
};

class SkillKit {
public:
    SkillKit()
    {
        kit.host.world = &world;
        EXPECT_TRUE(fixtures::LoadRows(kit.tables.Texts,
                                       NumberedTexts({{3004, 0}, {3015, 1}, {3501, 2}, {3502, 2}, {3504, 0},
                                                      {4002, 0}, {4003, 0}, {4004, 1}, {4005, 0}, {4006, 0},
                                                      {4007, 0}, {4008, 0}, {4009, 1}, {4010, 0}, {4402, 1},
                                                      {6071, 0}, {6072, 1}, {6311, 0}, {7658, 0}, {1708, 0}})));
        kit.Dress(kit.own, {0, 0, 0});
        kit.own.m_eClass = 101;
        kit.own.m_iMSP = 1000;
        kit.own.m_iHP = kit.own.m_iHPMax = 500;
        R4SeedRand(1);
    }

    // A skill row with the fields tests usually set; the rest through TableCol on the result.
    static __TABLE_UPC_SKILL Skill(std::uint32_t id, int type1, int targetKind, int castAnimation = 0, int castTime = 0)
    {
        __TABLE_UPC_SKILL s;
        s.dwID = id;
        TableCol::SkillName(s) = "skill" + std::to_string(id);
        TableCol::SkillType1(s) = type1;
        TableCol::SkillTargetKind(s) = targetKind;
        TableCol::SkillCastAnimation(s) = castAnimation;
        TableCol::SkillCastTime(s) = castTime;
        TableCol::SkillNeedWeapon(s) = 9;
        TableCol::SkillHPCost(s) = 10000;
        TableCol::SkillReleaseAnimation(s) = -1;
        return s;
    }

    // Writes the five skill-kind tables as the manager's files, loads the skill table, and makes the
    // manager (which loads its files) known to the recording procedure.
    CMagicSkillMng& Manager()
    {
        EXPECT_TRUE(fixtures::LoadRows(kit.tables.Skills, skills));
        const auto save = [this](const auto& rows, int n) {
            EXPECT_TRUE(fixtures::WriterOf(rows).Save(kit.dir.Path() / ("Data/Skill_Magic_" + std::to_string(n) + ".tbl")));
        };
        save(melee, 1);
        save(archery, 2);
        save(magic, 3);
        save(buffs, 4);
        save(areas, 7);
        mng = std::make_unique<CMagicSkillMng>();
        proc.skills = mng.get();
        return *mng;
    }

    const __TABLE_UPC_SKILL* Row(std::uint32_t id) const { return kit.tables.Skills.Find(id); }

    // An item row pair in the tables (extension table 0), returned by pointer into the tables.
    void PutItem(std::uint32_t basicId, const __TABLE_ITEM_BASIC& basic, const __TABLE_ITEM_EXT& ext)
    {
        itemBasics.push_back(basic);
        itemBasics.back().dwID = basicId;
        itemBasics.back().byExtIndex = 0;
        itemExts.push_back(ext);
        EXPECT_TRUE(fixtures::LoadRows(kit.tables.ItemBasic, itemBasics));
        EXPECT_TRUE(fixtures::LoadRows(kit.tables.ItemExt[0], itemExts));
    }

    // A character holds an item of the kind (and reach in tenths) in a hand plug; -1 empties the hand.
    void Hold(CPlayerBase& c, int plug, int kind, int length = 0, int slot = 0)
    {
        if (kind < 0) {
            c.SetPlug(plug, "", nullptr, nullptr);
            return;
        }
        held.emplace_back();
        TableCol::ItemKind(held.back()) = std::uint8_t(kind);
        TableCol::ItemLength(held.back()) = std::int16_t(length);
        TableCol::ItemSlot(held.back()) = std::uint8_t(slot);
        c.SetPlug(plug, kit.files.sword, &held.back(), nullptr);
    }

    // The skill packets sent so far.
    std::vector<std::vector<std::uint8_t>> SkillPackets() const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& p : kit.host.sent)
            if (!p.empty() && p[0] == 0x31)
                out.push_back(p);
        return out;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& [text, colour] : kit.host.messages)
            out.push_back(text);
        return out;
    }

    PlayerKit kit;
    MoveWorld world;
    RecordingMainProcHost proc;
    std::vector<__TABLE_UPC_SKILL> skills;
    std::vector<__TABLE_UPC_SKILL_TYPE_1> melee;
    std::vector<__TABLE_UPC_SKILL_TYPE_2> archery;
    std::vector<__TABLE_UPC_SKILL_TYPE_3> magic;
    std::vector<__TABLE_UPC_SKILL_TYPE_4> buffs;
    std::vector<__TABLE_UPC_SKILL_TYPE_7> areas;
    std::vector<__TABLE_ITEM_BASIC> itemBasics;
    std::vector<__TABLE_ITEM_EXT> itemExts;
    std::deque<__TABLE_ITEM_BASIC> held;
    std::unique_ptr<CMagicSkillMng> mng;
};
