#include "R4Base/base/BasePath.h"
#include "R4Base/ui/CR4UIImage.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/procedures/CUILogIn_1298.h"
#include "client/procedures/LogInBackground.h"
#include "R4Base/texture/PictureDecoder.h"
#include "tests/client/procedures/ProcedureWorld.h"
#include "tools/fixtures/DibWriter.h"

#include <gtest/gtest.h>

namespace {

// A 24-bit BMP file whose pixels come from colour(x, y).
template <typename Colour>
std::string BmpOf(int width, int height, Colour colour)
{
    const auto dib = fixtures::MakeDib(width, height, 24, {}, colour);
    std::string file = "BM";
    const std::uint32_t size = std::uint32_t(14 + dib.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(char(size >> (8 * i)));
    file.append(4, '\0');
    const std::uint32_t offset = 14 + 40;
    for (int i = 0; i < 4; ++i)
        file.push_back(char(offset >> (8 * i)));
    file.append(dib.begin(), dib.end());
    return file;
}

// A 24-bit BMP file of one colour.
std::string Bmp(int width, int height, std::uint32_t rgb)
{
    return BmpOf(width, height, [rgb](int, int) { return rgb; });
}

} // namespace

TEST(LogInBackground, ShrinkingAveragesEveryCoveredPixel)
{
    // Columns white, black, black repeated, three times wider than the largest texture: each texture pixel
    // covers one group and must be its mean, not whichever source column a point sample would hit.
    ProcedureWorld world;
    world.dir.WriteFile("stripes.bmp", BmpOf(3 * 2048, 2, [](int x, int) { return x % 3 == 0 ? 0xFFFFFFu : 0u; }));
    LogInBackground bg;
    ASSERT_TRUE(bg.Load(world.dir / "stripes.bmp"));
    ASSERT_EQ(bg.TextureWidth(), 2048u);
    ASSERT_EQ(bg.TextureHeight(), 2u);
    for (std::size_t px : {std::size_t(0), std::size_t(1000), std::size_t(2047), std::size_t(2048 + 5)})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(bg.Pixels()[px * 4 + std::size_t(c)], 85, 1) << px;
}

TEST(LogInBackground, TextureSizesAndFitting)
{
    ProcedureWorld world;
    struct Case {
        int w, h;
        std::uint32_t tw, th;
        float aspect;
    } cases[] = {{3000, 1000, 2048, 1024, 3.0f}, {100, 100, 128, 128, 1.0f}, {1, 1, 1, 1, 1.0f}};
    for (const Case& c : cases) {
        world.dir.WriteFile("pic.bmp", Bmp(c.w, c.h, 0x336699));
        LogInBackground bg;
        ASSERT_TRUE(bg.Load(world.dir / "pic.bmp")) << c.w;
        EXPECT_EQ(bg.TextureWidth(), c.tw);
        EXPECT_EQ(bg.TextureHeight(), c.th);
        EXPECT_FLOAT_EQ(bg.Aspect(), c.aspect);
        ASSERT_EQ(bg.Pixels().size(), std::size_t(c.tw) * c.th * 4);
        EXPECT_EQ(bg.Pixels()[0], 0x99); // blue first
        EXPECT_EQ(bg.Pixels()[3], 0xFF);
    }
    float uv[4];
    LogInBackground::FitCoordinates(3.0f, 4.0f / 3.0f, uv); // the middle 4/9 of the width
    EXPECT_NEAR(uv[0], 5.0f / 18.0f, 1e-6);
    EXPECT_NEAR(uv[2] - uv[0], 4.0f / 9.0f, 1e-6);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
    LogInBackground::FitCoordinates(1.0f, 16.0f / 9.0f, uv); // the middle 9/16 of the height
    EXPECT_NEAR(uv[3] - uv[1], 9.0f / 16.0f, 1e-6);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);

    world.dir.WriteFile("bad.bmp", "not a picture");
    LogInBackground bad;
    EXPECT_FALSE(bad.Load(world.dir / "bad.bmp"));
    EXPECT_FALSE(bad.HasTexture());
    EXPECT_TRUE(world.log.Contains("login background: can't read "));
}

TEST(LogInBackground, PicturesBeyondTheLargestTextureAreRefusedBeforeDecoding)
{
    ProcedureWorld world;
    // A few bytes whose header claims 16384 x 16384: decoding would take a gigabyte before the data
    // ran out.
    std::string huge = Bmp(1, 1, 0);
    for (int field : {14 + 4, 14 + 8})
        for (int i = 0; i < 4; ++i)
            huge[std::size_t(field + i)] = char(16384 >> (8 * i));
    world.dir.WriteFile("huge.bmp", huge);
    LogInBackground bg;
    EXPECT_FALSE(bg.Load(world.dir / "huge.bmp"));
    EXPECT_TRUE(world.log.Contains("login background: can't read "));

    // The limit holds whatever a caller asks for.
    DecodedPicture picture;
    const std::string wide = Bmp(PictureDecoder::kMaxSide + 1, 1, 0);
    EXPECT_FALSE(PictureDecoder::Decode(wide.data(), wide.size(), 16384, picture));
    const std::string widest = Bmp(PictureDecoder::kMaxSide, 1, 0);
    EXPECT_TRUE(PictureDecoder::Decode(widest.data(), widest.size(), 16384, picture));
    EXPECT_EQ(picture.width, PictureDecoder::kMaxSide);
}

TEST(LogInBackground, TheLogInProcedurePicksItsBackgroundAndHidesStrayStockImages)
{
    ProcedureWorld world;
    SetBasePath(world.dir.Path().string());
    world.dir.WriteFile("UI/ashvale/server_bg.bmp", Bmp(8, 8, 0x00FF00));
    world.dir.WriteFile("UI/ashvale/login_bg.jpg", "broken");
    world.dir.WriteFile("UI/ashvale/login_bg.png", "broken too");
    CGameProcLogIn login;
    ProcLogIn = &login;
    ActiveProcedure = &login;
    login.Init();
    EXPECT_TRUE(world.log.Contains("login_bg.png")) << "the .png is tried and the .jpg never";
    EXPECT_FALSE(world.log.Contains("login_bg.jpg"));
    EXPECT_FALSE(login.Background(0).HasTexture());
    ASSERT_TRUE(login.Background(1).HasTexture());
    EXPECT_EQ(login.CurrentBackground(), &login.Background(1)) << "the only picture serves the log-in steps too";
    // The demo window's full-screen picture is a direct image child; the group panels lie inside their groups.
    EXPECT_TRUE(world.log.Has("login background: custom (1 stock images hidden)"));
    EXPECT_TRUE(login.Window()->GroupLogIn()->IsVisible());

    world.device.ClearLog();
    world.device.BeginScene();
    login.Background(1).Render();
    world.device.EndScene();
    EXPECT_EQ(world.device.Draws().size(), 1u);
    EXPECT_TRUE(world.device.Misuses().empty());
    login.Release();
    ActiveProcedure = nullptr;
    ProcLogIn = nullptr;
    SetBasePath("");
}
