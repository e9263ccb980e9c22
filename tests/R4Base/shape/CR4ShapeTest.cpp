/*
 * Drives CR4Shape through its life: loading from generated files, culling and animating in Tick,
 * drawing in Render, picking with rays and building a collision mesh from its parts. Tick comes
 * before Render because it decides whether the shape is culled and Render acts on that. The camera
 * and FrameTime are globals that the tests set themselves, and drawing goes to a recording device
 * whose log is then inspected. Meshes belong to shared managers, so several tests look at manager
 * sizes to see that a shape gave back what it took.
 */
#include "R4Base/shape/CR4Shape.h"

#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/shape/CR4SPart.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wf::gfx;

namespace {

// Sets the global frame time for one block and restores it in the destructor, which also covers a
// test that returns early from a failed ASSERT.
struct FrameTimeScope {
    explicit FrameTimeScope(float seconds) : saved(FrameTime) { FrameTime = seconds; }
    ~FrameTimeScope() { FrameTime = saved; }
    float saved;
};

// Describes a part that uses the fixture's box, so it spans one unit to each side of its pivot.
// Parts built this way share one mesh through the mesh manager.
fixtures::ShapePartDesc BoxPart(const __Vector3& pivot, std::uint32_t flags = 0,
                                std::vector<std::string> textures = {})
{
    fixtures::ShapePartDesc p;
    p.pivot = pivot;
    p.mesh = "box.r4pmesh";
    p.material.nRenderFlags = flags;
    p.textures = std::move(textures);
    return p;
}

// Provides the box mesh and a camera 20 units in front of the origin looking down +z, which is
// where most tests place their shape.
class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.PutBoxMesh("box.r4pmesh", {-1, -1, -1}, {1, 1, 1});
        LookAt({0, 0, -20}, {0, 0, 0});
    }
    void TearDown() override { CurrentCameraData = __CameraData::Default(); }
    // A shape at position with the given parts, loaded from its own file.
    bool Load(CR4Shape& shape, std::vector<fixtures::ShapePartDesc> parts, const __Vector3& position = {0, 0, 0},
              const std::string& name = "thing.r4shape")
    {
        fixtures::ShapeDesc s;
        s.transform.name = "thing";
        s.transform.position = position;
        s.parts = std::move(parts);
        // The five values differ from one another, so a loader that read them in the wrong order
        // would be caught.
        s.objectGroup = 1;
        s.objectId = 2;
        s.objectKind = 3;
        s.objectParam = 4;
        s.objectState = -1;
        files.PutShape(name, s);
        return shape.LoadFromFile(name);
    }

    WorldDeviceScope scope;
    WorldFiles files;
};

TEST_F(ShapeTest, LoadsPartsMaterialsTexturesAndObjectValues)
{
    // Of the three textures named below only this one exists.
    files.PutTexture("a.dxt");
    auto second = BoxPart({4, 0, 0}, MTL_TWOSIDED, {"a.dxt", "", "missing.dxt"});
    second.material.diffuse = {0.25f, 0.5f, 0.75f, 1};
    second.textureFps = 4;
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0}), second, BoxPart({0, 3, 0})}, {10, 0, 0}));

    ASSERT_EQ(shape.PartCount(), 3);
    EXPECT_EQ(shape.Type() & 0x410u, 0x410u);
    const CR4SPart& p = *shape.Part(1);
    EXPECT_EQ(p.Type() & 0x803u, 0x803u);
    EXPECT_EQ(p.m_vPivot, (__Vector3{4, 0, 0}));
    EXPECT_EQ(p.m_Mtl.diffuse, (ColorF{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(p.m_Mtl.nRenderFlags, MTL_TWOSIDED);
    EXPECT_EQ(p.m_fTexFPS, 4.0f);
    // The empty and the missing name keep their slots as null, so the position of a texture in the
    // list does not shift.
    ASSERT_EQ(p.m_TexRefs.size(), 3u);
    EXPECT_NE(p.m_TexRefs[0], nullptr);
    EXPECT_EQ(p.m_TexRefs[1], nullptr);
    EXPECT_EQ(p.m_TexRefs[2], nullptr);
    ASSERT_NE(p.Mesh(), nullptr);
    EXPECT_EQ(p.Mesh(), shape.Part(0)->Mesh()); // shared through the mesh manager
    // The part matrix places the pivot under the shape's position.
    EXPECT_EQ(p.m_Matrix.Position(), (__Vector3{14, 0, 0}));
    EXPECT_EQ(shape.m_iObjectGroup, 1);
    EXPECT_EQ(shape.m_iObjectId, 2);
    EXPECT_EQ(shape.m_iObjectKind, 3);
    EXPECT_EQ(shape.m_iObjectParam, 4);
    EXPECT_EQ(shape.m_iObjectState, -1);
    // The box of the three part boxes, in the shape's space.
    EXPECT_EQ(shape.Min(), (__Vector3{-1, -1, -1}));
    // The pivots are (0, 0, 0), (4, 0, 0) and (0, 3, 0) and each box adds one unit: x ends at 4 +
    // 1 and y at 3 + 1.
    EXPECT_EQ(shape.Max(), (__Vector3{5, 4, 1}));
    // The radius is half the diagonal of a box measuring 6 by 5 by 2, about 4.03.
    EXPECT_FLOAT_EQ(shape.Radius(), std::sqrt(36.0f + 25.0f + 4.0f) * 0.5f);

    shape.Release();
    EXPECT_EQ(shape.PartCount(), 0);
    EXPECT_TRUE(shape.m_bVisible);
    // The file had set -1, so 0 shows that Release restores the default instead of keeping loaded
    // values.
    EXPECT_EQ(shape.m_iObjectState, 0);
    EXPECT_EQ(shape.Radius(), 0.0f);
    EXPECT_EQ(CR4Mng<CR4PMesh>::Instance().Size(), 0u); // the mesh went back with the last part
}

TEST_F(ShapeTest, PartWithoutMeshAddsTheOriginToTheBox)
{
    auto meshless = BoxPart({0, 0, 0});
    meshless.mesh = "missing.r4pmesh";
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({5, 5, 5}), meshless}));
    EXPECT_EQ(shape.Part(1)->Mesh(), nullptr);
    // The box part alone spans 4 to 6. The part without a mesh counts as the single point at its
    // origin and pulls the minimum down to 0.
    EXPECT_EQ(shape.Min(), (__Vector3{0, 0, 0}));
    EXPECT_EQ(shape.Max(), (__Vector3{6, 6, 6}));
}

TEST_F(ShapeTest, BrokenRecordsAreRefusedWithTheirOffset)
{
    // Each writer continues right after a valid start of a shape file, beginning with the part
    // count, so the refusal comes from the broken field and not from what precedes it.
    struct Case {
        const char* what;
        std::function<void(fixtures::BinaryWriter&)> write;
    } cases[] = {
        {"part count", [](fixtures::BinaryWriter& w) { w.I32(1 << 20); }},
        {"negative part count", [](fixtures::BinaryWriter& w) { w.I32(-1); }},
        {"mesh name", [](fixtures::BinaryWriter& w) { w.I32(1).F32(0).F32(0).F32(0).I32(300).Bytes(std::string(300, 'a')); }},
        {"texture count", [](fixtures::BinaryWriter& w) {
             // One part with a pivot, an empty mesh name and a default material is read normally
             // before the texture count of -3 is reached.
             w.I32(1).F32(0).F32(0).F32(0).I32(0).Put(__Material()).I32(-3).F32(10);
         }},
        {"truncated part", [](fixtures::BinaryWriter& w) { w.I32(2).F32(0).F32(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::BinaryWriter w;
        fixtures::TransformDesc t;
        // The transform and two empty mesh names form the part of the record that loads without
        // trouble.
        fixtures::WriteTransform(w, t);
        fixtures::WriteMeshName(w, "");
        fixtures::WriteMeshName(w, "");
        c.write(w);
        files.Put("bad.r4shape", w);
        LogCapture log;
        CR4Shape shape;
        EXPECT_FALSE(shape.LoadFromFile("bad.r4shape"));
        // Parts read before the error must not stay behind in a half-loaded shape.
        EXPECT_EQ(shape.PartCount(), 0);
        EXPECT_TRUE(log.Contains("at offset")) << (log.Count() ? log.Lines()[0] : "no log line");
    }
}

TEST_F(ShapeTest, TickCullsByDistanceThenBySphere)
{
    struct Case {
        const char* what;
        __Vector3 position;
        __Vector3 scale;
        bool culled;
    } cases[] = {
        {"in view", {0, 0, 0}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 600}, {1, 1, 1}, true},
        {"behind the eye", {0, 0, -40}, {1, 1, 1}, true},
        {"beside the view", {60, 0, 0}, {1, 1, 1}, true},
        // The sphere uses the y scale: a wide, flat shape beside the view is culled while its end is in it.
        {"wide and flat", {60, 0, 0}, {60, 0.1f, 1}, true},
        {"wide and tall", {60, 0, 0}, {60, 60, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CR4Shape shape;
        ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0})}, c.position));
        // The scale changes the culling sphere. The box radius is about 1.7, so a y scale of 0.1
        // leaves about 0.17 and one of 60 gives about 104, enough to reach from x = 60 into the
        // view.
        shape.SetScale(c.scale);
        shape.Tick();
        EXPECT_EQ(shape.m_bCulled, c.culled);
        // The parts carry the result too, as an integer flag of their own.
        EXPECT_EQ(shape.Part(0)->m_bOutOfCameraRange, c.culled ? 1 : 0);
    }

    CR4Shape hidden;
    ASSERT_TRUE(Load(hidden, {BoxPart({0, 0, 0})}, {0, 0, 600}));
    // It stands where a visible shape was culled above, so a flag that stays false shows that Tick
    // did not get as far as the distance test.
    hidden.m_bVisible = false;
    hidden.Tick();
    EXPECT_FALSE(hidden.m_bCulled); // left untouched
}

TEST_F(ShapeTest, TexturesAnimateAtTheirRateAndRestart)
{
    for (const char* t : {"t0.dxt", "t1.dxt", "t2.dxt"})
        files.PutTexture(t);
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0}, 0, {"t0.dxt", "t1.dxt", "t2.dxt"}), BoxPart({2, 0, 0}, 0, {"t0.dxt"})}));
    // BoxPart leaves the texture rate at its default, and with 0.1 per tick the test expects
    // exactly one texture further each time. The fourth look has wrapped round to the first.
    FrameTimeScope frame(0.1f);
    const CR4SPart& three = *shape.Part(0);
    const CR4SPart& one = *shape.Part(1);
    std::vector<CR4Texture*> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(three.CurrentTexture());
        // With one texture the animation has to wrap onto itself at each step and never point past
        // the list.
        EXPECT_EQ(one.CurrentTexture(), one.m_TexRefs[0]);
        shape.Tick();
    }
    EXPECT_EQ(seen, (std::vector<CR4Texture*>{three.m_TexRefs[0], three.m_TexRefs[1], three.m_TexRefs[2],
                                              three.m_TexRefs[0]}));
}

TEST_F(ShapeTest, BillboardPartFacesTheCameraWhateverTheShapesTurn)
{
    for (float turn : {0.0f, 1.2f}) {
        SCOPED_TRACE(turn);
        // Now the camera stands on the +x side at the shape's height, so a part facing it must
        // point along +x.
        LookAt({30, 0, 5}, {0, 0, 5});
        CR4Shape shape;
        ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0}, MTL_BILLBOARD)}, {0, 0, 5}));
        __Quaternion q;
        QuaternionRotationAxis(&q, 0, 1, 0, turn);
        shape.SetRotation(q);
        shape.Tick();
        const __Matrix44& m = shape.Part(0)->m_Matrix;
        // The box's own front is -z. After the tick it has to point at the camera for both turns,
        // which means that the shape's rotation is cancelled out of the part matrix.
        const __Vector3 front = Vec3TransformNormal({0, 0, -1}, m);
        EXPECT_NEAR(front.x, 1.0f, 1e-4f);
        EXPECT_NEAR(front.z, 0.0f, 1e-4f);
        EXPECT_NEAR(m.Position().x, 0.0f, 1e-4f);
        EXPECT_NEAR(m.Position().z, 5.0f, 1e-4f);
    }
}

TEST_F(ShapeTest, SwayDrawsANewTargetAndHoldsTheMatrixThatFrame)
{
    // A fixed seed makes the random sway targets repeat from run to run.
    R4SeedRand(7);
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({0, 2, 0}, MTL_SWAY)}));
    FrameTimeScope frame(0.5f);
    CR4SPart& p = *shape.Part(0);
    const __Matrix44 before = p.m_Matrix;
    shape.Tick(); // the timer has run out: a new target and timer, no change of the matrix
    EXPECT_EQ(p.m_Matrix, before);
    EXPECT_GE(p.m_fSwayTarget, 0.0f);
    EXPECT_LT(p.m_fSwayTarget, 1.0f);
    // Set well above the frame time of 0.5, so the next tick moves the part instead of drawing
    // another target; the fixed target below then makes the result predictable.
    p.m_fTimeToSway = 10.0f;
    p.m_fSwayTarget = 0.8f;
    shape.Tick(); // moves half the remaining way (0.8 x 0.5)
    EXPECT_FLOAT_EQ(p.m_fSwayAngle, 0.4f);
    EXPECT_NE(p.m_Matrix, before);
    // The sway turns the part about its pivot, so its position stays the same while the rest of
    // the matrix changes.
    EXPECT_EQ(p.m_Matrix.Position(), (__Vector3{0, 2, 0}));
}

TEST_F(ShapeTest, RenderDrawsOpaquePartsWithTheirStatesAndQueuesAlphaParts)
{
    files.PutTexture("t.dxt");
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0}, MTL_NOFOG | MTL_TWOSIDED, {"t.dxt"}), BoxPart({3, 0, 0}),
                             BoxPart({-3, 0, 0}, MTL_ALPHABLEND)},
                     {0, 0, 0}));
    RecordingDevice& dev = scope.device;
    // Both states start opposite to what the first part's flags ask for. The second draw must see
    // them again, which proves that a part restores what it changed.
    dev.SetRenderState(RenderState::FogEnable, 1);
    dev.SetRenderState(RenderState::CullMode, Cull::CCW);
    shape.Tick();
    shape.Render();

    ASSERT_EQ(dev.Draws().size(), 2u);
    const RecordedDraw& first = dev.Draws()[0];
    EXPECT_EQ(first.primCount, 12u);
    EXPECT_EQ(first.fvf, 0x112u);
    EXPECT_EQ(first.state.Get(RenderState::FogEnable), 0u);
    EXPECT_EQ(first.state.Get(RenderState::CullMode), Cull::None);
    EXPECT_NE(first.state.stages[0].texture, nullptr);
    // A textured part mixes texture and colour with Modulate, whereas the untextured one below
    // takes SelectArg1 alone.
    EXPECT_EQ(first.state.Get(0, TextureStageState::ColorOp), TexOp::Modulate);
    const RecordedDraw& second = dev.Draws()[1];
    EXPECT_EQ(second.state.Get(RenderState::FogEnable), 1u);
    EXPECT_EQ(second.state.Get(RenderState::CullMode), Cull::CCW);
    EXPECT_EQ(second.state.stages[0].texture, nullptr);
    EXPECT_EQ(second.state.Get(0, TextureStageState::ColorOp), TexOp::SelectArg1);
    // The translation sits in the fourth row of the matrix, so this is the x of the second part's
    // pivot.
    EXPECT_EQ(second.state.Get(TransformType::World).m[3][0], 3.0f);
    // The alpha part waits in the frame's list.
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 1);

    // A culled shape draws nothing.
    dev.ClearLog();
    LookAt({0, 0, -20}, {0, 0, -40});
    // Turning the camera is not enough: the culled flag changes only when Tick runs again.
    shape.Tick();
    shape.Render();
    EXPECT_TRUE(dev.Draws().empty());
}

TEST_F(ShapeTest, AlphaPartsAreDroppedOnceTheFramesListIsFull)
{
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0}, MTL_ALPHABLEND)}));
    shape.Tick();
    // Takes slots until the list refuses one, so the shape's alpha part finds no room.
    while (CR4AlphaPrimitiveManager::Add()) {
    }
    shape.Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), CR4AlphaPrimitiveManager::MaxPrimitives);
    // The part that found no slot is not drawn directly either.
    EXPECT_TRUE(scope.device.Draws().empty());
}

TEST_F(ShapeTest, PickFindsThePartUnderTheRayAndRespectsTheBox)
{
    CR4Shape shape;
    ASSERT_TRUE(Load(shape, {BoxPart({0, 0, 0}), BoxPart({4, 0, 0})}, {10, 0, 0}));
    __Vector3 hit{}, normal{};
    // The ray at x = 14 meets the second part, at 10 + 4. The result is the index of the part, or
    // -1 for a miss, and the hit point is in world space.
    EXPECT_EQ(shape.PickMesh(false, {14, 0, -10}, {0, 0, 1}, &hit, &normal), 1);
    EXPECT_NEAR(hit.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.x, 14.0f, 1e-4f);
    EXPECT_NEAR(normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(shape.PickMesh(false, {20, 0, -10}, {0, 0, 1}, nullptr, nullptr), -1);

    // A part reaching out of the box: the box test stops the pick unless it is skipped.
    shape.Part(1)->m_vPivot = {12, 0, 0};
    // Updates the part matrices for the new pivot but, as the next pick shows, not the shape's
    // box. The part now stands at x = 22 while the box still ends at 15.
    shape.RecalcMatrix();
    EXPECT_EQ(shape.PickMesh(false, {22, 0, -10}, {0, 0, 1}, nullptr, nullptr), -1);
    EXPECT_EQ(shape.PickMesh(true, {22, 0, -10}, {0, 0, 1}, nullptr, nullptr), 1);

    // Through the screen: the camera looks down +z at the first part.
    LookAt({10, 0, -20}, {10, 0, 0});
    // The screen point lies on the camera's axis here, so the ray runs straight into the first
    // part's near face.
    EXPECT_EQ(shape.Pick(0, 400, 300, &hit), 0);
    EXPECT_NEAR(hit.z, -1.0f, 1e-3f);
}

TEST_F(ShapeTest, GeneratedCollisionMeshesAreUniqueAndGoBackWithTheShape)
{
    auto& mng = CR4Mng<CR4VMesh>::Instance();
    {
        // The inner block destroys both shapes before the manager is checked for the last time.
        CR4Shape a, b;
        ASSERT_TRUE(Load(a, {BoxPart({0, 0, 0}), BoxPart({0, 3, 0})}, {5, 0, 0}));
        ASSERT_TRUE(Load(b, {BoxPart({0, 0, 0})}, {0, 0, 0}));
        a.BuildCollisionMeshFromParts();
        b.BuildCollisionMeshFromParts();
        ASSERT_NE(a.CollisionMesh(), nullptr);
        ASSERT_NE(b.CollisionMesh(), nullptr);
        EXPECT_NE(a.CollisionMesh(), b.CollisionMesh());
        // The manager refuses a second object under a registered name, so generated meshes need
        // names of their own.
        EXPECT_NE(a.CollisionMesh()->FileName(), b.CollisionMesh()->FileName());
        EXPECT_EQ(mng.RefCount(a.CollisionMesh()), 1);
        // Each box brings 8 vertices and 36 indices, so two parts give 16 and 72.
        EXPECT_EQ(a.CollisionMesh()->VertexCount(), 16);
        EXPECT_EQ(a.CollisionMesh()->IndexCount(), 72);
        EXPECT_EQ(a.CollisionMesh()->Max(), (__Vector3{1, 4, 1})); // its box is known for quick rejects
        // The mesh lies in the shape's space: the second box sits 3 m up.
        EXPECT_EQ(a.CollisionMesh()->Vertices()[8 + 0].y, 4.0f);
        // Building again replaces the mesh; the old one goes.
        a.BuildCollisionMeshFromParts();
        // One mesh per shape; a third would mean that the replaced one was still registered.
        EXPECT_EQ(mng.Size(), 2u);
        // A blocked move through the box in world space.
        EXPECT_TRUE(a.CollisionMesh()->CheckCollision(a.Matrix(), {5, 0, -5}, {5, 0, 5}));
    }
    EXPECT_EQ(mng.Size(), 0u);
}

} // namespace
