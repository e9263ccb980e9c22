// The render device on OpenGL 3.3 core (Mesa llvmpipe headless, any driver on a desktop), with its window
// and context made through SDL2. Drawing goes into an off-screen frame buffer of the back-buffer size, so
// the back buffer can always be read back (after Present, until the next frame draws, it reads as the
// frame presented).
//
// Frames in flight: Present sends the frame to the driver and returns once the frame before it is drawn,
// so the driver draws each frame while the next one is built. A window that shows gets its frame from a
// presenting thread with a context of its own (GlPresenter), which copies the frame to the window and swaps
// as soon as the driver has drawn it, while the device draws the next frame into a second colour buffer;
// on a software rasteriser a swap in the device's own context would wait for everything sent, the frame
// just built included. The latency: a frame reaches the window once it is drawn, at the latest when the
// next Present returns (which waits for it), so at most one frame after its own Present. A window that
// cannot be seen (hidden, or of a video driver without a display) gets no copy. Without a presenting
// context the frame is copied to the window at Present, which then waits for it to be drawn.
//
// The engine's conventions are translated here and nowhere else: row-vector matrices are handed to GLSL
// as they are stored (which makes them act on column vectors the same way), clip-space depth 0..1 and a
// top-left origin through glClipControl, integer pixel centres by a half-pixel shift in the generated
// vertex program, clockwise front faces.
//
// The cost of a draw: buffers live in GL buffer objects (GlBuffer), draws from memory stream through one
// buffer (GlStreamBuffer) in one upload per command; a draw sends only what changed since the last one
// (the StateChange bits, then the values themselves), the uniforms in groups each program keeps until
// their values change, and looks nothing up by name. Textures of one size and format share an array
// texture (GlTextureArray), and a draw's world matrix, material and texture layers travel with the draw,
// so draws that differ only in those join one multi-draw command and leave the driver's fragment state
// alone (on a software rasteriser each change of it costs a copy of the whole state). Lists drawn from
// memory go further: each streamed vertex carries the index of its draw in the command, so the command is
// one GL draw (a software rasteriser sets up each draw of a multi-draw command on its own). Screen draws
// of a few vertices from a buffer (the interface's images) stream the same way, and fans and strips from
// memory (its rectangles and images) go as the lists of their triangles, so a window's quads and texts of one texture array are
// one GL draw; an image whose alpha is its texture's alone shares the texts' program when its vertices'
// alpha is 255, and an untextured rectangle of the diffuse colour alone goes as the texts' program
// sampling the white layer of what is bound (arrays of small textures keep one, those of their own too).
// A large screen draw whose pixels are all opaque is drawn without blending.
#pragma once

#include "platform/device/RenderDevice.h"
#include "platform/device_gl/GlDrawQueue.h"
#include "platform/device_gl/GlHeaders.h"
#include "platform/device_gl/GlStreamBuffer.h"
#include "platform/device_gl/GlTextureArray.h"
#include "platform/device_gl/ShaderGenerator.h"
#include "platform/device_gl/ShaderKey.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;

namespace wf::gfx {

struct GlDeviceConfig {
    std::string title = "Wyrmfall";
    uint32_t width = 800;
    uint32_t height = 600;
    bool windowed = true;
    bool hidden = false; // no visible window (tests, tools)
    bool vsync = false;
    SDL_Window* window = nullptr; // draw into this window (not owned) instead of opening one
    // Textures share array textures and draws that differ only in world matrix, material or texture layer
    // share a command. Off, every texture has a GL texture of its own and every state call ends a command,
    // as a plain device hands draws to the driver: the same pictures, for comparisons.
    bool batching = true;
};

class GlPresenter;
class GlTexture;

class GlDevice : public RenderDevice {
public:
    // Opens the window and the context. Null with `error` set when either cannot be made.
    static std::unique_ptr<GlDevice> Create(const GlDeviceConfig& config, std::string* error);
    ~GlDevice() override;

    bool IsTextureFormatSupported(Format f) const override;
    DeviceCaps GetCaps() const override { return caps_; }
    DeviceResult Clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil,
                       const Rect* rect = nullptr) override;
    DeviceResult Present() override;
    DeviceResult TestCooperativeLevel() override { return DeviceResult::Ok; }
    uint32_t BackBufferWidth() const override { return width_; }
    uint32_t BackBufferHeight() const override { return height_; }
    bool ReadBackBuffer(std::vector<uint32_t>& argb) override;

    SDL_Window* Window() const { return window_; }
    // Returns once every presented frame that goes to the window is on it.
    void WaitShown();
    // Frames the presenting thread has put on the window.
    unsigned long FramesShown() const;
    // Makes the device's GL context current again, for a program that draws with contexts of its own too.
    void MakeCurrent();
    size_t ProgramCount() const { return programs_.size(); }
    // Draws that had to send their uniforms (the rest found them unchanged).
    size_t UniformUploads() const { return uniformUploads_; }
    // Draw commands sent to GL: consecutive draws with nothing to send between them share one.
    size_t Submissions() const { return submissions_; }
    // The draws GL was given in those commands: a multi-draw command holds several, one whose draws
    // follow one another in the stream of draws from memory and say which draw their vertices belong to
    // is one.
    size_t DriverDraws() const { return driverDraws_; }
    // Draws that had to switch to another program.
    size_t ProgramChanges() const { return programChanges_; }
    // Textures bound to a unit a draw samples.
    size_t TextureBinds() const { return textureBinds_; }
    // Draws that blend by their states but were drawn without blending: every pixel opaque.
    size_t UnblendedDraws() const { return unblendedDraws_; }
    // Array textures the device's textures live in (tests).
    size_t TextureArrayCount() const { return arrays_.size(); }
    // Whether one command can hold draws with different world matrices, materials or texture layers.
    bool MergesDraws() const { return queue_.Limit() > 1; }
    // Sends the draws still queued; called before anything else reaches GL.
    void FlushDraws();

protected:
    std::unique_ptr<ITexture> MakeTexture(uint32_t width, uint32_t height, uint32_t levels, Format format) override;
    std::unique_ptr<MemoryBuffer> MakeBuffer(BufferKind kind, uint32_t bytes) override;
    DeviceResult DoReset(const PresentParams& params) override;
    void SubmitDraw(const DrawBatch& batch) override;
    void OnResourceDestroyed(const void* resource) override;
    void OnBeginPrepare() override;
    void OnEndPrepare() override;

private:
    friend class GlTexture;
    // The uniforms in groups that change together; a program is sent a group when the device's values
    // of it changed since that program last got them.
    enum Group { Projection, Lighting, TexMatrices, Fragment, GroupCount };
    struct Program;
    struct UniformValues;
    // The GL state as last sent, so unchanged states are not sent again.
    struct Applied {
        int blend = -1, srcBlend = -1, dstBlend = -1, blendOp = -1;
        int depthTest = -1, depthWrite = -1, depthFunc = -1;
        int cull = -1;
        int polygonMode = -1;
        int stencil = -1, stencilFunc = -1, stencilFail = -1, stencilZFail = -1, stencilPass = -1;
        uint32_t stencilRef = ~0u, stencilMask = 0, stencilWriteMask = 0;
        uint32_t colourMask = 0xFFFFFFFFu;
        float depthBias = -1e30f, slopeBias = -1e30f;
        Viewport viewport{~0u, ~0u, ~0u, ~0u, -1.0f, -1.0f};
        GLuint vertexArray = ~0u;
        GLuint elementBuffer = ~0u; // bound to the stream vertex arrays
        std::array<GLuint, kMaxTextureStages> textures{};
        std::array<GlTextureArray*, kMaxTextureStages> arrays{};
        std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages> samplers{};
        std::array<bool, kMaxTextureStages> samplerValid{};
    };

    GlDevice();
    bool Init(const GlDeviceConfig& config, std::string* error);
    bool MakeTarget(uint32_t width, uint32_t height);
    void DestroyTarget();
    Program* ProgramFor(const ShaderKey& key);
    void ApplyFixedState();
    void ApplyUniforms(Program& p, uint32_t changes);
    void RefreshGroup(Group g);
    void Upload(Program& p, Group g);
    void BindTextures(const ShaderKey& key);
    // The program of a draw: its state's, or the same with the first stage's alpha modulated by the
    // diffuse alpha where it only selected the texture's and every vertex's diffuse alpha is 255 (the same
    // value): the texts' program, which the images between them then share.
    const ShaderKey& DrawKey(const DrawBatch& batch);
    // Whether a draw blends by source alpha a screen area large enough, every pixel of it opaque: the first
    // stage's alpha from an opaque texture, diffuse alphas of 255 or an opaque texture factor.
    bool OpaqueScreenDraw(const DrawBatch& batch) const;
    // `b` as the white program draws it (see whiteKey_), in `widened`; false when it does not go so.
    bool WidenedToWhite(const DrawBatch& b, DrawBatch& widened);
    void SetSampler(uint32_t unit, const std::array<uint32_t, kSamplerStateCount>& states);
    void UpdateDrawData(uint32_t changes);
    // Puts the queued draws' records where the program reads them; returns the base instance of a command
    // of one draw.
    uint32_t SendDrawData();
    void BindVertexArray(GLuint vao);
    void Draw(const DrawBatch& batch);
    GLuint StreamVertexArray(const DrawBatch& batch);
    // The stride draws from memory have in the stream (room for the draw index after each vertex).
    uint32_t StreamStride(uint32_t stride) const;
    void InvalidateApplied();
    // Whether what Present copies into the window can be seen: not for a hidden window, nor for any
    // window of a video driver without a display. An unseen frame is not copied.
    bool WindowShows() const;
    // Sends the presented frame to the driver and waits for the one before it; returns the frame's fence.
    GLsync PaceFrames();
    // The presenting thread, made at the first frame a window shows; false when it cannot be made (the
    // frames are then copied at Present).
    bool StartPresenter();
    // The colour buffer the presenter does not read: the next frame is drawn there.
    bool MakeSpareTarget();
    void SwapTargets();
    // The frame presented last copied into the colour buffer of the frame begun, for a frame that draws
    // before it clears the whole target (the back buffer keeps what was drawn, as with one buffer).
    void CarryFrame();
    // The frame copied to the window at Present (without a presenting thread).
    void CopyToWindow();

    // Textures: a layer for a new one, its layer given back, and a change of its contents.
    void PlaceTexture(GlTexture& texture, bool shared);
    void ForgetTexture(GlTexture& texture);
    void TextureChanged(GlTexture& texture);
    void DropArray(GlTextureArray* array);
    void ForgetArrayBindings(const GlTextureArray* array);

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    bool displays_ = true; // the video driver puts windows on a display
    bool vsync_ = false;
    GLsync frameSent_ = nullptr; // the fence after the last presented frame
    std::unique_ptr<GlPresenter> presenter_;
    bool presenterFailed_ = false;
    GLuint spareFbo_ = 0, spareColour_ = 0; // the other colour buffer, with the same depth buffer
    bool carry_ = false; // nothing drawn since the buffers were swapped: the frame shown is the spare one
    bool video_ = false;
    void* context_ = nullptr;
    uint32_t width_ = 0, height_ = 0;
    DeviceCaps caps_;
    bool s3tc_ = false;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    GLuint prepareFbo_ = 0, prepareColour_ = 0, prepareDepth_ = 0; // 1 x 1: where prepared draws land
    std::unique_ptr<GlStreamBuffer> streamVertices_, streamIndices_;
    struct StreamLayout {
        uint32_t fvf, stride;
        GLuint vao;
    };
    std::vector<StreamLayout> streamLayouts_;
    GLuint samplers_[kMaxTextureStages] = {};
    bool opaqueDraw_ = false; // the draw being sent blends nothing
    std::vector<uint8_t> fanVertices_; // a fan from memory written out as its triangles
    ShaderKey stateKey_, opaqueAlphaKey_; // the state's program, and its variant for opaque diffuse alphas
    bool opaqueAlphaVariant_ = false;     // whether the state's first stage only selects the texture's alpha
    // An untextured screen draw of the diffuse colour alone goes as the texts' program does, modulating a
    // white layer, with texture coordinates of zero added to its vertices: it then joins the texts and
    // images around it. `whiteKey_` is that program's key, `whiteVariant_` whether the state allows it.
    ShaderKey whiteKey_;
    bool whiteVariant_ = false;
    std::vector<uint8_t> widenedVertices_;
    std::vector<std::unique_ptr<GlTextureArray>> arrays_;
    std::unique_ptr<GlTextureArray> white_; // what a stage without a texture samples
    uint32_t maxLayers_ = 256;
    bool copyImages_ = false; // GL copies images between textures (arrays grow without uploads)
    bool batching_ = true;
    uint64_t frame_ = 1; // counts presented frames (and preparations)
    ShaderEnvironment shaderEnv_;
    GlDrawData draw_{}; // the values the next draw carries
    // The records of the commands stream through drawStream_; a window of it is bound as the draw block,
    // and commands of one draw add their record to the window and name it by their base instance, so the
    // binding changes only when a window is full or a command of several draws starts one of its own.
    std::unique_ptr<GlStreamBuffer> drawStream_;
    uint32_t drawBlockAlign_ = 256;
    bool baseInstances_ = false;
    uint32_t windowStart_ = 0, windowUsed_ = 0;
    uint64_t windowStorage_ = 0; // the stream's storage the window lies in (0: none bound)
    GlDrawData lastSent_{};      // the last record of the window
    std::unordered_map<ShaderKey, std::unique_ptr<Program>, ShaderKeyHash> programs_;
    ShaderKey currentKey_;
    Program* current_ = nullptr; // the program of currentKey_, in use
    std::unique_ptr<UniformValues> values_;
    std::array<uint32_t, GroupCount> generation_;
    // Counts destroyed resources (GL may reuse their names) and index buffers the device bound to a buffer's
    // vertex array for quads: an indexed draw from a buffer binds its own index buffer again after either.
    uint64_t bufferEpoch_ = 1;
    uint32_t staleGroups_ = ~0u; // groups whose values must be computed again before they are sent
    std::unique_ptr<Applied> applied_;
    size_t uniformUploads_ = 0;
    size_t submissions_ = 0;
    size_t driverDraws_ = 0;
    uint32_t commandBase_ = 0; // the first vertex of the queued draws joined into one (stream vertices)
    size_t programChanges_ = 0;
    size_t textureBinds_ = 0;
    size_t unblendedDraws_ = 0;
    GlDrawQueue queue_;
};

} // namespace wf::gfx
