// The events panel, the clan bank and the power-up store drawn on the real OpenGL device, headless: each
// panel shows its frame in its colours where the kit puts it and something (texts, cells, cards) inside.
#include "R4Base/engine/EngineGlobals.h"
#include "client/clan/CUIClanBank.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/net/Packet.h"
#include "client/npc/CUIEvents.h"
#include "client/ui/CUIManager.h"
#include "platform/device_gl/GlDevice.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/RecordingMainProcHost.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tools/testserver/WindowStorePackets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using namespace testserver::play;

constexpr int kWidth = 1024, kHeight = 768;

std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y)
{
    return pixels[std::size_t(y) * kWidth + std::size_t(x)];
}

// Whether two colours are within a few steps of each other in every channel.
bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6)
            return false;
    return true;
}

// The share of the pixels in r that differ from the colour most of them have.
double Busy(const std::vector<std::uint32_t>& pixels, const UIRect& r)
{
    std::map<std::uint32_t, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ++counts[Pixel(pixels, x, y)];
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) {
        total += n;
        most = std::max(most, n);
    }
    return total ? double(total - most) / double(total) : 0.0;
}

struct PanelsRender : ::testing::Test {
    void SetUp() override
    {
        gl = OpenHiddenGlDevice(kWidth, kHeight, error);
        if (!gl)
            GTEST_SKIP() << "no OpenGL device: " << error;
        EngineDevice = gl.get();
    }
    void TearDown() override { EngineDevice = nullptr; }
    template <typename Draw>
    std::vector<std::uint32_t> Pixels(Draw draw)
    {
        return DrawnPixels(*gl, 0xFF000000, draw);
    }
    // The frame of the kit at (x, y, w, h): its bronze outline one pixel outside and its gold title line.
    void ExpectFrame(const std::vector<std::uint32_t>& p, int x, int y, int w, int h)
    {
        EXPECT_TRUE(Near(Pixel(p, x - 1, y + h / 2), 0xFF7A5E26)) << std::hex << Pixel(p, x - 1, y + h / 2);
        EXPECT_TRUE(Near(Pixel(p, x + w / 2, y + 29), 0xFFD9B25A)) << std::hex << Pixel(p, x + w / 2, y + 29);
        EXPECT_GT(Busy(p, {x, y + 30, x + w, y + h}), 0.05) << "the inside shows something";
    }

    std::string error;
    std::unique_ptr<wf::gfx::GlDevice> gl;
    CUIManager manager;
    RecordingMainProcHost host;
    RecordingPlayerHost players;
};

TEST_F(PanelsRender, TheEventsPanel)
{
    CUIEvents window;
    window.InitWindow(&manager);
    EventFields e;
    e.id = 4;
    e.state = 2;
    e.name = "Border Defence";
    e.description = "Hold the keep";
    e.starts = {{0x7F, 10, 0}};
    const testserver::Bytes list = EventList(3, 10, 15, 0, {e});
    Packet p(list.data(), list.size());
    p.ReadUInt8();
    window.MsgRecv_Events(p);
    window.Render();
    const UIRect l = window.LauncherRect();
    window.HandleMouse(MOUSE_LBCLICK | MOUSE_LBDOWN, {l.left + 2, l.top + 2}, {});
    ASSERT_TRUE(window.IsOpen());
    const auto pixels = Pixels([&] { window.Render(); });
    const UIPoint at = window.PanelPos();
    ExpectFrame(pixels, at.x, at.y, CUIEvents::kWidth, CUIEvents::kHeight);
}

TEST_F(PanelsRender, TheClanBank)
{
    CUIClanBank bank;
    bank.InitWindow(&manager);
    const testserver::Bytes reply = ClanBankReply(1, 1, true, {{0, 110000, 1, 5}});
    Packet p(reply.data(), reply.size());
    p.ReadUInt16();
    bank.MsgRecv_ClanBank(p);
    bank.ToggleOpen();
    const auto pixels = Pixels([&] { bank.Render(); });
    const UIPoint at = bank.WindowPos();
    ExpectFrame(pixels, at.x, at.y, CUIClanBank::kWidth, CUIClanBank::kHeight);
    EXPECT_TRUE(Near(Pixel(pixels, at.x + 300, at.y + 62 + 17), 0xFF000000)) << "a cell's frame";
}

TEST_F(PanelsRender, ThePowerUpStore)
{
    CUIPowerUpStore store;
    store.Init(&manager);
    store.SetRect({100, 100, 950, 600});
    store.SetVisible(true);
    const auto pixels = Pixels([&] { store.Render(); });
    const UIRect c = store.ContentRect();
    EXPECT_TRUE(Near(Pixel(pixels, c.left + 200, c.top + 44), 0xFFD9B25A)) << "the gold line under the header";
    EXPECT_GT(Busy(pixels, {c.left, c.top, c.right, c.top + 46}), 0.05) << "the title and the balance";
    EXPECT_TRUE(Near(Pixel(pixels, c.left + 8, c.top + 60), 0xFFD9B25A)) << "the selected tab's bar";
}

} // namespace
