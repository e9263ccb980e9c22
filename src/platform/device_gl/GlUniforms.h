// The generated programs of the OpenGL device and the uniform values it sends them, in groups.
#pragma once

#include "platform/device_gl/GlDevice.h"

namespace wf::gfx {

struct GlDevice::UniformValues {
    struct {
        float proj[16], viewport[4];
    } projection;
    struct {
        // The enabled lights in slot order (as the program's key lists them).
        float diffuse[4 * kMaxLights], specular[4 * kMaxLights], ambient[4 * kMaxLights];
        float position[3 * kMaxLights], direction[3 * kMaxLights], attenuation[4 * kMaxLights],
            spot[3 * kMaxLights];
        float globalAmbient[4];
    } lighting;
    struct {
        float m[kMaxTextureStages][16];
    } texMatrices;
    struct {
        float tfactor[4], stageConst[4 * kMaxTextureStages], fogParams[3], fogColor[4], alphaRef;
    } fragment;
};

struct GlDevice::Program {
    GLuint id = 0;
    ShaderKey key;
    uint32_t groups = 0; // bits of the groups the program reads
    std::array<uint32_t, GroupCount> sent{}; // the generation of each group it holds
    GLint proj = -1, viewport = -1;
    GLint lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPos = -1, lightDir = -1, lightAtt = -1,
          lightSpot = -1;
    GLint globalAmbient = -1;
    GLint texMatrix = -1;
    GLint tfactor = -1, stageConst = -1, fogParams = -1, fogColor = -1, alphaRef = -1;
};

} // namespace wf::gfx
