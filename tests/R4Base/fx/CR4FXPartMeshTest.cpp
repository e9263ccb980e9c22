/*
 * Checks effect parts that show a mesh object: which file version supplies which field, how scale
 * and fade reach the object, and how it is drawn. PutObject writes a mesh and the object file that
 * names it, and has to run before Start, which loads, triggers and ticks a bundle using that
 * object. The tests then read the object's matrix and vertices, or count the draws of the
 * recording device. As with the other parts, blended meshes go through the alpha queue and
 * unblended ones are drawn directly.
 */
#include "R4Base/fx/CR4FXPartMesh.h"

#include "R4Base/fx/CR4FXShape.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tools/fixtures/MeshWriter.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct MeshRig {
    FxScene scene;
    CR4FXBundle bundle;

    // An object of one part around a fan mesh of `triangles`, scaled by `scale`.
    void PutObject(int triangles, __Vector3 scale = {1, 1, 1})
    {
        // A fan gives an exact triangle count, which the batching test depends on.
        BinaryWriter mesh;
        WriteProgressiveMesh(mesh, MakeFanProgressiveMesh(triangles));
        scene.files.Put("fan.fxpmesh", mesh);
        FxShapeDesc s;
        s.transform.scale = scale;
        FxShapePartDesc part;
        part.meshName = "fan.fxpmesh";
        // The object's own material asks for no render switches, so the choice of path is left to
        // the part header.
        part.material.nRenderFlags = 0;
        s.parts.push_back(part);
        BinaryWriter w;
        WriteFxShape(w, s);
        scene.files.Put("obj.fxshape", w);
    }
    CR4FXPartMesh* Start(FxMeshPartDesc m, bool scaleToTarget = false)
    {
        // Overwrites the shape name, so each mesh started here uses the object from PutObject.
        m.shapeName = "obj.fxshape";
        FxBundleDesc desc;
        desc.scaleToTarget = scaleToTarget;
        desc.slots = {Slot(m)};
        if (!bundle.LoadFromFile(scene.PutBundle("m.fxb", desc)))
            return nullptr;
        bundle.Trigger(0, 0, 0, -1);
        bundle.Tick();
        return static_cast<CR4FXPartMesh*>(bundle.Part(0));
    }
};

FxMeshPartDesc Plain()
{
    FxMeshPartDesc m;
    m.header.life = 5.0f;
    m.header.renderFlags = 0; // drawn at once
    return m;
}

// The two paths treat a mesh of one triangle differently: the direct one skips it, the queued one
// keeps it.
TEST(CR4FXPartMesh, SingleTriangleIsQueuedButNotDrawnDirectly)
{
    for (const bool blended : {false, true}) {
        MeshRig rig;
        rig.PutObject(1);
        FxMeshPartDesc m = Plain();
        if (blended)
            m.header.renderFlags = 0x1C7;
        CR4FXPartMesh* part = rig.Start(m);
        ASSERT_NE(part, nullptr);
        auto& device = rig.scene.scope.device;
        device.ClearLog();
        rig.bundle.Render();
        // Holds in both cases, because a blended mesh is so far only queued; its draw appears
        // after the queue is rendered.
        EXPECT_TRUE(device.Draws().empty());
        EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), blended ? 1 : 0);
        CR4AlphaPrimitiveManager::Render();
        EXPECT_EQ(device.Draws().size(), blended ? 1u : 0u);
    }
}

TEST(CR4FXPartMesh, DirectDrawIsBatchedAndPutsTheStatesBack)
{
    MeshRig rig;
    rig.PutObject(1500);
    CR4FXPartMesh* part = rig.Start(Plain());
    // 1048576 is far above the mesh's vertex count and asks for full detail, so all 1500 triangles
    // are drawn.
    part->Shape()->Part(0)->MeshInstance.SetLODByNumVertices(1 << 20);
    auto& device = rig.scene.scope.device;
    const wf::gfx::DeviceState before = device.CaptureState();
    device.ClearLog();
    rig.bundle.Render();
    ASSERT_EQ(device.Draws().size(), 2u);
    // A batch holds at most 1000 triangles here: 1500 = 1000 + 500.
    EXPECT_EQ(device.Draws()[0].primCount, 1000u);
    EXPECT_EQ(device.Draws()[1].primCount, 500u);
    using wf::gfx::RenderState;
    for (RenderState s : {RenderState::ZWriteEnable, RenderState::ZEnable, RenderState::CullMode, RenderState::Lighting,
                          RenderState::AlphaBlendEnable})
        EXPECT_EQ(device.GetRenderState(s), before.renderStates[static_cast<int>(s)]);
    // The draw sets its own world matrix, and leaving it behind would move whatever is drawn next.
    EXPECT_EQ(device.GetTransform(wf::gfx::TransformType::World), before.Get(wf::gfx::TransformType::World));
}

TEST(CR4FXPartMesh, VersionOneTakesItsScaleFromTheObjectAndLacksTheLaterFields)
{
    MeshRig rig;
    rig.PutObject(2, {2, 3, 4});
    FxMeshPartDesc m = Plain();
    // The fields set below belong to later versions, so a version 1 file must come out without
    // them.
    m.header.dataVersion = 1;
    m.loop = true;
    m.scaleAccel = {9, 9, 9};
    m.animationFps = 5.0f;
    CR4FXPartMesh* part = rig.Start(m);
    // The object has a different scale on each axis, so mixed-up axes would show.
    EXPECT_EQ(part->BaseScale(), (__Vector3{2, 3, 4}));
    EXPECT_FALSE(part->Shape()->Part(0)->bTexLoop);
    const __Matrix44& extra = part->Shape()->ExtraMatrix();
    EXPECT_FLOAT_EQ(extra.m[0][0], 2.0f) << "no scale acceleration";
}

TEST(CR4FXPartMesh, TargetScaleMultipliesAfterGrowthAndNegativeAxesGoFlat)
{
    MeshRig rig;
    rig.PutObject(2);
    FxMeshPartDesc m = Plain();
    // The sideways axes have speed zero, so x shows the target scale alone: 1 × 3 = 3.
    m.scaleSpeed = {0, -60, 0}; // y below zero after one frame
    FxBundleDesc desc;
    m.shapeName = "obj.fxshape";
    desc.scaleToTarget = true;
    desc.slots = {Slot(m)};
    ASSERT_TRUE(rig.bundle.LoadFromFile(rig.scene.PutBundle("m.fxb", desc)));
    // The scale goes in before the trigger. Start triggers at once, so the bundle is loaded by
    // hand here.
    rig.bundle.SetScale(3.0f);
    rig.bundle.Trigger(0, 0, 0, -1);
    rig.bundle.Tick();
    const __Matrix44& extra = static_cast<CR4FXPartMesh*>(rig.bundle.Part(0))->Shape()->ExtraMatrix();
    EXPECT_FLOAT_EQ(extra.m[0][0], 3.0f);
    // A negative scale would turn the mesh inside out, so the axis stops at zero before or after
    // the target scale is applied.
    EXPECT_FLOAT_EQ(extra.m[1][1], 0.0f);
}

TEST(CR4FXPartMesh, FadeWritesOnlyTheVerticesOfTheCurrentLevel)
{
    MeshRig rig;
    rig.PutObject(6);
    FxMeshPartDesc m = Plain();
    m.header.fadeIn = 1.0f;
    CR4FXPartMesh* part = rig.Start(m);
    CR4FXPMeshInstance& instance = part->Shape()->Part(0)->MeshInstance;
    // Leaves vertices 0 to 2 in use; vertex 7 lies beyond them.
    instance.SetLODByNumVertices(3);
    rig.bundle.Tick();
    const std::uint32_t alpha = instance.Vertices()[0].color >> 24;
    // Two ticks into a fade-in of one second the alpha lies strictly between its ends.
    EXPECT_GT(alpha, 0u);
    EXPECT_LT(alpha, 255u);
    EXPECT_EQ(instance.Vertices()[7].color, 0xFFFFFFFFu) << "a vertex beyond the level keeps its colour";
}

} // namespace
