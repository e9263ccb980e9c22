// A crowd on the OpenGL device, headless: drawn as each character's Render draws it in turn on a device
// that sends every draw on its own, and pass by pass on the device that batches draws into few commands;
// the two frames agree.
#include "client/app/ClientOptions.h"
#include "tests/client/players/PlayerTestKit.h"
#include "tests/support/HiddenGlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint32_t kWidth = 320, kHeight = 240;
constexpr std::uint32_t kClear = 0xFF405060;

struct Frame {
    std::vector<std::uint32_t> pixels;
    std::size_t commands = 0;
};

// Users with clans and clan bars and NPCs in a row in front of the camera, one of them half transparent,
// near enough for shadows; spaced so that nobody's texts cross another character.
Frame DrawCrowd(bool batched)
{
    Frame frame;
    wf::gfx::GlDeviceConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.hidden = true;
    config.batching = batched;
    std::string error;
    auto gl = wf::gfx::GlDevice::Create(config, &error);
    EXPECT_NE(gl, nullptr) << error;
    if (!gl)
        return frame;
    const ClientOptions savedOptions = Options;
    Options.ShadowUse = 1;
    {
        PlayerKit kit;
        kit.device.EndScene();
        EngineDevice = gl.get();
        EngineDeviceCaps = gl->GetCaps();
        kit.camera.SetEyePos({0, 2.2f, -1});
        kit.camera.SetAtPos({0, 1, 4});
        kit.camera.Tick();
        kit.camera.Apply();

        std::vector<CPlayerBase*> crowd;
        for (int i = 0; i < 6; ++i) {
            const __Vector3 at{-3.25f + 1.3f * float(i), 0, 4.0f + 0.3f * float(i % 3)};
            CPlayerNPC* c = i % 2 ? static_cast<CPlayerNPC*>(kit.AddUser(10 + i, at)) : kit.AddNPC(10 + i, at);
            c->SetIDAndName(10 + i, (i % 2 ? "User " : "Npc ") + std::to_string(i), 0xFFFFFFFF - 0x203000 * std::uint32_t(i));
            c->SetPlug(0, kit.files.sword, nullptr, nullptr);
            if (i % 2) {
                c->m_iClanID = i;
                c->m_iClanBar = 1;
            }
            if (i == 3)
                c->m_fAlpha = 0.5f;
            c->InitSoundsAndFonts(0);
            c->Tick();
            crowd.push_back(c);
        }
        const __Vector3 eye = CurrentCameraData.vEye;
        std::sort(crowd.begin(), crowd.end(), [&eye](const CPlayerBase* a, const CPlayerBase* b) {
            return (a->Position() - eye).Length() > (b->Position() - eye).Length();
        });

        gl->SetRenderState(wf::gfx::RenderState::Lighting, 1);
        gl->SetRenderState(wf::gfx::RenderState::ZEnable, 1);
        wf::gfx::Light sun;
        sun.direction = {0.3f, -0.7f, 0.6f};
        sun.ambient = {0.3f, 0.3f, 0.3f, 1};
        gl->SetLight(0, sun);
        gl->LightEnable(0, true);
        const std::size_t before = gl->Submissions();
        frame.pixels = DrawnPixels(*gl, kClear, [&] {
            if (batched) {
                RenderCharacters(crowd.data(), crowd.size(), 1.2f);
            } else {
                for (CPlayerBase* c : crowd)
                    c->Render(1.2f);
            }
        });
        frame.commands = gl->Submissions() - before;
        kit.others.Release();
        EngineDevice = &kit.device;
    }
    Options = savedOptions;
    return frame;
}

TEST(CrowdPicture, PassByPassInFewCommandsShowsWhatEachCharacterInTurnShowed)
{
    const Frame plain = DrawCrowd(false);
    const Frame batched = DrawCrowd(true);
    ASSERT_EQ(plain.pixels.size(), std::size_t(kWidth) * kHeight);
    ASSERT_EQ(batched.pixels.size(), plain.pixels.size());

    const auto drawn = std::count_if(plain.pixels.begin(), plain.pixels.end(), [](std::uint32_t p) { return p != kClear; });
    EXPECT_GT(drawn, 3000) << "the characters, their shadows and names show";
    EXPECT_LE(DifferingPixels(plain.pixels, batched.pixels, 2), 10);
    EXPECT_LT(batched.commands * 3, plain.commands);
}

} // namespace
