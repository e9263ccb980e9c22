/*
 * Holds the arithmetic behind the device types: matrix products, vertex counts, vertex layouts and
 * texture sizes. The functions keep no state and report bad input through their result, as a zero
 * or a layout whose valid flag is false, so callers have to check it.
 */
#include "platform/device/DeviceTypes.h"

#include <cstring>

namespace wf::gfx {

// Row i of a meets column j of b, so v * r equals (v * a) * b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

uint32_t VertexCountFor(PrimitiveType type, uint32_t n) {
    // Without this, strips and fans would ask for 1 or 2 vertices to draw nothing. A strip of 5
    // triangles needs 7.
    if (n == 0)
        return 0;
    switch (type) {
    case PrimitiveType::PointList: return n;
    case PrimitiveType::LineList: return n * 2;
    case PrimitiveType::LineStrip: return n + 1;
    case PrimitiveType::TriangleList: return n * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return n + 2;
    }
    return 0;
}

// Walks the components in storage order with off as the running offset. For Xyz, Normal and Tex1
// (0x112), the position is at 0, the normal at 12 and the texture set at 24, giving a stride of
// 32. An early return can leave some offsets filled in, but valid stays false and stride 0.
FvfLayout DecodeFvf(uint32_t fvf) {
    FvfLayout l;
    uint32_t off = 0;
    // The whole field is compared, not single bits, so a position kind that merely shares a bit
    // with Xyz is refused.
    const uint32_t pos = fvf & Fvf::PositionMask;
    if (pos == Fvf::Xyz) {
        l.position = 0;
        off = 12;
    } else if (pos == Fvf::XyzRhw) {
        l.position = 0;
        l.pretransformed = true;
        off = 16;
    } else {
        return l;
    }
    if (fvf & Fvf::Normal) {
        if (l.pretransformed)
            return l;
        l.normal = int32_t(off);
        off += 12;
    }
    if (fvf & Fvf::PSize) {
        l.pointSize = int32_t(off);
        off += 4;
    }
    if (fvf & Fvf::Diffuse) {
        l.diffuse = int32_t(off);
        off += 4;
    }
    if (fvf & Fvf::Specular) {
        l.specular = int32_t(off);
        off += 4;
    }
    l.texCount = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
    // The four-bit field can say up to 15, but tex and texSize have 8 entries.
    if (l.texCount > 8)
        return l;
    static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
    for (uint32_t i = 0; i < l.texCount; ++i) {
        l.tex[i] = int32_t(off);
        // Two bits per set, from bit 16 up, select the float count; zero bits mean 2 floats.
        l.texSize[i] = kFloats[(fvf >> (16 + 2 * i)) & 3];
        off += 4 * l.texSize[i];
    }
    l.stride = off;
    l.valid = true;
    return l;
}

bool IsBlockCompressed(Format f) {
    return f == Format::Dxt1 || f == Format::Dxt2 || f == Format::Dxt3 || f == Format::Dxt4 || f == Format::Dxt5;
}

uint32_t FormatUnitBytes(Format f) {
    switch (f) {
    case Format::A8R8G8B8: case Format::X8R8G8B8: return 4;
    case Format::R8G8B8: return 3;
    case Format::R5G6B5: case Format::X1R5G5B5: case Format::A1R5G5B5: case Format::A4R4G4B4:
    case Format::A8L8: return 2;
    case Format::A8: case Format::L8: return 1;
    case Format::Dxt1: return 8;
    case Format::Dxt2: case Format::Dxt3: case Format::Dxt4: case Format::Dxt5: return 16;
    default: return 0;
    }
}

// Partial blocks round up: a Dxt1 row 5 pixels wide takes 2 blocks, 16 bytes, and a 1-pixel level
// still takes a full block. Plain rows have no padding.
uint32_t FormatPitch(Format f, uint32_t width) {
    if (IsBlockCompressed(f))
        return ((width + 3) / 4) * FormatUnitBytes(f);
    return width * FormatUnitBytes(f);
}

uint32_t FormatRows(Format f, uint32_t height) {
    return IsBlockCompressed(f) ? (height + 3) / 4 : height;
}

// Depth formats have no unit size above, so they are not texture formats.
bool IsTextureFormat(Format f) {
    return FormatUnitBytes(f) != 0;
}

// Copying the bytes keeps the exact pattern, so 1.0f gives 0x3F800000 and BitsFloat restores it.
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace wf::gfx
