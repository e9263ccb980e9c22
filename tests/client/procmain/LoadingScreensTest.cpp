// The loading and ending screens: the loading screen's version, centring, progress clamped to its bar's
// range and its frame drawn at once; the ending screen centred on the viewport.
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/hud/CUIEndingDisplay.h"
#include "client/hud/CUILoading.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/UifWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fixtures::UifElement;

// Puts a recording device and an engine of its own in place of the global ones for one test and
// restores them afterwards. The screens draw through those globals, so a test can count frames and
// read the clears without a real window.
class LoadingScreens : public ::testing::Test {
protected:
    LoadingScreens()
    {
        previousDevice = EngineDevice;
        previousEngine = GameEngine;
        EngineDevice = &device;
        // The centring results below are worked out from this viewport of 1024 by 768.
        device.SetViewport({0, 0, 1024, 768, 0.0f, 1.0f});
        GameEngine = &engine;
    }
    ~LoadingScreens() override
    {
        // The callback is static and one test's lambda captures a local by reference, so it must
        // not outlive that test.
        CUILoading::PumpEvents = nullptr;
        // The globals are put back before the members they point to are destroyed.
        GameEngine = previousEngine;
        EngineDevice = previousDevice;
    }
    // A loading layout of that size at (x, y) with the version, the information line and the bar (each
    // left out on request), written to a file of the test's folder.
    std::string Layout(int x, int y, int width, int height, bool parts = true)
    {
        // Regions are left, top, right, bottom, so the size is added to the corner. The children
        // are placed relative to the same corner.
        UifElement root = fixtures::UifBase("loading", {x, y, x + width, y + height});
        if (parts) {
            root.children.push_back(fixtures::UifString("Text_Version", {x + 300, y + 300, x + 400, y + 320}));
            root.children.push_back(fixtures::UifString("Text_Info", {x + 20, y + 20, x + 200, y + 40}, "old"));
            UifElement bar = fixtures::UifBase("Progress_Loading", {x + 20, y + 50, x + 220, y + 60});
            bar.type = 3;
            bar.children = {fixtures::UifImage("back", bar.region, 0), fixtures::UifImage("fill", bar.region, 1)};
            root.children.push_back(bar);
        }
        // The counter gives every layout its own file, so a test that loads several does not write
        // over an earlier one.
        const std::string file = (dir.Path() / ("loading" + std::to_string(++files) + ".uif")).string();
        EXPECT_TRUE(fixtures::SaveUif(root, file));
        return file;
    }

    wf::gfx::RenderDevice* previousDevice = nullptr;
    CGameEng* previousEngine = nullptr;
    TempDir dir;
    int files = 0;
    wf::gfx::RecordingDevice device{1024, 768};
    CGameEng engine;
};

TEST_F(LoadingScreens, TheScreenIsCentredWithItsVersionAtTheTopLeft)
{
    // The corner is half of the viewport minus the size, whatever position the layout was saved
    // at. A width of 924 gives (1024 - 924) / 2 = 50 although the layout starts at x 200; a width
    // of 1224 gives -100, so a screen too wide hangs over evenly on both sides.
    const struct {
        int x, y, width, height;
        UIPoint at;
    } cases[] = {{0, 0, 1024, 768, {0, 0}}, {200, 100, 924, 768, {50, 0}}, {0, 0, 824, 568, {100, 100}},
                 {30, 30, 1224, 768, {-100, 0}}};
    for (const auto& c : cases) {
        CUILoading screen;
        ASSERT_TRUE(screen.LoadFromFile(Layout(c.x, c.y, c.width, c.height)));
        EXPECT_EQ((UIPoint{screen.Region().left, screen.Region().top}), c.at) << c.width << " x " << c.height;
        ASSERT_NE(screen.VersionText(), nullptr);
        EXPECT_EQ(screen.VersionText()->GetString(), "Ver. 1.298");
        // The version sits at (10, 10) of the viewport in all four cases, also where the screen
        // itself starts at (100, 100) or (-100, 0).
        EXPECT_EQ((UIPoint{screen.VersionText()->Region().left, screen.VersionText()->Region().top}), (UIPoint{10, 10}));
        ASSERT_NE(screen.Progress(), nullptr);
        EXPECT_EQ(screen.Progress()->Min(), 0);
        EXPECT_EQ(screen.Progress()->Max(), 100);
    }
}

TEST_F(LoadingScreens, ProgressIsClampedToTheBarAndEachCallPresentsAFrame)
{
    CUILoading screen;
    ASSERT_TRUE(screen.LoadFromFile(Layout(0, 0, 1024, 768)));
    int pumped = 0;
    CUILoading::PumpEvents = [&pumped] { ++pumped; };
    // 150 is shown as 100 and -5 as 0. The second -5 repeats a value already shown, to prove that
    // an unchanged bar is still drawn.
    const struct {
        const char* text;
        int percent;
        float shown;
    } steps[] = {{"Loading Character Data... 25 %", 25, 25.0f}, {"over", 150, 100.0f}, {"under", -5, 0.0f},
                 {"again", -5, 0.0f}, {"", 75, 75.0f}};
    // Frames are counted from here, so anything presented earlier does not matter.
    std::uint32_t presents = device.PresentCount();
    for (const auto& s : steps) {
        screen.SetProgress(s.text, s.percent);
        EXPECT_EQ(screen.Progress()->Value(), s.shown) << s.percent;
        EXPECT_EQ(screen.Progress()->Target(), int(s.shown));
        EXPECT_EQ(screen.InfoText()->GetString(), s.text) << "an empty text clears the line";
        // The expected count grows by one per step; a call that presented twice or not at all
        // would fail at its own step.
        EXPECT_EQ(device.PresentCount(), ++presents) << "one whole frame per call, also for the same percent";
        EXPECT_FALSE(device.Clears().empty());
        EXPECT_EQ(device.Clears().back().color, 0u) << "cleared to black";
    }
    EXPECT_EQ(pumped, 5) << "the window's events are answered on every call";
    EXPECT_TRUE(device.Misuses().empty());
}

TEST_F(LoadingScreens, ALayoutWithoutItsPartsOrNoLayoutStillPresents)
{
    CUILoading bare;
    ASSERT_TRUE(bare.LoadFromFile(Layout(0, 0, 400, 300, false)));
    EXPECT_EQ(bare.VersionText(), nullptr);
    EXPECT_EQ(bare.Progress(), nullptr);
    // Two calls follow, one on a screen without parts and one on a screen whose file does not
    // exist. Both still have to present, which gives the + 2 below.
    const std::uint32_t before = device.PresentCount();
    bare.SetProgress("text", 50);

    CUILoading missing;
    EXPECT_FALSE(missing.LoadFromFile((dir.Path() / "none.uif").string()));
    missing.SetProgress("text", 50);
    EXPECT_EQ(device.PresentCount(), before + 2);

    // A screen loaded again binds its parts afresh.
    ASSERT_TRUE(missing.LoadFromFile(Layout(0, 0, 1024, 768)));
    ASSERT_NE(missing.InfoText(), nullptr);
    // Release has to drop the bound parts as well. The call after it would otherwise write through
    // pointers to widgets that are gone; it has no check beyond getting through.
    missing.Release();
    EXPECT_EQ(missing.InfoText(), nullptr);
    missing.SetProgress("after release", 10);
}

TEST_F(LoadingScreens, TheEndingScreenIsCentredAndDrawnOnce)
{
    CUIEndingDisplay ending;
    ASSERT_TRUE(ending.LoadFromFile(Layout(0, 0, 624, 368, false)));
    const std::uint32_t before = device.PresentCount();
    ending.Render();
    // (1024 - 624) / 2 and (768 - 368) / 2 both give 200. The position is read after Render, so it
    // has to hold by the time the frame is drawn.
    EXPECT_EQ((UIPoint{ending.Region().left, ending.Region().top}), (UIPoint{200, 200}));
    EXPECT_EQ(device.PresentCount(), before + 1);
}

} // namespace
