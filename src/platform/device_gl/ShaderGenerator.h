// Writes the GLSL of the fixed-function pipeline for one ShaderKey: vertex transform (or pre-transformed
// window coordinates with the engine's pixel-centre convention), per-vertex lighting written out for each
// enabled light, fog, the texture stage cascade with its colour and alpha operations, and the alpha test.
// Every stage samples a layer of an array texture.
#pragma once

#include "platform/device_gl/ShaderKey.h"

#include <string>

namespace wf::gfx {

// Attribute locations the device binds vertex data to.
enum ShaderAttribute : uint32_t {
    AttrPosition = 0,
    AttrNormal = 1,
    AttrDiffuse = 2,
    AttrSpecular = 3,
    AttrTex0 = 4, // sets 0..7 at 4..11
    AttrDrawIndex = 12,
};

// What the programs may use of the GL they run on. Every program reads its draw's values (world-view matrix,
// material, texture layers) from the uniform block "DrawBlock", an array of `drawBlockSize` GlDrawData
// records indexed by the draw's base instance and place in a multi-draw command when the GL can tell
// (`drawIds`), else the first record. With `vertexDrawIndex` each vertex adds its own index (attribute
// AttrDrawIndex, an unsigned integer; 0 where a vertex array does not give it), so that draws whose
// vertices say which draw they belong to can go out as one.
struct ShaderEnvironment {
    bool drawIds = false;
    bool vertexDrawIndex = false;
    uint32_t drawBlockSize = 1;
};

class ShaderGenerator {
public:
    static std::string VertexSource(const ShaderKey& key, const ShaderEnvironment& env);
    static std::string FragmentSource(const ShaderKey& key);
};

} // namespace wf::gfx
