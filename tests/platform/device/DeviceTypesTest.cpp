/*
 * Checks the arithmetic of vertex formats, texture sizes, matrices and pixels against values
 * worked out by hand. The tests call the functions directly, with no device and no shared state,
 * so they can run in any order. In the tables of cases, SCOPED_TRACE tells a failing row by its
 * format value.
 */
#include "platform/device/DeviceTypes.h"
#include "platform/device/PixelCodec.h"

#include <gtest/gtest.h>

using namespace wf::gfx;

TEST(DeviceTypes, DecodesVertexFormatsTheEngineUses) {
    struct Case {
        uint32_t fvf;
        bool valid;
        uint32_t stride;
        // Byte offsets inside one vertex, -1 for a part the format lacks. In the first row the
        // position takes 12 bytes and the normal 12, so the texture pair starts at 24 and the
        // stride is 32.
        int32_t normal, diffuse, tex0, tex1;
    } cases[] = {
        {Fvf::Xyz | Fvf::Normal | Fvf::Tex1, true, 32, 12, -1, 24, -1},           // render vertex
        {Fvf::Xyz | Fvf::Normal | Fvf::Tex2, true, 40, 12, -1, 24, 32},           // two-set variant
        {Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1, true, 28, -1, 16, 20, -1},       // font quads
        {Fvf::XyzRhw | Fvf::Diffuse, true, 20, -1, 16, -1, -1},                   // screen lines
        {Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1 | Fvf::TexCoordSize3(0), true, 28, -1, 12, 16, -1},
        {Fvf::Normal | Fvf::Tex1, false, 0, -1, -1, -1, -1},                      // no position
        {Fvf::XyzRhw | Fvf::Normal, false, 0, -1, -1, -1, -1},                    // lit and pre-transformed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fvf);
        const FvfLayout l = DecodeFvf(c.fvf);
        EXPECT_EQ(l.valid, c.valid);
        // For a refused format only the valid flag is compared, not the other fields.
        if (!c.valid)
            continue;
        EXPECT_EQ(l.stride, c.stride);
        EXPECT_EQ(l.normal, c.normal);
        EXPECT_EQ(l.diffuse, c.diffuse);
        EXPECT_EQ(l.tex[0], c.tex0);
        EXPECT_EQ(l.tex[1], c.tex1);
    }
}

TEST(DeviceTypes, FormatSizes) {
    // DXT1 stores a 4x4 block in 8 bytes: 64 blocks give a pitch of 512, and 64 block rows make
    // 32768 bytes, half a byte per pixel.
    EXPECT_EQ(FormatPitch(Format::Dxt1, 256) * FormatRows(Format::Dxt1, 256), 256u * 256 / 2);
    EXPECT_EQ(FormatPitch(Format::Dxt5, 256) * FormatRows(Format::Dxt5, 256), 256u * 256);
    EXPECT_EQ(FormatPitch(Format::Dxt1, 2), 8u); // a level below 4x4 still takes a whole block
    EXPECT_EQ(FormatPitch(Format::R8G8B8, 5), 15u);
    EXPECT_EQ(FormatPitch(Format::A4R4G4B4, 7), 14u);
    EXPECT_FALSE(IsTextureFormat(Format::D16));
    EXPECT_EQ(VertexCountFor(PrimitiveType::TriangleStrip, 2), 4u);
    EXPECT_EQ(VertexCountFor(PrimitiveType::LineStrip, 4), 5u);
    EXPECT_EQ(VertexCountFor(static_cast<PrimitiveType>(9), 4), 0u);
}

TEST(DeviceTypes, MultiplyAppliesLeftMatrixFirst) {
    Matrix4 scale = Matrix4::Identity();
    scale.m[0][0] = 2;
    Matrix4 move = Matrix4::Identity();
    move.m[3][0] = 5;
    // x = 1: scaled to 2, then moved to 7 (the other order would give 12).
    const Matrix4 r = Multiply(scale, move);
    // Points are row vectors here, so the translation sits in row 3.
    EXPECT_FLOAT_EQ(1 * r.m[0][0] + r.m[3][0], 7.0f);
}

TEST(PixelCodec, DecodesAndEncodesPlainFormats) {
    struct Case {
        Format f;
        // Narrow channels are widened by repeating their bits: 0xF0FF8010 keeps the nibbles F, F,
        // 8 and 1 and decodes to 0xFFFF8811. A format without alpha decodes as opaque, and A8
        // decodes with black as its colour.
        uint32_t in;  // argb to encode
        uint32_t out; // argb decoded back
    } cases[] = {
        {Format::A8R8G8B8, 0x80112233, 0x80112233},
        {Format::X8R8G8B8, 0x00112233, 0xFF112233},
        {Format::R8G8B8, 0x00A0B0C0, 0xFFA0B0C0},
        {Format::A4R4G4B4, 0xF0FF8010, 0xFFFF8811},
        {Format::A1R5G5B5, 0x80FFFFFF, 0xFFFFFFFF},
        {Format::A1R5G5B5, 0x7FFF0000, 0x00FF0000},
        {Format::R5G6B5, 0xFF00FF00, 0xFF00FF00},
        {Format::A8, 0x7F123456, 0x7F000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.f));
        uint8_t buf[4] = {};
        PixelCodec::Encode(c.f, c.in, buf);
        EXPECT_EQ(PixelCodec::Decode(c.f, buf), c.out);
    }
}
