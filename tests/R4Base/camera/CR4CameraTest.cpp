/*
 * Drives cameras and a light through construction, ticking, applying, loading and release, then
 * reads the results from their records, the global camera record and the device. The fixture
 * points the global device at its own recorder with an 800 by 600 viewport and resets the global
 * record before each test. Order matters: setters come first, Tick derives matrices and planes
 * from them, and Apply hands the ticked record to the device and to CurrentCameraData. The load
 * test writes its records into memory and reads them from there.
 */
#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/CR4Light.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "platform/device/RecordingDevice.h"
#include "tools/fixtures/CameraWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace wf::gfx;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The camera reaches the device through this global pointer, so it must be set before a
        // test ticks or applies one. TearDown clears it because dev dies with the fixture.
        EngineDevice = &dev;
        dev.SetViewport(Viewport{0, 0, 800, 600, 0, 1});
        // Apply overwrites this global; without the reset a test would start from the record an
        // earlier one left.
        CurrentCameraData = __CameraData::Default();
    }
    void TearDown() override { EngineDevice = nullptr; }
    RecordingDevice dev;
};

TEST_F(CameraTest, ConstructionAndReleaseDefaults)
{
    CR4Camera cam;
    EXPECT_EQ(cam.EyePos(), (__Vector3{15, 5, -15}));
    EXPECT_EQ(cam.UpVector(), (__Vector3{0, 1, 0}));
    // 0.9599311 radians is 55 degrees.
    EXPECT_FLOAT_EQ(cam.Data().fFOV, 0.9599311f);
    EXPECT_FLOAT_EQ(cam.Data().fFP, 512.0f);
    // The aspect is unknown until a Tick has read the viewport.
    EXPECT_FLOAT_EQ(cam.Data().fAspect, 0.0f);
    EXPECT_TRUE(cam.FogEnabled());
    EXPECT_TRUE(cam.IsKindOf(OBJ_CAMERA) && cam.IsKindOf(OBJ_TRANSFORM));
    cam.SetEyePos({1, 2, 3});
    cam.SetFar(100);
    cam.Release();
    // Release does not restore the constructed state in full: the position and the far distance
    // return to their defaults, but the fog, on after construction, ends up off.
    EXPECT_FALSE(cam.FogEnabled());
    EXPECT_EQ(cam.EyePos(), (__Vector3{15, 5, -15}));
    EXPECT_FLOAT_EQ(cam.Data().fFP, 512.0f);
}

TEST_F(CameraTest, TickBuildsMatricesAndNormalisedPlanes)
{
    CR4Camera cam;
    cam.SetEyePos({0, 0, -10});
    cam.SetAtPos({0, 0, 0});
    cam.SetFar(100);
    cam.Tick(0.0f);
    const __CameraData& d = cam.Data();
    EXPECT_FLOAT_EQ(d.fAspect, 800.0f / 600.0f);
    EXPECT_EQ(d.vp.Width, 800u);
    // The sphere test sets a plane distance against a radius, which works only when the plane
    // normals have length 1.
    for (const auto& p : d.fFrustum)
        EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1.0f, 1e-5f);
    // The view maps the eye to the origin; its inverse maps back.
    EXPECT_NEAR(d.mtxView.m[3][2], 10.0f, 1e-5f);
    // Translation sits in row 3. The view adds 10 to z, so the eye gives -10 + 10 = 0, and the
    // inverse holds the eye position itself.
    EXPECT_NEAR(d.mtxViewInverse.m[3][2], -10.0f, 1e-5f);

    struct Case {
        __Vector3 centre;
        float radius;
        bool out;
    } cases[] = {
        {{0, 0, 0}, 1, false},      // straight ahead
        {{0, 0, -20}, 1, true},     // behind the eye
        {{500, 0, 0}, 1, true},     // far to the side
        {{0, 0, 85}, 1, false},     // just before the far plane
        {{0, 0, 200}, 50, true},    // beyond far + radius from the eye
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOutOfFrustum(d, c.centre, c.radius), c.out) << c.centre.z;

    // A sphere touching a plane from outside at exactly its radius is out.
    __CameraData flat = __CameraData::Default();
    // A far distance of 1000 keeps the distance check out of play, so the planes alone decide.
    flat.fFP = 1000;
    for (auto& p : flat.fFrustum)
        p = {0, 0, 1, 0};
    // The centre lies at signed distance -2, exactly minus the radius, and counts as out. At
    // -1.999 the sphere reaches 0.001 across the plane and is in.
    EXPECT_TRUE(IsOutOfFrustum(flat, {0, 0, -2}, 2.0f));
    EXPECT_FALSE(IsOutOfFrustum(flat, {0, 0, -1.999f}, 2.0f));

    CR4Camera degenerate;
    degenerate.SetEyePos({1, 1, 1});
    degenerate.SetAtPos({1, 1, 1});
    degenerate.Tick(0.0f); // no failure: the viewing direction is zero
    // The third column of the view matrix holds the viewing direction, so it must be zeros here
    // and not NaN from dividing by a zero length.
    for (int r = 0; r < 3; ++r)
        EXPECT_FLOAT_EQ(degenerate.Data().mtxView.m[r][2], 0.0f);
}

TEST_F(CameraTest, ApplySetsTransformsFogAndTheGlobalRecord)
{
    CR4Camera cam;
    cam.SetFar(200);
    // Fog is off, yet the checks below find its colour, modes and distances on the device: Apply
    // writes them regardless.
    cam.SetFog(false, 0xFF336699);
    cam.Tick(0.0f);
    cam.Apply();
    EXPECT_EQ(std::memcmp(&CurrentCameraData, &cam.Data(), sizeof(__CameraData)), 0);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogEnable), 0u);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogColor), 0xFF336699u);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogTableMode), Fog::Exp2);
    EXPECT_EQ(dev.GetRenderState(RenderState::FogVertexMode), Fog::Exp2);
    EXPECT_EQ(dev.GetRenderState(RenderState::RangeFogEnable), 1u);
    // Render states are 32-bit integers, so fog distances travel as the bit pattern of a float and
    // must be turned back before comparing.
    EXPECT_FLOAT_EQ(BitsFloat(dev.GetRenderState(RenderState::FogStart)), 150.0f);
    EXPECT_FLOAT_EQ(BitsFloat(dev.GetRenderState(RenderState::FogEnd)), 200.0f);
    EXPECT_FLOAT_EQ(BitsFloat(dev.GetRenderState(RenderState::FogDensity)), 1.0f / 74.0f);
    // A 1 at this place copies view-space z into w, as a left-handed perspective projection does.
    EXPECT_FLOAT_EQ(dev.GetTransform(TransformType::Projection).m[2][3], 1.0f);
}

TEST_F(CameraTest, CameraAndLightRecordsLoad)
{
    fixtures::TransformDesc t;
    t.name = "cam";
    t.position = {1, 2, 3};
    t.scale = {0, 1, 0};
    __CameraData data = __CameraData::Default();
    data.fFOV = 1.0f;
    data.fNP = 0.5f;
    data.fFP = 300.0f;
    fixtures::BinaryWriter w;
    fixtures::WriteCamera(w, t, {4, 5, 6}, data, 1, 0xFF102030);
    CR4Camera cam;
    FileReader r;
    ASSERT_TRUE(r.OpenMemory(w.Data().data(), w.Size()));
    ASSERT_TRUE(cam.Load(r));
    EXPECT_EQ(cam.EyePos(), (__Vector3{1, 2, 3}));
    EXPECT_EQ(cam.AtPos(), (__Vector3{4, 5, 6}));
    EXPECT_FLOAT_EQ(cam.Data().fFP, 300.0f);
    EXPECT_EQ(cam.FogColor(), 0xFF102030u);

    __LightRecord rec{};
    rec.Light.type = LightType::Directional;
    rec.Light.range = 33;
    rec.bOn = 1;
    rec.nNumber = 2;
    fixtures::BinaryWriter lw;
    t.position = {7, 8, 9};
    fixtures::WriteLight(lw, t, rec);
    CR4Light light;
    EXPECT_EQ(light.Record().Light.type, LightType::Point);
    FileReader lr;
    ASSERT_TRUE(lr.OpenMemory(lw.Data().data(), lw.Size()));
    ASSERT_TRUE(light.Load(lr));
    EXPECT_EQ(light.Record().nNumber, 2);
    EXPECT_FLOAT_EQ(light.Record().Light.range, 33.0f);
    // The record was written with a zero position, so the 9 can only come from the transform.
    light.Tick(0.0f); // the light follows its transform
    EXPECT_FLOAT_EQ(light.Record().Light.position.z, 9.0f);
    // SetPosition updates the transform and the record together, with no Tick in between.
    light.SetPosition(__Vector3{-1, 0, 1});
    EXPECT_FLOAT_EQ(light.Record().Light.position.x, -1.0f);
    EXPECT_FLOAT_EQ(light.Position().x, -1.0f);
    light.Release();
    EXPECT_EQ(light.Record().bOn, 0);
    EXPECT_FLOAT_EQ(light.Record().Light.range, 0.0f);
    EXPECT_EQ(light.Record().Light.type, LightType::Point);
}

} // namespace
