// State translation and drawing of the OpenGL device.
#include "platform/device_gl/GlDevice.h"

#include "platform/device/ThirdPartyAllocationScope.h"
#include "platform/device_gl/GlBuffer.h"
#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlTexture.h"
#include "platform/device_gl/GlUniforms.h"
#include "platform/device_gl/ShaderGenerator.h"

#include <cmath>
#include <cstring>
#include <string>

namespace wf::gfx {
namespace {

// Fans of up to this many triangles (screen quads and circles of the interface) are streamed as lists.
constexpr uint32_t kStreamedFanTriangles = 16;
// Screen draws whose pixels are all opaque are drawn without blending from this area on (square pixels of
// their bounds): below it, blending costs less than the command it would take of its own.
constexpr float kUnblendedArea = 64.0f * 64.0f;

// Factors without a case, zero among them, become GL_ONE. The two "Both" modes have no case
// because ApplyFixedState splits them into a source and a destination factor before it calls this.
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

// A value that names no other operation, zero included, adds.
GLenum GlBlendOp(uint32_t op) {
    switch (op) {
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// GL's comparison constants run consecutively from GL_NEVER to GL_ALWAYS, so the offset from
// Cmp::Never carries over as long as Cmp keeps the same order (never, less, equal, less or equal,
// greater, not equal, greater or equal, always). A value outside that range compares as always.
GLenum GlCompare(uint32_t c) {
    return (c >= Cmp::Never && c <= Cmp::Always) ? GLenum(GL_NEVER + (c - Cmp::Never)) : GLenum(GL_ALWAYS);
}

// The names cross over here: the saturating operations are GL's plain GL_INCR and GL_DECR, which
// clamp, while the engine's plain ones wrap around. Anything unknown keeps the stencil value.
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

// GL folds the filter within a level and the choice of level into one value. A minification filter
// other than point or none counts as linear, so an anisotropic one ends up linear as well. Without
// a mip filter the result is one of the two modes that read the base level alone, whatever levels
// the texture has.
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

// Writes red, green, blue, alpha in that order, the order GLSL vectors expect: 0x80FF0000 gives 1,
// 0, 0 and about 0.502.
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

// The 64 bytes are the sixteen floats row after row. The uploads pass GL_FALSE for transposing, so
// GLSL takes each stored row as a column.
void CopyMatrix(const Matrix4& m, float* out) {
    std::memcpy(out, &m.m[0][0], 64);
}

// Which groups' values depend on which state changes.
constexpr uint32_t kGroupSources[] = {
    StateChange::Projection | StateChange::Viewport,                        // Projection
    StateChange::Lights | StateChange::RenderStates | StateChange::View,    // Lighting
    StateChange::TextureTransforms,                                         // TexMatrices
    StateChange::RenderStates | StateChange::StageStates,                   // Fragment
};

// A stage without a texture samples white, which any layer that is white throughout gives whatever the
// sampler says, as long as the sampler cannot reach a border colour.
bool SamplesWhiteAnywhere(const std::array<uint32_t, kSamplerStateCount>& ss) {
    // U and V are enough to check: the third coordinate of an array texture selects the layer and
    // is not subject to a wrap mode.
    return ss[static_cast<uint32_t>(SamplerState::AddressU)] != TexAddress::Border &&
           ss[static_cast<uint32_t>(SamplerState::AddressV)] != TexAddress::Border;
}

// What changes the program a draw needs.
constexpr uint32_t kKeySources =
    StateChange::RenderStates | StateChange::StageStates | StateChange::Fvf | StateChange::Lights;

// Returns the shader, which the caller must delete, or 0 once the log has been reported and the
// failed shader deleted.
GLuint Compile(GLenum type, const std::string& src) {
    GLuint sh = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The zeroed buffer, with one byte held back from GL, keeps the log a terminated string
        // even when the driver writes nothing.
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

// Finds the program of a key or builds it. A build that fails is stored too, with an id of 0, so a
// broken key is compiled once and later draws with it are dropped by SubmitDraw. The pointer
// returned stays valid while the map grows, since the map holds the programs by unique_ptr.
// Building puts the new program in use, so queued draws must have been flushed before the call.
GlDevice::Program* GlDevice::ProgramFor(const ShaderKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end())
        return it->second.get();
    auto p = std::make_unique<Program>();
    p->key = key;
    ThirdPartyAllocationScope compiler; // the driver's shader compiler caches for the whole run
    const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderGenerator::VertexSource(key, shaderEnv_));
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderGenerator::FragmentSource(key));
    // When one of the two shaders failed, no program is made and the id stays 0; the shader that
    // did compile is still deleted below.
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
    // Deleting a shader that is attached to a program just marks it: GL frees it together with the
    // program.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (p->id) {
        // glUniform1i writes to the program in use, so the program has to be bound before its
        // texture units can be set.
        glUseProgram(p->id);
        current_ = nullptr; // the program in use changed
        const GLuint id = p->id;
        // A uniform the driver optimised away gives the location -1, which the glUniform calls
        // ignore, so the uploads need no test for it.
        auto loc = [id](const char* name) { return glGetUniformLocation(id, name); };
        // Stage i reads texture unit i. Uniform values belong to the program and last as long as
        // it does, so this is done once here and never per draw.
        for (int i = 0; i < int(kMaxTextureStages); ++i)
            glUniform1i(loc(("uTex[" + std::to_string(i) + "]").c_str()), i);
        // Binding point 0 is the one SendDrawData binds its window of records to; the two must
        // stay the same.
        const GLuint block = glGetUniformBlockIndex(id, "DrawBlock");
        if (block != GL_INVALID_INDEX)
            glUniformBlockBinding(id, block, 0);
        p->proj = loc("uProj");
        p->viewport = loc("uViewport");
        p->lightDiffuse = loc("uLightDiffuse");
        p->lightSpecular = loc("uLightSpecular");
        p->lightAmbient = loc("uLightAmbient");
        p->lightPos = loc("uLightPos");
        p->lightDir = loc("uLightDir");
        p->lightAtt = loc("uLightAtt");
        p->lightSpot = loc("uLightSpot");
        p->globalAmbient = loc("uGlobalAmbient");
        p->texMatrix = loc("uTexMatrix");
        p->tfactor = loc("uTFactor");
        p->stageConst = loc("uStageConst");
        p->fogParams = loc("uFogParams");
        p->fogColor = loc("uFogColor");
        p->alphaRef = loc("uAlphaRef");
        // One bit for each uniform group the program reads. ApplyUniforms skips the others, so an
        // unlit program neither computes nor receives light values.
        p->groups = 1u << Projection | 1u << Fragment;
        if (key.lighting)
            p->groups |= 1u << Lighting;
        if (key.UsesTextureTransforms())
            p->groups |= 1u << TexMatrices;
    }
    WF_GL_CHECK("program build");
    return programs_.emplace(key, std::move(p)).first->second.get();
}

// Brings GL's fixed-function state in line with the device's, sending just what differs from
// `applied_`. A state that returns to its old value before the next draw therefore costs nothing
// and does not end the queued command. SubmitDraw calls this when render states or the viewport
// changed, and also when `opaqueDraw_` flips.
void GlDevice::ApplyFixedState() {
    const DeviceState& s = state_;
    Applied& a = *applied_;
    // What is queued was made with the states as they stand: it goes out before the first one changes.
    auto set = [this](int& cached, int value) {
        // Returns true when the caller has to make the GL call. By then the queue has been flushed
        // and the new value recorded, so the caller must really make it, or the record and GL
        // drift apart.
        if (cached == value)
            return false;
        FlushDraws();
        cached = value;
        return true;
    };

    const int blend = s.Get(RenderState::AlphaBlendEnable) != 0 && !opaqueDraw_;
    if (set(a.blend, blend))
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    // Factors and operation are left alone while blending is off. The record keeps what GL last
    // got, so switching blending on again sends just the differences.
    if (blend) {
        uint32_t src = s.Get(RenderState::SrcBlend), dst = s.Get(RenderState::DestBlend);
        // These modes set both factors through the source state; whatever the destination state
        // holds is overridden.
        if (src == Blend::BothSrcAlpha) {
            src = Blend::SrcAlpha;
            dst = Blend::InvSrcAlpha;
        } else if (src == Blend::BothInvSrcAlpha) {
            src = Blend::InvSrcAlpha;
            dst = Blend::SrcAlpha;
        }
        // The source is compared in a statement of its own. Inside the condition below, a change
        // of one factor would short-circuit the other's `set`, and that factor's record would go
        // stale although glBlendFunc sent both.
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
    // The comparison is on the engine's value, and a value other than the two culling modes turns
    // culling off.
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
    // The record starts with all 32 bits set, which no four-bit mask equals, so the first draw
    // sends its mask. The bits are red 1, green 2, blue 4 and alpha 8: a mask of 7 leaves the
    // target's alpha untouched.
    if (a.colourMask != mask) {
        FlushDraws();
        a.colourMask = mask;
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }

    const int stencil = s.Get(RenderState::StencilEnable) != 0;
    if (set(a.stencil, stencil))
        stencil ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    // Like the blend factors, the stencil details wait until the test is enabled.
    if (stencil) {
        const uint32_t ref = s.Get(RenderState::StencilRef), readMask = s.Get(RenderState::StencilMask);
        // Must be worked out before the block below overwrites the record, because the write mask
        // further down looks at it too.
        const bool changedRef = a.stencilRef != ref || a.stencilMask != readMask;
        // `set` flushes when the function changes. When it is the reference or the read mask
        // alone, the flush inside the block does it; flushing an empty queue returns at once, so
        // doing both is harmless.
        if (set(a.stencilFunc, int(s.Get(RenderState::StencilFunc))) || changedRef) {
            FlushDraws();
            a.stencilRef = ref;
            a.stencilMask = readMask;
            glStencilFunc(GlCompare(s.Get(RenderState::StencilFunc)), GLint(ref), readMask);
        }
        // All three operations go out in one call, so each is compared first and recorded even
        // when another has already changed.
        const bool changedFail = set(a.stencilFail, int(s.Get(RenderState::StencilFail)));
        const bool changedZFail = set(a.stencilZFail, int(s.Get(RenderState::StencilZFail)));
        if (set(a.stencilPass, int(s.Get(RenderState::StencilPass))) || changedFail || changedZFail)
            glStencilOp(GlStencilOp(s.Get(RenderState::StencilFail)), GlStencilOp(s.Get(RenderState::StencilZFail)),
                        GlStencilOp(s.Get(RenderState::StencilPass)));
        // The recorded write mask starts at zero, so a first mask of zero would look as if it had
        // been sent. The reference starts as all ones, and the first real one differs from that
        // and sends the mask along.
        if (a.stencilWriteMask != s.Get(RenderState::StencilWriteMask) || changedRef) {
            FlushDraws();
            a.stencilWriteMask = s.Get(RenderState::StencilWriteMask);
            glStencilMask(a.stencilWriteMask);
        }
    }

    // Render states are 32-bit integers; the two biases hold the bits of a float.
    const float bias = BitsFloat(s.Get(RenderState::DepthBias));
    const float slope = BitsFloat(s.Get(RenderState::SlopeScaleDepthBias));
    if (a.depthBias != bias || a.slopeBias != slope) {
        FlushDraws();
        a.depthBias = bias;
        a.slopeBias = slope;
        // Offsets are enabled for filled and wireframe triangles alike, so a change of fill mode
        // needs nothing here. A bias of 0.00001 becomes about 168 steps.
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

    // Prepared draws keep the one pixel of their own target.
    const Viewport& vp = s.viewport;
    if (!Preparing() && !(a.viewport == vp)) {
        FlushDraws();
        a.viewport = vp;
        glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
        glDepthRange(vp.minZ, vp.maxZ);
    }
}

// Chooses an array texture and a layer for each stage the key uses and binds what is not bound
// yet. The layer goes into `draw_` rather than into GL state, so a draw that merely changes to
// another layer of the bound array can still join the queued ones. Stages from the key's stage
// count on keep whatever their unit holds.
void GlDevice::BindTextures(const ShaderKey& key) {
    Applied& a = *applied_;
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        ITexture* t = state_.stages[i].texture;
        // Every texture this device made is a GlTexture; one of another device samples white.
        auto* tex = t && static_cast<MemoryTexture*>(t)->Owner() == this ? static_cast<GlTexture*>(t) : nullptr;
        // A texture without an array has nothing to sample, so it is treated like no texture and
        // gives white.
        if (tex && !tex->Array())
            tex = nullptr;
        const auto& ss = state_.stages[i].samplers;
        GlTextureArray* array = white_.get();
        int32_t layer = 0;
        bool samplerMatters = true;
        if (tex) {
            if (tex->Changed()) { // placed but never written: its layer gets its zeros
                FlushDraws();
                tex->UploadChanged();
            }
            array = tex->Array();
            layer = int32_t(tex->Layer());
        } else if (batching_) {
            // Without a texture: the white layer of what the unit holds, if it has one, so nothing is bound.
            const bool anySampler = a.samplerValid[i] && SamplesWhiteAnywhere(a.samplers[i]) && SamplesWhiteAnywhere(ss);
            // A negative white layer means the array has none; `white_` is then bound instead.
            if (anySampler && a.arrays[i] && a.arrays[i]->WhiteLayer() >= 0) {
                array = a.arrays[i];
                layer = array->WhiteLayer();
            }
            // White looks the same through any sampler without a border, so the unit keeps its
            // present one and the queue is not flushed. Once a border is involved on either side,
            // the stage's own sampler has to be set.
            samplerMatters = !anySampler;
        }
        // The name is compared as well as the object: an array that has come to hold another GL
        // texture must be bound again although the pointer is unchanged.
        if (a.arrays[i] != array || a.textures[i] != array->Name()) {
            FlushDraws();
            // Binding acts on the active unit, so the unit is selected first.
            glActiveTexture(GL_TEXTURE0 + i);
            array->Bind();
            ++textureBinds_;
            a.textures[i] = array->Name();
            a.arrays[i] = array;
        }
        array->usedFrame = frame_;
        draw_.layers[i] = layer;
        if (samplerMatters && !(a.samplerValid[i] && a.samplers[i] == ss)) {
            FlushDraws();
            SetSampler(i, ss);
        }
    }
}

// Rewrites the unit's sampler object and records the states it now holds. Queued draws would
// sample with the new values, so the caller flushes first.
void GlDevice::SetSampler(uint32_t unit, const std::array<uint32_t, kSamplerStateCount>& ss) {
    Applied& a = *applied_;
    a.samplerValid[unit] = true;
    a.samplers[unit] = ss;
    const GLuint smp = samplers_[unit];
    auto get = [&ss](SamplerState st) { return ss[static_cast<uint32_t>(st)]; };
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, GLint(GlAddress(get(SamplerState::AddressU))));
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, GLint(GlAddress(get(SamplerState::AddressV))));
    // Magnification has no mip levels to choose from, so the mip filter plays no part here.
    glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER,
                        get(SamplerState::MagFilter) == TexFilter::Point ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER,
                        GLint(GlMinFilter(get(SamplerState::MinFilter), get(SamplerState::MipFilter))));
    glSamplerParameterf(smp, GL_TEXTURE_LOD_BIAS, BitsFloat(get(SamplerState::MipMapLodBias)));
    float border[4];
    ArgbToFloats(get(SamplerState::BorderColor), border);
    glSamplerParameterfv(smp, GL_TEXTURE_BORDER_COLOR, border);
}

// Renews the parts of `draw_` whose states changed. No flush is needed: the queue keeps a record
// per draw, so draws queued earlier hold on to their own values.
void GlDevice::UpdateDrawData(uint32_t changes) {
    if (changes & (StateChange::World | StateChange::View)) {
        // With row vectors the world transform is applied first and so stands on the left.
        const Matrix4 worldView = Multiply(state_.Get(TransformType::World), state_.Get(TransformType::View));
        CopyMatrix(worldView, draw_.worldView);
    }
    if (changes & StateChange::Material) {
        const Material& m = state_.material;
        Put(draw_.matDiffuse, m.diffuse);
        Put(draw_.matAmbient, m.ambient);
        Put(draw_.matSpecular, m.specular);
        Put(draw_.matEmissive, m.emissive);
        draw_.matPower[0] = m.power;
    }
}

// Three outcomes. A single draw that repeats the last record reuses it; a single draw with new
// values adds a record to the bound window; anything else starts a window. With base instances,
// single-draw commands with values A, B, B return 0, 1 and 1: A opens the window, B is appended,
// and the second B finds its record there.
uint32_t GlDevice::SendDrawData() {
    const uint32_t n = queue_.Count();
    const GlDrawData* d = queue_.Data();
    constexpr auto size = uint32_t(sizeof(GlDrawData));
    // New storage of the stream leaves the bound range pointing at the old one, so the window
    // counts as bound only while the storage number matches.
    const bool bound = windowStorage_ != 0 && windowStorage_ == drawStream_->Storage();
    if (n == 1 && bound && d[0] == lastSent_) {
        // The values of the last record: it serves again.
        if (baseInstances_)
            return windowUsed_ - 1;
        // Without base instances the program reads from the start of the window, so the last
        // record can serve again only if it is also the first.
        if (windowUsed_ == 1)
            return 0;
    }
    // Appending needs room in the window and the stream's cursor exactly at its end. If the cursor
    // stands elsewhere, the record would not land at the index returned.
    if (n == 1 && bound && baseInstances_ && windowUsed_ < queue_.Limit() &&
        drawStream_->Cursor() == windowStart_ + windowUsed_ * size) {
        // The next record of the bound window (records are a multiple of 16 bytes: it follows the last).
        drawStream_->Write(d, size, 16);
        lastSent_ = d[0];
        return windowUsed_++;
    }
    // A window of its own, starting with the command's records.
    const uint32_t block = queue_.Limit() * size;
    // The offset of a uniform range must be a multiple of the driver's alignment, hence
    // `drawBlockAlign_`, while room is asked for the whole block and not just the n records
    // written.
    const uint32_t at = drawStream_->Write(d, n * size, drawBlockAlign_, block);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, drawStream_->Name(), GLintptr(at), GLsizeiptr(block));
    windowStart_ = at;
    windowUsed_ = n;
    windowStorage_ = drawStream_->Storage();
    // The last of the n records is the one kept, since a following single draw is compared with
    // the window's newest record.
    lastSent_ = d[n - 1];
    return 0;
}

// Computes a group's values from the state and raises its generation if they differ from the
// cached ones. States that were set but end up with equal values thus cause no upload in any
// program.
void GlDevice::RefreshGroup(Group g) {
    const DeviceState& s = state_;
    UniformValues& v = *values_;
    auto update = [this, g](void* cached, const void* fresh, size_t bytes) {
        // The comparison is by bytes, so every byte of the fresh value has to be defined, unused
        // slots included.
        if (std::memcmp(cached, fresh, bytes) != 0) {
            std::memcpy(cached, fresh, bytes);
            ++generation_[g];
        }
    };
    const Matrix4& view = s.Get(TransformType::View);
    switch (g) {
    case Projection: {
        decltype(v.projection) p;
        CopyMatrix(s.Get(TransformType::Projection), p.proj);
        const Viewport& vp = s.viewport;
        p.viewport[0] = float(vp.x);
        p.viewport[1] = float(vp.y);
        // A width or height of zero is passed on as one, so the program never sees an empty
        // viewport size.
        p.viewport[2] = float(vp.width ? vp.width : 1);
        p.viewport[3] = float(vp.height ? vp.height : 1);
        update(&v.projection, &p, sizeof p);
        break;
    }
    case Lighting: {
        decltype(v.lighting) l;
        // Clears the slots of lights that are off. Leftover stack contents there would differ from
        // the cache and force uploads for nothing.
        std::memset(&l, 0, sizeof l);
        uint32_t n = 0; // the enabled lights in slot order, as ShaderKey lists them
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            const Light& light = s.lights[i];
            // Enabled lights are packed without gaps: with lights 0 and 3 on, light 3 goes into
            // place 1. A light of type 0 is skipped even when enabled. This has to agree with the
            // key's list, because Upload sends the first `lightCount` places.
            if (!s.lightEnabled[i] || static_cast<uint32_t>(light.type) == 0)
                continue;
            Put(l.diffuse + 4 * n, light.diffuse);
            Put(l.specular + 4 * n, light.specular);
            Put(l.ambient + 4 * n, light.ambient);
            // Positions go to view space as row vectors, with the view matrix's fourth row adding
            // the translation.
            const Vec3F& p = light.position;
            for (int c = 0; c < 3; ++c)
                l.position[3 * n + c] = p.x * view.m[0][c] + p.y * view.m[1][c] + p.z * view.m[2][c] + view.m[3][c];
            // Directions take the rotation part alone, since moving the camera must not turn them,
            // and are then normalised. A direction of length zero stays zero instead of dividing
            // by it.
            float d[3];
            for (int c = 0; c < 3; ++c)
                d[c] = light.direction.x * view.m[0][c] + light.direction.y * view.m[1][c] +
                       light.direction.z * view.m[2][c];
            const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int c = 0; c < 3; ++c)
                l.direction[3 * n + c] = len > 0 ? d[c] / len : 0.0f;
            l.attenuation[4 * n + 0] = light.attenuation0;
            l.attenuation[4 * n + 1] = light.attenuation1;
            l.attenuation[4 * n + 2] = light.attenuation2;
            l.attenuation[4 * n + 3] = light.range;
            // Theta and phi are full cone angles, while the cosine is compared from the axis
            // outwards, so each is halved: a theta of 90 degrees is stored as cos 45, about 0.707.
            l.spot[3 * n + 0] = std::cos(light.theta * 0.5f);
            l.spot[3 * n + 1] = std::cos(light.phi * 0.5f);
            l.spot[3 * n + 2] = light.falloff;
            ++n;
        }
        ArgbToFloats(s.Get(RenderState::Ambient), l.globalAmbient);
        update(&v.lighting, &l, sizeof l);
        break;
    }
    case TexMatrices: {
        decltype(v.texMatrices) t;
        // Every stage's matrix is gathered, used or not, because Upload sends the whole array in
        // one call.
        for (uint32_t i = 0; i < kMaxTextureStages; ++i)
            CopyMatrix(s.Get(TextureTransform(i)), t.m[i]);
        update(&v.texMatrices, &t, sizeof t);
        break;
    }
    case Fragment: {
        decltype(v.fragment) f;
        std::memset(&f, 0, sizeof f);
        ArgbToFloats(s.Get(RenderState::TextureFactor), f.tfactor);
        for (uint32_t i = 0; i < kMaxTextureStages; ++i)
            ArgbToFloats(s.Get(i, TextureStageState::Constant), f.stageConst + 4 * i);
        f.fogParams[0] = BitsFloat(s.Get(RenderState::FogStart));
        f.fogParams[1] = BitsFloat(s.Get(RenderState::FogEnd));
        f.fogParams[2] = BitsFloat(s.Get(RenderState::FogDensity));
        ArgbToFloats(s.Get(RenderState::FogColor), f.fogColor);
        // The reference is the low byte, kept on the 0 to 255 scale: 0x180 becomes 128.
        f.alphaRef = float(s.Get(RenderState::AlphaRef) & 0xFF);
        update(&v.fragment, &f, sizeof f);
        break;
    }
    default:
        break;
    }
}

// Sends the cached values of one group. The glUniform calls write to the program in use, so `p`
// must be that program, and RefreshGroup must have run if the group was stale.
void GlDevice::Upload(Program& p, Group g) {
    const UniformValues& v = *values_;
    switch (g) {
    case Projection:
        glUniformMatrix4fv(p.proj, 1, GL_FALSE, v.projection.proj);
        glUniform4fv(p.viewport, 1, v.projection.viewport);
        break;
    case Lighting: {
        const auto& l = v.lighting;
        // A lit program may have no lights at all; it then gets just the global ambient colour.
        if (const GLsizei n = p.key.lightCount) {
            glUniform4fv(p.lightDiffuse, n, l.diffuse);
            glUniform4fv(p.lightSpecular, n, l.specular);
            glUniform4fv(p.lightAmbient, n, l.ambient);
            glUniform3fv(p.lightPos, n, l.position);
            glUniform3fv(p.lightDir, n, l.direction);
            glUniform4fv(p.lightAtt, n, l.attenuation);
            glUniform3fv(p.lightSpot, n, l.spot);
        }
        glUniform4fv(p.globalAmbient, 1, l.globalAmbient);
        break;
    }
    case TexMatrices:
        glUniformMatrix4fv(p.texMatrix, GLsizei(kMaxTextureStages), GL_FALSE, &v.texMatrices.m[0][0]);
        break;
    case Fragment:
        glUniform4fv(p.tfactor, 1, v.fragment.tfactor);
        glUniform4fv(p.stageConst, GLsizei(kMaxTextureStages), v.fragment.stageConst);
        glUniform3fv(p.fogParams, 1, v.fragment.fogParams);
        glUniform4fv(p.fogColor, 1, v.fragment.fogColor);
        glUniform1f(p.alphaRef, v.fragment.alphaRef);
        break;
    default:
        break;
    }
}

// Works in two lazy steps. State changes mark groups stale, and a stale group is computed when a
// program that reads it draws. The generation then tells whether this program has the values. If
// the lights change while an unlit program draws, Lighting merely stays marked; the next lit
// program computes it once, and other lit programs upload from the cache.
void GlDevice::ApplyUniforms(Program& p, uint32_t changes) {
    // Every group is marked, also those this program does not read: the change bits were already
    // taken from the state and will not be seen again.
    for (uint32_t g = 0; g < GroupCount; ++g)
        if (changes & kGroupSources[g])
            staleGroups_ |= 1u << g;
    bool sent = false;
    for (uint32_t g = 0; g < GroupCount; ++g) {
        if (!(p.groups & (1u << g)))
            continue;
        if (staleGroups_ & (1u << g)) {
            RefreshGroup(Group(g));
            staleGroups_ &= ~(1u << g);
        }
        // Generations are kept per program because uniforms are. A program that comes back into
        // use after others have drawn finds out here that it fell behind.
        if (p.sent[g] != generation_[g]) {
            FlushDraws(); // the queued draws read the values they were made with
            Upload(p, Group(g));
            p.sent[g] = generation_[g];
            sent = true;
        }
    }
    if (sent)
        ++uniformUploads_;
}

// Does not flush by itself. Draw has already sent the queue when the new draw comes from another
// source, and a draw that joins uses the vertex array already bound.
void GlDevice::BindVertexArray(GLuint vao) {
    if (applied_->vertexArray != vao) {
        glBindVertexArray(vao);
        applied_->vertexArray = vao;
    }
}

// Returns the vertex array for streamed vertices of this format and stride, making it at first
// use. Its attributes start at offset 0 of the stream buffer, so one array serves every position
// in the stream and draws pick theirs by vertex number.
GLuint GlDevice::StreamVertexArray(const DrawBatch& b) {
    for (const StreamLayout& l : streamLayouts_)
        if (l.fvf == b.fvf && l.stride == b.stride)
            return l.vao;
    StreamLayout l{b.fvf, b.stride, 0};
    glGenVertexArrays(1, &l.vao);
    glBindVertexArray(l.vao);
    // The array is bound directly here, so the record is set by hand to keep BindVertexArray's
    // comparison true.
    applied_->vertexArray = l.vao;
    // The attribute pointers capture the array buffer bound when they are set, so this must come
    // before SetVertexAttributes.
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_->Name());
    const uint32_t stride = StreamStride(b.stride);
    SetVertexAttributes(b.layout, stride, 0);
    if (stride != b.stride) {
        // Each vertex ends with the index of its draw in the command.
        glEnableVertexAttribArray(AttrDrawIndex);
        // The integer form of the pointer call hands the index over unconverted; the plain form
        // would turn it into a float.
        glVertexAttribIPointer(AttrDrawIndex, 1, GL_UNSIGNED_INT, GLsizei(stride),
                               reinterpret_cast<const void*>(uintptr_t(stride - 4)));
    }
    // The element buffer binding is part of the vertex array, so it has to be made while the new
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_->Name());
    streamLayouts_.push_back(l);
    return l.vao;
}

// Rounds the stride up to a multiple of four and adds four bytes for the index: 20 becomes 24, and
// 30 becomes 36. When the programs take no index from the vertices, the stride stays as it is.
uint32_t GlDevice::StreamStride(uint32_t stride) const {
    return shaderEnv_.vertexDrawIndex ? (stride + 3) / 4 * 4 + 4 : stride;
}

// Sends the queue as one command. The staged vertices and indices are committed first because the
// command reads them. Code that changes GL state calls this before the change; with an empty queue
// it does nothing.
void GlDevice::FlushDraws() {
    if (queue_.Empty())
        return;
    streamVertices_->Commit();
    if (queue_.QuadFans()) {
        // Quads of a buffer become indexed lists from the stream, one per run of quads with the same
        // values: nothing else is staged there while a command of a buffer is queued.
        uint32_t at = 0;
        // Twelve bytes per quad: two triangles of three 16-bit indices.
        queue_.QuadIndices(reinterpret_cast<uint16_t*>(streamIndices_->Reserve(queue_.Count() * 12, 2, at)));
        streamIndices_->Commit();
        SendDrawData(); // a window of the command's records, from the first on
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_->Name());
        ++bufferEpoch_; // the buffer's vertex array now holds the stream's indices: its own are bound again
        driverDraws_ += queue_.SendQuadRuns(at);
    } else {
        streamIndices_->Commit();
        driverDraws_ += queue_.Send(SendDrawData());
    }
    ++submissions_;
    WF_GL_CHECK("draw");
}

// Turns a batch into an entry of the queue; nothing is drawn until FlushDraws. Small screen draws
// are first rewritten as triangle lists from memory. Then the source is described, the queue is
// flushed if the draw cannot join it, and the draw is added either straight from the device's
// buffers or through the stream. The batch's memory is copied before this returns, so the caller
// may reuse it.
void GlDevice::Draw(const DrawBatch& batch) {
    const DrawBatch* draw = &batch;
    DrawBatch streamed;
    if (shaderEnv_.vertexDrawIndex && !batch.indices && batch.layout.pretransformed) {
        const uint32_t vertices = VertexCountFor(batch.type, batch.primCount);
        // A few screen vertices of a buffer (a quad of the interface) go through the stream as draws from
        // memory do, where they join the draws around them instead of binding their buffer: one GL draw
        // for a window's quads and texts.
        if (batch.vertexBuffer && vertices <= kStreamedFanTriangles + 2 && vertices <= batch.vertexCount) {
            // The copy drops the buffer and its offsets and reads through the `vertices` pointer,
            // which already stands at the draw's first vertex.
            streamed = batch;
            streamed.vertexBuffer = nullptr;
            streamed.vertexCount = vertices;
            streamed.streamOffset = 0;
            streamed.baseVertex = 0;
            draw = &streamed;
        }
        // A fan or a strip from memory becomes the list of its triangles, which joins the lists around it
        // (the texts'): each triangle with the vertices in the order GL takes them from the fan or strip.
        const bool fan = draw->type == PrimitiveType::TriangleFan, strip = draw->type == PrimitiveType::TriangleStrip;
        if ((fan || strip) && !draw->vertexBuffer && draw->primCount <= kStreamedFanTriangles &&
            vertices <= draw->vertexCount) {
            const uint32_t stride = draw->stride;
            // A list repeats shared vertices: a quad as a fan of two triangles grows from 4
            // vertices to 6, taken as 0 1 2 and 0 2 3.
            fanVertices_.resize(size_t(3) * draw->primCount * stride);
            uint8_t* to = fanVertices_.data();
            // Odd triangles of a strip swap their first two vertices to keep the winding, so
            // triangle 1 is 2 1 3. Without this, culling would drop every second triangle.
            for (uint32_t t = 0; t < draw->primCount; ++t)
                for (uint32_t k : fan ? std::array{0u, t + 1, t + 2}
                                      : t % 2 ? std::array{t + 1, t, t + 2} : std::array{t, t + 1, t + 2}) {
                    std::memcpy(to, draw->vertices + size_t(k) * stride, stride);
                    to += stride;
                }
            // A batch that came from a buffer is already in `streamed` with its changes; copying
            // the original again would undo them.
            if (draw != &streamed) {
                streamed = batch;
                draw = &streamed;
            }
            streamed.type = PrimitiveType::TriangleList;
            streamed.vertices = fanVertices_.data();
            streamed.vertexCount = 3 * streamed.primCount;
        }
    }
    const DrawBatch& b = *draw;
    // The GL path needs both vertices and indices in buffers of this device. If either lies
    // elsewhere, the whole draw is streamed from its memory pointers.
    const bool ownVertices = b.vertexBuffer && b.vertexBuffer->Owner() == this;
    const bool ownIndices = !b.indices || (b.indexBuffer && b.indexBuffer->Owner() == this);
    const bool own = ownVertices && ownIndices;
    GlDrawSource source;
    source.mode = GlPrimitive(b.type);
    source.indexed = b.indices != nullptr;
    source.fvf = b.fvf;
    source.stride = b.stride;
    if (own) {
        source.vertexBuffer = b.vertexBuffer;
        source.indexBuffer = b.indices ? b.indexBuffer : nullptr;
        source.offset = b.streamOffset;
    } else {
        // Lists can be laid end to end in one GL draw. Strips and fans cannot, as the first
        // vertices of one would connect to the last of the one before.
        source.joined = shaderEnv_.vertexDrawIndex &&
                        (b.type == PrimitiveType::TriangleList || b.type == PrimitiveType::LineList ||
                         b.type == PrimitiveType::PointList);
    }
    // A draw of another source binds another vertex array, and one the program cannot tell from the last
    // one needs a command of its own: what is queued goes first.
    if (!queue_.Joins(source, draw_))
        FlushDraws();
    if (own) {
        // Every buffer this device made is a GlBuffer: the data is on the GL side already.
        auto& binding =
            static_cast<const GlBuffer*>(b.vertexBuffer)->VertexArray(b.fvf, b.layout, b.stride, b.streamOffset);
        BindVertexArray(binding.vao);
        if (!b.indices) {
            queue_.AddArrays(source, draw_, b.baseVertex, GLsizei(b.vertexCount));
            return;
        }
        const GLuint elements = static_cast<const GlBuffer*>(b.indexBuffer)->Name();
        // The index buffer is recorded with the vertex array that holds it, not in `applied_`. The
        // epoch also catches the cases where the name matches but the binding is no longer to be
        // relied on.
        if (binding.elements != elements || binding.epoch != bufferEpoch_) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
            binding.elements = elements;
            binding.epoch = bufferEpoch_;
        }
        // GL takes a byte offset into the index buffer, and indices are 16 bits wide.
        queue_.AddElements(source, draw_, GLsizei(b.indexCount), uintptr_t(b.startIndex) * 2, b.baseVertex);
        return;
    }
    // From memory: the data goes through the stream buffers, staged until the command goes out. A stream
    // that starts afresh takes new storage, which the queued draws must not read.
    const uint32_t first = b.indices ? b.minIndex : 0; // indexed draws use vertices [minIndex, vertexCount)
    // With a `minIndex` of 10 and a `vertexCount` of 50, the 40 vertices from 10 on are copied.
    const uint32_t vertices = b.vertexCount - first;
    const uint32_t stride = StreamStride(b.stride);
    const uint32_t bytes = vertices * stride;
    // Checked before anything is reserved, so the flush still finds the queued draws' data in the
    // storage they were staged in.
    if (!streamVertices_->Fits(bytes, stride) || (b.indices && !streamIndices_->Fits(b.indexCount * 2, 2)))
        FlushDraws();
    // The draws of one command join into one GL draw, their vertices tagged with their place in it and
    // their indices counted from its first vertex, which 16 bits must reach.
    if (source.joined && b.indices && !queue_.Empty() &&
        streamVertices_->Next(stride) / stride - commandBase_ + vertices > 65536)
        FlushDraws();
    BindVertexArray(StreamVertexArray(b));
    const uint8_t* from = b.vertices + size_t(first) * b.stride;
    uint32_t at = 0;
    if (stride == b.stride) {
        std::memcpy(streamVertices_->Reserve(bytes, stride, at), from, bytes);
    } else {
        uint8_t* to = streamVertices_->Reserve(bytes, stride, at);
        // The queue's count before this draw is added is the place its record will take in the
        // command, provided no flush comes between here and the add. Draws that are not joined
        // carry a zero.
        const uint32_t tag = source.joined ? queue_.Count() : 0;
        for (uint32_t v = 0; v < vertices; ++v, from += b.stride, to += stride) {
            std::memcpy(to, from, b.stride);
            std::memcpy(to + stride - 4, &tag, 4);
        }
    }
    // The space was reserved at a multiple of the stride, so this divides evenly.
    const uint32_t firstVertex = at / stride;
    if (queue_.Empty())
        commandBase_ = firstVertex;
    if (!b.indices) {
        queue_.AddArrays(source, draw_, GLint(firstVertex), GLsizei(b.vertexCount));
        return;
    }
    uint32_t indexAt = 0;
    uint16_t* indices = reinterpret_cast<uint16_t*>(streamIndices_->Reserve(b.indexCount * 2, 2, indexAt));
    if (!source.joined) {
        std::memcpy(indices, b.indices, b.indexCount * 2);
        // The vertices below `minIndex` were not copied, so the base is lowered by it: with the
        // data at vertex 100 and a `minIndex` of 10 the base is 90, and index 10 reads vertex 100.
        // The base may be negative.
        queue_.AddElements(source, draw_, GLsizei(b.indexCount), uintptr_t(indexAt),
                           GLint(firstVertex) - GLint(b.minIndex));
        return;
    }
    // Rebases the indices on the command's first vertex. With `commandBase_` 100, the data at 140
    // and a `minIndex` of 10, the shift is 30: index 10 becomes 40 and, with the base of 100,
    // reads vertex 140. For the first draw of a command the shift is minus `minIndex`; it wraps in
    // 16 bits, and the sum wraps back.
    const auto shift = uint16_t(firstVertex - commandBase_ - b.minIndex);
    for (uint32_t i = 0; i < b.indexCount; ++i)
        indices[i] = uint16_t(b.indices[i] + shift);
    queue_.AddElements(source, draw_, GLsizei(b.indexCount), uintptr_t(indexAt), GLint(commandBase_));
}

// Reads the vertices, so it has to run for each draw while `opaqueAlphaVariant_` holds. Draws it
// cannot check cheaply keep the state's own key, which gives the same pixels.
const ShaderKey& GlDevice::DrawKey(const DrawBatch& b) {
    if (!opaqueAlphaVariant_ || b.indices || !b.vertices || !b.layout.pretransformed)
        return stateKey_;
    // Screen draws of a few vertices: the interface's quads.
    const uint32_t vertices = VertexCountFor(b.type, b.primCount);
    // The second test keeps the loop below within the vertices the batch really has.
    if (vertices > 64 || vertices > b.vertexCount)
        return stateKey_;
    // The diffuse colour is a 32-bit ARGB value, so on a little-endian machine its fourth byte is
    // the alpha.
    const uint8_t* alpha = b.vertices + b.layout.diffuse + 3;
    for (uint32_t v = 0; v < vertices; ++v, alpha += b.stride)
        if (*alpha != 0xFF)
            return stateKey_;
    return opaqueAlphaKey_;
}

// Answers true only when it can show that the source alpha is 1 throughout; in any doubtful case
// the draw blends as its states say. The tests go from cheap to costly, with the walk over the
// vertices' alphas last.
bool GlDevice::OpaqueScreenDraw(const DrawBatch& b) const {
    const DeviceState& s = state_;
    if (!batching_ || !b.layout.pretransformed || !b.vertices || !s.Get(RenderState::AlphaBlendEnable))
        return false;
    const uint32_t src = s.Get(RenderState::SrcBlend), dst = s.Get(RenderState::DestBlend);
    // With an alpha of 1 this blend is source times 1 plus target times 0, the source itself.
    // Other factors or operations would still involve the target.
    if (!((src == Blend::SrcAlpha && dst == Blend::InvSrcAlpha) || src == Blend::BothSrcAlpha) ||
        s.Get(RenderState::BlendOp) != BlendOp::Add)
        return false;
    // Just one active stage is handled, since a second one could change the alpha again, and its
    // result must not go to the temporary register.
    const uint32_t colourOp = s.Get(0, TextureStageState::ColorOp);
    if (colourOp == TexOp::Disable || colourOp == 0 || s.Get(1, TextureStageState::ColorOp) != TexOp::Disable ||
        (s.Get(0, TextureStageState::ResultArg) & TexArg::SelectMask) == TexArg::Temp)
        return false;
    const uint32_t vertices = b.indices ? b.vertexCount : VertexCountFor(b.type, b.primCount);
    if (vertices > 64 || vertices > b.vertexCount || vertices < 3)
        return false;
    // The area first: most screen draws are small.
    const auto* first = reinterpret_cast<const float*>(b.vertices);
    // The bounding rectangle stands in for the true area. That affects the choice of the faster
    // path, never the pixels.
    float x0 = first[0], x1 = first[0], y0 = first[1], y1 = first[1];
    for (uint32_t v = 1; v < vertices; ++v) {
        const auto* p = reinterpret_cast<const float*>(b.vertices + size_t(v) * b.stride);
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    }
    // A square of 64 by 64 is just large enough; 63 by 65, an area of 4095, is not.
    if ((x1 - x0) * (y1 - y0) < kUnblendedArea)
        return false;
    const auto argOpaque = [&](uint32_t arg) {
        if (arg & ~TexArg::SelectMask)
            return false; // a complement or a replica
        switch (arg) {
        case TexArg::Texture: {
            ITexture* t = s.stages[0].texture;
            auto* tex = t && static_cast<MemoryTexture*>(t)->Owner() == this ? static_cast<GlTexture*>(t) : nullptr;
            return !t || !tex || !tex->Array() || tex->Opaque(); // without one the stage samples white
        }
        case TexArg::Diffuse:
        case TexArg::Current: { // the current colour of the first stage is the diffuse one
            // Vertices without a diffuse colour count as opaque.
            if (b.layout.diffuse < 0)
                return true;
            const uint8_t* alpha = b.vertices + b.layout.diffuse + 3;
            for (uint32_t v = 0; v < vertices; ++v, alpha += b.stride)
                if (*alpha != 0xFF)
                    return false;
            return true;
        }
        case TexArg::TFactor:
            return (s.Get(RenderState::TextureFactor) >> 24) == 0xFF;
        default:
            return false;
        }
    };
    const uint32_t alphaOp = s.Get(0, TextureStageState::AlphaOp);
    const uint32_t arg1 = s.Get(0, TextureStageState::AlphaArg1), arg2 = s.Get(0, TextureStageState::AlphaArg2);
    // Modulating two alphas of 1 gives 1 again, so both arguments must be opaque. Operations not
    // listed count as not opaque.
    switch (alphaOp) {
    case TexOp::Disable: return argOpaque(TexArg::Diffuse);
    case TexOp::SelectArg1: return argOpaque(arg1);
    case TexOp::SelectArg2: return argOpaque(arg2);
    case TexOp::Modulate: return argOpaque(arg1) && argOpaque(arg2);
    default: return false;
    }
}

// Takes one draw from state to queue. The order matters: the program is chosen first, because
// uniforms are sent to the program in use and textures are bound by its key; blending is settled
// before the fixed state is applied; `draw_` is completed before Draw compares and queues it.
void GlDevice::SubmitDraw(const DrawBatch& batch) {
    if (carry_ && !Preparing())
        CarryFrame();
    // Taking the changes clears them, so whoever leaves early must mark them again.
    uint32_t changes = TakeChanges();
    if (changes && !batching_)
        FlushDraws(); // a plain device: every state call ends the command
    bool newProgram = false;
    if (!current_ || (changes & kKeySources)) {
        stateKey_ = ShaderKey::From(state_, batch.fvf);
        // This refers into `opaqueAlphaKey_`, which is assigned just below; the tests after that
        // therefore read the state's first stage and the changes go into the variant.
        ShaderStageKey& first = opaqueAlphaKey_.stages[0];
        opaqueAlphaKey_ = stateKey_;
        opaqueAlphaVariant_ = batching_ && stateKey_.stageCount > 0 && batch.layout.diffuse >= 0 &&
                              first.alphaOp == TexOp::SelectArg1 && (first.alphaArg1 & TexArg::SelectMask) == TexArg::Texture &&
                              !(first.alphaArg1 & ~TexArg::SelectMask);
        if (opaqueAlphaVariant_) {
            // Texture alpha times a diffuse alpha of 255, that is 1, is the texture alpha again,
            // so the variant gives the same result for the draws DrawKey lets use it.
            first.alphaOp = TexOp::Modulate;
            first.alphaArg2 = TexArg::Diffuse;
        }
        const ShaderStageKey& st = stateKey_.stages[0];
        whiteVariant_ = batching_ && shaderEnv_.vertexDrawIndex && stateKey_.stageCount == 1 &&
                        stateKey_.fvf == (Fvf::XyzRhw | Fvf::Diffuse) && st.colorOp == TexOp::SelectArg1 &&
                        st.colorArg1 == TexArg::Diffuse && st.alphaOp == TexOp::SelectArg1 &&
                        st.alphaArg1 == TexArg::Diffuse && st.resultArg == TexArg::Current;
        // Both operations become white times diffuse. The key gains a texture coordinate set to
        // match the vertices WidenedToWhite writes.
        if (whiteVariant_) {
            whiteKey_ = stateKey_;
            whiteKey_.fvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;
            ShaderStageKey& w = whiteKey_.stages[0];
            w.colorOp = w.alphaOp = TexOp::Modulate;
            w.colorArg1 = w.alphaArg1 = TexArg::Texture;
            w.colorArg2 = w.alphaArg2 = TexArg::Diffuse;
            w.texCoordSet = 0;
            w.transformFlags = 0;
        }
    }
    DrawBatch widened;
    const bool white = WidenedToWhite(batch, widened);
    if (white)
        changes |= StateChange::Textures; // the white layer is chosen again
    // With a variant in play the key depends on the batch's vertices and not just on the state, so
    // it is chosen again even when no state changed.
    if (!current_ || (changes & kKeySources) || opaqueAlphaVariant_ || white || whiteVariant_) {
        const ShaderKey& key = white ? whiteKey_ : DrawKey(batch);
        if (!current_ || !(key == currentKey_)) {
            // Flushed before ProgramFor, since building a program already puts it in use and the
            // queued draws belong to the old one.
            FlushDraws();
            Program* p = ProgramFor(key);
            // The program could not be built: the draw is dropped. Clearing `current_` makes the
            // next draw choose its program afresh.
            if (!p->id) {
                MarkChanged(changes); // nothing was sent: the next draw sends it
                current_ = nullptr;
                return;
            }
            glUseProgram(p->id);
            ++programChanges_;
            current_ = p;
            currentKey_ = key;
            newProgram = true;
        }
    }
    // Each step below sends what is queued before it changes anything in GL: states set back to what
    // they were (a state save around a draw) let the next draw join the last one. A large screen draw of
    // opaque pixels is drawn without blending, which gives the same pixels for less.
    const DrawBatch& drawn = white ? widened : batch;
    const bool opaque = OpaqueScreenDraw(drawn);
    unblendedDraws_ += opaque;
    // Flipping between blended and unblended is not a state change of the engine's, so the bit is
    // added by hand to make ApplyFixedState run.
    if (opaque != opaqueDraw_) {
        opaqueDraw_ = opaque;
        changes |= StateChange::RenderStates;
    }
    if (changes & (StateChange::RenderStates | StateChange::Viewport))
        ApplyFixedState();
    ApplyUniforms(*current_, changes);
    // A new program may use more stages than the last one, and those units have not been kept up
    // to date.
    if (newProgram || (changes & (StateChange::Textures | StateChange::Samplers)))
        BindTextures(currentKey_);
    UpdateDrawData(changes);
    Draw(drawn);
}

bool GlDevice::WidenedToWhite(const DrawBatch& b, DrawBatch& widened) {
    // Modulating white gives the diffuse colour unchanged: the same pixels from the texts' program.
    if (!whiteVariant_ || b.fvf != (Fvf::XyzRhw | Fvf::Diffuse) || state_.stages[0].texture || !b.vertices ||
        b.vertexBuffer || b.indices)
        return false;
    const uint32_t vertices = VertexCountFor(b.type, b.primCount);
    // The 20 bytes are four floats of position and w plus the 4-byte colour. A shorter stride
    // would make the copy below read past the last vertex.
    if (vertices > kStreamedFanTriangles + 2 || vertices > b.vertexCount || b.stride < 20)
        return false;
    constexpr uint32_t kStride = 28; // position and w, colour, two texture coordinates
    // The zero fill supplies the texture coordinates; the copy writes the first 20 of each 28
    // bytes.
    widenedVertices_.assign(size_t(vertices) * kStride, 0);
    for (uint32_t v = 0; v < vertices; ++v)
        std::memcpy(widenedVertices_.data() + size_t(v) * kStride, b.vertices + size_t(v) * b.stride, 20);
    // Type and primitive count carry over from the batch. The vertices lie in a member buffer that
    // the next widened draw overwrites, so `widened` has to be drawn before then.
    widened = b;
    widened.fvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;
    widened.layout = DecodeFvf(widened.fvf);
    widened.stride = kStride;
    widened.vertices = widenedVertices_.data();
    widened.vertexCount = vertices;
    return true;
}

} // namespace wf::gfx
