/*
 * Opens the render device through the display adapter, keeps the globals that drawing code reads
 * in step with it, and paces the frames. Init picks the formats, creates the device, records its
 * abilities and gives it a first view, projection and viewport, then SetDefaultRenderStates lays
 * down the states. Within a frame Clear comes first, then the drawing, then Present, which ends in
 * MeasureFrame. The adapter must be set before Init and survives Release, so Init can be run again
 * on it.
 */
#include "R4Base/eng/CR4Eng.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/CR4Mesh.h"
#include "R4Base/mesh/CR4PMesh.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

using namespace wf::gfx;

namespace {

// The copy takes the size of the device's matrix, so both types must stay sixteen floats in the
// same order.
Matrix4 ToDevice(const __Matrix44& m)
{
    Matrix4 out;
    std::memcpy(&out, &m, sizeof out); // same row-major layout
    return out;
}

} // namespace

CR4Eng::CR4Eng()
    : m_pump([] {}),
      m_wait([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      m_clock([] { return platform::SecondsSinceStart(); }),
      m_lastFrame(-std::numeric_limits<double>::infinity())
{
}

CR4Eng::~CR4Eng()
{
    // Sounds, textures and meshes go while the device still exists, and the device goes before the
    // adapter that created it.
    SndMgr.Release();
    CR4Mng<CR4Texture>::Instance().DeleteAll();
    CR4Mng<CR4Mesh>::Instance().DeleteAll();
    CR4Mng<CR4PMesh>::Instance().DeleteAll();
    CR4Mng<CR4VMesh>::Instance().DeleteAll();
    m_DisplayModes.clear();
    // Only this engine's own device is taken out of the global; a device set there by someone else
    // stays.
    if (EngineDevice == m_pDevice.get())
        EngineDevice = nullptr;
    m_pDevice.reset();
    m_pAdapter.reset();
    CLogWriter::EndRun();
}

void CR4Eng::SetRecoveryHooks(std::function<void()> pumpMessages, std::function<void(int)> wait)
{
    m_pump = std::move(pumpMessages);
    m_wait = std::move(wait);
}

void CR4Eng::Release()
{
    // The adapter and the vertical sync setting are kept, as a later Init needs both.
    m_iModeIndex = -1;
    m_iReserved = 1;
    m_DisplayModes.clear();
    // The device has one owner here, so giving it back always ends it.
    if (EngineDevice == m_pDevice.get())
        EngineDevice = nullptr;
    m_pDevice.reset();
}

bool CR4Eng::FindDepthStencilFormat(Format backBufferFormat, Format* out) const
{
    if (!m_pAdapter)
        return false;
    // The first format accepted wins, from 32 bits of depth down to 15. On failure the out value
    // is left untouched, and Init relies on that to keep the format it had set beforehand.
    for (Format f : {Format::D32, Format::D24S8, Format::D24X4S4, Format::D24X8, Format::D16, Format::D15S1}) {
        if (m_pAdapter->CheckDepthStencil(f, backBufferFormat)) {
            *out = f;
            return true;
        }
    }
    return false;
}

bool CR4Eng::Init(bool windowed, SDL_Window* window, int width, int height, int colourDepth)
{
    if (m_pDevice)
        Release(); // a second Init starts from nothing
    EngineWindow = window;
    if (!m_pAdapter) {
        CLogWriter::Write("Can't create D3D - Invalid display mode property.");
        Release();
        return false;
    }
    // The modes are listed format by format, so the index found further down is that of the first
    // mode in its group.
    const Format kinds[] = {Format::X8R8G8B8, Format::R8G8B8, Format::R5G6B5};
    m_DisplayModes.clear();
    for (Format f : kinds)
        for (const DisplayMode& m : m_pAdapter->Modes(f))
            m_DisplayModes.push_back(m);
    if (m_DisplayModes.empty()) {
        CLogWriter::Write("Can't create D3D - Invalid display mode property.");
        Release();
        return false;
    }

    // This is a reference to the global, so the choices made here are also what Present resets a
    // lost device with.
    PresentParams& pp = EnginePresentParams;
    pp = PresentParams{};
    pp.windowed = windowed;
    pp.vsync = m_bVSync;
    if (windowed) {
        const DisplayMode desktop = m_pAdapter->DesktopMode();
        pp.width = width > 0 ? static_cast<std::uint32_t>(width) : desktop.width;
        pp.height = height > 0 ? static_cast<std::uint32_t>(height) : desktop.height;
        pp.backBufferFormat = desktop.format;
        pp.depthStencilFormat = Format::Unknown;
    } else {
        // Full screen takes nothing from the desktop: a negative size becomes 0, and a colour
        // depth other than 16, 24 or 32 leaves the format Unknown.
        pp.width = static_cast<std::uint32_t>(std::max(width, 0));
        pp.height = static_cast<std::uint32_t>(std::max(height, 0));
        pp.backBufferFormat = colourDepth == 16   ? Format::R5G6B5
                              : colourDepth == 24 ? Format::R8G8B8
                              : colourDepth == 32 ? Format::X8R8G8B8
                                                  : Format::Unknown;
        pp.depthStencilFormat = Format::D16;
    }
    // Only the format is compared, not the size. Without a match the mode index stays -1 and the
    // depth format stays as set above, Unknown in a window and D16 in full screen.
    for (std::size_t i = 0; i < m_DisplayModes.size(); ++i) {
        if (m_DisplayModes[i].format == pp.backBufferFormat) {
            FindDepthStencilFormat(pp.backBufferFormat, &pp.depthStencilFormat);
            m_iModeIndex = static_cast<int>(i);
            break;
        }
    }

    DeviceResult result = DeviceResult::Ok;
    // The first try asks for hardware vertex processing and the second does without it. Only when
    // both fail is the player told.
    m_pDevice = m_pAdapter->CreateDevice(window, pp, true, &result);
    if (!m_pDevice) {
        m_pDevice = m_pAdapter->CreateDevice(window, pp, false, &result);
        if (!m_pDevice) {
            const char* text = "Can't create D3D Device - please, check DirectX or display card driver";
            platform::ShowMessageBox(text, "initialization");
            CLogWriter::Write(text);
            WriteLog("CreateDevice() error code: {:X}", static_cast<std::uint32_t>(result));
            Release();
            return false;
        }
        CLogWriter::Write("CREng::Init - Not supported HardWare TnL");
    }
    // The global is set before the texture size check; if that check fails, Release clears it
    // again.
    EngineDevice = m_pDevice.get();

    EngineDeviceCaps = m_pDevice->GetCaps();
    EngineTextureSupport = 0;
    // A side of 255 is refused and 256 is the smallest accepted.
    if (EngineDeviceCaps.maxTextureWidth <= 255 || EngineDeviceCaps.maxTextureHeight <= 255) {
        const char* text = "Can't support this graphic card : Texture size is too small";
        platform::ShowMessageBox(text, "Initialization error");
        CLogWriter::Write(text);
        Release();
        return false;
    }
    // A compressed format gets its bit only if the adapter and the device both accept it.
    const std::pair<Format, std::uint32_t> dxt[] = {{Format::Dxt1, TEX_SUPPORT_DXT1}, {Format::Dxt2, TEX_SUPPORT_DXT2},
                                                     {Format::Dxt3, TEX_SUPPORT_DXT3}, {Format::Dxt4, TEX_SUPPORT_DXT4},
                                                     {Format::Dxt5, TEX_SUPPORT_DXT5}};
    for (const auto& [format, bit] : dxt)
        if (m_pAdapter->CheckTextureFormat(format, pp.backBufferFormat) && m_pDevice->IsTextureFormatSupported(format))
            EngineTextureSupport |= bit;
    if (EngineDeviceCaps.squareOnly)
        EngineTextureSupport |= TEX_SUPPORT_SQUARE_ONLY;
    if (EngineDeviceCaps.mipmaps)
        EngineTextureSupport |= TEX_SUPPORT_MIPMAP;
    if (EngineDeviceCaps.powerOfTwoOnly)
        EngineTextureSupport |= TEX_SUPPORT_POW2_ONLY;

    const __Vector3 eye{5, 5, -10}, at{0, 0, 0}, up{0, 1, 0};
    __Matrix44 view;
    MatrixLookAt(&view, &eye, &at, &up);
    m_pDevice->SetTransform(TransformType::View, ToDevice(view));

    const std::uint32_t bbW = m_pDevice->BackBufferWidth(), bbH = m_pDevice->BackBufferHeight();
    // This is the tangent of half a 45 degree vertical field, 0.41421, so m[1][1] becomes 2.41421.
    const float t = std::tan(3.14159265f / 8.0f);
    const float r = bbW ? static_cast<float>(bbH) / static_cast<float>(bbW) : 1.0f;
    Matrix4 proj{};
    proj.m[0][0] = 1.0f / (t * r);
    proj.m[1][1] = 1.0f / t;
    // The depth terms stand for a near plane at 0.1 and a far plane at 256: 256 / 255.9 =
    // 1.0003908, and that times -0.1 is -0.1000391. The 1 in m[2][3] carries the view depth into
    // w.
    proj.m[2][2] = 1.0003908f;
    proj.m[2][3] = 1.0f;
    proj.m[3][2] = -0.1000391f;
    m_pDevice->SetTransform(TransformType::Projection, proj);

    // The viewport uses the size the device really has, which may differ from the one asked for,
    // and the camera data gets the same values.
    const Viewport vp{0, 0, bbW, bbH, 0.0f, 1.0f};
    m_pDevice->SetViewport(vp);
    CurrentCameraData.vp = {vp.x, vp.y, vp.width, vp.height, vp.minZ, vp.maxZ};

    SetDefaultRenderStates();
    return true;
}

void CR4Eng::SetDefaultRenderStates()
{
    // The states go to the global device, so Init must have set it by now. View, projection and
    // viewport are not touched here.
    RenderDevice* dev = EngineDevice;
    if (!dev)
        return;
    dev->SetTransform(TransformType::World, Matrix4::Identity());
    dev->SetRenderState(RenderState::ZEnable, ZBuffer::On);
    dev->SetRenderState(RenderState::Lighting, 1);
    dev->SetRenderState(RenderState::DitherEnable, 1);
    dev->SetRenderState(RenderState::SpecularEnable, 1);
    dev->SetRenderState(RenderState::AlphaTestEnable, 1);
    dev->SetRenderState(RenderState::AlphaFunc, Cmp::Greater);
    dev->SetRenderState(RenderState::FillMode, Fill::Solid);
    dev->SetRenderState(RenderState::CullMode, Cull::CCW);
    for (std::uint32_t i = 0; i < kMaxTextureStages; ++i) {
        dev->SetTexture(i, nullptr);
        dev->SetSamplerState(i, SamplerState::MinFilter, TexFilter::Linear);
        dev->SetSamplerState(i, SamplerState::MagFilter, TexFilter::Linear);
        dev->SetSamplerState(i, SamplerState::MipFilter, TexFilter::Linear);
        // The state takes an integer, so the float's bits are passed. A bias of -1 picks a mipmap
        // one level sharper.
        dev->SetSamplerState(i, SamplerState::MipMapLodBias, FloatBits(-1.0f));
    }
    // The light is stored in each slot but not switched on. Its strength is 1 / (0.5 + 0.00005 d +
    // 0.000000005 d²): 2 at the light itself and about 0.67 at a distance of 10000.
    Light light;
    light.type = LightType::Point;
    light.diffuse = {1, 1, 1, 1};
    light.specular = {0, 0, 0, 0};
    light.ambient = {0.7f, 0.7f, 0.7f, 0};
    light.position = {0, 0, 0};
    light.direction = {0, 0, 0};
    light.range = 40000.0f;
    light.falloff = 1.0f;
    light.attenuation0 = 0.5f;
    light.attenuation1 = 0.00005f;
    light.attenuation2 = 0.000000005f;
    for (std::uint32_t i = 0; i < kMaxLights; ++i)
        dev->SetLight(i, light);
}

void CR4Eng::Clear(std::uint32_t argb)
{
    if (!EngineDevice)
        return;
    // The window case names the whole back buffer as a rectangle. Both cases clear depth to 1.0,
    // the far end, and leave the stencil alone.
    if (EnginePresentParams.windowed) {
        const Rect client{0, 0, static_cast<std::int32_t>(EngineDevice->BackBufferWidth()),
                          static_cast<std::int32_t>(EngineDevice->BackBufferHeight())};
        EngineDevice->Clear(ClearFlags::Target | ClearFlags::ZBuffer, argb, 1.0f, 0, &client);
    } else {
        EngineDevice->Clear(ClearFlags::Target | ClearFlags::ZBuffer, argb, 1.0f, 0);
    }
}

void CR4Eng::Present()
{
    RenderDevice* dev = EngineDevice;
    if (dev && dev->Preparing())
        return; // a prepared frame is not a frame: nothing shown, no frame time
    if (dev) {
        const DeviceResult r = dev->Present();
        if (r == DeviceResult::DeviceLost || r == DeviceResult::DeviceNotReset) {
            // One reset is tried at once; if it works, the loop below is skipped and there is no
            // wait.
            const DeviceResult first = dev->Reset(EnginePresentParams);
            if (first != DeviceResult::Ok) {
                WriteLog("Device Present ErrCode({:X})", static_cast<std::uint32_t>(first));
                // This loop ends only with a successful reset, so the calling thread stays here as
                // long as the device is lost. While it can't be reset yet, each turn just pumps
                // messages and waits.
                for (;;) {
                    const DeviceResult level = dev->TestCooperativeLevel();
                    if (level == DeviceResult::Ok || level == DeviceResult::DeviceNotReset) {
                        const DeviceResult reset = dev->Reset(EnginePresentParams);
                        if (reset == DeviceResult::Ok)
                            break;
                        WriteLog("Device reset failed - ErrCode({:X})", static_cast<std::uint32_t>(reset));
                    }
                    m_pump();
                    m_wait(2000);
                }
                CLogWriter::Write("Device reset succeeded");
                SetDefaultRenderStates();
            }
            // The lost frame is shown again; the result of this second try is not looked at.
            dev->Present();
        }
    }
    // This is reached without a device too, so time goes on for updates that scale by it.
    MeasureFrame();
}

void CR4Eng::MeasureFrame()
{
    const double now = m_clock();
    const double seconds = now - m_lastFrame;
    m_lastFrame = now;
    float frame = static_cast<float>(seconds);
    // The negated test also catches infinity and not-a-number. A frame of 0.016 s is kept and
    // gives 62.5 frames per second, a 5 s stall counts as 0.033333 s so that nothing leaps ahead,
    // and 0 becomes 0.0001 s, which keeps the division below finite.
    if (!(seconds < 1.0))
        frame = 0.033333f;
    else if (frame < 0.0001f)
        frame = 0.0001f;
    FrameTime = frame;
    FramesPerSecond = 1.0f / FrameTime;
}
