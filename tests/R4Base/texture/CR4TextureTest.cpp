/*
 * Loads texture records made by the fixture writer and checks size, format, levels and pixel bytes
 * of what the recording device receives, along with skipping, refusal, creation limits and loading
 * by file name. Fill bytes rise by one per file level, so the first byte of a texture level tells
 * which file level it came from. Results depend on the globals for device, caps and texture
 * support, which the fixture sets anew for each test. A level of detail has to be set on the
 * texture before it is loaded.
 */
#include "R4Base/texture/CR4Texture.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/FileReader.h"
#include "R4Base/texture/TextureCipher.h"
#include "platform/device/MemoryTexture.h"
#include "platform/device/RecordingDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/fixtures/BinaryWriter.h"
#include "tools/fixtures/TextureWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace wf::gfx;

namespace {

constexpr std::uint32_t kDxt1 = static_cast<std::uint32_t>(Format::Dxt1);
constexpr std::uint32_t kDxt5 = static_cast<std::uint32_t>(Format::Dxt5);
constexpr std::uint32_t kArgb = static_cast<std::uint32_t>(Format::A8R8G8B8);
// Leaves out the mipmap flag, which the tests add separately; a support value of 0 in the table
// below thus still allows mip levels.
constexpr std::uint32_t kAllDxt = TEX_SUPPORT_DXT1 | TEX_SUPPORT_DXT2 | TEX_SUPPORT_DXT3 | TEX_SUPPORT_DXT4 | TEX_SUPPORT_DXT5;

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineDevice = &device;
        EngineTextureSupport = kAllDxt | TEX_SUPPORT_MIPMAP;
        EngineDeviceCaps = device.GetCaps();
    }
    void TearDown() override
    {
        EngineDevice = nullptr;
        EngineTextureSupport = 0;
    }

    // Loads the record from memory followed by a sentinel; checks the position lands on the sentinel.
    bool LoadEmbedded(CR4Texture& tex, const std::string& record)
    {
        // With four bytes behind the record, a loader that reads too far ends at a wrong position
        // instead of just meeting the end of the data.
        bytes = record + "END!";
        FileReader file;
        EXPECT_TRUE(file.OpenMemory(bytes.data(), bytes.size()));
        const bool ok = tex.Load(file);
        if (ok) {
            EXPECT_EQ(file.Tell(), std::int64_t(record.size())) << "position after the record";
        }
        return ok;
    }

    // The cast is unchecked: tex must hold a texture, and one made by the recording device, whose
    // textures are MemoryTexture objects.
    static std::uint8_t FirstByte(const CR4Texture& tex, std::uint32_t level)
    {
        return static_cast<const MemoryTexture*>(tex.Texture())->LevelData(level).at(0);
    }

    RecordingDevice device;
    // Kept in the fixture so that the buffer outlives the reader that LoadEmbedded opens on it.
    std::string bytes;
};

TEST(TextureCipher, DerivesTheKeyFromThePassPhraseAndRestartsPerChunk)
{
    const TextureCipher cipher;
    const std::uint8_t key[16] = {0x71, 0xe9, 0x76, 0x9f, 0xf5, 0x57, 0xfa, 0xd7,
                                  0x32, 0x20, 0xec, 0x68, 0xd9, 0xf4, 0x6b, 0xfa};
    EXPECT_EQ(std::memcmp(cipher.Key(), key, 16), 0);
    std::uint8_t zeros[8] = {};
    // Apply works in place and keeps no position between calls, so the second buffer below must
    // come out the same as this one.
    cipher.Apply(zeros, 8);
    const std::uint8_t stream[8] = {0xb0, 0x4a, 0xec, 0x68, 0xb0, 0x26, 0xbf, 0x78};
    EXPECT_EQ(std::memcmp(zeros, stream, 8), 0);
    std::uint8_t again[8] = {};
    cipher.Apply(again, 8); // a new chunk starts the stream afresh
    EXPECT_EQ(std::memcmp(again, stream, 8), 0);

    // The pass phrase belongs to the class and is picked up when a cipher is constructed, hence
    // the new objects below. It must be set back before the test ends, or ciphers built by later
    // tests would get another key.
    TextureCipher::SetPassPhrase("other");
    EXPECT_NE(std::memcmp(TextureCipher().Key(), key, 16), 0);
    TextureCipher::SetPassPhrase("");
    EXPECT_EQ(std::memcmp(TextureCipher().Key(), key, 16), 0);
}

TEST_F(TextureTest, LoadsEveryLayoutAndStopsRightBehindTheRecord)
{
    struct Case {
        const char* name;
        std::int32_t w, h;
        std::uint32_t format;
        bool mip;
        int lod;
        // Without support for its DXT format, a texture comes from the record's second, 16-bit
        // chain, which starts at half size: 256 becomes 128, and 64 with lod 1. DXT1 then turns
        // into A1R5G5B5, DXT3 and DXT5 into A4R4G4B4.
        std::uint32_t support;
        int expectW, expectH;
        Format expectFormat;
        // Chains normally end where the smaller side is 4: 256 x 256 has 256, 128, 64, 32, 16, 8
        // and 4, so 7 levels, and each dropped level takes one off. The 2 x 2 case starts below
        // that and goes down to 1 x 1.
        std::uint32_t expectLevels;
        std::uint8_t expectLevel0; // first byte of texture level 0 (seed 1: main chain 1 + k, 16-bit chain 0x81 + k - 1)
        // The level of detail really applied. It falls back to 0 when the request is out of range,
        // the texture is too small or there are no mip levels to drop.
        int expectLod;
    } cases[] = {
        {"dxt1 mips", 256, 256, kDxt1, true, 0, kAllDxt, 256, 256, Format::Dxt1, 7, 1, 0},
        {"dxt1 lod 1 takes the second level", 256, 256, kDxt1, true, 1, kAllDxt, 128, 128, Format::Dxt1, 6, 2, 1},
        {"dxt5 lod 2", 256, 128, kDxt5, true, 2, kAllDxt, 64, 32, Format::Dxt5, 4, 3, 2},
        {"lod 3 drops nothing", 256, 256, kDxt1, true, 3, kAllDxt, 256, 256, Format::Dxt1, 7, 1, 0},
        {"small side cancels lod", 8, 8, kDxt1, true, 1, kAllDxt, 8, 8, Format::Dxt1, 2, 1, 0},
        {"dxt1 without device support", 256, 256, kDxt1, true, 0, 0, 128, 128, Format::A1R5G5B5, 6, 0x81, 0},
        {"dxt5 without support, lod 1", 256, 256, kDxt5, true, 1, 0, 64, 64, Format::A4R4G4B4, 5, 0x82, 1},
        {"dxt1 2 x 2: its 1 x 1 level has no bytes in the file", 2, 2, kDxt1, true, 0, kAllDxt, 2, 2, Format::Dxt1, 2, 1, 0},
        {"dxt1 single level", 64, 64, kDxt1, false, 0, kAllDxt, 64, 64, Format::Dxt1, 1, 1, 0},
        {"dxt1 single level 1024", 1024, 8, kDxt1, false, 0, kAllDxt, 1024, 8, Format::Dxt1, 1, 1, 0},
        {"dxt3 single level, no support", 64, 64, static_cast<std::uint32_t>(Format::Dxt3), false, 0, 0, 32, 32,
         Format::A4R4G4B4, 1, 0, 0},
        {"argb mips lod 1", 64, 32, kArgb, true, 1, kAllDxt, 32, 16, Format::A8R8G8B8, 3, 2, 1},
        {"argb single 512 with trailer", 512, 512, kArgb, false, 0, kAllDxt, 512, 512, Format::A8R8G8B8, 1, 1, 0},
        {"rgb single, lod ignored", 32, 32, 20, false, 1, kAllDxt, 32, 32, Format::R8G8B8, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTextureSupport = c.support | TEX_SUPPORT_MIPMAP;
        // Both versions must give the same texture and end at the same position.
        for (std::uint8_t version : {6, 7}) {
            SCOPED_TRACE(int(version));
            CR4Texture tex;
            tex.SetLOD(c.lod);
            ASSERT_TRUE(LoadEmbedded(tex, fixtures::WriteTexture(fixtures::MakeTexture(c.w, c.h, c.format, c.mip, 1, version))));
            ASSERT_NE(tex.Texture(), nullptr);
            EXPECT_EQ(tex.Width(), c.expectW);
            EXPECT_EQ(tex.Height(), c.expectH);
            EXPECT_EQ(tex.Texture()->GetFormat(), c.expectFormat);
            EXPECT_EQ(tex.Texture()->LevelCount(), c.expectLevels);
            EXPECT_EQ(FirstByte(tex, 0), c.expectLevel0);
            EXPECT_EQ(tex.LOD(), c.expectLod);
            EXPECT_EQ(tex.Name(), "texture");
        }
    }
}

// Texture packs are walked by skipping records: a skip must end exactly where a load of the same record
// ends, for every layout, so the texture after it is read from the right offset.
TEST_F(TextureTest, SkippingARecordEndsWhereLoadingItEnds)
{
    struct Case {
        std::int32_t w, h;
        std::uint32_t format;
        bool mip;
    } cases[] = {{256, 256, kDxt1, true},  {64, 32, kDxt5, true}, {64, 64, kDxt1, false}, {1024, 8, kDxt5, false},
                 {64, 32, kArgb, true},    {512, 512, kArgb, false}, {32, 32, 20, false},  {16, 16, 25, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << c.format << " mip " << c.mip);
        const std::string first = fixtures::WriteTexture(fixtures::MakeTexture(c.w, c.h, c.format, c.mip, 1));
        // The second record has its own fill value, so its first byte proves that reading went on
        // at the right offset.
        const std::string pack = first + fixtures::WriteTexture(fixtures::MakeTexture(8, 8, kArgb, false, 0x40));
        FileReader file;
        ASSERT_TRUE(file.OpenMemory(pack.data(), pack.size()));
        CR4Texture::Skip(file, "pack");
        EXPECT_EQ(file.Tell(), std::int64_t(first.size()));
        CR4Texture second;
        ASSERT_TRUE(second.Load(file));
        EXPECT_EQ(FirstByte(second, 0), 0x40);
    }

    // A record without the marker is passed over with its header only; a broken name record stops at once.
    std::string noMarker = fixtures::WriteTexture(fixtures::MakeTexture(8, 8, kArgb, false));
    noMarker[4 + 7] = 'X'; // "NTF" follows the 4-byte length and the 7-byte name
    FileReader file;
    ASSERT_TRUE(file.OpenMemory(noMarker.data(), noMarker.size()));
    CR4Texture::Skip(file, "pack");
    // Length, name and a 20-byte header, 31 bytes in all; the pixel data is not passed over.
    EXPECT_EQ(file.Tell(), 4 + 7 + 20);
    // The name claims 5000 bytes where 64 follow. Skip gives up after reading the 4-byte length,
    // which leaves the position at 4.
    const std::string badName = fixtures::BinaryWriter().I32(5000).Data() + std::string(64, 'x');
    ASSERT_TRUE(file.OpenMemory(badName.data(), badName.size()));
    CR4Texture::Skip(file, "pack");
    EXPECT_EQ(file.Tell(), 4);
}

TEST_F(TextureTest, MipLevelsComeFromTheMatchingFileLevels)
{
    CR4Texture tex;
    tex.SetLOD(1);
    ASSERT_TRUE(LoadEmbedded(tex, fixtures::WriteTexture(fixtures::MakeTexture(64, 64, kDxt5, true, 10, 7))));
    // The fill starts at 10 and lod 1 drops one file level, so texture level n holds file level n
    // + 1: 11, 12, 13 and 14 for sides 32, 16, 8 and 4.
    for (std::uint32_t level = 0; level < tex.Texture()->LevelCount(); ++level)
        EXPECT_EQ(FirstByte(tex, level), 10 + 1 + level) << level;
}

TEST_F(TextureTest, RefusesBadRecords)
{
    LogCapture log;
    CR4Texture tex;
    fixtures::TextureDesc desc = fixtures::MakeTexture(16, 16, kArgb, false);
    std::string record = fixtures::WriteTexture(desc);
    std::string noMagic = record;
    // The marker comes right after the 4-byte length and the name.
    noMagic[4 + desc.name.size()] = 'X';
    EXPECT_FALSE(LoadEmbedded(tex, noMagic));
    EXPECT_EQ(log.Count(), 0u); // no magic: refused without a line

    // The sentinel gives back 4 of the 100 bytes cut off, so the pixel data is still 96 short.
    EXPECT_FALSE(LoadEmbedded(tex, record.substr(0, record.size() - 100)));
    EXPECT_TRUE(log.Contains("Truncated pixel data (")) << log.Count();

    desc.width = -4;
    EXPECT_FALSE(LoadEmbedded(tex, fixtures::WriteTexture(desc)));
    EXPECT_TRUE(log.Contains("Invalid header ("));
    EXPECT_EQ(tex.Texture(), nullptr);
}

TEST_F(TextureTest, OldVersionsLoadWithAWarning)
{
    LogCapture log;
    CR4Texture tex;
    // A record read from memory brings no file name, so the one named in the warning is set by
    // hand.
    tex.SetFileName("old.dxt");
    ASSERT_TRUE(LoadEmbedded(tex, fixtures::WriteTexture(fixtures::MakeTexture(8, 8, kArgb, false, 1, 2))));
    EXPECT_TRUE(log.Has("R4Texture Warning - Old format DXT file (old.dxt)"));
}

TEST_F(TextureTest, CreateAdaptsTheSizeToTheDevice)
{
    CR4Texture tex;
    EXPECT_FALSE(tex.Create(3, 1, kArgb, false));
    EXPECT_FALSE(tex.Create(8, 4, 0, false));
    EXPECT_TRUE(tex.Create(1, 1, kArgb, false));
    EXPECT_TRUE(tex.Create(256, 256, kArgb, true));
    EXPECT_EQ(tex.Texture()->LevelCount(), 7u);

    // Sides are rounded down, not up: 300 becomes 256 and 200 becomes 128.
    EngineTextureSupport |= TEX_SUPPORT_POW2_ONLY;
    ASSERT_TRUE(tex.Create(300, 200, kArgb, false));
    EXPECT_EQ(tex.Width(), 256);
    EXPECT_EQ(tex.Height(), 128);
    // Added to the power-of-two rule, this brings both sides to the smaller one, 128.
    EngineTextureSupport |= TEX_SUPPORT_SQUARE_ONLY;
    ASSERT_TRUE(tex.Create(300, 200, kArgb, false));
    EXPECT_EQ(tex.Width(), 128);
    EXPECT_EQ(tex.Height(), 128);

    // The width is cut to the limit, 512 to 256. Support is cleared so that the two rules above
    // play no part.
    EngineDeviceCaps.maxTextureWidth = 256;
    EngineTextureSupport = 0;
    ASSERT_TRUE(tex.Create(512, 64, kArgb, false));
    EXPECT_EQ(tex.Width(), 256);

    LogCapture log;
    tex.SetFileName("big.dxt");
    // EngineDeviceCaps is a copy, so its height limit stays as it was. The height of 1024 is
    // therefore not reduced, and the refusal comes from the device itself.
    device.SetCaps(DeviceCaps{256, 256});
    EXPECT_FALSE(tex.Create(64, 1024, kArgb, false));
    EXPECT_TRUE(log.Has("R4Texture: createtexture err D3DERR_INVALIDCALL(big.dxt)"));
}

TEST_F(TextureTest, LoadsFilesByNameIgnoringCaseAndPictures)
{
    TempDir dir;
    SetBasePath(dir.Path().string());
    ASSERT_TRUE(fixtures::SaveTexture(fixtures::MakeTexture(32, 32, kDxt1, true), dir / "Tex/Stone.DXT"));
    // A 2 x 1 24-bit BMP: blue, then red.
    fixtures::BinaryWriter bmp;
    // BMP rows are padded to a multiple of four bytes: two pixels take 6, so the row is 8 long.
    // The pixels start after the two headers, at 14 + 40 = 54.
    bmp.Bytes("BM").U32(14 + 40 + 8).U32(0).U32(14 + 40);
    bmp.U32(40).I32(2).I32(1).U16(1).U16(24).U32(0).U32(8).I32(2835).I32(2835).U32(0).U32(0);
    // Colour bytes are stored blue, green, red; the last two bytes are the padding.
    bmp.U8(255).U8(0).U8(0).U8(0).U8(0).U8(255).U16(0);
    ASSERT_TRUE(bmp.SaveTo(dir / "pic.bmp"));

    LogCapture log;
    CR4Texture tex;
    // The name differs from the file on disk in both case and separator.
    ASSERT_TRUE(tex.LoadFromFile("tex\\stone.dxt"));
    EXPECT_EQ(tex.Width(), 32);
    EXPECT_EQ(tex.FileName(), "tex\\stone.dxt");

    ASSERT_TRUE(tex.LoadFromFile("pic.bmp"));
    EXPECT_EQ(tex.Width(), 2);
    const auto texels = static_cast<const MemoryTexture*>(tex.Texture())->DecodeLevel(0);
    ASSERT_EQ(texels.size(), 2u);
    // Decoded texels read as alpha, red, green, blue. The file has no alpha, so it comes out as
    // fully opaque.
    EXPECT_EQ(texels[0], 0xFF0000FFu);
    EXPECT_EQ(texels[1], 0xFFFF0000u);

    EXPECT_FALSE(tex.LoadFromFile("missing.dxt"));
    EXPECT_TRUE(log.Has("Can't open texture file(" + BasePath + "missing.dxt)"));
    // Pictures take another path than .dxt files and report failure with a different line.
    EXPECT_FALSE(tex.LoadFromFile("missing.png"));
    EXPECT_TRUE(log.Has("R4Texture - Failed to load texture(" + BasePath + "missing.png)"));
    // The picture loaded earlier is gone as well: a failed load does not keep the previous
    // texture.
    EXPECT_EQ(tex.Texture(), nullptr);
    // The base path is global, so later tests would otherwise go on looking in this test's folder.
    SetBasePath("");
}

} // namespace
