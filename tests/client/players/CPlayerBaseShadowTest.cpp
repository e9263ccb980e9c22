// The ground shadow: the light by the sun's angle, the mask of cast vertices, its texture and the quad.
#include "client/players/CPlayerBase.h"

#include "tests/client/players/PlayerTestKit.h"

#include <cfloat>
#include <cmath>

using namespace wf::gfx;

namespace {

constexpr float kPi = 3.14159265f;

int SetBits(const CPlayerBase& c)
{
    int n = 0;
    for (int r = 0; r < CPlayerBase::kShadowSide; ++r)
        n += __builtin_popcount(c.ShadowRow(r));
    return n;
}

} // namespace

TEST(PlayerShadow, TheSunsAngleGivesTheLight)
{
    struct Case {
        float angle;
        float x, y;
    } cases[] = {
        {kPi / 2, 0.0f, -1.0f},                                              // D 90: straight down
        {0.5f, -std::cos(50 * kPi / 180), -std::sin(50 * kPi / 180)},        // D 28, raised to 50
        {2.5f, -std::cos(130 * kPi / 180), -std::sin(130 * kPi / 180)},      // D 143, lowered to 130
        {1.2f, -std::cos(68 * kPi / 180), -std::sin(68 * kPi / 180)},        // D 68 as it is
        {5.0f, -std::cos(106 * kPi / 180), -std::sin(106 * kPi / 180)},      // 286 degrees: D 106
        {3.5f, -std::cos(130 * kPi / 180), -std::sin(130 * kPi / 180)},      // folded back to 2.78: D 159 -> 130
    };
    for (const Case& c : cases) {
        const __Vector3 light = ShadowLightDirection(c.angle);
        EXPECT_NEAR(light.x, c.x, 1e-5f) << c.angle;
        EXPECT_NEAR(light.y, c.y, 1e-5f) << c.angle;
        EXPECT_FLOAT_EQ(light.z, 0.0f);
    }
    // Negative angles (night, a world without sky) light from below: no shadow reaches the ground.
    EXPECT_GT(ShadowLightDirection(-0.3f).y, 0.0f);
    EXPECT_GT(ShadowLightDirection(-FLT_MAX).y, 0.0f);
}

TEST(PlayerShadow, AModelNearTheCameraCastsAShadowUnderItAndPutsTheDeviceBack)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {2, 0, 3});
    ASSERT_LE(c.Model().ChrLOD(), 1);
    c.Model().Render();
    kit.device.ClearLog();
    const DeviceState before = kit.device.CaptureState();
    c.RenderShadow(kPi / 2);

    // Straight down the body covers a few texels in the middle of the mask.
    const int overhead = SetBits(c);
    EXPECT_GT(overhead, 0);
    EXPECT_NE(c.ShadowRow(16) | c.ShadowRow(15) | c.ShadowRow(17), 0u);
    EXPECT_EQ(c.ShadowRow(0), 0u) << "row 0 is never set";
    // A low sun from the side casts a longer shadow.
    c.RenderShadow(0.5f);
    const int bits = SetBits(c);
    EXPECT_GT(bits, overhead);
    for (int r = 0; r < CPlayerBase::kShadowSide; ++r)
        EXPECT_EQ(c.ShadowRow(r) & 1u, 0u) << "column 0 is never set";

    LockedRect locked;
    ASSERT_TRUE(c.ShadowTexture().Texture()->LockRect(0, locked));
    int dark = 0;
    for (int r = 0; r < CPlayerBase::kShadowSide; ++r)
        for (int col = 0; col < CPlayerBase::kShadowSide; ++col) {
            const std::uint16_t texel = reinterpret_cast<const std::uint16_t*>(locked.bits + r * locked.pitch)[col];
            EXPECT_EQ(texel, (c.ShadowRow(r) >> col) & 1u ? 0xA000 : 0);
            dark += texel != 0;
        }
    c.ShadowTexture().Texture()->UnlockRect(0);
    EXPECT_EQ(dark, bits);

    ASSERT_EQ(kit.device.Draws().size(), 2u);
    const RecordedDraw& draw = kit.device.Draws()[1];
    EXPECT_EQ(draw.primCount, 2u);
    EXPECT_EQ(draw.state.Get(RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(draw.state.stages[0].texture, c.ShadowTexture().Texture());
    // The drawn quad: half the cast square, on the ground a little above it, around the character.
    EXPECT_NEAR(c.ShadowQuadWorld()[1].v.x - c.ShadowQuadWorld()[0].v.x, 4.6f, 1e-4f);
    EXPECT_NEAR(c.ShadowQuadWorld()[0].v.y, 0.1f, 1e-4f);
    EXPECT_NEAR((c.ShadowQuadWorld()[0].v.x + c.ShadowQuadWorld()[2].v.x) / 2, 2.0f, 1e-4f);
    const DeviceState after = kit.device.CaptureState();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.Get(TransformType::World), before.Get(TransformType::World));
    EXPECT_TRUE(kit.device.Misuses().empty());
}

TEST(PlayerShadow, NightFarModelsAndModelsWithoutASkeletonCastNothing)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    c.RenderShadow(-FLT_MAX);
    EXPECT_EQ(SetBits(c), 0) << "a light from below reaches no ground";

    kit.device.ClearLog();
    c.Model().SetChrLOD(2);
    c.RenderShadow(kPi / 2);
    EXPECT_TRUE(kit.device.Draws().empty());
    CPlayerNPC empty;
    empty.RenderShadow(kPi / 2);
    EXPECT_TRUE(kit.device.Draws().empty());
}

TEST(PlayerShadow, LargeModelsCastOntoALargerSquare)
{
    PlayerKit kit;
    CPlayerNPC giant;
    kit.Dress(giant, {0, 0, 0});
    giant.Model().SetScale(3, 3, 3);
    giant.Model().Tick();
    ASSERT_GT(giant.Radius() * giant.Height(), 6.6f);
    if (giant.Model().ChrLOD() > 1)
        giant.Model().SetChrLOD(1);
    giant.RenderShadow(kPi / 2);
    EXPECT_FLOAT_EQ(giant.ShadowSizeFactor(), 2.2f);
    EXPECT_NEAR(giant.ShadowQuadWorld()[1].v.x - giant.ShadowQuadWorld()[0].v.x, 0.82f * 2.2f * 9.2f, 1e-3f);
    EXPECT_GT(SetBits(giant), 0);

    // On a slope the drawn quad tilts with the ground.
    kit.world.slopeX = 0.5f;
    giant.RenderShadow(kPi / 2);
    EXPECT_NE(giant.ShadowQuadWorld()[0].v.y, giant.ShadowQuadWorld()[1].v.y);
}
