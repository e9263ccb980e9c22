/*
 * Drives the effect manager by triggering effects by table id, ticking it, and reading back its
 * live copies, its template cache and the reports it sends. MgrRig writes one bundle file and an
 * effect table, installs that table globally and hands out the newest copy through Last(). The
 * shot tests put characters into a fake host, place a copy just short of its target, tick once and
 * decode the bytes in host.sent with Parse. Copies join the list at a trigger and leave it during
 * a tick, so a test has to tick before it checks for removal.
 */
#include "R4Base/fx/CR4FXMgr.h"

#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/tables/GameTables.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tools/fixtures/TableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace fixtures;

namespace {

constexpr int kBolt = 100, kRing = 101, kFlare = 102;

// The effect table (bolt, ring and flare, the first two in one bundle file) and the bundle file.
struct MgrRig {
    // Members are destroyed in reverse order, so the manager goes before the tables and the scene.
    FxScene scene;
    GameTables tables;
    GameTables* previousTables = nullptr;
    CR4FXMgr mgr;
    CR4VMesh box; // a 2 m cube round the origin, placed by each character's matrix

    // With life 0 in both the bundle and its part, a copy has no end of its own; it runs until a
    // stop, a hit or a missing character ends it.
    explicit MgrRig(float life = 0.0f, float speed = 10.0f)
    {
        FxBillboardDesc b;
        b.header.life = 0.0f;
        FxBundleDesc desc;
        desc.life = life;
        desc.speed = speed;
        desc.slots = {Slot(b)};
        scene.PutBundle("fx/bolt.fxb", desc);
        TableWriter t({6, 7, 7, 5, 2});
        // This path and the next row's differ in case but must lead to one cache key, fx/bolt.fxb.
        t.Row({std::int64_t{kBolt}, std::string("bolt"), std::string("FX/Bolt.fxb"), std::int64_t{-1}, std::int64_t{0}});
        t.Row({std::int64_t{kRing}, std::string("ring"), std::string("fx/bolt.fxb"), std::int64_t{-1}, std::int64_t{0}});
        // No file of this name is written, so the flare has a valid row but nothing to load.
        t.Row({std::int64_t{kFlare}, std::string("flare"), std::string("fx/none.fxb"), std::int64_t{-1}, std::int64_t{0}});
        const std::string stored = t.Stored();
        tables.Effects.LoadFromStoredBytes(stored.data(), stored.size(), "fx");
        // The table pointer is global: without putting the old one back in the destructor, later
        // tests would read a destroyed table.
        previousTables = SetGameTables(&tables);
        box.CreateCube({-1, -1, -1}, {1, 1, 1});
    }
    ~MgrRig() { SetGameTables(previousTables); }

    // Position and matrix get the same point, so the box spans one metre each way from it: a
    // character at z = 2 has its near face at z = 1.
    FakeCharacter& Place(FakeCharacter& c, const __Vector3& at)
    {
        c.position = at;
        c.mesh = &box;
        c.matrix = __Matrix44::Identity();
        c.matrix.SetPosition(at);
        return c;
    }
    // Needs at least one copy in the list. New copies are appended, so this is the one triggered
    // last.
    CR4FXBundleGame& Last() { return *mgr.Bundles().back(); }
};

// The fields stand in message order, but alignment puts skill at offset 4 here while it starts at
// byte 2 of the message, so the struct cannot be filled with one copy.
struct Report {
    std::uint8_t opcode, sub;
    std::int32_t skill;
    std::int16_t source, target, x, y, z, d0, d1, d2;
};

Report Parse(const std::vector<std::uint8_t>& bytes)
{
    Report r{};
    EXPECT_EQ(bytes.size(), 22u);
    // EXPECT_EQ does not leave the function; this return keeps the reads below inside the buffer
    // and gives an all-zero report.
    if (bytes.size() != 22)
        return r;
    r.opcode = bytes[0];
    r.sub = bytes[1];
    std::memcpy(&r.skill, &bytes[2], 4);
    // One copy fills the eight consecutive 16-bit fields from source to d2: bytes 6 to 21, and 6 +
    // 16 = 22.
    std::memcpy(&r.source, &bytes[6], 16);
    return r;
}

TEST(CR4FXMgr, StartsOfOneFileShareOneTemplateLoadedOnce)
{
    MgrRig rig(0.1f);
    rig.scene.host.MakeOwn(1);
    rig.scene.host.MakeNpc(2);
    rig.mgr.TriggerBundle(1, 0, kBolt, 2, -1, 0, -1);
    // With the file gone, the second start can get its part only from the template already in the
    // cache.
    std::filesystem::remove(platform::WidenPath(BasePath + "fx/bolt.fxb"));
    rig.mgr.TriggerBundle(1, 0, kRing, 2, -1, 0, -1);
    ASSERT_EQ(rig.mgr.Cache().size(), 1u);
    // A reference, so the check after the ticks reads the live count: 2 while both copies exist, 0
    // once they are deleted.
    const CR4FXMgr::CacheEntry& entry = rig.mgr.Cache().begin()->second;
    EXPECT_EQ(rig.mgr.Cache().begin()->first, "fx/bolt.fxb");
    EXPECT_EQ(entry.iCount, 2);
    ASSERT_EQ(rig.mgr.Bundles().size(), 2u);
    EXPECT_NE(rig.Last().Part(0), nullptr) << "the second copy comes from the cached template";
    EXPECT_EQ(rig.Last().State(), FX_BUNDLE_STATE_RUNNING);
    for (int i = 0; i < 6; ++i)
        rig.mgr.Tick();
    EXPECT_TRUE(rig.mgr.Bundles().empty());
    EXPECT_EQ(entry.iCount, 0);
}

TEST(CR4FXMgr, UnknownEffectsDoNothingAndCopiesWithoutTargetEndOnTheNextTick)
{
    MgrRig rig;
    // Neither 999 nor -5 has a table row, so no copy is made at all. A known id with a missing
    // file does get a copy, but an idle one.
    rig.mgr.TriggerBundle(1, 0, 999, 2, -1, 0, -1);
    rig.mgr.TriggerBundle(1, 0, -5, 2, -1, 0, -1);
    EXPECT_TRUE(rig.mgr.Bundles().empty());
    rig.mgr.TriggerBundle(1, 0, kFlare, 42, -1, 0, -1); // a missing file and a missing target
    ASSERT_EQ(rig.mgr.Bundles().size(), 1u);
    EXPECT_EQ(rig.Last().State(), FX_BUNDLE_STATE_IDLE);
    rig.mgr.Tick();
    EXPECT_TRUE(rig.mgr.Bundles().empty());
    // at() throws for an absent key, so this also shows that a file that failed to load keeps a
    // cache entry.
    EXPECT_EQ(rig.mgr.Cache().at("fx/none.fxb").iCount, 0);
}

TEST(CR4FXMgr, IdleTimeOfATemplateAddsUpOverItsUnusedPeriods)
{
    MgrRig rig(0.5f);
    // One-second frames make fIdle count ticks.
    FrameTime = 1.0f;
    rig.scene.host.MakeOwn(1);
    const auto play = [&] {
        rig.mgr.TriggerBundleAt(1, 0, kBolt, {0, 0, 5}, 0, -1);
        rig.mgr.Tick(); // the copy's life runs out
        rig.mgr.Tick(); // and it is deleted
        // A failed ASSERT inside the lambda returns from the lambda, not from the test.
        ASSERT_TRUE(rig.mgr.Bundles().empty());
    };
    play();
    for (int i = 0; i < 30; ++i)
        rig.mgr.Tick();
    // The tick that deletes the copy adds no idle time, otherwise this would read 31.
    EXPECT_FLOAT_EQ(rig.mgr.Cache().at("fx/bolt.fxb").fIdle, 30.0f);
    play();
    for (int i = 0; i < 30; ++i)
        rig.mgr.Tick();
    // The second use does not reset the counter: 30 + 30 = 60 is kept, and the next tick makes it
    // 61 and drops the template.
    EXPECT_EQ(rig.mgr.Cache().size(), 1u) << "60 s in all is not yet above the limit";
    rig.mgr.Tick();
    EXPECT_TRUE(rig.mgr.Cache().empty());
}

TEST(CR4FXMgr, StopMatchesSourceAndIndexAndTheEffectUnlessNegative)
{
    MgrRig rig;
    rig.scene.host.MakeOwn(1);
    rig.mgr.TriggerBundleAt(1, 0, kBolt, {0, 0, 5}, -3, -1);
    rig.mgr.TriggerBundleAt(1, 0, kRing, {0, 0, 5}, -3, -1);
    rig.mgr.TriggerBundleAt(1, 0, kRing, {0, 0, 5}, 4, -1);
    // The first ring shares source 1 and index -3 with the bolt, so the effect id alone tells them
    // apart here.
    rig.mgr.Stop(1, kBolt, -3, false);
    const auto states = [&] {
        std::vector<int> s;
        for (const auto& b : rig.mgr.Bundles())
            s.push_back(b->State());
        return s;
    };
    EXPECT_EQ(states(), (std::vector<int>{FX_BUNDLE_STATE_STOPPING, FX_BUNDLE_STATE_RUNNING, FX_BUNDLE_STATE_RUNNING}));
    // Effect -1 matches both copies with index -3, including the one already stopping; the last
    // argument sends them straight to idle. The copy with index 4 is untouched.
    rig.mgr.Stop(1, -1, -3, true);
    EXPECT_EQ(states(), (std::vector<int>{FX_BUNDLE_STATE_IDLE, FX_BUNDLE_STATE_IDLE, FX_BUNDLE_STATE_RUNNING}));
    // This call takes no source; the effect and the index pick the copy.
    rig.mgr.SetTargetPos(kRing, 4, {7, 8, 9});
    EXPECT_EQ(rig.Last().TargetPosition(), (__Vector3{7, 8, 9}));
    rig.mgr.StopOwnBundles();
    // An idle copy stays in the list until a tick, so Last() still finds it.
    EXPECT_EQ(rig.Last().State(), FX_BUNDLE_STATE_IDLE);
}

TEST(CR4FXMgr, OwnShotAtAHostileUserIsReportedTwiceByteForByte)
{
    MgrRig rig(0.0f, 30.0f);
    FakeFXHost& host = rig.scene.host;
    FakeCharacter& me = rig.Place(host.MakeOwn(300), {0, 0, -2});
    rig.Place(host.MakeUser(400), {0, 0, 2});
    rig.Place(host.MakeUser(401), {0, 0, 1.5f}); // nearer, but not hostile: passed through
    me.hostileTo = {400};
    // Maps the serial passed to the trigger to the skill number that the first report must carry.
    host.skills[0x1234] = 107520;
    rig.mgr.TriggerBundleAt(300, 0, kBolt, {0, 0, 10}, 0x1234, 0);
    // User 401's near face is at 1.5 - 1 = 0.5, right where the shot starts, so a hit test that
    // ignored hostility would stop there instead of at z = 1.
    rig.Last().SetPosition({0, 0, 0.5f}); // the next step crosses the user's near face at z = 1
    rig.mgr.Tick();
    ASSERT_EQ(host.sent.size(), 2u);
    const Report a = Parse(host.sent[0]), b = Parse(host.sent[1]);
    EXPECT_EQ(a.opcode, 0x31);
    EXPECT_EQ(a.sub, 3);
    EXPECT_EQ(a.skill, 107520);
    EXPECT_EQ(a.source, 300);
    EXPECT_EQ(a.target, 400);
    // The OR of the three fields is zero only if each of them is zero.
    EXPECT_EQ(a.x | a.y | a.z, 0) << "no coordinates for a character hit";
    EXPECT_EQ(a.d0, 0x1234);
    EXPECT_EQ(a.d1 | a.d2, 0);
    EXPECT_EQ(b.sub, 4);
    EXPECT_EQ(b.target, 400);
    EXPECT_EQ(b.z, 1) << "the hit point on the near face";
    // The second report carries the serial in d1, where the first has it in d0.
    EXPECT_EQ(b.d0, -101);
    EXPECT_EQ(b.d1, 0x1234);
    EXPECT_EQ(rig.Last().State(), FX_BUNDLE_STATE_STOPPING);
    EXPECT_NEAR(rig.Last().Position().z, 1.0f, 1e-4f);
}

TEST(CR4FXMgr, WorldHitReportsTruncatedCoordinatesAndAnUnknownSerialAsSkillZero)
{
    MgrRig rig;
    FakeFXHost& host = rig.scene.host;
    host.MakeOwn(300);
    host.groundHit = true;
    host.hitPoint = {-12.9f, 3.99f, 70000.5f};
    rig.mgr.TriggerBundleAt(300, 0, kBolt, {0, 0, 10}, 77, 0);
    rig.mgr.Tick();
    ASSERT_EQ(host.sent.size(), 2u);
    const Report a = Parse(host.sent[0]), b = Parse(host.sent[1]);
    EXPECT_EQ(a.skill, 0);
    EXPECT_EQ(a.target, -1);
    // Truncation goes toward zero: -12.9 gives -12, where rounding down would give -13.
    EXPECT_EQ(a.x, -12);
    EXPECT_EQ(a.y, 3);
    // 70000 does not fit 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(a.z, static_cast<std::int16_t>(70000));
    EXPECT_EQ(b.x, -12);
    // Reading a map with operator[] would insert serial 77, so the lookup has to be one that
    // leaves the map alone.
    EXPECT_TRUE(host.skills.empty()) << "the lookup adds nothing";
}

TEST(CR4FXMgr, OnlyShotsThisClientOwnsAreTested)
{
    struct Case {
        const char* what;
        int source;
        int moveType;
        bool reported;
    };
    // All three cases use the same geometry, a shot 0.1 m before the player's near face, so the
    // source and the move type alone decide whether a report is sent.
    for (const Case c : {Case{"another user's shot at me", 400, 0, false}, Case{"an NPC's shot at me", 500, 0, true},
                         Case{"a standing effect", 500, -1, false}}) {
        MgrRig rig;
        FakeFXHost& host = rig.scene.host;
        rig.Place(host.MakeOwn(300), {0, 0, 2});
        host.MakeUser(400);
        host.MakeNpc(500);
        rig.mgr.TriggerBundle(c.source, 0, kBolt, 300, -2, 9, c.moveType);
        rig.Last().SetPosition({0, 0, 0.9f});
        rig.Last().SetDirection({0, 0, 1});
        rig.mgr.Tick();
        EXPECT_EQ(!host.sent.empty(), c.reported) << c.what;
    }
}

TEST(CR4FXMgr, HitOnTheOwnPlayerEndsTheTickBeforeTheCopiesBehind)
{
    MgrRig rig;
    FakeFXHost& host = rig.scene.host;
    rig.Place(host.MakeOwn(300), {0, 0, 2});
    host.MakeNpc(500);
    // Must be triggered before the ring: copies are ticked in list order, and the hit has to come
    // first to cut the tick short.
    rig.mgr.TriggerBundle(500, 0, kBolt, 300, -2, 9, 0);
    rig.Last().SetPosition({0, 0, 0.9f});
    rig.Last().SetDirection({0, 0, 1});
    rig.mgr.TriggerBundleAt(300, 0, kRing, {0, 0, 50}, 1, 0); // far from everything
    // Copied by value; a reference would compare the position with itself.
    const __Vector3 before = rig.Last().Position();
    rig.mgr.Tick();
    EXPECT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(rig.Last().Position(), before) << "not moved this frame";
    rig.mgr.Tick();
    EXPECT_NE(rig.Last().Position(), before);
}

TEST(CR4FXMgr, ShotArrivesAtTheObjectShapeOfItsTargetNpc)
{
    MgrRig rig;
    FakeFXHost& host = rig.scene.host;
    FakeCharacter& me = host.MakeOwn(300);
    FakeCharacter& npc = host.MakeNpc(600);
    npc.hasShape = true;
    npc.shapeCentre = {0, 0, 5.2f};
    npc.position = {0, 0, 5};
    me.hostileTo = {600};
    rig.mgr.TriggerBundle(300, 0, kBolt, 600, -1, 3, 0);
    // The distance to the centre is 0.2, and 0.2 / (10 × 1.2) is about 0.017, so a frame of 1/60 s
    // or longer reaches it.
    rig.Last().SetPosition({0, 0, 5.0f}); // within dt × speed × 1.2 of the shape's centre
    rig.mgr.Tick();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(Parse(host.sent[0]).target, 600);
    // Truncation turns both the shape's 5.2 and the character's 5.0 into 5.
    EXPECT_EQ(Parse(host.sent[1]).z, 5);
}

TEST(CR4FXMgr, ShotOfAGoneSourceFadesOut)
{
    MgrRig rig;
    FakeFXHost& host = rig.scene.host;
    host.MakeOwn(300);
    host.MakeNpc(500);
    rig.mgr.TriggerBundle(500, 0, kBolt, 300, -2, 9, 0);
    // The target stays, so the missing source alone makes the shot stop, and it fades instead of
    // vanishing.
    host.npcs.clear();
    rig.mgr.Tick();
    EXPECT_EQ(rig.Last().State(), FX_BUNDLE_STATE_STOPPING);
}

} // namespace
