// The per-frame update and the drawing of a character: ground, scale, turning, the struck tint, sounds at
// the animation's sound frames, the dying push, opacity, and the texts over the head.
#include "client/players/CPlayerBase.h"

#include "R4Base/chr/CR4AnimControl.h"
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/math/R4Random.h"
#include "client/players/ClanSymbols.h"
#include "tests/client/players/PlayerTestKit.h"
#include "tools/fixtures/CharacterWriter.h"

#include <cmath>

using wf::gfx::RenderState;

namespace {

// The kit's animation table with sound frames halfway through standing (idle) and dying, written beside
// the others.
void UseSoundTable(PlayerKit& kit, CPlayerBase& c)
{
    std::vector<__AnimEntry> table = fixtures::MakeHumanoidAnimations();
    for (int i : {0, 8, 9, 10}) {
        __AnimEntry& e = table[std::size_t(i)];
        // The midpoint keeps the sound frame clear of both ends: an animation running from frame 0
        // to 10 sounds at frame 5.
        e.fFrmSound0 = (e.fFrmStart + e.fFrmEnd) / 2.0f;
    }
    fixtures::BinaryWriter w;
    fixtures::WriteAnimTable(w, table);
    fixtures::SaveDataFile(kit.dir.Path(), "Chr\\sounds.r4anim", w);
    c.Model().SetAnimControl("Chr\\sounds.r4anim");
}

// Counts the draws that were blended and carried exactly this texture factor. A draw with the
// right factor but blending off would look opaque, so it does not count.
std::size_t DrawsWithTFactor(const wf::gfx::RecordingDevice& device, std::uint32_t factor)
{
    std::size_t n = 0;
    for (const wf::gfx::RecordedDraw& d : device.Draws())
        n += d.state.Get(RenderState::TextureFactor) == factor && d.state.Get(RenderState::AlphaBlendEnable) == 1;
    return n;
}

} // namespace

TEST(PlayerTick, ACharacterFallsToTheGroundAndGrowsToItsTargetScale)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 2, 0});
    c.m_fGroundHeight = 0.0f;
    c.CPlayerBase::Tick();
    // The first tick raises the fall speed from 0 to 0.98 and takes that speed straight off the
    // height: 2 - 0.98 = 1.02. The qualified call runs the base class's update alone.
    EXPECT_NEAR(c.Position().y, 1.02f, 1e-5f);
    EXPECT_NEAR(c.m_fFallSpeed, 0.98f, 1e-5f);
    // The speed must have grown for this tick to land: at a steady 0.98 the character would still
    // hang 0.04 above the ground. Landing also clears the speed, so the next fall starts from
    // rest.
    c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(c.Position().y, 0.0f);
    EXPECT_FLOAT_EQ(c.m_fFallSpeed, 0.0f);
    // Below the ground it is lifted onto it.
    c.m_fGroundHeight = 0.5f;
    c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(c.Position().y, 0.5f);

    c.m_fScaleTarget = 2.0f;
    for (int i = 0; i < 12; ++i)
        c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(c.Model().Scale().y, 2.0f);
    EXPECT_FLOAT_EQ(c.m_fScale, 2.0f);
    c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(c.Model().Scale().x, 2.0f);
}

TEST(PlayerTick, TurningTakesTheShorterWayThroughPi)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    c.m_fYaw = -3.0f;
    c.m_fYawNext = 3.0f;
    c.m_fTurnSpeed = 1.0f; // 0.1 a frame
    std::vector<float> yaws;
    // From -3 to 3 it is 6 radians through 0 but only 0.283 through pi. The yaw goes to -3.1, then
    // to -3.2, which is 3.083 after wrapping, and then onto 3.0, because the 0.083 left is less
    // than a step. The fourth tick must leave it there.
    for (int i = 0; i < 4; ++i) {
        c.CPlayerBase::Tick();
        yaws.push_back(c.m_fYaw);
    }
    EXPECT_NEAR(yaws[0], -3.1f, 1e-5f);
    for (float yaw : yaws)
        EXPECT_GT(std::fabs(yaw), 2.9f) << "never through 0";
    EXPECT_FLOAT_EQ(yaws.back(), 3.0f);
    EXPECT_NEAR(c.Model().Rotation().y, std::sin(1.5f), 1e-5f);
    // The dead do not turn.
    c.Action(PSA_DEAD, false, nullptr, true);
    c.m_fYawNext = 0.0f;
    c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(c.m_fYaw, 3.0f);
}

TEST(PlayerTick, TheStruckTintFadesBackToThePartsOwnColours)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    const CR4CPart& part = *c.Model().Part(0);
    const float own = part.m_MtlOrg.diffuse.g;
    // A tick is 0.1 s, so a flash of 0.4 s moves t on by 0.25 a tick. The colour is (1 - t) of the
    // flash and t of the part's own, and a finished flash sets the length back to 0.
    c.m_fFlashLength = 0.4f;
    c.m_fFlashColour[1] = 0.2f;
    c.CPlayerBase::Tick(); // t = 0: the flash colour
    EXPECT_FLOAT_EQ(part.m_Mtl.diffuse.g, 0.2f);
    c.CPlayerBase::Tick(); // t = 0.25
    EXPECT_NEAR(part.m_Mtl.diffuse.g, 0.75f * 0.2f + 0.25f * own, 1e-5f);
    for (int i = 0; i < 4; ++i)
        c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(part.m_Mtl.diffuse.g, own);
    EXPECT_FLOAT_EQ(c.m_fFlashLength, 0.0f);
}

TEST(PlayerTick, SoundsPlayAtTheirAnimationFrames)
{
    PlayerKit kit;
    kit.own.m_byZoneRule = 5;
    CPlayerOther* target = kit.AddUser(50, {0, 0, 2});
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    UseSoundTable(kit, c);
    c.InitSoundsAndFonts(0);
    // Both logs are emptied first, so what is counted afterwards comes from the action set just
    // before the call.
    const auto run = [&](int frames) {
        kit.host.played.clear();
        kit.host.oneShots.clear();
        for (int i = 0; i < frames; ++i)
            c.CPlayerBase::Tick();
    };
    c.Action(PSA_STAND, false, nullptr, true);
    run(30);
    const std::vector<int> standing = kit.host.PlayedIds();
    EXPECT_GE(std::count(standing.begin(), standing.end(), kIdle), 1);

    c.ActionMove(PSM_WALK);
    run(30);
    const std::vector<int> walking = kit.host.PlayedIds();
    EXPECT_GE(std::count(walking.begin(), walking.end(), kFootstep), 2);
    EXPECT_EQ(std::count(walking.begin(), walking.end(), kIdle), 0);
    // The own player plays its own footsteps.
    OwnFootstepSound = c.SoundFootstep();
    // The global now names this character's own footstep sound, and that match is what keeps the
    // base update from playing it, although the walk goes on as before.
    run(30);
    EXPECT_EQ(kit.host.played.size(), 0u);
    OwnFootstepSound = nullptr;

    c.ActionMove(PSM_STOP);
    c.m_iIDTarget = target->m_iID;
    ASSERT_TRUE(c.Action(PSA_ATTACK, true, target, false));
    run(30);
    const std::vector<int> attacking = kit.host.PlayedIds();
    EXPECT_GE(std::count(attacking.begin(), attacking.end(), kLooksAttack), 1);

    c.ActionDying(2, {0, 0, 1});
    run(30);
    // The death cry goes to the one-shot list, and exactly once in 3 seconds. Either of the two
    // dying sounds may be picked, so the test accepts both.
    ASSERT_EQ(kit.host.oneShots.size(), 1u);
    EXPECT_TRUE(kit.host.oneShots[0].soundId == kDying0 || kit.host.oneShots[0].soundId == kDying1);

    // A weapon's strike sound replaces the looks' default.
    __TABLE_ITEM_BASIC sword;
    TableCol::ItemAttackSound(sword) = 77;
    c.SetAttackSound(&sword);
    EXPECT_EQ(kit.host.IdOf(c.SoundAttack()), 77);
    c.SetAttackSound(nullptr);
    EXPECT_EQ(kit.host.IdOf(c.SoundAttack()), kLooksAttack);
    c.ReleaseSoundsAndFonts();
    EXPECT_EQ(c.SoundAttack(), nullptr);
    EXPECT_EQ(c.NameFont(), nullptr);
    EXPECT_TRUE(kit.host.sounds.empty());
}

// A looped animation of frames 0..10 at 3 frames a tick: ten ticks play 30 frames and wrap twice, so every
// frame of the loop is reached three times, also those that a wrapping tick passes before the end and
// after the start.
TEST(PlayerTick, SoundAndStrikeFramesAreReachedInEveryLoopAlsoWhereItWraps)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    std::vector<__AnimEntry> table = fixtures::MakeHumanoidAnimations();
    __AnimEntry& loop = table[0];
    loop.fFrmStart = 0.0f;
    loop.fFrmEnd = 10.0f;
    loop.fFrmPerSec = 30.0f;
    loop.fFrmSound0 = 0.5f;  // just after the start
    loop.fFrmSound1 = 9.5f;  // just before the end
    loop.fFrmStrike0 = 5.0f; // in the middle
    loop.fFrmStrike1 = 0.0f;
    fixtures::BinaryWriter w;
    fixtures::WriteAnimTable(w, table);
    fixtures::SaveDataFile(kit.dir.Path(), "Chr\\loop.r4anim", w);
    CR4Chr& model = c.Model();
    model.SetAnimControl("Chr\\loop.r4anim");
    model.m_fAniSpeed = 1.0f;
    model.SetAnimation(0, false, 0.0f, 0.0f, true);
    int first = 0, second = 0, strikes = 0;
    for (int i = 0; i < 10; ++i) {
        model.Tick(FRAME_ADVANCE);
        // The checks speak of the latest tick, so they are read after each one. The frames run 3,
        // 6, 9, 2, 5, 8, 1, 4, 7, 10. Frame 0.5 is passed in ticks 1, 4 and 7, frame 9.5 in ticks
        // 4, 7 and 10. The strike at 5 is passed in ticks 2 and 9 and once more where tick 5 lands
        // exactly on it, which must not count again in tick 6.
        first += IsFirstSoundFramePassed(model);
        second += IsSecondSoundFramePassed(model);
        strikes += IsStrikeFramePassed(model);
    }
    ASSERT_EQ(model.AnimLayer(CR4Chr::LAYER_MAIN).iLoopCount, 2);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(strikes, 3);
}

TEST(PlayerTick, ADyingCharacterIsPushedAwayFromItsKillerOverTheGround)
{
    PlayerKit kit;
    kit.world.slopeZ = 0.1f;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    // The vector points from the character toward its killer, so the push goes to -z, which is
    // downhill here. It lasts 0.4 s, or four ticks, so the first three ticks are still inside it.
    c.ActionDying(1, {0, 0, 1});
    for (int i = 0; i < 3; ++i)
        c.CPlayerBase::Tick();
    __Vector3 p = c.Position();
    EXPECT_LT(p.z, -0.1f);
    EXPECT_NEAR(p.y, 0.1f * p.z, 1e-4f) << "on the ground where it was pushed to";
    for (int i = 0; i < 3; ++i)
        c.CPlayerBase::Tick();
    p = c.Position();
    for (int i = 0; i < 6; ++i)
        c.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(c.Position().z, p.z) << "no push after 0.4 s";
    EXPECT_NEAR(c.Position().y, 0.1f * p.z, 1e-4f) << "it stays down the slope where it was pushed to";
    // Up again (as a revival stands the own character) and felled again: the push starts over.
    c.Action(PSA_STAND, true, nullptr, true);
    // The character has not moved since p was taken, so one tick of a restarted push is enough to
    // bring it below p.z.
    c.ActionDying(1, {0, 0, 1});
    c.CPlayerBase::Tick();
    EXPECT_LT(c.Position().z, p.z) << "pushed at its second death too";

    CPlayerNPC still;
    kit.Dress(still, {0, 0, 0});
    still.ActionDying(2, {0, 0, 1});
    for (int i = 0; i < 6; ++i)
        still.CPlayerBase::Tick();
    EXPECT_FLOAT_EQ(still.Position().z, 0.0f);
}

TEST(PlayerRender, CorpsesFadeOutTransparentUsersBlinkAndAFadedModelIsNotDrawn)
{
    PlayerKit kit;
    CPlayerNPC c;
    kit.Dress(c, {0, 0, 0});
    c.SetIDAndName(5, "Orc", 0xFFFFFFFF);
    c.InitSoundsAndFonts(0);
    c.m_fTimeDead = 85.0f;
    c.Render(1.5f);
    EXPECT_FLOAT_EQ(c.DrawnAlpha(), 0.5f);
    // An alpha of 0.5 is 127.5 of 255, cut down to 127, which is the 0x7F in the top byte of the
    // factor.
    EXPECT_GT(DrawsWithTFactor(kit.device, 0x7F000000u), 0u);
    EXPECT_EQ(kit.device.GetRenderState(RenderState::AlphaBlendEnable), 0u) << "the states are put back";

    kit.device.ClearLog();
    c.m_fTimeDead = 90.0f;
    c.Render(1.5f);
    EXPECT_FLOAT_EQ(c.DrawnAlpha(), 0.0f);
    // The model is gone; its shadow and its name stay until the corpse is removed.
    std::size_t model = 0, shadow = 0, texts = 0;
    for (const wf::gfx::RecordedDraw& d : kit.device.Draws()) {
        // Texts are recognised by their screen coordinates and the shadow by its texture; whatever
        // remains is counted as the model.
        if (d.layout.pretransformed)
            ++texts;
        else if (d.state.stages[0].texture == c.ShadowTexture().Texture())
            ++shadow;
        else
            ++model;
    }
    EXPECT_EQ(model, 0u);
    EXPECT_EQ(shadow, 1u);
    EXPECT_GT(texts, 0u);

    c.m_fTimeDead = 0.0f;
    c.m_fAlpha = 0.7f;
    std::vector<float> seen;
    // The blink moves on with each Render, without a Tick in between. Twelve frames of 0.1 s cover
    // more than one round of a second, in which the alpha drops to half of 0.7 and comes back.
    for (int i = 0; i < 12; ++i) {
        c.Render(1.5f);
        seen.push_back(c.DrawnAlpha());
    }
    EXPECT_FLOAT_EQ(seen[0], 0.7f);
    EXPECT_FLOAT_EQ(seen[5], 0.35f);
    EXPECT_FLOAT_EQ(seen[9], 0.7f) << "at a second the clock starts again";
    EXPECT_FLOAT_EQ(seen[10], 0.7f);
}

TEST(PlayerRender, NamesAreDrawnOutlinedNearTheCameraWithTheirLines)
{
    PlayerKit kit;
    // The symbol cache is shared by the whole program, so it is emptied here and again at the end,
    // while the kit still exists.
    ClanSymbolCache().clear();
    CPlayerOther c;
    kit.Dress(c, {0, 0, 0});
    c.SetIDAndName(5, "Ayla", 0xFF00FF00);
    c.InitSoundsAndFonts(0);
    ASSERT_NE(c.NameFont(), nullptr);
    // The colours of every vertex drawn on the screen.
    const auto colours = [&] {
        std::vector<std::uint32_t> out;
        for (const wf::gfx::RecordedDraw& d : kit.device.Draws())
            for (std::uint32_t v = 0; d.layout.pretransformed && v < d.VertexCount(); ++v)
                out.push_back(d.Diffuse(v));
        return out;
    };
    c.Model().Tick();
    kit.device.ClearLog();
    c.Render(1.5f);
    // The name in one draw of three passes: black up-left, black down-right, then the name colour.
    std::vector<const wf::gfx::RecordedDraw*> texts;
    for (const wf::gfx::RecordedDraw& d : kit.device.Draws())
        if (d.layout.pretransformed)
            texts.push_back(&d);
    ASSERT_EQ(texts.size(), 1u);
    const wf::gfx::RecordedDraw& name = *texts[0];
    // The vertices of one pass, three to a triangle. If the name took 8 triangles, a pass would
    // have 24 vertices and the whole draw 72, with the last 24 in the name colour on top of the
    // outline.
    const std::uint32_t n = 3 * std::uint32_t(c.NameFont()->TriangleCount());
    ASSERT_GT(n, 0u);
    ASSERT_EQ(name.VertexCount(), 3 * n);
    const struct {
        std::uint32_t colour;
        float dx, dy;
    } passes[] = {{0xFF000000u, -1, -1}, {0xFF000000u, 1, 1}, {0xFF00FF00u, 0, 0}};
    for (std::uint32_t p = 0; p < 3; ++p)
        for (std::uint32_t v = 0; v < n; ++v) {
            EXPECT_EQ(name.Diffuse(p * n + v), passes[p].colour) << p;
            EXPECT_FLOAT_EQ(name.Position(p * n + v).x, name.Position(2 * n + v).x + passes[p].dx) << p;
            EXPECT_FLOAT_EQ(name.Position(p * n + v).y, name.Position(2 * n + v).y + passes[p].dy) << p;
        }

    // A clan member with the clan bar, its symbol and a balloon with one second left.
    c.m_iClanID = 3;
    c.m_iClanBar = 1;
    c.m_iClanGrade = 1;
    c.m_iClanSymbolVersion = 1;
    ClanSymbolCacheEntry(3).versionWanted = ClanSymbolCacheEntry(3).versionHeld = 1;
    std::vector<std::uint8_t> picture(kClanSymbolBytes, 0xFF);
    ClanSymbolCacheEntry(3).texture = BuildClanSymbolTexture(picture.data());
    c.SetBalloonText("hello there", 0xFFFFFF00);
    for (int i = 0; i < 12; ++i)
        c.CPlayerBase::Tick(); // 2.2 - 1.2 = 1 second left
    kit.device.ClearLog();
    c.Render(1.5f);
    const std::vector<std::uint32_t> member = colours();
    EXPECT_NE(std::find(member.begin(), member.end(), 0xFF30E030u), member.end()) << "the clan bar";
    EXPECT_NE(std::find(member.begin(), member.end(), 0x80000000u), member.end()) << "its shade";
    // With one second left the balloon's alpha has gone from 255 to 127, while its yellow stays
    // the same.
    EXPECT_NE(std::find(member.begin(), member.end(), 0x7FFFFF00u), member.end()) << "the fading balloon";
    // The symbol is a textured quad. Its 4 vertices set it apart from text made of triangle lists,
    // whose vertex count is a multiple of 3, and its first edge is 16 pixels long.
    const auto symbol = std::find_if(kit.device.Draws().begin(), kit.device.Draws().end(), [](const auto& d) {
        return d.layout.pretransformed && d.state.stages[0].texture && d.VertexCount() == 4 &&
               std::fabs(d.Position(1).x - d.Position(0).x - 16.0f) < 0.01f;
    });
    EXPECT_NE(symbol, kit.device.Draws().end()) << "a 16-pixel symbol left of the name";

    // 48 units from the camera the texts are gone.
    c.SetPosition({0, 0, 38.5f});
    c.Model().Tick();
    kit.device.ClearLog();
    c.Render(1.5f);
    EXPECT_TRUE(colours().empty());
    ClanSymbolCache().clear();
}

TEST(PlayerRender, TheLowerTierOfTheTwoRanksShowsItsBadge)
{
    // Badges from 20 up belong to the first rank and those from 30 up to the second, as 1 / 0 and
    // 0 / 60 show. For 26 / 10 the second rank has the better tier and gives 33. When both fall in
    // the same tier the first one wins, so 3 / 2 gives 21. Neither 0 nor 101 earns a badge.
    struct Case {
        int first, second, badge;
    } cases[] = {{3, 2, 21}, {0, 60, 35}, {1, 0, 20}, {101, 0, 0}, {0, 0, 0}, {26, 10, 33}, {51, 100, 25}, {9, 5, 22}};
    for (const Case& c : cases)
        EXPECT_EQ(RankBadgeNumber(c.first, c.second), c.badge) << c.first << " / " << c.second;
}
