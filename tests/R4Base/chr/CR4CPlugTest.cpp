// Plugs: the first section (type, joint, placement, material, mesh by extension, texture), the weapon
// section with its embedded glow mesh, the cloak plug, refusals, and the material flags around a draw.
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/resource/CR4Mng.h"

#include "tests/R4Base/chr/ChrFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace wf::gfx;

// Stores one mesh of each kind: a fan as the progressive blade.r4pmesh and a single triangle as
// the plain cape.r4mesh. The extension alone tells a plug which kind to load.
void PutMeshes(const MeshFiles& files)
{
    fixtures::BinaryWriter pm;
    fixtures::WriteProgressiveMesh(pm, fixtures::MakeFanProgressiveMesh(4));
    files.Put("blade.r4pmesh", pm);
    fixtures::BinaryWriter plain;
    fixtures::WritePlainMesh(plain, {{{{0, 0, 0}, {0, 0, -1}, 0, 0}, {{1, 0, 0}, {0, 0, -1}, 1, 0}, {{0, 1, 0}, {0, 0, -1}, 0, 1}},
                                     {0, 1, 2}});
    files.Put("cape.r4mesh", plain);
}

fixtures::BinaryWriter PlugFile(const fixtures::PlugDesc& desc)
{
    fixtures::BinaryWriter w;
    fixtures::WritePlug(w, desc);
    return w;
}

TEST(CR4CPlug, FirstSectionPlacesTheMeshOnItsJoint)
{
    MeshFiles files;
    PutMeshes(files);
    fixtures::PlugDesc desc;
    desc.name = "sword";
    desc.joint = 7;
    desc.offset = {1, 0, 0};
    desc.scale = {2, 2, 2};
    MatrixRotationY(&desc.rotation, R4_PI / 2);
    desc.mesh = "Blade.R4PMESH";
    CR4CPlug plug;
    ASSERT_TRUE(plug.LoadFromFile(files.Put("sword.r4cplug", PlugFile(desc))));
    EXPECT_EQ(plug.Name(), "sword");
    EXPECT_EQ(plug.m_nJointIndex, 7);
    ASSERT_NE(plug.PMeshInstance().Mesh(), nullptr); // the extension in capitals still names a progressive mesh
    // The mesh is registered under its name in lower case, whatever letters the plug file used.
    EXPECT_EQ(plug.PMeshInstance().Mesh()->FileName(), "blade.r4pmesh");
    // Two units from the joint along its x axis; the rotation comes after the scale.
    const __Vector3 p = Vec3TransformCoord({0, 0, 0}, plug.LocalMatrix());
    // The offset (1, 0, 0) is doubled by the scale but not turned, so the joint's origin lands at
    // x = 2.
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    const __Vector3 x = Vec3TransformNormal({1, 0, 0}, plug.LocalMatrix());
    // A quarter turn about y takes the x axis to -z, and the scale makes it 2 long.
    EXPECT_NEAR(x.z, -2.0f, 1e-5f);

    struct Case {
        std::int32_t type;
        // The type the plug ends up with: 10 is kept, while 11 and -1 are not accepted and become
        // 0 without failing the load.
        std::int32_t stored;
        std::string mesh;
        // Tells which of the two mesh slots is filled. An extension that is neither kind fills
        // none, and the load still succeeds.
        bool progressive, plain;
    } cases[] = {
        {10, 10, "cape.r4mesh", false, true},
        {11, 0, "blade.obj", false, false},
        {-1, 0, "", false, false},
    };
    for (const Case& c : cases) {
        desc.plugType = c.type;
        desc.mesh = c.mesh;
        // A fresh plug for each case, because a load without a mesh name would keep the mesh of
        // the case before.
        CR4CPlug other;
        ASSERT_TRUE(other.LoadFromFile(files.Put("other.r4cplug", PlugFile(desc))));
        EXPECT_EQ(other.m_ePlugType, c.stored) << c.type;
        EXPECT_EQ(other.PMeshInstance().Mesh() != nullptr, c.progressive) << c.mesh;
        EXPECT_EQ(other.Mesh() != nullptr, c.plain) << c.mesh;
    }
    // Loading again without a mesh name keeps the mesh.
    desc.mesh = "";
    // Remembered to show that the second load leaves the very same mesh in place and does not
    // fetch it anew.
    CR4PMesh* shown = plug.PMeshInstance().Mesh();
    ASSERT_TRUE(plug.LoadFromFile(files.Put("again.r4cplug", PlugFile(desc))));
    EXPECT_EQ(plug.PMeshInstance().Mesh(), shown);
}

TEST(CR4CPlug, WeaponSectionAndEmbeddedGlowMesh)
{
    MeshFiles files;
    fixtures::PlugDesc desc;
    desc.traceSteps = 6;
    desc.traceColour = 0x80FF8040;
    desc.traceNear = 0.5f;
    desc.traceFar = 1.5f;
    desc.embedded = fixtures::MakeFanProgressiveMesh(3);
    CR4CPlug plug;
    ASSERT_TRUE(plug.LoadFromFile(files.Put("axe.r4cplug", PlugFile(desc))));
    EXPECT_EQ(plug.m_nTraceStep, 6);
    EXPECT_EQ(plug.m_crTrace, 0x80FF8040u);
    EXPECT_EQ(plug.m_fTrace1, 1.5f);
    const CR4PMesh* glow = plug.GlowInstance().Mesh();
    ASSERT_NE(glow, nullptr);
    // An embedded mesh has no file of its own and is registered under a generated name. rfind from
    // position 0 returns 0 only if the name starts with this prefix.
    EXPECT_EQ(glow->FileName().rfind("temp_plug_", 0), 0u);
    // The generated name makes the mesh an ordinary entry of the manager, which is what lets it be
    // given back like one read from a file.
    EXPECT_EQ(CR4Mng<CR4PMesh>::Instance().Find(glow->FileName()), glow);
    EXPECT_TRUE(plug.EffectName().empty());

    // A second embedded mesh gets the next name; the first is given back.
    const std::string first = glow->FileName();
    // This load gives up the first glow mesh, so its name was copied beforehand, and the glow
    // pointer must not be used from here on.
    ASSERT_TRUE(plug.LoadFromFile(files.Put("axe2.r4cplug", PlugFile(desc))));
    EXPECT_NE(plug.GlowInstance().Mesh()->FileName(), first);
    EXPECT_EQ(CR4Mng<CR4PMesh>::Instance().Find(first), nullptr);

    // No trace: neither colour nor lengths are read, and the flag follows at once.
    desc.traceSteps = -4;
    desc.embedded.reset();
    CR4CPlug plain;
    ASSERT_TRUE(plain.LoadFromFile(files.Put("club.r4cplug", PlugFile(desc))));
    // A negative step count is taken as 0 and not refused. If the loader still read a colour or
    // lengths, it would take later bytes for them and lose its place in the file.
    EXPECT_EQ(plain.m_nTraceStep, 0);
    EXPECT_EQ(plain.GlowInstance().Mesh(), nullptr);

    // An effect that cannot be loaded is absent and resets the trace colour.
    plug.SetEffects("fx\\missing.fxb", "", 0xFF00FF00);
    EXPECT_EQ(plug.EffectBundle(), nullptr);
    EXPECT_TRUE(plug.EffectName().empty());
    // The green passed in is not kept: without a main effect the trace turns opaque white,
    // replacing even the file's own colour.
    EXPECT_EQ(plug.m_crTrace, 0xFFFFFFFFu);
}

TEST(CR4CPlug, RefusesLongNamesAndEndlessTraces)
{
    MeshFiles files;
    fixtures::PlugDesc longMesh;
    longMesh.mesh = std::string(512, 'm');
    fixtures::PlugDesc longTexture;
    longTexture.texture = std::string(600, 't');
    fixtures::PlugDesc endless;
    // One step above the limit; the 257 in the expected message puts that limit at 256.
    endless.traceSteps = CR4CPlug::MaxTraceSteps + 1;
    struct Case {
        const char* name;
        fixtures::PlugDesc desc;
        const char* reason;
    } cases[] = {
        {"mesh", longMesh, "mesh name of 512 bytes"},
        {"texture", longTexture, "texture name of 600 bytes"},
        {"trace", endless, "trace step count 257"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CR4CPlug plug;
        EXPECT_FALSE(plug.LoadFromFile(files.Put("bad.r4cplug", PlugFile(c.desc)))) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        // The refused count must not stay behind in the plug, where it would size a trace.
        EXPECT_EQ(plug.m_nTraceStep, 0) << c.name;
    }
}

TEST(CR4CPlug_Cloak, NeedsAPlainMesh)
{
    MeshFiles files;
    PutMeshes(files);
    fixtures::PlugDesc desc;
    // The file holds the first section alone, which is all a cloak needs to load.
    desc.weaponSection = false;
    desc.joint = 13;
    desc.mesh = "cape.r4mesh";
    CR4CPlug_Cloak cloak;
    ASSERT_TRUE(cloak.LoadFromFile(files.Put("cloak.r4cplug", PlugFile(desc))));
    ASSERT_NE(cloak.Mesh(), nullptr);
    EXPECT_EQ(cloak.Mesh()->VertexCount(), 3);

    desc.mesh = "blade.r4pmesh";
    CR4CPlug_Cloak other;
    // The named mesh exists and is readable; the load fails because a progressive mesh leaves the
    // plain mesh slot empty.
    EXPECT_FALSE(other.LoadFromFile(files.Put("nocape.r4cplug", PlugFile(desc))));
    EXPECT_EQ(other.PMeshInstance().Mesh(), nullptr); // the failed load released what it took
}

TEST(CR4CPlug, MaterialFlagsHoldForTheDrawOnly)
{
    MeshFiles files;
    PutMeshes(files);
    chrtest::ChrDevice scope;
    RecordingDevice& d = scope.device;
    fixtures::PlugDesc desc;
    desc.mesh = "blade.r4pmesh";
    // Three flags at once, each tied to a different device state: blending, fog and culling.
    desc.material.nRenderFlags = MTL_ALPHABLEND | MTL_NOFOG | MTL_TWOSIDED;
    desc.material.dwSrcBlend = Blend::One;
    desc.material.dwDestBlend = Blend::InvSrcColor;
    CR4CPlug plug;
    ASSERT_TRUE(plug.LoadFromFile(files.Put("glass.r4cplug", PlugFile(desc))));
    // Fog and culling start out opposite to what the material asks for, so both the change during
    // the draw and the return afterwards can be seen.
    d.SetRenderState(RenderState::FogEnable, 1);
    d.SetRenderState(RenderState::CullMode, Cull::CCW);
    plug.SetMeshLOD(0.0f); // full detail: the coarsest level is a single triangle, which is not drawn
    const __Matrix44 world = __Matrix44::Identity();
    plug.Render(world, world);
    ASSERT_FALSE(d.Draws().empty());
    // This is the state recorded with the draw itself. The later GetRenderState calls read the
    // device after Render has returned, where the earlier values must be back.
    const DeviceState& s = d.Draws().back().state;
    EXPECT_EQ(s.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(s.Get(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(s.Get(RenderState::DestBlend), Blend::InvSrcColor);
    EXPECT_EQ(s.Get(RenderState::FogEnable), 0u);
    EXPECT_EQ(s.Get(RenderState::CullMode), Cull::None);
    // The test never set blending, so finding it off shows that the plug cleaned up its own
    // change.
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(d.GetRenderState(RenderState::FogEnable), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::CullMode), Cull::CCW);

    // A hidden plug draws nothing.
    const std::size_t draws = d.Draws().size();
    // Only visibility changes between the two calls, so an unchanged number of draws is due to it
    // alone.
    plug.m_bVisible = false;
    plug.Render(world, world);
    EXPECT_EQ(d.Draws().size(), draws);
}

} // namespace
