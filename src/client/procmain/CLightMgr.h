#pragma once
// The lights of play: three built-in lights in the device's slots 0 to 2 (the engine's camera update
// colours and aims them) and the lights of the current zone, of which up to five within 100 units of the
// camera (in x and z) hold the slots 3 to 7; the others wait in a list. A light is in a slot or in the
// list, never both. The manager owns every light.
//
// Main thread only.
#include "R4Base/base/CR4Base.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>

class CR4Light;
class File;

class CLightMgr : public CR4Base {
public:
    static constexpr int kSlots = 8;
    static constexpr int kFirstZoneSlot = 3;
    static constexpr float kRange = 100.0f;
    // The smallest light record a zone light file can hold (an empty name, no keys).
    static constexpr std::int64_t kMinLightRecord = 4 + 12 + 16 + 12 + 3 * 4 + 112;

    CLightMgr();
    ~CLightMgr() override;
    CLightMgr(const CLightMgr&) = delete;
    CLightMgr& operator=(const CLightMgr&) = delete;

    // Deletes every light and makes the three built-in ones in slots 0 to 2.
    void Release() override;
    // Moves zone lights between the list and the free slots as the camera moves, then hands every slot's
    // light to the device.
    void Tick();

    // Appends a zone light to the list (the manager owns it from now on).
    void Add(std::unique_ptr<CR4Light> light);
    // Reads a zone light file at its start: int32 count, then that many lights. A count the bytes left
    // cannot hold adds nothing; reading stops at the first light that does not load. Returns the number
    // of lights added; every problem is logged with the file's name.
    int LoadZoneLights(File& file);

    CR4Light* Slot(int index) const { return index >= 0 && index < kSlots ? m_Slots[std::size_t(index)].get() : nullptr; }
    const std::list<std::unique_ptr<CR4Light>>& Waiting() const { return m_Lights; }

private:
    std::list<std::unique_ptr<CR4Light>> m_Lights;
    std::array<std::unique_ptr<CR4Light>, kSlots> m_Slots;
};
