/*
 * Checks how billboard parts are read from file, animated, placed against the camera or the
 * ground, and drawn. BillboardRig.Start writes a one-billboard bundle, loads, triggers and ticks
 * it once, and hands back the part. Tests then render the bundle and look at the part's vertices,
 * the alpha queue or the recording device. Blended quads go into the shared alpha queue and reach
 * the device when that queue is rendered; unblended ones are drawn at once.
 */
#include "R4Base/fx/CR4FXPartBillBoard.h"

#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/CR4FXPartBillBoardGame.h"
#include "R4Base/math/R4Math.h"
#include "tests/R4Base/fx/FxTestKit.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct BillboardRig {
    FxScene scene;
    // A pointer, so a test can swap in a game bundle before it calls Start.
    std::unique_ptr<CR4FXBundle> bundle = std::make_unique<CR4FXBundle>();

    // Takes the description by value, so the texture fields set here do not reach the caller's
    // copy. With textured false the description keeps its own texture settings.
    CR4FXPartBillBoard* Start(FxBillboardDesc b, bool textured = true)
    {
        if (textured) {
            scene.PutTextures("bb", 1);
            b.header.textureCount = 1;
            b.header.textureName = "bb";
            // At 0 frames per second the single texture stays current however long the part runs.
            b.header.textureFps = 0.0f;
        }
        FxBundleDesc desc;
        desc.slots = {Slot(b)};
        if (!bundle->LoadFromFile(scene.PutBundle("bb.fxb", desc)))
            return nullptr;
        // A game bundle is started at a point with source -1, so the test needs no characters.
        if (auto* game = dynamic_cast<CR4FXBundleGame*>(bundle.get()))
            game->TriggerAt(-1, {0, 0, 1}, -1);
        else
            bundle->Trigger(0, 0, 0, -1);
        // The returned part has already been updated once; ticks in the tests come on top of this
        // one.
        bundle->Tick();
        return static_cast<CR4FXPartBillBoard*>(bundle->Part(0));
    }
};

TEST(CR4FXPartBillBoard, OlderVersionsKeepTheDefaultsOfTheFieldsTheyLack)
{
    struct Case {
        std::uint8_t version;
        bool vertical, grows, tilted;
    };
    // Every version gets the same description. Version 2 must ignore the growth and the local
    // matrix, version 4 takes the growth, and version 5 takes both.
    for (const Case c : {Case{2, false, false, false}, Case{4, true, true, false}, Case{5, true, true, true}}) {
        BillboardRig rig;
        FxBillboardDesc b;
        b.header.dataVersion = c.version;
        b.header.life = 5.0f;
        b.verticalOnly = true;
        b.sizeSpeed[0] = 3.0f;
        // A turn of one radian about z stays in the quad's plane but carries the corners sideways,
        // which makes it visible in x.
        const __Vector3 roll{0, 0, 1.0f};
        MatrixRotationEuler(&b.local, &roll);
        CR4FXPartBillBoard* part = rig.Start(b, false);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->CurrentWidth() > 1.0f, c.grows) << int(c.version);
        // A tilted local matrix moves the upper-left corner off (-w/2, h/2).
        EXPECT_EQ(std::fabs(part->Corner(0).x + part->CurrentWidth() / 2) > 1e-3f, c.tilted) << int(c.version);
    }
}

TEST(CR4FXPartBillBoard, WithoutLoopTheLastFrameEndsTheDrawing)
{
    BillboardRig rig;
    rig.scene.PutTextures("seq", 3);
    FxBillboardDesc b;
    // Five seconds of life, so the end of the frame sequence stops the drawing and not the end of
    // the part.
    b.header.life = 5.0f;
    b.header.textureCount = 3;
    b.header.textureName = "seq";
    b.header.textureFps = 30.0f;
    CR4FXPartBillBoard* part = rig.Start(b, false);
    rig.bundle->Render();
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 1);
    // The tick in Start plus these three take the frame number past the third and last texture.
    FxScene::Run(*rig.bundle, 3);
    EXPECT_EQ(part->Frame(), 4);
    rig.bundle->Render();
    // Nothing has emptied the queue, so the 1 is the record of the first Render and the second
    // added none.
    EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 1) << "frame 4 of 3 draws nothing";
}

TEST(CR4FXPartBillBoard, TwoQuadsAreOneQueuedFanOrTwoDirectFans)
{
    for (const bool blended : {true, false}) {
        BillboardRig rig;
        FxBillboardDesc b;
        b.header.life = 5.0f;
        b.quads = 2;
        // A zero flag word turns blending off and sends the quads straight to the device.
        if (!blended)
            b.header.renderFlags = 0;
        ASSERT_NE(rig.Start(b), nullptr);
        auto& device = rig.scene.scope.device;
        device.ClearLog();
        rig.bundle->Render();
        if (blended) {
            EXPECT_EQ(CR4AlphaPrimitiveManager::Count(), 1);
            // Queued quads reach the device only here. The two quads share one fan of 4 triangles,
            // where the direct path makes two fans of 2.
            CR4AlphaPrimitiveManager::Render();
            ASSERT_EQ(device.Draws().size(), 1u);
            EXPECT_EQ(device.Draws()[0].primCount, 4u);
            EXPECT_EQ(device.Draws()[0].type, wf::gfx::PrimitiveType::TriangleFan);
        } else {
            ASSERT_EQ(device.Draws().size(), 2u);
            EXPECT_EQ(device.Draws()[0].primCount, 2u);
            // Both direct fans lie on the same four corners.
            for (std::uint32_t v = 0; v < 4; ++v)
                EXPECT_EQ(device.Draws()[0].Position(v), device.Draws()[1].Position(v));
        }
    }
}

TEST(CR4FXPartBillBoard, CameraPullMovesTheQuadTowardTheEye)
{
    BillboardRig rig; // eye (0, 0, -10) looking at the origin, near plane 0.5
    FxBillboardDesc b;
    b.header.life = 5.0f;
    b.width = b.height = 0.0f; // the four corners sit on the drawn point
    b.pull = 4.0f;
    CR4FXPartBillBoard* part = rig.Start(b);
    rig.bundle->Render();
    // From z = 0 the quad moves 4 toward the eye at z = -10.
    EXPECT_NEAR(part->Vertices()[0].v.z, -4.0f, 1e-4f);

    b.pull = 0.0f;
    // A fresh rig for each pull, since Start loads and triggers the bundle it finds.
    BillboardRig exact;
    part = exact.Start(b);
    exact.bundle->Render();
    EXPECT_NEAR(part->Vertices()[0].v.z, 0.0f, 1e-4f) << "no pull: the true place";

    b.pull = 20.0f; // the eye is nearer than the pull
    BillboardRig close;
    part = close.Start(b);
    close.bundle->Render();
    // The full pull would put the quad at z = -20, behind the eye. It stays at 0.6 of the eye's
    // distance instead: -10 + 6 = -4.
    EXPECT_NEAR(part->Vertices()[0].v.z, -10.0f + 10.0f * 0.6f, 1e-4f);
}

TEST(CR4FXPartBillBoard, ScaleToTargetDropsTheTiltOutOfThePlane)
{
    FxBundleDesc desc;
    FxBillboardDesc b;
    b.header.life = 5.0f;
    // Left in place, this tilt would move the corners of a quad of height 1 by 0.5 × sin 1.2,
    // about 0.47, in depth, and twice that at scale 2.
    const __Vector3 tilt{1.2f, 0, 0};
    MatrixRotationEuler(&b.local, &tilt);
    BillboardRig rig;
    rig.scene.PutTextures("bb", 1);
    b.header.textureCount = 1;
    b.header.textureName = "bb";
    b.header.textureFps = 0.0f;
    desc.scaleToTarget = true;
    desc.slots = {Slot(b)};
    ASSERT_TRUE(rig.bundle->LoadFromFile(rig.scene.PutBundle("s.fxb", desc)));
    // Set between loading and triggering, which Start leaves no room for, so the steps are written
    // out here.
    rig.bundle->SetScale(2.0f);
    rig.bundle->Trigger(0, 0, 0, -1);
    rig.bundle->Tick();
    rig.bundle->Render();
    const auto* part = static_cast<CR4FXPartBillBoard*>(rig.bundle->Part(0));
    for (int v = 0; v < 4; ++v)
        EXPECT_NEAR(part->Vertices()[v].v.z, 0.0f, 1e-5f) << "facing the eye on -z, every corner stays at depth 0";
}

TEST(CR4FXPartBillBoard, GroundFlagStandsPlainOnes0Point01AndGameOnesOnTheWorld)
{
    FxBillboardDesc b;
    b.header.life = 5.0f;
    b.header.onGround = true;
    b.verticalOnly = true;
    b.header.headerVersion = 4;
    {
        BillboardRig rig;
        CR4FXPartBillBoard* part = rig.Start(b);
        rig.bundle->Render();
        // Vertices 2 and 3 are the lower edge. The ground flag puts that edge on the ground
        // height, not the centre of the quad.
        EXPECT_FLOAT_EQ(part->Vertices()[3].v.y, 0.01f);
        EXPECT_FLOAT_EQ(part->Vertices()[0].v.y, 0.01f + 1.0f) << "the quad keeps its height";
    }
    {
        BillboardRig rig;
        // Replaced before Start, because the game bundle creates the game version of the part
        // while loading.
        rig.bundle = std::make_unique<CR4FXBundleGame>();
        rig.scene.host.ground = [](float, float) { return 3.0f; };
        CR4FXPartBillBoard* part = rig.Start(b);
        ASSERT_NE(dynamic_cast<CR4FXPartBillBoardGame*>(part), nullptr);
        rig.bundle->Render();
        // World height 3 plus a lift of 0.1, against 0.01 for the plain part.
        EXPECT_FLOAT_EQ(part->Vertices()[2].v.y, 3.1f);
    }
}

TEST(CR4FXPartBillBoard, WithoutFadeInTheFirstTickShowsFullAlpha)
{
    BillboardRig rig;
    FxBillboardDesc b;
    b.header.life = 1.0f;
    CR4FXPartBillBoard* part = rig.Start(b);
    // Opaque white after one tick: a fade-in of zero length must not leave the first frame
    // transparent.
    EXPECT_EQ(part->Colour(), 0xFFFFFFFFu);
}

} // namespace
