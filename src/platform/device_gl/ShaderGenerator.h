// Writes the GLSL of the fixed-function pipeline for one ShaderKey: vertex transform (or pre-transformed
// window coordinates with the engine's pixel-centre convention), per-vertex lighting written out for each
// enabled light, fog, the texture stage cascade with its colour and alpha operations, and the alpha test.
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
};

class ShaderGenerator {
public:
    static std::string VertexSource(const ShaderKey& key);
    static std::string FragmentSource(const ShaderKey& key);
};

} // namespace wf::gfx
