/*
 * Builds a hidden window, a GL 3.3 core context and an off-screen frame buffer, then draws a
 * benchmark scene there with hand-written GL. Open must succeed first: it generates a vertex
 * shader from the scene's lights, uploads lights, texture and meshes, and leaves the frame buffer,
 * program and texture bound. DrawFrame relies on those bindings and sets only the vertex array and
 * matrix per draw; Read then copies the pixels out of the same frame buffer. The scene is kept by
 * pointer, so it must outlive these calls.
 */
#include "bench/device/PlainGlReference.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace bench {
namespace {

// Returns the shader name even when compilation fails; the failure shows only as the log on
// stderr. The log buffer starts zeroed and one byte is held back, so the text stays terminated.
GLuint Compile(GLenum type, const std::string& src) {
    const GLuint sh = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "reference shader: %s\n", log);
    }
    return sh;
}

// The vertex program a developer would write for exactly these lights: ambient plus each light's
// diffuse term, no specular, the vertex colour clamped.
std::string VertexSource(const BenchScene& s) {
    // The locations 0, 1 and 4 must match the attribute pointers set in Open. The light arrays
    // hold three entries, so a scene may have at most three lights.
    std::string v = "#version 330 core\n"
                    "layout(location = 0) in vec3 aPosition;\n"
                    "layout(location = 1) in vec3 aNormal;\n"
                    "layout(location = 4) in vec2 aTex;\n"
                    "uniform mat4 uWorldView;\nuniform mat4 uProj;\n"
                    "uniform vec3 uAmbient;\n"
                    "uniform vec3 uLightColour[3];\nuniform vec3 uLightVec[3];\nuniform vec4 uLightAtt[3];\n"
                    "out vec4 vColour;\nout vec2 vTex;\n"
                    "void main() {\n"
                    "    vec4 vp = uWorldView * vec4(aPosition, 1.0);\n"
                    "    gl_Position = uProj * vp;\n"
                    "    vTex = aTex;\n";
    // Without lights the vertex colour is plain white, so the texture shows unchanged and the
    // ambient colour plays no part.
    if (s.lights.empty()) {
        v += "    vColour = vec4(1.0);\n}\n";
        return v;
    }
    // Using the upper 3x3 for normals holds for rotation and uniform scale, whose length change
    // normalize removes; a non-uniform scale would need the inverse transpose.
    v += "    vec3 n = normalize(mat3(uWorldView) * aNormal);\n    vec3 c = uAmbient;\n";
    // The loop is unrolled into the source with literal indices, so the light type is decided here
    // and not tested in the shader.
    for (size_t i = 0; i < s.lights.size(); ++i) {
        const std::string k = std::to_string(i);
        if (s.lights[i].type == wf::gfx::LightType::Directional) {
            // The light vector is not normalized in the shader, so a direction must come in with
            // unit length or the brightness scales with it.
            v += "    c += uLightColour[" + k + "] * max(dot(n, -uLightVec[" + k + "]), 0.0);\n";
        } else {
            // Every type other than Directional is lit as a point light, and a vertex beyond the
            // range in w gets nothing. With attenuation 1, 0.1, 0 at distance 10 the factor is 1 /
            // (1 + 1) = 0.5.
            v += "    { vec3 d = uLightVec[" + k + "] - vp.xyz; float dist = length(d);\n"
                 "      if (dist <= uLightAtt[" + k + "].w) {\n"
                 "        float att = 1.0 / (uLightAtt[" + k + "].x + uLightAtt[" + k + "].y * dist + uLightAtt[" + k +
                 "].z * dist * dist);\n"
                 "        c += att * uLightColour[" + k + "] * max(dot(n, d / dist), 0.0); } }\n";
        }
    }
    v += "    vColour = vec4(clamp(c, 0.0, 1.0), 1.0);\n}\n";
    return v;
}

const char* kFragment = "#version 330 core\n"
                        "uniform sampler2D uTex;\n"
                        "in vec4 vColour;\nin vec2 vTex;\nout vec4 fragColour;\n"
                        "void main() { fragColour = texture(uTex, vTex) * vColour; }\n";

} // namespace

// The deletes act on the current context, so this one is made current first, and it goes before
// its window. If Open got a window but no context, only the window is destroyed.
PlainGlReference::~PlainGlReference() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        for (Mesh& m : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        glDeleteProgram(program_);
        glDeleteTextures(1, &texture_);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteRenderbuffers(1, &depth_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_)
        SDL_DestroyWindow(window_);
}

bool PlainGlReference::Open(const BenchScene& scene, std::string* error) {
    scene_ = &scene;
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("reference", 0, 0, int(scene.width), int(scene.height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_)
        context_ = SDL_GL_CreateContext(window_);
    // A failed window leaves context_ null too, so this one test catches both failures.
    if (!context_) {
        *error = std::string("reference context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Puts the image's top row first in memory, which lets Read return top-down pixels without
    // flipping, and makes clip depth run from 0 to 1, which the projection must match.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Pixels of a hidden window's own buffer are undefined, so drawing goes to render buffers that
    // can be read back reliably.
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(scene.width), GLsizei(scene.height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(scene.width), GLsizei(scene.height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glViewport(0, 0, GLsizei(scene.width), GLsizei(scene.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(scene)), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and live on until the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // glUniform calls write to the current program, so this must precede them. Uniforms the
    // generated source leaves unused give location -1, which GL ignores.
    glUseProgram(program_);
    worldViewLoc_ = glGetUniformLocation(program_, "uWorldView");
    glUniformMatrix4fv(glGetUniformLocation(program_, "uProj"), 1, GL_FALSE, &scene.projection.m[0][0]);
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
    glUniform3fv(glGetUniformLocation(program_, "uAmbient"), 1, scene.ambient);
    for (size_t i = 0; i < scene.lights.size(); ++i) {
        const BenchLight& l = scene.lights[i];
        const std::string k = "[" + std::to_string(i) + "]";
        glUniform3fv(glGetUniformLocation(program_, ("uLightColour" + k).c_str()), 1, l.diffuse);
        glUniform3fv(glGetUniformLocation(program_, ("uLightVec" + k).c_str()), 1,
                     l.type == wf::gfx::LightType::Directional ? l.direction : l.position);
        // Packs the three attenuation factors and the range in the x, y, z, w order the shader
        // reads.
        const float att[4] = {l.attenuation[0], l.attenuation[1], l.attenuation[2], l.range};
        glUniform4fv(glGetUniformLocation(program_, ("uLightAtt" + k).c_str()), 1, att);
    }

    const std::vector<uint32_t> checker = CheckerTexture();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // This format and type read each value as 0xAARRGGBB on either byte order. The checker must
    // supply 64 * 64 = 4,096 values.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, checker.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    for (const BenchMesh& bm : scene.meshes) {
        Mesh m;
        glGenVertexArrays(1, &m.vao);
        // The vertex array records the element buffer and attribute pointers, so it has to be
        // bound before they are set.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bm.vertices.size() * sizeof(MeshVertex)), bm.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        // Indices are two bytes each, matching GL_UNSIGNED_SHORT in DrawFrame.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bm.indices.size() * 2), bm.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
        m.indexCount = GLsizei(bm.indices.size());
        // Kept in scene order, because a draw's mesh number indexes this list directly.
        meshes_.push_back(m);
    }
    glBindVertexArray(0);
    // GL holds an error until it is queried, so one check covers the calls above.
    return glGetError() == GL_NO_ERROR;
}

void PlainGlReference::DrawFrame() {
    SDL_GL_MakeCurrent(window_, context_);
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const BenchScene::Draw& d : scene_->draws) {
        const Mesh& m = meshes_[d.mesh];
        // The view is the identity, so eye space equals world space and the lights can be uploaded
        // untransformed.
        const wf::gfx::Matrix4 worldView = wf::gfx::Multiply(d.world, wf::gfx::Matrix4::Identity());
        glBindVertexArray(m.vao);
        glUniformMatrix4fv(worldViewLoc_, 1, GL_FALSE, &worldView.m[0][0]);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    // Blocks until the GPU has finished, so a timer around DrawFrame includes the rendering
    // itself.
    glFinish();
}

std::vector<uint32_t> PlainGlReference::Read() {
    SDL_GL_MakeCurrent(window_, context_);
    std::vector<uint32_t> argb(size_t(scene_->width) * scene_->height);
    glReadPixels(0, 0, GLsizei(scene_->width), GLsizei(scene_->height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 argb.data());
    return argb;
}

} // namespace bench
