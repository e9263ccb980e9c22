#pragma once
// An engine light: a device light record whose position follows the transform. Lights make no device
// calls; their owners hand the record to the device.
//
// Record (after the transform record): the 104-byte device light, on flag (int32), index (int32).
#include "R4Base/transform/CR4Transform.h"
#include "platform/device/DeviceTypes.h"

#include <cstdint>

enum : std::uint32_t { OBJ_LIGHT = 0x200 };

struct __LightRecord {
    wf::gfx::Light Light;
    std::int32_t bOn;
    std::int32_t nNumber;
};
static_assert(sizeof(__LightRecord) == 112);

class CR4Light : public CR4Transform {
public:
    CR4Light();
    ~CR4Light() override = default;

    void Release() override;
    // False when the file ends before the light record does.
    bool Load(File& file) override;
    void Tick(float frame = FRAME_ADVANCE) override;
    void SetPosition(float x, float y, float z) override;
    void SetPosition(const __Vector3& v) override { SetPosition(v.x, v.y, v.z); }

    __LightRecord& Record() { return m_Data; }
    const __LightRecord& Record() const { return m_Data; }

private:
    static __LightRecord DefaultRecord();
    __LightRecord m_Data;
};
