// State translation and drawing of the OpenGL device.
#include "platform/device_gl/GlDevice.h"

#include "platform/device/ThirdPartyAllocationScope.h"
#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlTexture.h"
#include "platform/device_gl/ShaderGenerator.h"

#include <cmath>
#include <cstring>

namespace wf::gfx {
namespace {

GLenum GlBlend(uint32_t b) {
    switch (b) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case Blend::BlendFactor: return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

GLenum GlBlendOp(uint32_t op) {
    switch (op) {
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum GlCompare(uint32_t c) {
    return (c >= Cmp::Never && c <= Cmp::Always) ? GLenum(GL_NEVER + (c - Cmp::Never)) : GLenum(GL_ALWAYS);
}

GLenum GlStencilOp(uint32_t op) {
    switch (op) {
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::Decr: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum GlAddress(uint32_t a) {
    switch (a) {
    case TexAddress::Mirror: return GL_MIRRORED_REPEAT;
    case TexAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case TexAddress::Border: return GL_CLAMP_TO_BORDER;
    case TexAddress::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum GlMinFilter(uint32_t min, uint32_t mip) {
    const bool linear = min != TexFilter::Point && min != TexFilter::None;
    if (mip == TexFilter::None)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == TexFilter::Point)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLenum GlPrimitive(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

void ArgbToFloats(uint32_t argb, float* out) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

void Put(float* dst, const ColorF& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

// Everything the generated programs read as uniforms, compared as a whole so an unchanged draw sends
// nothing.
struct UniformValues {
    float worldView[16], proj[16], viewport[4], target[4];
    int lightType[8];
    float lightDiffuse[32], lightSpecular[32], lightAmbient[32], lightPos[24], lightDir[24], lightAtt[32],
        lightSpot[24];
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4], matPower;
    float globalAmbient[4];
    int matSource[4];
    int specularEnable, localViewer, rangeFog;
    float texMatrix[8][16];
    float tfactor[4], stageConst[32];
    int fogMode;
    float fogParams[3], fogColor[4];
    int alphaFunc;
    float alphaRef;
    int addSpecular;
};

void CopyMatrix(const Matrix4& m, float* out) {
    std::memcpy(out, &m.m[0][0], 64);
}

UniformValues Collect(const DeviceState& s, uint32_t targetW, uint32_t targetH) {
    UniformValues u;
    std::memset(&u, 0, sizeof u);
    const Matrix4& view = s.Get(TransformType::View);
    CopyMatrix(Multiply(s.Get(TransformType::World), view), u.worldView);
    CopyMatrix(s.Get(TransformType::Projection), u.proj);
    const Viewport& vp = s.viewport;
    u.viewport[0] = float(vp.x);
    u.viewport[1] = float(vp.y);
    u.viewport[2] = float(vp.width ? vp.width : 1);
    u.viewport[3] = float(vp.height ? vp.height : 1);
    u.target[0] = float(targetW);
    u.target[1] = float(targetH);
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        const Light& l = s.lights[i];
        u.lightType[i] = s.lightEnabled[i] ? int(l.type) : 0;
        if (!u.lightType[i])
            continue;
        Put(u.lightDiffuse + 4 * i, l.diffuse);
        Put(u.lightSpecular + 4 * i, l.specular);
        Put(u.lightAmbient + 4 * i, l.ambient);
        const Vec3F& p = l.position;
        for (int c = 0; c < 3; ++c)
            u.lightPos[3 * i + c] = p.x * view.m[0][c] + p.y * view.m[1][c] + p.z * view.m[2][c] + view.m[3][c];
        float d[3];
        for (int c = 0; c < 3; ++c)
            d[c] = l.direction.x * view.m[0][c] + l.direction.y * view.m[1][c] + l.direction.z * view.m[2][c];
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int c = 0; c < 3; ++c)
            u.lightDir[3 * i + c] = len > 0 ? d[c] / len : 0.0f;
        u.lightAtt[4 * i + 0] = l.attenuation0;
        u.lightAtt[4 * i + 1] = l.attenuation1;
        u.lightAtt[4 * i + 2] = l.attenuation2;
        u.lightAtt[4 * i + 3] = l.range;
        u.lightSpot[3 * i + 0] = std::cos(l.theta * 0.5f);
        u.lightSpot[3 * i + 1] = std::cos(l.phi * 0.5f);
        u.lightSpot[3 * i + 2] = l.falloff;
    }
    Put(u.matDiffuse, s.material.diffuse);
    Put(u.matAmbient, s.material.ambient);
    Put(u.matSpecular, s.material.specular);
    Put(u.matEmissive, s.material.emissive);
    u.matPower = s.material.power;
    ArgbToFloats(s.Get(RenderState::Ambient), u.globalAmbient);
    const bool colourVertex = s.Get(RenderState::ColorVertex) != 0;
    u.matSource[0] = colourVertex ? int(s.Get(RenderState::DiffuseMaterialSource)) : 0;
    u.matSource[1] = colourVertex ? int(s.Get(RenderState::AmbientMaterialSource)) : 0;
    u.matSource[2] = colourVertex ? int(s.Get(RenderState::SpecularMaterialSource)) : 0;
    u.matSource[3] = colourVertex ? int(s.Get(RenderState::EmissiveMaterialSource)) : 0;
    u.specularEnable = s.Get(RenderState::SpecularEnable) != 0;
    u.localViewer = s.Get(RenderState::LocalViewer) != 0;
    u.rangeFog = s.Get(RenderState::RangeFogEnable) != 0;
    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        CopyMatrix(s.Get(TextureTransform(i)), u.texMatrix[i]);
        ArgbToFloats(s.Get(i, TextureStageState::Constant), u.stageConst + 4 * i);
    }
    ArgbToFloats(s.Get(RenderState::TextureFactor), u.tfactor);
    if (s.Get(RenderState::FogEnable)) {
        const uint32_t table = s.Get(RenderState::FogTableMode);
        u.fogMode = int(table != Fog::None ? table : s.Get(RenderState::FogVertexMode));
    }
    u.fogParams[0] = BitsFloat(s.Get(RenderState::FogStart));
    u.fogParams[1] = BitsFloat(s.Get(RenderState::FogEnd));
    u.fogParams[2] = BitsFloat(s.Get(RenderState::FogDensity));
    ArgbToFloats(s.Get(RenderState::FogColor), u.fogColor);
    u.alphaFunc = s.Get(RenderState::AlphaTestEnable) ? int(s.Get(RenderState::AlphaFunc)) : 0;
    u.alphaRef = float(s.Get(RenderState::AlphaRef) & 0xFF);
    u.addSpecular = s.Get(RenderState::SpecularEnable) != 0;
    return u;
}

GLuint Compile(GLenum type, const std::string& src) {
    GLuint sh = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
        GlCheck::Check(__FILE__, __LINE__, (std::string("shader compile: ") + log).c_str());
        std::fprintf(stderr, "shader compile failed: %s\n%s\n", log, src.c_str());
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

} // namespace

GLint GlDevice::Program::Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end())
        return it->second;
    const GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
}

GlDevice::Program* GlDevice::ProgramFor(const ShaderKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end())
        return it->second.get();
    auto p = std::make_unique<Program>();
    ThirdPartyAllocationScope compiler; // the driver's shader compiler caches for the whole run
    const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderGenerator::VertexSource(key));
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderGenerator::FragmentSource(key));
    if (vs && fs) {
        p->id = glCreateProgram();
        glAttachShader(p->id, vs);
        glAttachShader(p->id, fs);
        glLinkProgram(p->id);
        GLint ok = 0;
        glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(p->id);
            p->id = 0;
        }
    }
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (p->id) {
        glUseProgram(p->id);
        applied_->program = p->id;
        for (int i = 0; i < int(kMaxTextureStages); ++i)
            glUniform1i(p->Loc(("uTex[" + std::to_string(i) + "]").c_str()), i);
    }
    WF_GL_CHECK("program build");
    return programs_.emplace(key, std::move(p)).first->second.get();
}

void GlDevice::ApplyFixedState(const DrawBatch& batch) {
    const DeviceState& s = state_;
    Applied& a = *applied_;
    auto set = [](int& cached, int value) {
        if (cached == value)
            return false;
        cached = value;
        return true;
    };

    const int blend = s.Get(RenderState::AlphaBlendEnable) != 0;
    if (set(a.blend, blend))
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (blend) {
        uint32_t src = s.Get(RenderState::SrcBlend), dst = s.Get(RenderState::DestBlend);
        if (src == Blend::BothSrcAlpha) {
            src = Blend::SrcAlpha;
            dst = Blend::InvSrcAlpha;
        } else if (src == Blend::BothInvSrcAlpha) {
            src = Blend::InvSrcAlpha;
            dst = Blend::SrcAlpha;
        }
        const bool changedSrc = set(a.srcBlend, int(src));
        if (set(a.dstBlend, int(dst)) || changedSrc)
            glBlendFunc(GlBlend(src), GlBlend(dst));
        if (set(a.blendOp, int(s.Get(RenderState::BlendOp))))
            glBlendEquation(GlBlendOp(s.Get(RenderState::BlendOp)));
    }

    const int depthTest = s.Get(RenderState::ZEnable) != ZBuffer::Off;
    if (set(a.depthTest, depthTest))
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (set(a.depthFunc, int(s.Get(RenderState::ZFunc))))
        glDepthFunc(GlCompare(s.Get(RenderState::ZFunc)));
    // Depth writes need the test enabled in GL; with the test off, nothing is written, as on the engine's
    // devices.
    if (set(a.depthWrite, s.Get(RenderState::ZWriteEnable) != 0))
        glDepthMask(s.Get(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);

    const uint32_t cull = s.Get(RenderState::CullMode);
    if (set(a.cull, int(cull))) {
        if (cull == Cull::CW || cull == Cull::CCW) {
            glEnable(GL_CULL_FACE);
            // The engine's front faces are GL's front faces (see the clip origin): culling CCW removes back faces.
            glCullFace(cull == Cull::CCW ? GL_BACK : GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }

    const uint32_t fill = s.Get(RenderState::FillMode);
    if (set(a.polygonMode, int(fill)))
        glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Point ? GL_POINT : fill == Fill::Wireframe ? GL_LINE : GL_FILL);

    const uint32_t mask = s.Get(RenderState::ColorWriteEnable);
    if (a.colourMask != mask) {
        a.colourMask = mask;
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }

    const int stencil = s.Get(RenderState::StencilEnable) != 0;
    if (set(a.stencil, stencil))
        stencil ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    if (stencil) {
        glStencilFunc(GlCompare(s.Get(RenderState::StencilFunc)), GLint(s.Get(RenderState::StencilRef)),
                      s.Get(RenderState::StencilMask));
        glStencilOp(GlStencilOp(s.Get(RenderState::StencilFail)), GlStencilOp(s.Get(RenderState::StencilZFail)),
                    GlStencilOp(s.Get(RenderState::StencilPass)));
        glStencilMask(s.Get(RenderState::StencilWriteMask));
    }

    const float bias = BitsFloat(s.Get(RenderState::DepthBias));
    const float slope = BitsFloat(s.Get(RenderState::SlopeScaleDepthBias));
    if (a.depthBias != bias || a.slopeBias != slope) {
        a.depthBias = bias;
        a.slopeBias = slope;
        if (bias != 0.0f || slope != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_POLYGON_OFFSET_LINE);
            // The engine's bias is in depth units; GL counts steps of the 24-bit depth buffer.
            glPolygonOffset(slope, bias * 16777215.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDisable(GL_POLYGON_OFFSET_LINE);
        }
    }

    const Viewport& vp = s.viewport;
    if (!(a.viewport == vp)) {
        a.viewport = vp;
        glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
        glDepthRange(vp.minZ, vp.maxZ);
    }
}

void GlDevice::BindTextures(const ShaderKey& key) {
    Applied& a = *applied_;
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        auto* tex = dynamic_cast<GlTexture*>(state_.stages[i].texture);
        GLuint name;
        if (tex) {
            name = tex->Bind(GL_TEXTURE0 + i); // also uploads what changed
        } else {
            name = white_;
            if (a.textures[i] != name) {
                glActiveTexture(GL_TEXTURE0 + i);
                glBindTexture(GL_TEXTURE_2D, name);
            }
        }
        a.textures[i] = name;

        const auto& ss = state_.stages[i].samplers;
        if (a.samplerValid[i] && a.samplers[i] == ss)
            continue;
        a.samplerValid[i] = true;
        a.samplers[i] = ss;
        const GLuint smp = samplers_[i];
        auto get = [&ss](SamplerState st) { return ss[static_cast<uint32_t>(st)]; };
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, GLint(GlAddress(get(SamplerState::AddressU))));
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, GLint(GlAddress(get(SamplerState::AddressV))));
        glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER,
                            get(SamplerState::MagFilter) == TexFilter::Point ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER,
                            GLint(GlMinFilter(get(SamplerState::MinFilter), get(SamplerState::MipFilter))));
        glSamplerParameterf(smp, GL_TEXTURE_LOD_BIAS, BitsFloat(get(SamplerState::MipMapLodBias)));
        float border[4];
        ArgbToFloats(get(SamplerState::BorderColor), border);
        glSamplerParameterfv(smp, GL_TEXTURE_BORDER_COLOR, border);
    }
}

void GlDevice::BindVertices(const DrawBatch& b) {
    const FvfLayout& l = b.layout;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(b.vertexCount) * b.stride), b.vertices, GL_STREAM_DRAW);
    const GLsizei stride = GLsizei(b.stride);
    auto at = [](int32_t off) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(off)); };
    auto attrib = [&](GLuint loc, int32_t off, GLint size, GLenum type, GLboolean norm) {
        if (off < 0) {
            glDisableVertexAttribArray(loc);
            return;
        }
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, type, norm, stride, at(off));
    };
    attrib(AttrPosition, l.position, l.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE);
    attrib(AttrNormal, l.normal, 3, GL_FLOAT, GL_FALSE);
    // Packed colours are B, G, R, A bytes in memory.
    attrib(AttrDiffuse, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    attrib(AttrSpecular, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    for (uint32_t i = 0; i < 8; ++i)
        attrib(AttrTex0 + i, i < l.texCount ? l.tex[i] : -1, GLint(l.texSize[i]), GL_FLOAT, GL_FALSE);
    if (b.indices)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(b.indexCount) * 2), b.indices, GL_STREAM_DRAW);
}

void GlDevice::ApplyUniforms(Program& p, const DrawBatch& batch) {
    const UniformValues u = Collect(state_, width_, height_);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&u);
    if (p.lastUniforms.size() == sizeof u && std::memcmp(p.lastUniforms.data(), bytes, sizeof u) == 0)
        return;
    p.lastUniforms.assign(bytes, bytes + sizeof u);
    ++uniformUploads_;
    glUniformMatrix4fv(p.Loc("uWorldView"), 1, GL_FALSE, u.worldView);
    glUniformMatrix4fv(p.Loc("uProj"), 1, GL_FALSE, u.proj);
    glUniform4fv(p.Loc("uViewport"), 1, u.viewport);
    glUniform4fv(p.Loc("uTarget"), 1, u.target);
    glUniform1iv(p.Loc("uLightType"), 8, u.lightType);
    glUniform4fv(p.Loc("uLightDiffuse"), 8, u.lightDiffuse);
    glUniform4fv(p.Loc("uLightSpecular"), 8, u.lightSpecular);
    glUniform4fv(p.Loc("uLightAmbient"), 8, u.lightAmbient);
    glUniform3fv(p.Loc("uLightPos"), 8, u.lightPos);
    glUniform3fv(p.Loc("uLightDir"), 8, u.lightDir);
    glUniform4fv(p.Loc("uLightAtt"), 8, u.lightAtt);
    glUniform3fv(p.Loc("uLightSpot"), 8, u.lightSpot);
    glUniform4fv(p.Loc("uMatDiffuse"), 1, u.matDiffuse);
    glUniform4fv(p.Loc("uMatAmbient"), 1, u.matAmbient);
    glUniform4fv(p.Loc("uMatSpecular"), 1, u.matSpecular);
    glUniform4fv(p.Loc("uMatEmissive"), 1, u.matEmissive);
    glUniform1f(p.Loc("uMatPower"), u.matPower);
    glUniform4fv(p.Loc("uGlobalAmbient"), 1, u.globalAmbient);
    glUniform4iv(p.Loc("uMatSource"), 1, u.matSource);
    glUniform1i(p.Loc("uSpecularEnable"), u.specularEnable);
    glUniform1i(p.Loc("uLocalViewer"), u.localViewer);
    glUniform1i(p.Loc("uRangeFog"), u.rangeFog);
    glUniformMatrix4fv(p.Loc("uTexMatrix"), 8, GL_FALSE, &u.texMatrix[0][0]);
    glUniform4fv(p.Loc("uTFactor"), 1, u.tfactor);
    glUniform4fv(p.Loc("uStageConst"), 8, u.stageConst);
    glUniform1i(p.Loc("uFogMode"), u.fogMode);
    glUniform3fv(p.Loc("uFogParams"), 1, u.fogParams);
    glUniform4fv(p.Loc("uFogColor"), 1, u.fogColor);
    glUniform1i(p.Loc("uAlphaFunc"), u.alphaFunc);
    glUniform1f(p.Loc("uAlphaRef"), u.alphaRef);
    glUniform1i(p.Loc("uAddSpecular"), u.addSpecular);
}

void GlDevice::SubmitDraw(const DrawBatch& batch) {
    const ShaderKey key = ShaderKey::From(state_, batch.fvf);
    Program* p = ProgramFor(key);
    if (!p || !p->id)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (applied_->program != p->id) {
        glUseProgram(p->id);
        applied_->program = p->id;
    }
    ApplyFixedState(batch);
    ApplyUniforms(*p, batch);
    BindTextures(key);
    BindVertices(batch);
    const GLenum mode = GlPrimitive(batch.type);
    if (batch.indices)
        glDrawElements(mode, GLsizei(batch.indexCount), GL_UNSIGNED_SHORT, nullptr);
    else
        glDrawArrays(mode, 0, GLsizei(VertexCountFor(batch.type, batch.primCount)));
    WF_GL_CHECK("draw");
}

} // namespace wf::gfx
