// The character model: skeleton set-up and box, software skinning against hand-computed positions,
// the two animation layers, level of detail and visibility, weapon traces, the whole-character file,
// picking and drawing.
#include "R4Base/chr/CR4Chr.h"

#include "R4Base/camera/CR4Camera.h"
#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/chr/CR4Joint.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/mesh/CR4Skin.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/resource/CR4Mng.h"

#include "tests/R4Base/chr/ChrFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace wf::gfx;
using chrtest::Entry;

void ExpectNear(const __Vector3& a, const __Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

enum Anim { STAND, LOOP, SINGLE, FLAGGED, ATTACK, UPPER };

// The test skeleton and table on the recording device, seen by a camera 10 units in front (-z).
class ChrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        __AnimEntry attack = Entry("attack", 0, 10);
        attack.fFrmPlugTraceStart = 2;
        attack.fFrmPlugTraceEnd = 8;
        chrtest::WriteTestCharacter(files, {Entry("stand", 0, 10, 0.2f), Entry("loop", 2, 6), Entry("single", 5, 5),
                                            Entry("flagged", 0, 10, 0.5f, ANIM_FLAG_BLEND_TO_START), attack,
                                            Entry("upper", 2, 6, 0.2f)});
        camera.SetEyePos({0, 1, -10});
        camera.SetAtPos({0, 1, 0});
        camera.SetUpVector({0, 1, 0});
        camera.SetFOV(1.0f);
        camera.SetNear(0.1f);
        camera.SetFar(1000.0f);
        camera.Tick();
        camera.Apply();
        chr.SetJoint("test.r4joint");
        chr.SetAnimControl("test.r4anim");
        chr.AllocParts(1);
        chr.SetPart(0, "test.r4cpart");
        FrameTime = 0.1f;
    }
    void TearDown() override
    {
        FrameTime = 0.0f;
        CharacterLodRow = 0;
        CurrentCameraData = __CameraData::Default();
    }

    const __Vector3& JointPos(int i) const { return reinterpret_cast<const __Vector3&>(chr.JointMatrices()[i].m[3]); }
    const __ChrAnimLayer& Main() const { return chr.AnimLayer(CR4Chr::LAYER_MAIN); }
    const __ChrAnimLayer& Upper() const { return chr.AnimLayer(CR4Chr::LAYER_UPPER); }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            chr.Tick(FRAME_ADVANCE);
    }

    MeshFiles files;
    chrtest::ChrDevice scope;
    CR4Camera camera;
    CR4Chr chr;
};

TEST_F(ChrTest, InitJointsBuildsTheListsAndTheBox)
{
    ASSERT_EQ(chr.JointCount(), 4);
    EXPECT_EQ(chr.JointFile(), "test.r4joint");
    ExpectNear(JointPos(2), {0, 2, 0});
    ExpectNear(JointPos(3), {0, 0, 0}); // the leg's track puts it at its first key
    // Inverse bind matrices undo the frame-0 pose.
    ExpectNear(Vec3TransformCoord({0, 2, 0}, chr.InverseBindMatrices()[2]), {0, 0, 0});
    // The box of the joints, its flat x and z axes widened by 0.25 each way.
    ExpectNear(chr.Min(), {-0.25f, 0, -0.25f});
    ExpectNear(chr.Max(), {0.25f, 2, 0.25f});
    EXPECT_NEAR(chr.Radius(), std::sqrt(0.25f + 4 + 0.25f) / 2, 1e-5f);
    ASSERT_NE(chr.CollisionMesh(), nullptr);
    EXPECT_EQ(chr.CollisionMesh()->VertexCount(), 8);

    // The same name keeps the skeleton; a missing one leaves none and empty lists.
    CR4Joint* root = chr.JointRoot();
    chr.SetJoint("test.r4joint");
    EXPECT_EQ(chr.JointRoot(), root);
    chr.SetJoint("missing.r4joint");
    EXPECT_EQ(chr.JointRoot(), nullptr);
    EXPECT_EQ(chr.JointCount(), 0);
    EXPECT_EQ(CR4Mng<CR4Joint>::Instance().Find("test.r4joint"), nullptr);
    chr.Tick(FRAME_ADVANCE);
    EXPECT_EQ(chr.ChrLOD(), -1);
}

TEST_F(ChrTest, SkinsAgainstHandComputedPositions)
{
    chr.Tick(10.0f); // the arm at (2, 1, 0), turned 90 degrees about z
    chr.SkinParts();
    const CR4Skin* skin = chr.Part(0)->Skin(chr.ChrLOD());
    ASSERT_NE(skin, nullptr);
    const __VertexXyzNormal* v = skin->Vertices();
    ExpectNear(v[0].v, {0, 0, 0});
    // (0, 2, 0) - bind (0, 1, 0) = (0, 1, 0), turned to (-1, 0, 0), moved by (2, 1, 0).
    ExpectNear(v[1].v, {1, 1, 0});
    // A quarter of (1, 1.5, 0) and three quarters of (1.5, 2, 0).
    ExpectNear(v[2].v, {1.375f, 1.875f, 0});
    EXPECT_EQ(v[1].n, (__Vector3{0, 0, -1})); // normals stay

    // Influences naming joints the skeleton does not have are skipped.
    fixtures::SkinLodDesc odd = chrtest::TestSkin();
    odd.skin[0].joints = {7};
    odd.skin[1].joints = {0, 1, 9};
    odd.skin[1].weights = {0.5f, 0.5f, 0.25f};
    odd.skin[2].joints = {0, 9};
    odd.skin[2].weights = {0.5f, 0.5f};
    odd.mesh.vertices[0].v = {5, 5, 5};
    fixtures::BinaryWriter w;
    fixtures::WritePartSkins(w, "odd", {odd, odd, odd, odd});
    files.Put("odd.r4cskins", w);
    fixtures::PartDesc p;
    p.skins = "odd.r4cskins";
    fixtures::BinaryWriter pw;
    fixtures::WritePart(pw, p);
    files.Put("odd.r4cpart", pw);
    ASSERT_NE(chr.SetPart(0, "odd.r4cpart"), nullptr);
    chr.SkinParts();
    const __VertexXyzNormal* o = chr.Part(0)->Skin(chr.ChrLOD())->Vertices();
    ExpectNear(o[0].v, {5, 5, 5});
    ExpectNear(o[1].v, {0.5f, 1.5f, 0});  // half of (0, 2, 0) and half of the arm's (1, 1, 0)
    ExpectNear(o[2].v, {0.5f, 0.75f, 0}); // half of the root's (1, 1.5, 0)

    // Records edited after the load are what the next skinning uses.
    CR4Skin* skin2 = chr.Part(0)->Skin(chr.ChrLOD());
    skin2->SkinVertices()[2].vOrigin = {2, 3, 0};
    chr.SkinParts();
    ExpectNear(skin2->Vertices()[2].v, {1, 1.5f, 0});
}

// Names from the tables come in any letter case: a part or plug named again is kept, not read again
// (the files are broken in between, so a second read would leave them empty).
TEST_F(ChrTest, PartsAndPlugsNamedAgainInAnotherCaseAreNotReadAgain)
{
    fixtures::PlugDesc sword;
    sword.traceSteps = 3;
    fixtures::BinaryWriter w;
    fixtures::WritePlug(w, sword);
    files.Put("sword.r4cplug", w);
    chr.AllocPlugs(1);
    CR4CPlug* plug = chr.SetPlug(0, "Sword.R4CPlug");
    ASSERT_NE(plug, nullptr);
    ASSERT_EQ(plug->m_nTraceStep, 3);
    CR4CPart* part = chr.Part(0);
    ASSERT_NE(part->Skin(0), nullptr);

    fixtures::BinaryWriter junk;
    junk.Bytes("x");
    files.Put("sword.r4cplug", junk);
    files.Put("test.r4cpart", junk);
    EXPECT_EQ(chr.SetPart(0, "Test.R4CPart"), part);
    EXPECT_NE(part->Skin(0), nullptr);
    EXPECT_EQ(chr.SetPlug(0, "SWORD.r4cplug"), plug);
    EXPECT_EQ(plug->m_nTraceStep, 3);
    // Another name is read, and the broken file leaves the part empty.
    chr.SetPart(0, "sword.r4cplug");
    EXPECT_EQ(part->Skin(0), nullptr);
}

TEST_F(ChrTest, SetAnimationStartsOnceAndReportsThePrevious)
{
    EXPECT_EQ(chr.SetAnimation(STAND, false, 0.0f, 0.0f, true), -1); // none was playing
    Ticks(2);
    EXPECT_NEAR(Main().fFrmCur, 6.0f, 1e-4f);
    EXPECT_EQ(chr.SetAnimation(STAND, false, 0.0f, 0.0f, true), -1); // already playing: not restarted
    EXPECT_NEAR(Main().fFrmCur, 6.0f, 1e-4f);

    EXPECT_EQ(chr.SetAnimation(LOOP, false, FRAME_ADVANCE, 0.0f, true), STAND);
    EXPECT_EQ(Main().fBlendTime, 0.25f); // the entry's own blend time
    EXPECT_NEAR(Main().fFrmBlendFrom, 6.0f, 1e-4f);
    EXPECT_EQ(Main().fFrmCur, 2.0f);
    EXPECT_EQ(Main().fFrmPrev, 6.0f); // until the first advance nothing counts as reached

    EXPECT_EQ(chr.SetAnimation(STAND, false, 0.0f, 0.0f, true), LOOP);
    EXPECT_EQ(Main().fBlendTime, 0.0f);
    EXPECT_EQ(Main().fFrmBlendFrom, 0.0f);
    EXPECT_EQ(chr.SetAnimation(99, false, 0.0f, 0.0f, true), -1);
    EXPECT_EQ(chr.SetAnimation(-1, false, 0.0f, 0.0f, true), -1);
    EXPECT_EQ(Main().iAni, STAND);
}

TEST_F(ChrTest, LoopingKeepsItsOvershootAndOnceHoldsTheEnd)
{
    chr.SetAnimation(LOOP, false, 0.0f, 0.0f, true); // frames 2..6
    FrameTime = 0.15f;                                // 4.5 frames a tick
    Ticks(1);
    EXPECT_NEAR(Main().fFrmCur, 6.5f - 4.0f, 1e-4f); // 6.5 wraps to 2.5
    EXPECT_EQ(Main().iLoopCount, 1);

    chr.SetAnimation(SINGLE, false, 0.0f, 0.0f, true); // start = end
    Ticks(2);
    EXPECT_EQ(Main().fFrmCur, 5.0f);

    FrameTime = 0.2f; // 6 frames a tick
    chr.SetAnimation(STAND, true, 0.0f, 0.1f, true);
    Ticks(1);
    EXPECT_EQ(Main().iLoopCount, 0);
    Ticks(1); // past the end: the hold of 0.1 s runs out in this tick
    EXPECT_EQ(Main().fFrmCur, 10.0f);
    EXPECT_EQ(Main().iLoopCount, 1);
    Ticks(1);
    EXPECT_EQ(Main().fFrmCur, 10.0f);
    EXPECT_EQ(Main().iLoopCount, 2); // every further tick passes the end again
    EXPECT_EQ(chr.PlayCount(), 2);
}

TEST_F(ChrTest, FlaggedAnimationBlendsBackToItsStart)
{
    FrameTime = 0.2f;
    chr.SetAnimation(FLAGGED, false, 0.0f, 0.0f, true); // 0..10, blend 0.5
    Ticks(2);
    EXPECT_EQ(Main().fFrmCur, 10.0f);
    EXPECT_TRUE(Main().bEndReached);
    Ticks(1); // the loop blend from the end frame to the start frame begins
    EXPECT_EQ(Main().fFrmCur, 0.0f);
    EXPECT_EQ(Main().fFrmBlendFrom, 10.0f);
    EXPECT_EQ(Main().iLoopCount, 0);
    EXPECT_NEAR(Main().fBlendTimeCur, 0.2f, 1e-6f); // the blend already ran for this tick
    Ticks(1); // 0.4 of 0.5 s: the arm is 80% of the way from frame 10 (x 2) to frame 0 (x 0)
    chr.UpdateJoints();
    EXPECT_NEAR(JointPos(1).x, 0.4f, 1e-4f);
    Ticks(1); // the blend is over; the frame has not moved
    EXPECT_EQ(Main().fBlendTime, 0.0f);
    EXPECT_FALSE(Main().bEndReached);
    EXPECT_EQ(Main().fFrmCur, 0.0f);
    Ticks(1);
    EXPECT_NEAR(Main().fFrmCur, 6.0f, 1e-4f);

    // A tick with an explicit frame poses all joints there and cancels a running blend.
    chr.SetAnimation(STAND, false, 0.5f, 0.0f, true);
    EXPECT_EQ(Main().fBlendTime, 0.5f);
    chr.Tick(4.0f);
    EXPECT_EQ(Main().fBlendTime, 0.0f);
    EXPECT_EQ(Main().fFrmCur, 4.0f);
    EXPECT_NEAR(JointPos(1).x, 0.8f, 1e-4f);
}

TEST_F(ChrTest, UpperLayerPlaysItsRangeAndEndsWithABlend)
{
    chr.m_nJointRangeStart = {3, 1};
    chr.m_nJointRangeEnd = {3, 2};
    chr.SetAnimation(STAND, false, 0.0f, 0.0f, true);
    Ticks(1); // main at frame 3
    chr.SetUpperAnimation(UPPER, 0.0f); // frames 2..6, blend 0.2, starting from the main frame 3
    EXPECT_EQ(Upper().fFrmBlendFrom, 3.0f);
    EXPECT_EQ(Upper().fBlendTime, 0.2f);
    Ticks(3); // the starting blend ends after more than 0.2 s
    EXPECT_EQ(Upper().fBlendTime, 0.0f);
    EXPECT_EQ(Upper().fFrmCur, 2.0f);
    Ticks(1);
    EXPECT_NEAR(Upper().fFrmCur, 5.0f, 1e-4f);
    // The arm follows the upper layer, the leg the main layer.
    chr.UpdateJoints();
    EXPECT_NEAR(JointPos(1).x, 1.0f, 1e-4f);    // frame 5
    EXPECT_NEAR(JointPos(3).x, 2.5f, 1e-4f);    // main frame 5 (12 wrapped to 2, then 3 more)

    Ticks(1); // past the end with no hold: the frame stays at 8, the ending blend starts
    EXPECT_NEAR(Upper().fFrmCur, 8.0f, 1e-4f);
    EXPECT_EQ(Upper().iLoopCount, 1);
    EXPECT_EQ(chr.PlayCount(), 1);
    EXPECT_EQ(Upper().fFrmBlendFrom, 6.0f);
    Ticks(2);
    EXPECT_NE(Upper().pAni, nullptr);
    EXPECT_NEAR(Upper().fFrmCur, 8.0f, 1e-4f);
    Ticks(1);
    EXPECT_EQ(Upper().pAni, nullptr); // idle: the main layer drives every joint again
    EXPECT_EQ(Upper().iAni, -1);
}

TEST_F(ChrTest, WithoutAMainRangeOnlyTheRootAndTheUpperRangeArePosed)
{
    chr.Tick(0.0f);
    const __Vector3 leg = JointPos(3);
    chr.m_nJointRangeStart = {0, 1};
    chr.m_nJointRangeEnd = {3, 2};
    chr.SetAnimation(STAND, false, 0.0f, 0.0f, true);
    chr.SetUpperAnimation(UPPER, 0.0f);
    Ticks(2);
    chr.UpdateJoints();
    EXPECT_EQ(JointPos(3), leg); // the leg keeps its last matrix although the main frame moved on

    // Replacing the table leaves no upper animation pointing into the old one.
    fixtures::BinaryWriter other;
    fixtures::WriteAnimTable(other, {Entry("only", 0, 4)});
    files.Put("other.r4anim", other);
    chr.SetAnimControl("other.r4anim");
    EXPECT_EQ(Upper().pAni, nullptr);
    EXPECT_EQ(Main().iAni, -1);
    EXPECT_EQ(CR4Mng<CR4AnimControl>::Instance().Find("test.r4anim"), nullptr);
}

TEST_F(ChrTest, LevelOfDetailAndVisibility)
{
    const float r = chr.Radius();
    const auto lodAt = [&](const __Vector3& pos) {
        chr.SetPosition(pos);
        chr.Tick(FRAME_ADVANCE);
        return chr.ChrLOD();
    };
    struct Case {
        float metric;
        int lod;
    } cases[] = {{6, 0}, {12, 1}, {30, 2}, {100, 3}, {140, 4}};
    for (const Case& c : cases) {
        const float d = c.metric * r / 1.0f; // metric = d x fov / radius
        EXPECT_EQ(lodAt({0, 1, -10 + d}), c.lod) << c.metric;
    }
    EXPECT_EQ(lodAt({0, 1, -10 + 1000 + 2 * r + 1}), -1) << "beyond the far plane";
    EXPECT_EQ(lodAt({0, 1, -30}), -1) << "behind the eye";
    EXPECT_EQ(lodAt({60, 1, 5}), -1) << "far to the side";

    // A crowd raises the row: with row 3 any metric of 5 or more draws at level 3.
    EXPECT_EQ(lodAt({0, 1, -10 + 12 * r}), 1);
    CharacterLodRow = 3;
    chr.Render();
    EXPECT_EQ(chr.ChrLOD(), 3);
    CharacterLodRow = 0;
    EXPECT_EQ(lodAt({0, 1, -10 + 12 * r}), 1);
    chr.Render();
    EXPECT_EQ(chr.ChrLOD(), 1);
}

TEST_F(ChrTest, WeaponTracesAreSampledInTheirWindow)
{
    fixtures::PlugDesc sword;
    sword.joint = 2; // the hand
    sword.traceSteps = 4;
    sword.traceColour = 0x80FF8040;
    sword.traceNear = 0.5f;
    sword.traceFar = 1.5f;
    fixtures::BinaryWriter w;
    fixtures::WritePlug(w, sword);
    files.Put("sword.r4cplug", w);
    sword.traceSteps = 1;
    fixtures::BinaryWriter w1;
    fixtures::WritePlug(w1, sword);
    files.Put("dagger.r4cplug", w1);
    chr.AllocPlugs(2);
    ASSERT_NE(chr.SetPlug(0, "sword.r4cplug"), nullptr);
    ASSERT_NE(chr.SetPlug(1, "dagger.r4cplug"), nullptr);
    ASSERT_NE(chr.TraceBuffer(0), nullptr);

    chr.SetAnimation(ATTACK, false, 0.0f, 0.0f, true); // trace window 2..8
    Ticks(1);                                           // frame 3
    EXPECT_TRUE(chr.Plug(0)->m_bRenderTrace);
    const __VertexXyzColor* t = chr.TraceBuffer(0);
    // The newest far edge has the full colour, the oldest a quarter of red, green and blue; every near
    // edge a quarter of its partner's.
    EXPECT_EQ(t[1].color, 0x80FF8040u);
    EXPECT_EQ(t[7].color, 0x803F2010u);
    EXPECT_EQ(t[0].color, 0x803F2010u);
    EXPECT_EQ(t[6].color, 0x800F0804u);
    // The newest near edge: half a unit along the hand's y axis at frame 3 (arm turned 27 degrees).
    const float a = R4_PI / 2 * 0.3f;
    const __Vector3 hand{0.6f - std::sin(a), 1 + std::cos(a), 0};
    ExpectNear(t[0].v, hand + __Vector3{-0.5f * std::sin(a), 0.5f * std::cos(a), 0});
    // The oldest sample is 0.6 frames earlier.
    const float b = R4_PI / 2 * (2.4f / 10);
    ExpectNear(t[7].v, __Vector3{0.48f - 2.5f * std::sin(b), 1 + 2.5f * std::cos(b), 0});

    // Drawn: one strip for the sword; the one-step dagger samples but queues nothing.
    EXPECT_TRUE(chr.Plug(1)->m_bRenderTrace);
    const int queued = CR4AlphaPrimitiveManager::Count();
    chr.Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), queued + 1);
    CR4AlphaPrimitiveManager::Render();

    Ticks(2); // frame 9: outside the window
    EXPECT_FALSE(chr.Plug(0)->m_bRenderTrace);

    // Plugs made again without their buffers: traces are skipped, nothing is read past the list.
    chr.AllocPlugs(3);
    chr.Plug(2)->LoadFromFile("sword.r4cplug");
    chr.SetAnimation(STAND, false, 0.0f, 0.0f, true);
    chr.SetAnimation(ATTACK, false, 0.0f, 0.0f, true);
    Ticks(1);
    EXPECT_FALSE(chr.Plug(2)->m_bRenderTrace);
    chr.Render();
    CR4AlphaPrimitiveManager::Render();
}

TEST_F(ChrTest, WholeCharacterFile)
{
    fixtures::BinaryWriter plug;
    fixtures::WritePlug(plug, fixtures::PlugDesc{});
    files.Put("p.r4cplug", plug);
    fixtures::BinaryWriter box;
    fixtures::WriteCollisionMesh(box, fixtures::MakeGridCollisionMesh(2, 2, 1.0f));
    files.Put("named.r4vmesh", box);
    fixtures::CharacterDesc desc;
    desc.transform.name = "hero";
    desc.transform.position = {3, 0, 0};
    desc.collisionMesh = "named.r4vmesh";
    desc.joint = "test.r4joint";
    desc.parts = {"test.r4cpart", ""};
    desc.plugs = {"p.r4cplug"};
    desc.animTable = "test.r4anim";
    desc.rangeStart[0] = 1;
    desc.rangeStart[1] = 16;
    desc.rangeEnd[0] = 15;
    desc.rangeEnd[1] = 23;
    fixtures::BinaryWriter w;
    fixtures::WriteCharacter(w, desc);
    files.Put("hero.r4chr", w);

    CR4Chr hero;
    ASSERT_TRUE(hero.LoadFromFile("hero.r4chr"));
    EXPECT_EQ(hero.Name(), "hero");
    EXPECT_EQ(hero.Position(), (__Vector3{3, 0, 0}));
    EXPECT_EQ(hero.JointCount(), 4);
    ASSERT_EQ(hero.PartCount(), 2);
    EXPECT_NE(hero.Part(0)->Skins(), nullptr);
    EXPECT_EQ(hero.Part(1)->Skins(), nullptr);
    EXPECT_EQ(hero.PlugCount(), 1);
    EXPECT_EQ(hero.TraceBufferCount(), 1);
    ASSERT_NE(hero.AnimControl(), nullptr);
    EXPECT_EQ(hero.AnimControl()->Count(), 6);
    EXPECT_EQ(hero.m_nJointRangeStart[1], 16);
    EXPECT_EQ(hero.m_nJointRangeEnd[0], 15);
    // The model's collision mesh is its own box; the named mesh was given back.
    ASSERT_NE(hero.CollisionMesh(), nullptr);
    EXPECT_EQ(hero.CollisionMesh()->VertexCount(), 8);
    EXPECT_EQ(CR4Mng<CR4VMesh>::Instance().Find("named.r4vmesh"), nullptr);

    // Loading again over a model with a skeleton starts from an empty model; no parts stay no parts.
    desc.parts.clear();
    fixtures::BinaryWriter bare;
    fixtures::WriteCharacter(bare, desc);
    ASSERT_TRUE(hero.LoadFromFile(files.Put("bare.r4chr", bare)));
    EXPECT_EQ(hero.PartCount(), 0);
    EXPECT_EQ(hero.JointCount(), 4);
}

TEST_F(ChrTest, WholeCharacterFileRefusals)
{
    fixtures::CharacterDesc longJoint;
    longJoint.joint = std::string(512, 'j');
    fixtures::CharacterDesc longPart;
    longPart.parts = {std::string(600, 'p')};
    fixtures::CharacterDesc manyParts;
    manyParts.parts.assign(CR4Chr::MaxPartsOrPlugs + 1, "");
    fixtures::BinaryWriter cut;
    {
        fixtures::CharacterDesc desc;
        desc.plugs = {"a", "b"};
        fixtures::BinaryWriter whole;
        fixtures::WriteCharacter(whole, desc);
        cut.Bytes(std::string_view(whole.Data()).substr(0, whole.Size() - 40));
    }
    const auto bytes = [](const fixtures::CharacterDesc& s) {
        fixtures::BinaryWriter w;
        fixtures::WriteCharacter(w, s);
        return w;
    };
    struct Case {
        const char* name;
        fixtures::BinaryWriter w;
        const char* reason;
    } cases[] = {
        {"skeleton name", bytes(longJoint), "skeleton name of 512 bytes"},
        {"part name", bytes(longPart), "part name of 600 bytes"},
        {"part count", bytes(manyParts), "part count 257"},
        {"cut short", cut, "unexpected end of file"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CR4Chr model;
        EXPECT_FALSE(model.LoadFromFile(files.Put("bad.r4chr", c.w))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        EXPECT_EQ(model.PartCount(), 0) << c.name;
    }
}

TEST_F(ChrTest, PickMeshFindsThePartUnderThePixel)
{
    chr.Tick(0.0f);
    const __CameraData& cam = CurrentCameraData;
    // Inside the triangle and the box (the joints' box is only half a unit wide at frame 0).
    const ScreenPoint centre = WorldToScreen({0.2f, 1.2f, 0}, cam.mtxView, cam.mtxProjection, 800, 600);
    __Vector3 hit;
    EXPECT_EQ(chr.PickMesh(centre.x, centre.y, &hit), 0);
    EXPECT_NEAR(hit.z, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 1.2f, 0.05f);
    EXPECT_EQ(chr.PickMesh(centre.x, centre.y, nullptr), 0);

    const ScreenPoint inBoxOnly = WorldToScreen({-0.2f, 0.5f, 0}, cam.mtxView, cam.mtxProjection, 800, 600);
    EXPECT_EQ(chr.PickMesh(inBoxOnly.x, inBoxOnly.y, nullptr), -1); // the box is hit, the triangle not
    chr.SetChrLOD(3);
    EXPECT_EQ(chr.PickMesh(inBoxOnly.x, inBoxOnly.y, nullptr), 1); // no exact test at level 3
    EXPECT_EQ(chr.PickMesh(5, 5, nullptr), -1);
}

TEST_F(ChrTest, RenderDrawsVisiblePartsPlugsAndHighlights)
{
    RecordingDevice& d = scope.device;
    chrtest::PutTexture(files, "skin.dxt");
    fixtures::PartDesc textured;
    textured.texture = "skin.dxt";
    textured.skins = "test.r4cskins";
    fixtures::BinaryWriter pw;
    fixtures::WritePart(pw, textured);
    files.Put("textured.r4cpart", pw);
    chr.AllocParts(2);
    chr.SetPart(0, "textured.r4cpart");
    chr.SetPart(1, "test.r4cpart");
    chr.Part(1)->m_bVisible = false;
    chr.SetPosition(0.5f, 0, 0);
    chr.Tick(0.0f);
    d.ClearLog();
    chr.Render();
    ASSERT_EQ(d.Draws().size(), 1u);
    const RecordedDraw& draw = d.Draws()[0];
    EXPECT_EQ(draw.primCount, 1u);
    EXPECT_NE(draw.state.stages[0].texture, nullptr);
    EXPECT_EQ(draw.state.Get(0, TextureStageState::ColorOp), TexOp::Modulate);
    EXPECT_EQ(draw.state.Get(TransformType::World).m[3][0], 0.5f);
    EXPECT_NEAR(draw.Position(1).y, 2.0f, 1e-5f);

    // A highlight adds an additive pass; the states are back afterwards.
    chr.Part(0)->m_fHighlight = 2.0f;
    chr.Part(0)->m_crHighlight = 0xFF804020;
    d.ClearLog();
    chr.Render();
    ASSERT_EQ(d.Draws().size(), 2u);
    const DeviceState& pass = d.Draws()[1].state;
    EXPECT_EQ(pass.Get(RenderState::TextureFactor), 0xFF804020u); // strength is capped at 1
    EXPECT_EQ(pass.Get(RenderState::DestBlend), Blend::One);
    EXPECT_EQ(pass.Get(RenderState::ZWriteEnable), 0u);
    EXPECT_NE(d.GetRenderState(RenderState::ZWriteEnable), 0u);

    // Nothing is drawn at level 4 or without a skeleton; the release keeps the cloak plug.
    chr.SetChrLOD(4);
    d.ClearLog();
    chr.Render();
    EXPECT_TRUE(d.Draws().empty());
    chr.SetCloakPlug(std::make_unique<CR4CPlug_Cloak>());
    chr.Release();
    EXPECT_NE(chr.CloakPlug(), nullptr);
    EXPECT_EQ(chr.CollisionMesh(), nullptr);
    EXPECT_EQ(chr.PartCount(), 0);
    EXPECT_TRUE(d.Misuses().empty());
}

} // namespace
