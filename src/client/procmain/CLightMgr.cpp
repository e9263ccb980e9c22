/*
 * Keeps the lights of play and passes those near the camera to the render device. The constructor
 * leaves all eight slots empty; the built-in lights exist only once Release has run, which also
 * drops the zone lights, so on a zone change it comes before LoadZoneLights. Loading and Add only
 * fill the waiting list: a zone light reaches a slot, and so the device, when Tick finds it in
 * range and a slot free. The slot's index doubles as the light's number on the device.
 */
#include "client/procmain/CLightMgr.h"

#include "R4Base/camera/CR4Light.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/log/CLogWriter.h"
#include "platform/device/RenderDevice.h"

#include <exception>

namespace {

std::unique_ptr<CR4Light> BuiltIn(int index, wf::gfx::LightType type, float diffuse, float ambient)
{
    auto light = std::make_unique<CR4Light>();
    __LightRecord& r = light->Record();
    r.Light = {};
    r.Light.type = type;
    r.Light.diffuse = {diffuse, diffuse, diffuse, 0};
    r.Light.ambient = {ambient, ambient, ambient, 0};
    r.bOn = 1;
    r.nNumber = index;
    return light;
}

bool InRange(const CR4Light& light, float x, float z)
{
    const __Vector3& p = light.Position();
    return p.x > x - CLightMgr::kRange && p.x < x + CLightMgr::kRange && p.z > z - CLightMgr::kRange
        && p.z < z + CLightMgr::kRange;
}

// Not the exact opposite of InRange: a light exactly kRange away fails both tests and so stays in
// its slot or in the list. With the camera at x = 50, a light at x = 150 and the same z is not
// moved.
bool OutOfRange(const CR4Light& light, float x, float z)
{
    const __Vector3& p = light.Position();
    return p.x < x - CLightMgr::kRange || p.x > x + CLightMgr::kRange || p.z < z - CLightMgr::kRange
        || p.z > z + CLightMgr::kRange;
}

} // namespace

CLightMgr::CLightMgr() = default;

CLightMgr::~CLightMgr() = default;

void CLightMgr::Release()
{
    m_Lights.clear();
    for (auto& slot : m_Slots)
        slot.reset();

    m_Slots[0] = BuiltIn(0, wf::gfx::LightType::Directional, 0.8f, 0.56f);
    m_Slots[0]->Record().Light.direction = {0, -1, 0};
    m_Slots[1] = BuiltIn(1, wf::gfx::LightType::Directional, 0.5f, 0.35f);
    m_Slots[1]->Record().Light.direction = {0, 1, 0};
    m_Slots[2] = BuiltIn(2, wf::gfx::LightType::Point, 0.3f, 0.21f);
    wf::gfx::Light& point = m_Slots[2]->Record().Light;
    point.direction = {0, 0, 0};
    point.range = 128.0f;
    point.falloff = 1.0f;
    point.attenuation0 = 0.5f;
    point.attenuation1 = 0.015625f;
    point.attenuation2 = 0.00048828125f;
}

void CLightMgr::Add(std::unique_ptr<CR4Light> light)
{
    if (light)
        m_Lights.push_back(std::move(light));
}

int CLightMgr::LoadZoneLights(File& file)
{
    std::int32_t count = 0;
    std::int64_t read = 0;
    if (!file.Read(&count, sizeof count, &read) || read != sizeof count) {
        WriteLog("CLightMgr: {} has no light count", file.Path().string());
        return 0;
    }
    // Refuses a corrupt count before any record is read. The smallest record is 168 bytes, so with
    // 1000 bytes left a count of 5 passes and 6 does not.
    if (count < 0 || count > file.Remaining() / kMinLightRecord) {
        WriteLog("CLightMgr: {} announces {} lights in {} bytes", file.Path().string(), count, file.Remaining());
        return 0;
    }
    int added = 0;
    for (; added < count; ++added) {
        auto light = std::make_unique<CR4Light>();
        const std::int64_t at = file.Tell();
        bool ok = false;
        try {
            ok = light->LoadWithVersions(file);
        } catch (const std::exception& e) {
            WriteLog("CLightMgr: {} light {} at offset {}: {}", file.Path().string(), added, at, e.what());
            break;
        }
        if (!ok) {
            WriteLog("CLightMgr: {} light {} at offset {} is cut short", file.Path().string(), added, at);
            break;
        }
        m_Lights.push_back(std::move(light));
    }
    return added;
}

void CLightMgr::Tick()
{
    const float x = CurrentCameraData.vEye.x;
    const float z = CurrentCameraData.vEye.z;
    wf::gfx::RenderDevice* device = EngineDevice;

    int free = 0;
    for (int i = kFirstZoneSlot; i < kSlots; ++i) {
        auto& slot = m_Slots[std::size_t(i)];
        if (slot && OutOfRange(*slot, x, z)) {
            slot->Record().bOn = 0;
            // Turned off here because the last loop skips empty slots and would leave this light
            // on in the device.
            if (device)
                device->LightEnable(std::uint32_t(slot->Record().nNumber), false);
            // The move leaves the slot null, so the test below counts it as free in the same pass.
            m_Lights.push_back(std::move(slot));
        }
        if (!slot)
            ++free;
    }

    for (auto it = m_Lights.begin(); free > 0 && it != m_Lights.end();) {
        if (!InRange(**it, x, z)) {
            ++it;
            continue;
        }
        // The search needs no upper bound: free > 0 means that one of the slots from 3 to 7 is
        // empty.
        int index = kFirstZoneSlot;
        while (m_Slots[std::size_t(index)])
            ++index;
        (*it)->Record().bOn = 1;
        (*it)->Record().nNumber = index;
        m_Slots[std::size_t(index)] = std::move(*it);
        // The node holds a null pointer after the move and must go, since the range test
        // dereferences each entry.
        it = m_Lights.erase(it);
        --free;
    }

    for (auto& slot : m_Slots) {
        if (!slot)
            continue;
        slot->Tick();
        const __LightRecord& r = slot->Record();
        if (!device)
            continue;
        device->LightEnable(std::uint32_t(r.nNumber), r.bOn != 0);
        const auto type = r.Light.type;
        if (r.bOn && (type == wf::gfx::LightType::Point || type == wf::gfx::LightType::Spot
                      || type == wf::gfx::LightType::Directional))
            device->SetLight(std::uint32_t(r.nNumber), r.Light);
    }
}
