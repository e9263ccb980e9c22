#include "platform/device_gl/GlDevice.h"

#include "platform/device/ThirdPartyAllocationScope.h"
#include "platform/device_gl/GlBuffer.h"
#include "platform/device_gl/GlCheck.h"
#include "platform/device_gl/GlPresenter.h"
#include "platform/device_gl/GlTexture.h"
#include "platform/device_gl/GlTextureArray.h"
#include "platform/device_gl/GlUniforms.h"

#include <SDL2/SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>

namespace wf::gfx {

namespace {

// Where draws from memory stream through; each grows when one draw needs more.
constexpr uint32_t kStreamVertexBytes = 4u << 20;
constexpr uint32_t kStreamIndexBytes = 1u << 20;
// Where the commands' draw blocks stream through.
constexpr uint32_t kDrawStreamBytes = 4u << 20;

// A software rasteriser allocates the memory of a frame's vertices and scenes as it draws and frees it
// when the frame is done; by default the C library gives the top of the heap back to the system on such a
// free and takes it again, page fault by page fault, in the next frame (some hundreds of faults per frame
// with a crowd). The freed heap is kept instead, up to a bound, and blocks below the largest mapping
// threshold come from the heap too.
void KeepFrameMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

} // namespace

GlDevice::GlDevice() : values_(std::make_unique<UniformValues>()), applied_(std::make_unique<Applied>()) {
    generation_.fill(1); // programs start at 0: the first draw sends everything
    applied_->textures.fill(~0u);
}

std::unique_ptr<GlDevice> GlDevice::Create(const GlDeviceConfig& config, std::string* error) {
    std::unique_ptr<GlDevice> dev(new GlDevice());
    std::string local;
    if (!dev->Init(config, error ? error : &local))
        return nullptr;
    return dev;
}

bool GlDevice::Init(const GlDeviceConfig& config, std::string* error) {
    KeepFrameMemory();
    // The window system and the driver keep process-long allocations from their first use.
    ThirdPartyAllocationScope driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (!config.windowed)
        flags |= SDL_WINDOW_BORDERLESS;
    window_ = config.window;
    if (!window_) {
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   int(config.width), int(config.height), flags);
        ownsWindow_ = window_ != nullptr;
    }
    if (!window_) {
        *error = std::string("window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        *error = std::string("OpenGL context: ") + SDL_GetError();
        return false;
    }
    vsync_ = config.vsync;
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    // The window of a video driver without a display (headless runs) never shows anything.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    displays_ = !videoDriver || std::strcmp(videoDriver, "offscreen") != 0;

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    caps_.maxTextureWidth = caps_.maxTextureHeight = uint32_t(std::min(maxSize, 8192));
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    bool clipControl = false, drawIds = false, baseInstance = false, bufferStorage = false;
    for (GLint i = 0; i < extensions; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (!e)
            continue;
        if (!std::strcmp(e, "GL_EXT_texture_compression_s3tc"))
            s3tc_ = true;
        if (!std::strcmp(e, "GL_ARB_clip_control"))
            clipControl = true;
        if (!std::strcmp(e, "GL_ARB_shader_draw_parameters"))
            drawIds = true;
        if (!std::strcmp(e, "GL_ARB_copy_image"))
            copyImages_ = true;
        if (!std::strcmp(e, "GL_ARB_base_instance"))
            baseInstance = true;
        if (!std::strcmp(e, "GL_ARB_buffer_storage"))
            bufferStorage = true;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    const int version = major * 10 + minor;
    copyImages_ = copyImages_ || version >= 43;
    baseInstance = baseInstance || version >= 42;
    bufferStorage = bufferStorage || version >= 44;
    if (!clipControl && (major * 10 + minor) < 45) {
        *error = "OpenGL without clip control (depth range 0..1)";
        return false;
    }
    // Upper-left origin: frame-buffer row 0 is the top of the picture, as the engine counts rows. GL
    // judges facing after the flip, so the engine's clockwise front faces stay clockwise.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);

    GLint layers = 0, blockBytes = 0, blockAlign = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &blockAlign);
    maxLayers_ = uint32_t(std::clamp(layers, 1, 2048));
    drawBlockAlign_ = uint32_t(std::max(blockAlign, 16));
    // Draws of one command are told apart by their index, where GL gives one; a command then holds as
    // many draws as a draw block can describe.
    batching_ = config.batching;
    const uint32_t perBlock = uint32_t(std::max(blockBytes, 16384)) / uint32_t(sizeof(GlDrawData));
    const uint32_t limit = drawIds && batching_ ? std::min(perBlock, GlDrawQueue::Capacity) : 1u;
    queue_.SetLimit(limit);
    baseInstances_ = limit > 1 && baseInstance;
    queue_.SetBaseInstances(baseInstances_);
    shaderEnv_.drawIds = limit > 1;
    shaderEnv_.vertexDrawIndex = limit > 1;
    shaderEnv_.drawBlockSize = queue_.Limit();
    // Vertex arrays that do not give a draw index read this one.
    glVertexAttribI4ui(AttrDrawIndex, 0, 0, 0, 0);

    streamVertices_ = std::make_unique<GlStreamBuffer>(GL_COPY_WRITE_BUFFER, kStreamVertexBytes);
    streamIndices_ = std::make_unique<GlStreamBuffer>(GL_COPY_WRITE_BUFFER, kStreamIndexBytes);
    drawStream_ = std::make_unique<GlStreamBuffer>(GL_COPY_WRITE_BUFFER, kDrawStreamBytes, bufferStorage);
    glGenSamplers(GLsizei(kMaxTextureStages), samplers_);
    for (uint32_t i = 0; i < kMaxTextureStages; ++i)
        glBindSampler(i, samplers_[i]);

    // Stages without a texture sample opaque white.
    white_ = std::make_unique<GlTextureArray>(GlTextureArrayKey{1, 1, 1, GL_RGBA8}, 1, true, false);
    draw_.worldView[0] = draw_.worldView[5] = draw_.worldView[10] = draw_.worldView[15] = 1.0f;

    // Prepared draws land in one pixel of the same formats as the target, so the driver readies exactly
    // what the real draws will need.
    glGenFramebuffers(1, &prepareFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, prepareFbo_);
    glGenRenderbuffers(1, &prepareColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, prepareColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, prepareColour_);
    glGenRenderbuffers(1, &prepareDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, prepareDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, prepareDepth_);

    if (!MakeTarget(config.width, config.height)) {
        *error = "OpenGL frame buffer incomplete";
        return false;
    }
    state_.viewport = Viewport{0, 0, width_, height_, 0.0f, 1.0f};
    return WF_GL_CHECK("device init") || true;
}

GlDevice::~GlDevice() {
    EndResources(); // textures and buffers that outlive the device no longer reach it
    ThirdPartyAllocationScope driver; // the driver's teardown
    if (context_) {
        presenter_.reset(); // shows what it was handed first
        for (auto& p : programs_)
            glDeleteProgram(p.second->id);
        programs_.clear();
        if (frameSent_)
            glDeleteSync(frameSent_);
        DestroyTarget();
        glDeleteFramebuffers(1, &prepareFbo_);
        glDeleteRenderbuffers(1, &prepareColour_);
        glDeleteRenderbuffers(1, &prepareDepth_);
        glDeleteSamplers(GLsizei(kMaxTextureStages), samplers_);
        arrays_.clear();
        white_.reset();
        drawStream_.reset();
        for (const StreamLayout& l : streamLayouts_)
            glDeleteVertexArrays(1, &l.vao);
        streamVertices_.reset();
        streamIndices_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_ && ownsWindow_)
        SDL_DestroyWindow(window_);
    if (video_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlDevice::MakeTarget(uint32_t width, uint32_t height) {
    DestroyTarget();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width), GLsizei(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && presenter_)
        ok = MakeSpareTarget();
    InvalidateApplied();
    return ok;
}

bool GlDevice::MakeSpareTarget() {
    glGenFramebuffers(1, &spareFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, spareFbo_);
    glGenRenderbuffers(1, &spareColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, spareColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width_), GLsizei(height_));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, spareColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return ok;
}

void GlDevice::DestroyTarget() {
    carry_ = false;
    for (GLuint* f : {&fbo_, &spareFbo_})
        if (*f)
            glDeleteFramebuffers(1, f);
    for (GLuint* r : {&colour_, &spareColour_, &depth_})
        if (*r)
            glDeleteRenderbuffers(1, r);
    fbo_ = spareFbo_ = colour_ = spareColour_ = depth_ = 0;
}

bool GlDevice::IsTextureFormatSupported(Format f) const {
    if (IsBlockCompressed(f))
        return s3tc_;
    return IsTextureFormat(f);
}

std::unique_ptr<ITexture> GlDevice::MakeTexture(uint32_t width, uint32_t height, uint32_t levels, Format format) {
    auto texture = std::make_unique<GlTexture>(this, width, height, levels, format);
    PlaceTexture(*texture, batching_);
    if (!texture->Array())
        return nullptr;
    return texture;
}

std::unique_ptr<MemoryBuffer> GlDevice::MakeBuffer(BufferKind kind, uint32_t bytes) {
    return std::make_unique<GlBuffer>(this, kind, bytes);
}

void GlDevice::OnResourceDestroyed(const void*) {
    FlushDraws();
    // GL forgets the bindings of a deleted object, and may hand its name to the next one made. (A texture
    // gives back a layer; the arrays see to their own bindings when they go.)
    applied_->vertexArray = ~0u;
    ++bufferEpoch_;
}

void GlDevice::OnBeginPrepare() {
    FlushDraws();
    glBindFramebuffer(GL_FRAMEBUFFER, prepareFbo_);
    glViewport(0, 0, 1, 1);
    applied_->viewport = Applied{}.viewport;
}

void GlDevice::OnEndPrepare() {
    FlushDraws();
    ++frame_; // what the preparation drew with is not drawn with in the next frame yet
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    applied_->viewport = Applied{}.viewport;
    MarkChanged(StateChange::Viewport);
}

DeviceResult GlDevice::Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil, const Rect* rect) {
    GLbitfield mask = 0;
    if (clearFlags & ClearFlags::Target)
        mask |= GL_COLOR_BUFFER_BIT;
    if (clearFlags & ClearFlags::ZBuffer)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (clearFlags & ClearFlags::Stencil)
        mask |= GL_STENCIL_BUFFER_BIT;
    if (!mask)
        return DeviceResult::InvalidCall;
    if (Preparing())
        return DeviceResult::Ok;
    FlushDraws();
    if (carry_) {
        const bool whole = (clearFlags & ClearFlags::Target) &&
                           (!rect || (rect->left <= 0 && rect->top <= 0 && rect->right >= int32_t(width_) &&
                                      rect->bottom >= int32_t(height_)));
        if (whole)
            carry_ = false; // nothing of the frame before is left to keep
        else
            CarryFrame();
    }
    // Clearing writes every channel, depth and stencil bit; the next draw puts the masks back as its states
    // say, even when no state changed in between.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    applied_->colourMask = 0xFFFFFFFFu;
    applied_->depthWrite = 1;
    applied_->stencilWriteMask = 0xFFFFFFFFu;
    MarkChanged(StateChange::RenderStates);
    if (rect) {
        const int32_t l = std::max(0, rect->left), t = std::max(0, rect->top);
        const int32_t r = std::min(int32_t(width_), rect->right), b = std::min(int32_t(height_), rect->bottom);
        if (r <= l || b <= t)
            return DeviceResult::Ok;
        glEnable(GL_SCISSOR_TEST);
        glScissor(l, t, r - l, b - t);
    }
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                 float(argb >> 24) / 255.0f);
    glClearDepth(z);
    glClearStencil(GLint(stencil));
    glClear(mask);
    if (rect)
        glDisable(GL_SCISSOR_TEST);
    WF_GL_CHECK("glClear");
    return DeviceResult::Ok;
}

DeviceResult GlDevice::Present() {
    ThirdPartyAllocationScope driver; // the window system's buffer swap
    if (InScene())
        return DeviceResult::InvalidCall;
    if (Preparing())
        return DeviceResult::Ok;
    FlushDraws();
    const bool shows = WindowShows();
    if (shows && !presenter_ && !presenterFailed_)
        StartPresenter();
    if (shows && !presenter_)
        CopyToWindow();
    drawStream_->FenceLeft(); // the frame's work has been sent: fencing it sends nothing more
    GLsync sent = PaceFrames();
    if (shows && presenter_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        presenter_->Show(sent, colour_, int(width_), int(height_), w, h);
        SwapTargets();
    }
    ++frame_;
    WF_GL_CHECK("Present");
    return DeviceResult::Ok;
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>& argb) {
    FlushDraws();
    argb.resize(size_t(width_) * height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, carry_ ? spareFbo_ : fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width_), GLsizei(height_), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Preparing() ? prepareFbo_ : fbo_);
    return WF_GL_CHECK("glReadPixels");
}

DeviceResult GlDevice::DoReset(const PresentParams& params) {
    FlushDraws();
    const uint32_t w = params.width ? params.width : width_;
    const uint32_t h = params.height ? params.height : height_;
    if (presenter_)
        presenter_->WaitShown(); // the window and the buffers it reads change only between frames
    vsync_ = params.vsync;
    SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
    if (presenter_)
        presenter_->SetSwapInterval(params.vsync ? 1 : 0);
    if (w != width_ || h != height_) {
        if (ownsWindow_)
            SDL_SetWindowSize(window_, int(w), int(h));
        if (!MakeTarget(w, h))
            return DeviceResult::Fail;
    }
    InvalidateApplied();
    return DeviceResult::Ok;
}

bool GlDevice::WindowShows() const {
    return displays_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN);
}

GLsync GlDevice::PaceFrames() {
    // The frame goes to the driver, which can then work on it while the next one is built (a fence alone
    // may leave it queued); waiting for the frame before keeps the driver at most one frame behind, and
    // the presenter too: it shows a frame only once drawn.
    GLsync sent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (presenter_)
        presenter_->WaitShown();
    if (frameSent_) {
        WaitForFence(frameSent_);
        glDeleteSync(frameSent_);
    }
    frameSent_ = sent;
    return sent;
}

bool GlDevice::StartPresenter() {
    std::string error;
    presenter_ = GlPresenter::Create(window_, context_, &error);
    if (!presenter_ || !MakeSpareTarget()) {
        if (presenter_) {
            presenter_.reset();
            glDeleteFramebuffers(1, &spareFbo_);
            glDeleteRenderbuffers(1, &spareColour_);
            spareFbo_ = spareColour_ = 0;
        }
        presenterFailed_ = true;
        return false;
    }
    presenter_->SetSwapInterval(vsync_ ? 1 : 0);
    return true;
}

void GlDevice::WaitShown() {
    if (presenter_)
        presenter_->WaitShown();
}

unsigned long GlDevice::FramesShown() const {
    return presenter_ ? presenter_->Shown() : 0;
}

void GlDevice::SwapTargets() {
    std::swap(fbo_, spareFbo_);
    std::swap(colour_, spareColour_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    carry_ = true;
}

void GlDevice::CarryFrame() {
    carry_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, spareFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), 0, 0, GLint(width_), GLint(height_), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlDevice::CopyToWindow() {
    // A software rasteriser finishes all the work sent before anything reaches the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // The window's default frame buffer counts rows bottom-up.
    glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlDevice::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void GlDevice::InvalidateApplied() {
    *applied_ = Applied{};
    applied_->textures.fill(~0u);
    windowStorage_ = 0;
    current_ = nullptr;
    MarkChanged(StateChange::All);
}

} // namespace wf::gfx
