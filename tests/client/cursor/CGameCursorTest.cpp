/*
 * Loads cursor layouts from memory into CGameCursor and checks which images it binds, when it
 * draws, how it follows the mouse and how it takes over from the system cursor. Loading hides the
 * system cursor and destroying the object brings it back, so the tests watch that global state
 * around the object's lifetime. Drawing goes to a RecordingDevice set as EngineDevice.
 */
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UIImage.h"
#include "client/cursor/CGameCursor.h"
#include "client/input/CGameInput.h"
#include "platform/device/RecordingDevice.h"
#include "platform/window/MouseState.h"
#include "R4Base/ui/UITextures.h"
#include "tools/fixtures/UifWriter.h"

#include <gtest/gtest.h>

namespace {

// A cursor layout with images for the given indices (others missing).
bool LoadCursorLayout(CGameCursor& cursor, std::initializer_list<int> present, const char* idCase = "Image_Cursor")
{
    fixtures::UifElement root = fixtures::UifBase("cursor", {0, 0, 32, 32});
    // Indices are written with two digits, so 5 becomes "Image_Cursor05".
    for (int i : present)
        root.children.push_back(fixtures::UifImage(std::string(idCase) + (i < 10 ? "0" : "") + std::to_string(i),
                                                   {0, 0, 32, 32}, 0, "ui\\cursor.dxt"));
    root.children.push_back(fixtures::UifImage("Image_Cursor7", {0, 0, 32, 32})); // not a cursor name
    const std::string bytes = fixtures::WriteUif(root);
    FileReader reader;
    reader.OpenMemory(bytes.data(), bytes.size());
    cursor.SetFileName("ui\\cursor.uif");
    return cursor.LoadWithVersions(reader);
}

struct CursorFixture : ::testing::Test {
    void SetUp() override
    {
        EngineDevice = &device;
        SetUITextureSource(&textures);
        // A known shape, shown, before each test: the first test expects exactly 4 to return after
        // the cursor is gone.
        SetSystemCursor(4);
        ShowSystemCursor(true);
    }
    void TearDown() override
    {
        SetUITextureSource(nullptr);
        EngineDevice = nullptr;
    }
    // Every image gets the one texture.
    struct OneTexture : IUITextureSource {
        explicit OneTexture(wf::gfx::RenderDevice& d) : texture(d.CreateTexture(32, 32, 1, wf::gfx::Format::A8R8G8B8)) {}
        wf::gfx::ITexture* Get(const std::string&) override { return texture.get(); }
        void Put(wf::gfx::ITexture*) override {}
        std::unique_ptr<wf::gfx::ITexture> texture;
    };
    // Must stay above textures, which is built from the device and has to be destroyed before it.
    wf::gfx::RecordingDevice device{800, 600};
    OneTexture textures{device};
};

} // namespace

TEST_F(CursorFixture, BindsImagesByNameAndDrawsOnlyAPresentCurrentImage)
{
    {
        CGameCursor cursor;
        // The lower-case ids show that names match without regard to case. Index 4 is left out on
        // purpose, to have a gap among the images.
        ASSERT_TRUE(LoadCursorLayout(cursor, {0, 1, 2, 3, 5, 6}, "image_cursor"));
        EXPECT_FALSE(IsSystemCursorShown());
        for (int i = 0; i < CGameCursor::kImageCount; ++i)
            EXPECT_EQ(cursor.Image(i) != nullptr, i != 4) << i;

        // 4 is the gap, and 7 and 255 name no loaded image; these must draw nothing. The final 0
        // shows that drawing works again after them.
        struct Case {
            std::uint8_t index;
            bool draws;
        } cases[] = {{3, true}, {4, false}, {255, false}, {7, false}, {0, true}};
        for (const Case& c : cases) {
            device.ClearLog();
            // Switched on before each Render so that the check afterwards proves the depth state
            // is left as it was found.
            device.SetRenderState(wf::gfx::RenderState::ZEnable, wf::gfx::ZBuffer::On);
            cursor.SetCurrentIndex(c.index);
            device.BeginScene();
            cursor.Render();
            device.EndScene();
            EXPECT_EQ(!device.Draws().empty(), c.draws) << int(c.index);
            EXPECT_TRUE(device.Misuses().empty());
            EXPECT_EQ(device.GetRenderState(wf::gfx::RenderState::ZEnable), uint32_t(wf::gfx::ZBuffer::On));
        }
        // Changes the shape while the cursor lives. Its destructor must restore the 4 seen at
        // load, not this 6.
        SetSystemCursor(6);
    }
    EXPECT_TRUE(IsSystemCursorShown());
    EXPECT_EQ(CurrentSystemCursor(), 4) << "the cursor of load time comes back";
}

TEST_F(CursorFixture, ImagesFollowTheMouse)
{
    platform::KeyboardState keyboard;
    platform::MouseState mouse{120, 45};
    CGameInput input;
    input.Init(&keyboard, &mouse);
    input.SetClientSize(800, 600);
    input.UpdateMouse(0);
    GameInput = &input;
    CGameCursor cursor;
    ASSERT_TRUE(LoadCursorLayout(cursor, {1, 3}));
    // Loading has already hidden the system cursor, so it is shown again to prove that Tick hides
    // it by itself.
    ShowSystemCursor(true);
    cursor.Tick();
    EXPECT_FALSE(IsSystemCursorShown());
    // Image 1 and image 3 both move to (120, 45), so a change of index doesn't show an image at an
    // old place.
    EXPECT_EQ(cursor.Image(1)->Region().left, 120);
    EXPECT_EQ(cursor.Image(3)->Region().top, 45);
    // The input is a local, so the global must not keep pointing at it.
    GameInput = nullptr;
}

// Number 9 shares image 3 with number 4. Number 0 gives 255, an index for which Render draws
// nothing.
TEST(CursorImageIndex, CursorNumbersMapToImages)
{
    const std::pair<int, int> cases[] = {{4, 3}, {5, 1}, {2, 4}, {3, 2}, {1, 0}, {7, 5}, {6, 6}, {9, 3}, {0, 255}};
    for (auto [cursor, index] : cases)
        EXPECT_EQ(CursorImageIndex(cursor), index) << cursor;
}
