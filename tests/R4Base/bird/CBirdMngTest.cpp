/*
 * Loads bird lists and bird files written to a test directory, then steps the birds with a set
 * FrameTime and checks flight, facing, calls and drawing. A list gives a count and file names, and
 * each bird file names a shape and its path around a pivot. A bird whose file can't be used stays
 * in the list without a shape, so m_pShape must be tested before use. Load has to come before
 * Tick, and Tick before Render.
 */
#include "R4Base/bird/CBirdMng.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/shape/CR4Shape.h"
#include "tests/support/WorldFiles.h"
#include "tools/fixtures/BirdWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fixture provides one box-mesh shape that the bird files refer to. FrameTime and the camera
// are globals, so TearDown puts FrameTime back to its saved value and the camera to its default.
class BirdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.PutBoxMesh("bird.r4pmesh", {-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f});
        fixtures::ShapeDesc s;
        fixtures::ShapePartDesc part;
        part.mesh = "bird.r4pmesh";
        s.parts = {part};
        files.PutShape("misc/bird/crow.r4shape", s);
        // The camera looks at the usual pivot from 60 units away, so a bird circling within 10
        // units is in view when drawn.
        LookAt({0, 20, -60}, {0, 20, 0});
        saved = FrameTime;
        // A fixed seed makes the birds' random speeds the same on each run.
        R4SeedRand(3);
    }
    void TearDown() override
    {
        FrameTime = saved;
        CurrentCameraData = __CameraData::Default();
    }
    void PutText(const std::string& name, const std::string& text) const { files.Dir().WriteFile(name, text); }
    // Passing nullopt as speed makes a bird file without one, which is a different case from the
    // default of 5.
    void PutBird(const std::string& name, const __Vector3& pivot, float radius = 10.0f,
                 std::optional<float> speed = 5.0f) const
    {
        fixtures::BirdDesc b;
        b.shape = "misc\\bird\\crow.r4shape";
        b.pivot = pivot;
        b.radius = radius;
        b.speed = speed;
        PutText(name, fixtures::BirdFileText(b));
    }

    WorldDeviceScope scope;
    WorldFiles files;
    float saved = 0;
};

TEST_F(BirdTest, ListPathComesFromTheTerrainName)
{
    EXPECT_EQ(CBirdMng::ListPathForTerrain("zone01"), "misc\\bird\\zone01_Bird.lst");
    // The folder "v1.0" has a dot of its own, so the extension must be cut from the file name and
    // not from the first dot in the path.
    EXPECT_EQ(CBirdMng::ListPathForTerrain("Map\\v1.0\\zone01.r4terrain"), "misc\\bird\\zone01_Bird.lst");
}

TEST_F(BirdTest, AListCountingMoreBirdsThanItNamesRepeatsTheLastName)
{
    PutBird("misc/bird/a.txt", {0, 20, 0});
    PutBird("misc/bird/b.txt", {50, 30, 0});
    PutText("misc/bird/zone_Bird.lst", fixtures::BirdListText({"misc\\bird\\a.txt", "misc\\bird\\b.txt"}, 3));
    CBirdMng birds;
    birds.Load("misc\\bird\\zone_Bird.lst");
    ASSERT_EQ(birds.Birds().size(), 3u);
    EXPECT_EQ(birds.Birds()[0]->m_vPivot, (__Vector3{0, 20, 0}));
    EXPECT_EQ(birds.Birds()[1]->m_vPivot, (__Vector3{50, 30, 0}));
    EXPECT_EQ(birds.Birds()[2]->m_vPivot, (__Vector3{50, 30, 0}));
    for (const auto& b : birds.Birds()) {
        ASSERT_NE(b->m_pShape, nullptr);
        EXPECT_EQ(b->m_pShape->PartCount(), 1);
        // The turning speed is speed over radius: 5 / 10 = 0.5 radians a second. The other four
        // speeds are random, so their ranges are checked.
        EXPECT_FLOAT_EQ(b->m_fRadianSpeedA, 0.5f);
        EXPECT_GE(b->m_fRadianSpeedB, 0.1f);
        EXPECT_LE(b->m_fRadianSpeedB, 0.2999f);
        EXPECT_GE(b->m_fRadianSpeedC, 0.02f);
        EXPECT_LE(b->m_fRadianSpeedC, 0.05999f);
        EXPECT_GE(b->m_fRadianSpeedD, 0.35f);
        EXPECT_LE(b->m_fRadianSpeedD, 0.6499f);
        EXPECT_GE(b->m_fRadianSpeedE, 0.18f);
        EXPECT_LE(b->m_fRadianSpeedE, 0.5299f);
    }
}

TEST_F(BirdTest, ListsAndFilesThatGiveNoBirdOrNoShape)
{
    // The usable bird stands after the bad ones in several lists, to show that one failure doesn't
    // stop the rest from loading.
    PutBird("good.txt", {0, 20, 0});
    PutBird("flat.txt", {0, 20, 0}, 0.0f);
    PutBird("inverted.txt", {0, 20, 0}, -3.0f);
    PutText("short.txt", "ResourceName = misc\\bird\\crow.r4shape\nPivot = 1 2 3\n");
    PutText("longname.txt", "ResourceName = " + std::string(300, 'x') + "\nPivot = 1 2 3\nRadius = 5\nRadiusY = 1\n");
    PutText("nan.txt", "ResourceName = misc\\bird\\crow.r4shape\nPivot = nan 2 3\nRadius = 5\nRadiusY = 1\n");
    struct Case {
        const char* what;
        std::string list;
        std::vector<bool> shapes; // one per bird
    } cases[] = {
        {"count 0", "count = 0\ngood.txt\n", {}},
        {"no count line", "birds: 1\ngood.txt\n", {}},
        {"huge count is capped", "count = 100000\ngood.txt\n", std::vector<bool>(CBirdMng::MaxBirds, true)},
        {"radius 0 or less", "count = 3\nflat.txt\ninverted.txt\ngood.txt\n", {false, false, true}},
        {"file cut short", "count = 1\nshort.txt\n", {false}},
        {"missing file", "count = 1\nnone.txt\n", {false}},
        {"resource name too long", "count = 1\nlongname.txt\n", {false}},
        {"number that is no number", "count = 1\nnan.txt\n", {false}},
        {"list name too long", "count = 2\n" + std::string(261, 'y') + "\ngood.txt\n", {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutText("list.lst", c.list);
        CBirdMng birds;
        birds.Load("list.lst");
        // The size is checked first: a failed bird still counts, and only its shape is missing.
        ASSERT_EQ(birds.Birds().size(), c.shapes.size());
        for (std::size_t i = 0; i < c.shapes.size(); ++i)
            EXPECT_EQ(birds.Birds()[i]->m_pShape != nullptr, c.shapes[i]) << i;
    }
    CBirdMng none;
    none.Load("missing.lst");
    EXPECT_TRUE(none.Birds().empty());
}

TEST_F(BirdTest, BirdsFlyAroundTheirPivotFacingTheirWay)
{
    PutBird("a.txt", {0, 20, 0}, 10.0f);
    CBird bird;
    bird.Load("a.txt");
    ASSERT_NE(bird.m_pShape, nullptr);
    // At 0.5 radians a second each tick turns the bird 0.25 radians. Forty ticks make 10 radians,
    // more than a full turn of about 6.28, so the wrap of m_fAngleA is covered too.
    FrameTime = 0.5f;
    for (int i = 0; i < 40; ++i) {
        bird.Tick();
        const __Vector3 p = bird.m_pShape->Position();
        const float dx = p.x, dz = p.z;
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), 10.0f + 1e-3f);
        EXPECT_LE(std::fabs(p.y - 20.0f), 1.0f + 1e-4f);
        EXPECT_LE(bird.m_fAngleA, 2 * R4_PI);
    }
    // The shape's forward axis (+z) points where the bird goes next.
    const __Vector3 before = bird.m_pShape->Position();
    // Over a millisecond the path is nearly straight, so the step between two positions gives the
    // direction of flight.
    FrameTime = 0.001f;
    bird.Tick();
    __Vector3 step = bird.m_pShape->Position() - before;
    // Height is left out because the bird faces along its horizontal course and doesn't pitch with
    // the rise and fall.
    step.y = 0;
    Vec3Normalize(&step);
    const __Vector3 forward = Vec3TransformNormal({0, 0, 1}, bird.m_pShape->Matrix());
    EXPECT_NEAR(forward.x, step.x, 1e-2f);
    EXPECT_NEAR(forward.z, step.z, 1e-2f);
}

TEST_F(BirdTest, WithoutSpeedABirdOnlySwingsAlongX)
{
    PutBird("still.txt", {5, 20, 7}, 10.0f, std::nullopt);
    CBird bird;
    bird.Load("still.txt");
    ASSERT_NE(bird.m_pShape, nullptr);
    FrameTime = 0.25f;
    for (int i = 0; i < 20; ++i) {
        bird.Tick();
        // With no speed the circling angle stays at 0, which holds z at the pivot's 7, while the
        // swing still moves x away from 5.
        EXPECT_EQ(bird.m_fAngleA, 0.0f);
        EXPECT_FLOAT_EQ(bird.m_pShape->Position().z, 7.0f);
    }
    EXPECT_NE(bird.m_pShape->Position().x, 5.0f);
}

TEST_F(BirdTest, CallsComeAfterThirtySecondsThenEveryThirtyToFortyNine)
{
    PutBird("a.txt", {0, 20, 0});
    CBird bird;
    bird.Load("a.txt");
    CR4SndMgr silent; // no device: the call is a sound that plays nothing
    CR4SndObj call(silent);
    bird.m_pSnd = &call;
    FrameTime = 1.0f;
    std::vector<int> callTimes;
    for (int second = 1; second <= 200; ++second) {
        const float before = bird.m_fCallTimer;
        bird.Tick();
        // The timer grows with each tick, so a drop means that a call was made and the wait began
        // again.
        if (bird.m_fCallTimer < before)
            callTimes.push_back(second);
    }
    // Locals are destroyed in reverse order, so the sound goes before the bird. The pointer is
    // cleared so the bird's destructor doesn't find a dead object.
    bird.m_pSnd = nullptr;
    // Even with the longest waits the calls fall at 31, 81, 131 and 181, so 200 seconds hold at
    // least four.
    ASSERT_GE(callTimes.size(), 4u);
    // The timer has to pass 30, not just reach it, so with ticks of one second the first call
    // falls on the 31st. In the same way, waits of 30 to 49 seconds give gaps of 31 to 50.
    EXPECT_EQ(callTimes[0], 31);
    for (std::size_t i = 1; i < callTimes.size(); ++i) {
        EXPECT_GE(callTimes[i] - callTimes[i - 1], 31);
        EXPECT_LE(callTimes[i] - callTimes[i - 1], 50);
    }
}

TEST_F(BirdTest, BirdsWithShapesAreDrawnInListOrder)
{
    PutBird("a.txt", {0, 20, 0});
    PutBird("flat.txt", {0, 20, 0}, 0.0f);
    PutText("list.lst", "count = 2\nflat.txt\na.txt\n");
    CBirdMng birds;
    birds.Load("list.lst");
    birds.Tick();
    birds.Render();
    // The flat bird has no shape and is passed over; the other has one part, which makes a single
    // draw.
    EXPECT_EQ(scope.device.Draws().size(), 1u);
}

} // namespace
