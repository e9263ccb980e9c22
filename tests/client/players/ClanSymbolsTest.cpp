// Clan symbols: the cache and its requests, the server's replies, the upload from the game folder, the
// picture conversion and the 2D drawing.
#include "client/players/ClanSymbols.h"

#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/Clock.h"
#include "R4Base/texture/CR4Texture.h"
#include "client/net/ByteBuffer.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/HiddenGlDevice.h"
#include "tests/support/RecordingPlayerHost.h"
#include "tests/support/TempDir.h"
#include "tools/picture_fixtures/PictureWriter.h"

#include <gtest/gtest.h>

#include <iterator>

#include <algorithm>

using namespace wf::gfx;

namespace {

// Feeds the clan symbol code with server messages packed by hand, picture files and a clock that
// moves only by assignment, and reads the results from the recorded packets, window messages,
// cache entries and draws. Most of the state involved is global: the engine device, the time
// source and the symbol cache. A test that relies on them therefore builds a SymbolKit before its
// first call and lets the kit's destructor undo the setup. Replies travel from SymbolReply through
// Receive into the cache, where GetClanSymbolTexture picks them up. The OpenGL test does without
// the kit and sets the device pointer itself.
std::uint32_t g_now = 0;
std::uint32_t Now() { return g_now; }

// The device, a recording host, a clock the test turns and an empty cache, for one test.
struct SymbolKit {
    // The cache and the clock outlive a test, so both start afresh here; otherwise an entry or a
    // request time left by an earlier test would change how many packets go out.
    SymbolKit()
    {
        EngineDevice = &device;
        EngineDeviceCaps = device.GetCaps();
        device.BeginScene();
        SetTickMillisecondsSource(&Now);
        g_now = 1000;
        ClanSymbolCache().clear();
    }
    ~SymbolKit()
    {
        // The members are destroyed only after this body has run, so the cached entries go while
        // the device is still alive, and the globals below stop pointing at it before it dies.
        ClanSymbolCache().clear();
        SetTickMillisecondsSource(nullptr);
        EngineDevice = nullptr;
        EngineDeviceCaps = {};
    }
    RecordingDevice device{800, 600};
    RecordingPlayerHost host;
};

// The sub-command is passed beside the packet, so bytes holds only the payload after it. The tests
// use 0x23 for a picture, 0x19 for a version and 0x1A for the result of an upload.
void Receive(std::uint8_t sub, const std::vector<std::uint8_t>& bytes)
{
    ByteBuffer packet;
    packet.Append(bytes.data(), bytes.size());
    MsgRecv_ClanSymbol(sub, packet);
}

// Packs seven header bytes, 16-bit values low byte first, then the picture filled with one colour.
// The size is only what the header claims: the picture keeps its full 2048 bytes, so a caller can
// announce 2047 and test the size check alone.
std::vector<std::uint8_t> SymbolReply(std::uint8_t ok, std::int16_t clan, std::int16_t version, std::int16_t size,
                                      std::uint16_t pixel)
{
    std::vector<std::uint8_t> b{ok, std::uint8_t(clan), std::uint8_t(clan >> 8), std::uint8_t(version),
                                std::uint8_t(version >> 8), std::uint8_t(size), std::uint8_t(size >> 8)};
    for (int i = 0; i < kClanSymbolSide * kClanSymbolSide; ++i) {
        b.push_back(std::uint8_t(pixel));
        b.push_back(std::uint8_t(pixel >> 8));
    }
    return b;
}

std::uint16_t TexelAt(const CR4Texture& t, int x, int y)
{
    LockedRect locked;
    EXPECT_TRUE(t.Texture()->LockRect(0, locked));
    // The pitch counts bytes, so the row offset is added before the cast; x then steps in 16-bit
    // texels.
    const std::uint16_t v = reinterpret_cast<const std::uint16_t*>(locked.bits + y * locked.pitch)[x];
    t.Texture()->UnlockRect(0);
    return v;
}

std::uint16_t PixelOf(const std::vector<std::uint8_t>& picture, int x, int y)
{
    // Rows are packed without padding, two bytes a pixel: (16, 16) starts at (16 * 32 + 16) * 2 =
    // 1056.
    const std::size_t i = std::size_t(y * kClanSymbolSide + x) * 2;
    return std::uint16_t(picture[i] | picture[i + 1] << 8);
}

} // namespace

TEST(ClanSymbols, RequestsGoOutOncePerVersionEveryThirtySeconds)
{
    SymbolKit kit;
    EXPECT_EQ(GetClanSymbolTexture(0, 5), nullptr);
    EXPECT_EQ(GetClanSymbolTexture(-3, 5), nullptr);
    // Asking for clan 0 or a negative clan must not even create an entry.
    EXPECT_TRUE(ClanSymbolCache().empty());
    EXPECT_TRUE(kit.host.sent.empty());

    EXPECT_EQ(GetClanSymbolTexture(7, 0), nullptr) << "version 0: no symbol";
    EXPECT_TRUE(kit.host.sent.empty());
    EXPECT_EQ(GetClanSymbolTexture(7, 2), nullptr);
    ASSERT_EQ(kit.host.sent.size(), 1u);
    // The clan number follows low byte first; the wanted version is not part of the request.
    EXPECT_EQ(kit.host.sent[0], (std::vector<std::uint8_t>{0x3C, 0x23, 7, 0}));
    // The request went out at 1000, so this is 31000, exactly 30 s later and still too early. The
    // limit is exclusive: the next millisecond sends again.
    g_now += 30000;
    GetClanSymbolTexture(7, 2);
    EXPECT_EQ(kit.host.sent.size(), 1u) << "within 30 s";
    g_now += 1;
    GetClanSymbolTexture(7, 2);
    EXPECT_EQ(kit.host.sent.size(), 2u) << "after 30 s without a reply";
    // The clock has not moved since the last request, so a higher version bypasses the wait.
    GetClanSymbolTexture(7, 3);
    EXPECT_EQ(kit.host.sent.size(), 3u) << "a newer version at once";
    GetClanSymbolTexture(7, 1);
    EXPECT_EQ(ClanSymbolCacheEntry(7).versionWanted, 3) << "the wanted version never goes down by asking";
}

TEST(ClanSymbols, RepliesBuildTheTextureAndMarkTheirVersionHeld)
{
    SymbolKit kit;
    GetClanSymbolTexture(7, 5);
    Receive(0x23, SymbolReply(1, 7, 3, 2048, 0x801F)); // older than wanted: accepted as current
    const ClanSymbolEntry& e = ClanSymbolCacheEntry(7);
    EXPECT_EQ(e.versionWanted, 5);
    // The reply carried 3, yet the wanted 5 is recorded as held. Holding 3 would leave the two
    // different and keep the requests going.
    EXPECT_EQ(e.versionHeld, 5);
    CR4Texture* texture = GetClanSymbolTexture(7, 5);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(kit.host.sent.size(), 1u) << "no more requests";
    EXPECT_EQ(texture->Texture()->GetFormat(), Format::A1R5G5B5);
    // The last texel of the picture, so the copy reached the end of the 2048 bytes.
    EXPECT_EQ(TexelAt(*texture, 31, 31), 0x801F);

    // A refusal or a wrong size leaves the clan without a picture, its version held.
    Receive(0x23, SymbolReply(0, 7, 6, 2048, 0x801F));
    EXPECT_EQ(GetClanSymbolTexture(7, 6), nullptr);
    // One byte off the expected 2048 is enough to refuse the picture.
    Receive(0x23, SymbolReply(1, 7, 6, 2047, 0x801F));
    EXPECT_EQ(GetClanSymbolTexture(7, 6), nullptr);
    EXPECT_EQ(kit.host.sent.size(), 1u);
    // A short packet gives an empty (clear) picture rather than reading past its end.
    std::vector<std::uint8_t> shortReply = SymbolReply(1, 7, 7, 2048, 0xFFFF);
    // This leaves the 7 header bytes and 93 bytes of white pixels. Texel (0, 0) is nevertheless 0
    // below, so a partial picture is dropped whole, not copied as far as it goes.
    shortReply.resize(100);
    Receive(0x23, shortReply);
    ASSERT_NE(GetClanSymbolTexture(7, 7), nullptr);
    EXPECT_EQ(TexelAt(*GetClanSymbolTexture(7, 7), 0, 0), 0);

    // A version message sets the wanted version even downward; 0 means no symbol although the
    // texture stays.
    Receive(0x19, {7, 0, 0, 0});
    // The payload was clan 7 and version 0, both low byte first.
    EXPECT_EQ(GetClanSymbolTexture(7, 0), nullptr);
    EXPECT_NE(ClanSymbolCacheEntry(7).texture, nullptr);
    Receive(0x19, {7, 0, 9, 0});
    // Asking with 0 does not lower the 9 just announced. Version 7 is held, so a second request is
    // due, and it goes out although the clock has stood still since the first.
    GetClanSymbolTexture(7, 0);
    EXPECT_EQ(kit.host.sent.size(), 2u);
    EXPECT_EQ(kit.host.sent.back(), (std::vector<std::uint8_t>{0x3C, 0x23, 7, 0}));
    Receive(0x55, {7, 0, 9, 0}); // other subs are ignored
}

TEST(ClanSymbols, UploadResultsAreToldInTheMessageWindow)
{
    SymbolKit kit;
    // Result 1 is the only success and has its own colour; the refusals share another. 9 gets the
    // general text about a failed save.
    struct Case {
        std::uint8_t result;
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {1, "Clan symbol registered!", 0xFF4CE070},
        {2, "Only the clan leader can register a clan symbol.", 0xFFE8553F},
        {3, "Only clans of grade 1-3 (G1, G2, G3) can have a clan symbol.", 0xFFE8553F},
        {4, "The clan symbol data is invalid.", 0xFFE8553F},
        {9, "The clan symbol could not be saved, try again later.", 0xFFE8553F},
    };
    for (const Case& c : cases) {
        Receive(0x1A, {c.result});
        // Stops the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(kit.host.messages.empty());
        EXPECT_EQ(kit.host.messages.back().first, c.text);
        EXPECT_EQ(kit.host.messages.back().second, c.colour);
    }
}

TEST(ClanSymbols, PicturesBecome32By32WithAlphaAndMagentaAsTransparency)
{
    SymbolKit kit;
    // The pictures are opened below by bare name, so this has to be the working folder.
    TempDir dir(true);
    // 64 x 48: the left half opaque red, the right half see-through blue; a magenta block in the corner.
    const std::string png = fixtures::WritePicture(fixtures::PictureFormat::Png, 64, 48, [](int x, int y) -> std::uint32_t {
        // Colours are alpha, red, green, blue from the top byte down. Halved in width and cut to
        // two thirds in height, the 8 x 8 block still covers the target's corner pixel.
        if (x < 8 && y < 8)
            return 0xFFFF00FF;
        return x < 32 ? 0xFFFF0000 : 0x400000FF;
    });
    dir.WriteFile("art.png", png);
    std::vector<std::uint8_t> picture;
    std::string error;
    ASSERT_TRUE(LoadImageFileWic("art.png", picture, error)) << error;
    ASSERT_EQ(picture.size(), std::size_t(kClanSymbolBytes));
    EXPECT_EQ(PixelOf(picture, 8, 16), 0x8000 | 31 << 10) << "opaque red";
    // The last red column: target x 15 comes from source columns 30 and 31, and x 16 from 32 and
    // 33, so the halves must not bleed into each other.
    EXPECT_EQ(PixelOf(picture, 15, 31), 0x8000 | 31 << 10);
    // Alpha 0x40 is 64, so the top bit is clear, but the blue itself is kept at 31.
    EXPECT_EQ(PixelOf(picture, 16, 16), 31) << "blue with alpha below 128";
    // The source alpha was 255 here; the colour alone clears the top bit.
    EXPECT_EQ(PixelOf(picture, 0, 0), 31 << 10 | 31) << "pure magenta is see-through";

    for (const auto& [name, format] : {std::pair{"art.bmp", fixtures::PictureFormat::Bmp},
                                       std::pair{"art.jpg", fixtures::PictureFormat::Jpeg}}) {
        dir.WriteFile(name, fixtures::WritePicture(format, 10, 10, [](int, int) { return 0xFF00FF00u; }, false));
        ASSERT_TRUE(LoadImageFileWic(name, picture, error)) << name << ": " << error;
        // The mask keeps the alpha bit and the five green bits, so slight red or blue left by
        // JPEG's lossy coding does not matter.
        EXPECT_EQ(PixelOf(picture, 16, 16) & 0x83E0, 0x83E0) << name << " green, opaque";
    }
    dir.WriteFile("art.txt", "not a picture");
    EXPECT_FALSE(LoadImageFileWic("art.txt", picture, error));
    EXPECT_EQ(error, "art.txt is not a PNG / BMP / JPG image.");
    // A well-formed picture, so the refusal comes from its format and not from damaged data.
    dir.WriteFile("art.tga", fixtures::WritePicture(fixtures::PictureFormat::Tga, 4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    EXPECT_FALSE(LoadImageFileWic("art.tga", picture, error)) << "only PNG, BMP and JPEG";
}

TEST(ClanSymbols, RegisteringUploadsTheFirstPictureFoundAndSaysWhatHappened)
{
    SymbolKit kit;
    TempDir dir(true);
    RegisterClanSymbol();
    ASSERT_EQ(kit.host.messages.size(), 1u);
    EXPECT_EQ(kit.host.messages[0].first, "Put your symbol as symbol.png (or .bmp / .jpg, 32 x 32 is best) into the "
                                          "game folder, then press Symbol registration again.");
    EXPECT_TRUE(kit.host.sent.empty());

    // Written before symbol.png and in another colour, so the uploaded pixels tell which file was
    // chosen.
    dir.WriteFile("ClanMark.png", fixtures::WritePicture(fixtures::PictureFormat::Png, 32, 32, [](int, int) { return 0xFF0000FFu; }));
    dir.WriteFile("symbol.png", fixtures::WritePicture(fixtures::PictureFormat::Png, 32, 32, [](int, int) { return 0xFFFF0000u; }));
    RegisterClanSymbol();
    ASSERT_EQ(kit.host.sent.size(), 1u);
    const std::vector<std::uint8_t>& upload = kit.host.sent[0];
    // Two command bytes, a two-byte length and 2048 bytes of picture. The indexing below depends
    // on this size.
    ASSERT_EQ(upload.size(), 2052u);
    EXPECT_EQ(upload[0], 0x3C);
    EXPECT_EQ(upload[1], 0x1A);
    EXPECT_EQ(upload[2] | upload[3] << 8, 2048);
    EXPECT_EQ(upload[4] | upload[5] << 8, 0x8000 | 31 << 10) << "symbol.png, red, wins over ClanMark.png";
    EXPECT_EQ(kit.host.messages.back().first, "Sending the clan symbol...");
    EXPECT_EQ(kit.host.messages.back().second, 0xFFD9B25Au);

    // Without a connection nothing is sent and nothing claims it was.
    kit.host.connected = false;
    // Emptied first, so that the check below sees only what this attempt adds.
    kit.host.messages.clear();
    RegisterClanSymbol();
    EXPECT_EQ(kit.host.sent.size(), 1u);
    EXPECT_TRUE(kit.host.messages.empty());

    // The intact ClanMark.png still lies beside it, yet the last message is about symbol.png: a
    // bad first choice is reported.
    dir.WriteFile("symbol.png", "broken");
    kit.host.connected = true;
    RegisterClanSymbol();
    const std::string& refusal = kit.host.messages.back().first;
    const std::string tail = "symbol.png is not a PNG / BMP / JPG image.";
    // Without this check the subtraction below could wrap around, as sizes are unsigned. Only the
    // end of the message is compared; its beginning is left open.
    ASSERT_GE(refusal.size(), tail.size());
    EXPECT_EQ(refusal.substr(refusal.size() - tail.size()), tail);
}

// Rectangles drawn together make, in one draw, the triangles that one strip per rectangle makes.
TEST(ClanSymbols, RectanglesTogetherAreTheTrianglesOfOneStripEach)
{
    SymbolKit kit;
    const FilledRect2D rects[] = {{10, 20, 30, 1, 0xFF30E030}, {10.25f, 21, 29.5f, 1, 0x80000000}};
    for (const FilledRect2D& r : rects)
        DrawFilledRect2D(r.x, r.y, r.width, r.height, r.colour);
    // Taken after the single draws, so the comparison at the end concerns the combined call alone.
    const DeviceState before = kit.device.CaptureState();
    DrawFilledRects2D(rects, std::size(rects));
    ASSERT_EQ(kit.device.Draws().size(), 3u);
    const RecordedDraw& together = kit.device.Draws()[2];
    EXPECT_EQ(together.type, PrimitiveType::TriangleList);
    ASSERT_EQ(together.VertexCount(), 12u);
    for (std::uint32_t r = 0; r < 2; ++r) {
        const RecordedDraw& strip = kit.device.Draws()[r];
        // A strip of four corners makes triangles 0 1 2 and 2 1 3; the second swaps two corners to
        // keep the same winding. Two rectangles of six such vertices give the 12 above.
        const std::uint32_t corner[6] = {0, 1, 2, 2, 1, 3}; // GL's strip order
        for (std::uint32_t v = 0; v < 6; ++v) {
            EXPECT_EQ(together.Position(6 * r + v), strip.Position(corner[v])) << r << v;
            EXPECT_EQ(together.Diffuse(6 * r + v), strip.Diffuse(corner[v])) << r << v;
        }
    }
    EXPECT_EQ(together.state.Get(RenderState::ZEnable), 0u);
    EXPECT_EQ(kit.device.CaptureState().Get(RenderState::ZEnable), before.Get(RenderState::ZEnable));
    EXPECT_EQ(kit.device.CaptureState().Get(0, TextureStageState::ColorOp), before.Get(0, TextureStageState::ColorOp));
}

// ... and show the same pixels on the OpenGL device.
TEST(ClanSymbolPixels, RectanglesTogetherShowWhatOneDrawEachShows)
{
    std::string error;
    auto gl = OpenHiddenGlDevice(64, 32, error);
    ASSERT_NE(gl, nullptr) << error;
    EngineDevice = gl.get();
    // Fractional edges make any difference in rounding visible, and the translucent colours make
    // the blending count.
    const FilledRect2D rects[] = {{3.3f, 10.6f, 40.4f, 1, 0xFF30E030}, {3.3f, 11.6f, 40.4f, 1, 0x80000000},
                                  {5, 15, 20.75f, 6.5f, 0xC0FF8040}};
    // Both ways start from the same opaque background, so the pixels can be compared directly.
    const auto picture = [&](bool together) {
        return DrawnPixels(*gl, 0xFF406080, [&] {
            if (together) {
                DrawFilledRects2D(rects, std::size(rects));
            } else {
                for (const FilledRect2D& r : rects)
                    DrawFilledRect2D(r.x, r.y, r.width, r.height, r.colour);
            }
        });
    };
    const std::vector<std::uint32_t> separate = picture(false);
    // The first bar is about 40 pixels wide and one high. Without this check two blank pictures
    // would also count as equal.
    EXPECT_GT(std::count(separate.begin(), separate.end(), 0xFF30E030u), 30); // the bar shows
    EXPECT_EQ(picture(true), separate);
    // The device is destroyed when the test returns, so the global must let go of it first.
    EngineDevice = nullptr;
}

TEST(ClanSymbols, QuadsAreDrawnAtPixelCentresAndPutTheStatesBack)
{
    SymbolKit kit;
    std::vector<std::uint8_t> picture(kClanSymbolBytes, 0xFF);
    const std::unique_ptr<CR4Texture> symbol = BuildClanSymbolTexture(picture.data());
    ASSERT_NE(symbol, nullptr);
    const DeviceState before = kit.device.CaptureState();
    DrawFilledRect2D(10, 20, 30, 1, 0xFF30E030);
    DrawTexturedQuad2D(symbol.get(), 100, 50, 16);
    // Without a texture nothing is drawn, which is why two draws are expected and not three.
    DrawTexturedQuad2D(nullptr, 100, 50, 16);
    ASSERT_EQ(kit.device.Draws().size(), 2u);
    const RecordedDraw& bar = kit.device.Draws()[0];
    // Every edge moves back by half a pixel: 10 becomes 9.5, and the far corner is 10 + 30 - 0.5 =
    // 39.5 by 20 + 1 - 0.5 = 20.5.
    EXPECT_EQ(bar.Position(0).x, 9.5f);
    EXPECT_EQ(bar.Position(3).x, 39.5f);
    EXPECT_EQ(bar.Position(3).y, 20.5f);
    EXPECT_EQ(bar.Diffuse(0), 0xFF30E030u);
    EXPECT_EQ(bar.state.Get(RenderState::ZEnable), 0u);
    // No texture may remain bound, or it could tint the plain colour.
    EXPECT_EQ(bar.state.stages[0].texture, nullptr);
    const RecordedDraw& quad = kit.device.Draws()[1];
    EXPECT_EQ(quad.state.stages[0].texture, symbol->Texture());
    // 100 + 16 - 0.5; the full texture width ends at this same corner.
    EXPECT_EQ(quad.Position(3).x, 115.5f);
    EXPECT_EQ(quad.Tex(3, 0, 0), 1.0f);
    const DeviceState after = kit.device.CaptureState();
    for (RenderState s : {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend, RenderState::ZEnable,
                          RenderState::FogEnable})
        EXPECT_EQ(after.Get(s), before.Get(s));
    EXPECT_EQ(after.Get(0, TextureStageState::ColorOp), before.Get(0, TextureStageState::ColorOp));
    EXPECT_EQ(after.Get(0, TextureStageState::AlphaArg1), before.Get(0, TextureStageState::AlphaArg1));
}
