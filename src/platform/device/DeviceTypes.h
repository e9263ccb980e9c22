// Plain types of the render device: matrices, viewport, light, material and the numbered states.
//
// The numeric values of the blend factors, comparisons, texture operations and arguments, primitive types,
// vertex-format bits and texture formats are the ones the engine's asset files store (materials, effect
// parts, texture headers), so they are kept exactly as those files write them.
#pragma once

#include <array>
#include <cstdint>

namespace wf::gfx {

// 4x4 float matrix, row-major, row vectors multiplied on the left (v' = v * M), translation in row 3.
struct Matrix4 {
    float m[4][4];

    static constexpr Matrix4 Identity() {
        return Matrix4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    }
    bool operator==(const Matrix4&) const = default;
};

// a * b applies a first (row-vector convention).
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorF&) const = default;
};

struct Vec3F {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3F&) const = default;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// 104 bytes, the layout engine light records store.
struct Light {
    LightType type = LightType::Directional;
    ColorF diffuse{1, 1, 1, 0};
    ColorF specular;
    ColorF ambient;
    Vec3F position;
    Vec3F direction{0, 0, 1};
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
    bool operator==(const Light&) const = default;
};
static_assert(sizeof(Light) == 104);

// 68 bytes, the layout engine material records store.
struct Material {
    ColorF diffuse;
    ColorF ambient;
    ColorF specular;
    ColorF emissive;
    float power = 0;
    bool operator==(const Material&) const = default;
};
static_assert(sizeof(Material) == 68);

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Render states. Values index DeviceState::renderStates.
enum class RenderState : uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,   // float bits
    FogEnd = 37,     // float bits
    FogDensity = 38, // float bits
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    PointSize = 154,
    ColorWriteEnable = 168,
    BlendOp = 171,
    ScissorTestEnable = 174,
    SlopeScaleDepthBias = 175,
    SrgbWriteEnable = 194,
    DepthBias = 195, // float bits
};
constexpr uint32_t kRenderStateCount = 210;

enum class TextureStageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
    Constant = 32,
};
constexpr uint32_t kTextureStageStateCount = 33;

enum class SamplerState : uint32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
    MipMapLodBias = 8, // float bits
    MaxMipLevel = 9,
    MaxAnisotropy = 10,
};
constexpr uint32_t kSamplerStateCount = 14;

constexpr uint32_t kMaxTextureStages = 8;
constexpr uint32_t kMaxLights = 8;

enum class TransformType : uint32_t {
    World = 0,
    View,
    Projection,
    Texture0,
    Texture1,
    Texture2,
    Texture3,
    Texture4,
    Texture5,
    Texture6,
    Texture7,
};
constexpr uint32_t kTransformCount = 11;
constexpr TransformType TextureTransform(uint32_t stage) {
    return static_cast<TransformType>(static_cast<uint32_t>(TransformType::Texture0) + stage);
}

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};
// Vertices needed for primCount primitives of the type; 0 for an unknown type.
uint32_t VertexCountFor(PrimitiveType type, uint32_t primCount);

// Values of the numbered states.
namespace Blend {
enum : uint32_t {
    Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6, DestAlpha = 7,
    InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11, BothSrcAlpha = 12,
    BothInvSrcAlpha = 13, BlendFactor = 14, InvBlendFactor = 15,
};
}
namespace BlendOp {
enum : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
}
namespace Cmp {
enum : uint32_t { Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };
}
namespace Cull {
enum : uint32_t { None = 1, CW = 2, CCW = 3 };
}
namespace Fill {
enum : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
}
namespace Shade {
enum : uint32_t { Flat = 1, Gouraud = 2 };
}
namespace Fog {
enum : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
}
namespace ZBuffer {
enum : uint32_t { Off = 0, On = 1, UseW = 2 };
}
namespace StencilOp {
enum : uint32_t { Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5, Invert = 6, Incr = 7, Decr = 8 };
}
namespace MaterialSource {
enum : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
}
namespace TexOp {
enum : uint32_t {
    Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5, Modulate4x = 6, Add = 7,
    AddSigned = 8, AddSigned2x = 9, Subtract = 10, AddSmooth = 11, BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13, BlendFactorAlpha = 14, BlendTextureAlphaPM = 15, BlendCurrentAlpha = 16,
    PreModulate = 17, ModulateAlphaAddColor = 18, ModulateColorAddAlpha = 19, ModulateInvAlphaAddColor = 20,
    ModulateInvColorAddAlpha = 21, BumpEnvMap = 22, BumpEnvMapLuminance = 23, DotProduct3 = 24,
    MultiplyAdd = 25, Lerp = 26,
};
}
namespace TexArg {
enum : uint32_t {
    Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4, Temp = 5, Constant = 6,
    SelectMask = 0x0F, Complement = 0x10, AlphaReplicate = 0x20,
};
}
namespace TexAddress {
enum : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
}
namespace TexFilter {
enum : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
}
namespace TexTransformFlags {
enum : uint32_t { Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4, Projected = 256 };
}

// Flexible vertex format bits. Components are laid out in this order: position (XYZ 12 bytes or
// XYZRHW 16 bytes), normal (12), point size (4), diffuse (4, A8R8G8B8), specular (4), then the texture
// coordinate sets (2 floats each unless TexCoordSize says otherwise).
namespace Fvf {
enum : uint32_t {
    Xyz = 0x002, XyzRhw = 0x004, PositionMask = 0x400E,
    Normal = 0x010, PSize = 0x020, Diffuse = 0x040, Specular = 0x080,
    TexCountMask = 0xF00, TexCountShift = 8,
    Tex0 = 0x000, Tex1 = 0x100, Tex2 = 0x200, Tex3 = 0x300, Tex4 = 0x400,
};
// Bits of set `index` giving its float count: 0 -> 2, 1 -> 3, 2 -> 4, 3 -> 1.
constexpr uint32_t TexCoordSize1(uint32_t index) { return 3u << (index * 2 + 16); }
constexpr uint32_t TexCoordSize2(uint32_t index) { return 0u; }
constexpr uint32_t TexCoordSize3(uint32_t index) { return 1u << (index * 2 + 16); }
constexpr uint32_t TexCoordSize4(uint32_t index) { return 2u << (index * 2 + 16); }
} // namespace Fvf

// Byte layout of one vertex of a vertex format; all offsets are -1 when absent.
struct FvfLayout {
    bool valid = false;
    bool pretransformed = false;
    uint32_t stride = 0;
    int32_t position = -1, normal = -1, pointSize = -1, diffuse = -1, specular = -1;
    uint32_t texCount = 0;
    std::array<int32_t, 8> tex{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<uint32_t, 8> texSize{};
};
// Decodes a vertex format. Position kinds other than XYZ and XYZRHW (blend weights) are refused.
FvfLayout DecodeFvf(uint32_t fvf);

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    L8 = 50,
    A8L8 = 51,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    Dxt1 = FourCC('D', 'X', 'T', '1'),
    Dxt2 = FourCC('D', 'X', 'T', '2'),
    Dxt3 = FourCC('D', 'X', 'T', '3'),
    Dxt4 = FourCC('D', 'X', 'T', '4'),
    Dxt5 = FourCC('D', 'X', 'T', '5'),
};

bool IsBlockCompressed(Format f);
// Bytes per pixel of a plain format; for block formats the bytes per 4x4 block. 0 for unknown formats.
uint32_t FormatUnitBytes(Format f);
// Bytes of one row of pixels (block formats: one row of 4x4 blocks) of a level `width` pixels wide.
uint32_t FormatPitch(Format f, uint32_t width);
// Rows stored for a level `height` pixels high (block formats: rows of blocks).
uint32_t FormatRows(Format f, uint32_t height);
bool IsTextureFormat(Format f);

namespace ClearFlags {
enum : uint32_t { Target = 1, ZBuffer = 2, Stencil = 4 };
}
namespace LockFlags {
enum : uint32_t { None = 0, ReadOnly = 0x10, NoOverwrite = 0x1000, Discard = 0x2000 };
}

// Results, with the numeric codes the engine logs.
enum class DeviceResult : uint32_t {
    Ok = 0,
    Fail = 0x80004005u,
    OutOfMemory = 0x8007000Eu,
    InvalidCall = 0x8876086Cu,
    OutOfVideoMemory = 0x8876017Cu,
    DeviceLost = 0x88760868u,
    DeviceNotReset = 0x88760869u,
};

// What the device can do: textures, texture stages and blending.
struct DeviceCaps {
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    bool squareOnly = false;
    bool powerOfTwoOnly = false;
    bool mipmaps = true;
    bool hardwareVertexProcessing = true;
    uint32_t maxTextureBlendStages = kMaxTextureStages; // texture stages one draw can combine
    bool blendOp = true;                                // the BlendOp render state is honoured
};

uint32_t FloatBits(float f);
float BitsFloat(uint32_t bits);

} // namespace wf::gfx
