/*
 * Feeds a CGameEng with camera input and frame updates and compares pitch, zoom, eye position, far
 * plane and lights with values worked out by hand. The fixture hands the engine a flat world
 * through a callback, so corrections of the eye can be predicted and counted. FrameTime and
 * CurrentCameraData are globals that the engine reads, so a test sets them before the call they
 * are meant to affect. Input methods change stored values per view mode, and UpdateCamera then
 * turns these into the state of the current camera and the lights.
 */
#include "R4Base/eng/CGameEng.h"

#include "R4Base/camera/CR4Camera.h"
#include "R4Base/camera/CR4Light.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "tests/support/EmptyWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDeg = 0.017453293f;

// A world whose ground lies at y = 1 and that records the corrections asked of it.
class FlatWorld : public EmptyWorld {
public:
    // Lifts the point to the ground plus offset and tells whether it had to. With an offset of
    // 0.7, a point at y -8 ends at 1.7, while one at that height or above is left alone.
    bool PushAboveGround(__Vector3& p, const __Vector3&, float offset) override
    {
        ++pushes;
        if (p.y >= 1.0f + offset)
            return false;
        p.y = 1.0f + offset;
        return true;
    }
    // Never finds a wall, so the ground is the one thing that can move the eye; the counter still
    // shows that the engine asked.
    bool CheckShapeCollision(__Vector3&, const __Vector3&, float) override
    {
        ++collisions;
        return false;
    }
    int pushes = 0, collisions = 0;
};

// One ARGB colour for each light, in the order of SetLights. Pure red, green and blue make a
// mixed-up index show in the light checks.
const std::uint32_t kDiffuse[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
const std::uint32_t kAmbient[3] = {0xFF808080, 0xFF404040, 0xFF202020};
// The identity rotation. The character then faces +z, so behind it means a smaller z and in front
// a larger one.
const __Quaternion kFacingZ{0, 0, 0, 1};

class GameEngTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One second a frame, so rates per second can be read directly as amounts.
        FrameTime = 1.0f;
        CurrentCameraData = __CameraData::Default();
        CurrentCameraData.fFOV = 1.2217305f;
        eng.SetWorldProvider([this] { return &world; });
    }
    // FrameTime is global and would otherwise carry over into later tests.
    void TearDown() override { FrameTime = 0.0f; }
    void Update(const __Vector3& target = {0, 0, 0}, float height = 2.0f, float sun = 0.0f)
    {
        eng.UpdateCamera(kDiffuse, kAmbient, 0xFF112233, target, kFacingZ, height, sun);
    }

    // Declared before eng, so it outlives the engine, whose callback gives out a pointer to it.
    FlatWorld world;
    CGameEng eng;
};

TEST_F(GameEngTest, StartsInTheOrbitModeWithItsCamera)
{
    ASSERT_NE(eng.CurrentCamera(), nullptr);
    EXPECT_FLOAT_EQ(eng.CurrentCamera()->Data().fFOV, 1.2217305f);
    EXPECT_TRUE(eng.CurrentCamera()->FogEnabled());
    EXPECT_EQ(eng.ViewMode(), 3);
    EXPECT_FLOAT_EQ(eng.Pitch(3), 25 * kDeg);
    // Pitch is stored separately for each mode, so the 25 degrees of mode 3 do not show up in mode
    // 0.
    EXPECT_FLOAT_EQ(eng.Pitch(0), 0.0f);
    EXPECT_FLOAT_EQ(eng.Distance3(), 7.0f);
    EXPECT_FLOAT_EQ(eng.Zoom(), 1.0f);
}

TEST_F(GameEngTest, PitchZoomAndYawStayWithinTheirLimits)
{
    struct Case {
        std::uint8_t mode;
        float low, high;
    } cases[] = {{0, -50 * kDeg, 70 * kDeg}, {1, -50 * kDeg, 70 * kDeg}, {2, -50 * kDeg, 70 * kDeg}, {3, 10 * kDeg, 70 * kDeg}};
    // An input of 100 goes far past either end, so what comes back is the limit itself. The lower
    // limit of mode 3 is above zero, which keeps the orbiting eye higher than the point it looks
    // at.
    for (const Case& c : cases) {
        eng.SetViewMode(c.mode);
        eng.CameraPitchAdd(100);
        EXPECT_NEAR(eng.Pitch(c.mode), c.high, 1e-6f) << int(c.mode);
        eng.CameraPitchAdd(-100);
        EXPECT_NEAR(eng.Pitch(c.mode), c.low, 1e-6f) << int(c.mode);
    }

    // Zoom input is scaled by the frame time: 1 * 0.1 takes 1.0 to 0.9, and the faster orbit mode
    // goes from 7.0 by 0.4 to 6.6.
    FrameTime = 0.1f;
    eng.SetViewMode(0);
    eng.CameraZoom(1);
    EXPECT_FLOAT_EQ(eng.Zoom(), 0.9f); // a positive delta brings the camera nearer
    eng.SetViewMode(3);
    eng.CameraZoom(1);
    EXPECT_FLOAT_EQ(eng.Distance3(), 6.6f); // four times as fast
    eng.CameraZoom(100);
    EXPECT_FLOAT_EQ(eng.Distance3(), 2.0f);
    eng.CameraZoom(-100);
    EXPECT_FLOAT_EQ(eng.Distance3(), 10.0f);
    eng.SetViewMode(1);
    eng.CameraZoom(1);
    // Mode 1 ignores zoom input: had it counted, the 0.9 left by mode 0 would now be 0.8.
    EXPECT_FLOAT_EQ(eng.Zoom(), 0.9f);
    EXPECT_FLOAT_EQ(eng.Distance3(), 10.0f);

    eng.CameraYawAdd(5); // outside the orbit mode: ignored
    EXPECT_FLOAT_EQ(eng.Yaw3(), 0.0f);
    eng.SetViewMode(3);
    // FrameTime is still 0.1, so each step adds 10 * 0.1 = 1 and a hundred steps make 100.
    for (int i = 0; i < 100; ++i)
        eng.CameraYawAdd(10);
    EXPECT_NEAR(eng.Yaw3(), 100.0f, 1e-3f); // no wrap
}

TEST_F(GameEngTest, ViewModesPlaceTheEye)
{
    const __Vector3 target{10, 5, 20};
    eng.SetViewMode(3);
    Update(target, 2.0f);
    const __Vector3 at = eng.AtComputed(), eye = eng.EyeComputed();
    EXPECT_FLOAT_EQ(at.y, 5 + 1.6f);
    const __Vector3 d = eye - at;
    // Pitch moves the eye on a sphere around the look-at point, so its distance from there stays
    // the orbit distance of 7.
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 7.0f, 1e-4f);
    EXPECT_GT(eye.y, at.y); // pitched down onto the character from above and behind
    EXPECT_LT(eye.z, at.z);
    EXPECT_EQ(eng.CurrentCamera()->AtPos(), at);

    eng.SetViewMode(1); // first person: at eye height, never corrected
    // The orbit update above may already have asked for corrections. Cleared here, the counters
    // speak for mode 1 and, further down, for a single update in mode 2.
    world.pushes = world.collisions = 0;
    Update(target, 2.0f);
    EXPECT_FLOAT_EQ(eng.EyeComputed().y, 5 + 1.9f);
    EXPECT_NEAR(eng.AtComputed().z, 21.0f, 1e-5f);
    EXPECT_EQ(world.pushes + world.collisions, 0);

    eng.SetViewMode(2); // in front, facing the character
    Update(target, 2.0f);
    EXPECT_GT(eng.EyeComputed().z, target.z);
    EXPECT_EQ(world.pushes, 1);
    EXPECT_EQ(world.collisions, 1);

    eng.SetViewMode(0); // behind, pushed above the ground while the stored eye stays as computed
    // The target lies far below the ground at y 1, so the computed eye is sure to need lifting.
    Update({0, -10, 0}, 2.0f);
    EXPECT_LT(eng.EyeComputed().z, 0.0f);
    EXPECT_LT(eng.EyeComputed().y, 1.0f);
    EXPECT_FLOAT_EQ(eng.CurrentCamera()->EyePos().y, 1.0f + 0.7f);
}

TEST_F(GameEngTest, FarPlaneEasesTowardItsTarget)
{
    eng.SetViewDistance(400);
    eng.SetFarTarget(0.25f);
    FrameTime = 1.0f;
    Update();
    // The first second covers a fifth of the gap: 1 - 0.75 / 5 = 0.85, which puts the far plane at
    // 400 * 0.85 = 340.
    EXPECT_FLOAT_EQ(eng.FarFactor(), 1.0f - 0.75f / 5);
    EXPECT_FLOAT_EQ(eng.CurrentCamera()->Data().fFP, 400 * eng.FarFactor());
    float previous = eng.FarFactor();
    for (int i = 0; i < 50; ++i) {
        Update();
        // The small margin lets two frames be equal once the steps become too small for a float.
        EXPECT_LT(eng.FarFactor(), previous + 1e-7f);
        EXPECT_GE(eng.FarFactor(), 0.25f);
        previous = eng.FarFactor();
    }
    FrameTime = 100.0f; // a step past the target stops on it
    Update();
    EXPECT_FLOAT_EQ(eng.FarFactor(), 0.25f);
    EXPECT_EQ(eng.CurrentCamera()->FogColor(), 0xFF112233u);
}

TEST_F(GameEngTest, LightsFollowTheSunAndTheCamera)
{
    CR4Light sun, second, point;
    eng.SetLights(&sun, &second, &point);
    CurrentCameraData.vEye = {1, 2, 3};
    Update({0, 0, 0}, 2.0f, 0.0f);
    const auto& d0 = sun.Record().Light.direction;
    EXPECT_NEAR(d0.x, -0.70710677f, 1e-5f);
    EXPECT_NEAR(d0.z, 0.70710677f, 1e-5f);
    EXPECT_FLOAT_EQ(sun.Record().Light.diffuse.r, 1.0f);
    // Colour bytes are divided by 255: 0x80 is 128, about 0.502, and 0xFF gives exactly 1.
    EXPECT_NEAR(sun.Record().Light.ambient.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(second.Record().Light.direction.y, -3.0f / std::sqrt(17.0f), 1e-5f);
    EXPECT_FLOAT_EQ(second.Record().Light.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(point.Record().Light.position.y, 18.0f);
    EXPECT_FLOAT_EQ(point.Record().Light.diffuse.b, 1.0f);

    // Without a current camera nothing moves.
    eng.SetCurrentCamera(nullptr);
    // Eye, pitch input and sun angle all change here, so an update that still ran would show in
    // the values below.
    CurrentCameraData.vEye = {50, 50, 50};
    eng.CameraPitchAdd(100);
    Update({0, 0, 0}, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(point.Record().Light.position.y, 18.0f);
    EXPECT_NEAR(sun.Record().Light.direction.x, -0.70710677f, 1e-5f);
    EXPECT_FLOAT_EQ(eng.Pitch(3), 25 * kDeg);
}

} // namespace
