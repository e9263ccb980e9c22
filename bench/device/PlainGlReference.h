// The reference the device is measured against: what a plain OpenGL 3.3 program would do for the same
// scene, in a context and frame buffer of its own. Static vertex and index buffers, one vertex array per
// mesh, one program written for the scene's lights, and per draw one matrix uniform and one draw call.
#pragma once

#include "bench/device/BenchScene.h"
#include "platform/device_gl/GlHeaders.h"

#include <string>
#include <vector>

struct SDL_Window;

namespace bench {

class PlainGlReference {
public:
    PlainGlReference() = default;
    ~PlainGlReference();
    PlainGlReference(const PlainGlReference&) = delete;
    PlainGlReference& operator=(const PlainGlReference&) = delete;

    // Opens the context and uploads the scene; false with `error` set when it cannot.
    bool Open(const BenchScene& scene, std::string* error);
    // Makes this context current, draws every draw of the scene and waits until the frame is done.
    void DrawFrame();
    // Top-down A8R8G8B8 pixels of the last frame.
    std::vector<uint32_t> Read();

private:
    const BenchScene* scene_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0, program_ = 0, texture_ = 0;
    GLint worldViewLoc_ = -1;
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    std::vector<Mesh> meshes_;
};

} // namespace bench
