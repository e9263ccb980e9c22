#pragma once
// The content of the indoor zone, read from its PVS file: the placements of shapes that the volumes'
// part lists and collision lists refer to by id, and the portal volumes with their links. Each frame
// it finds the volume that holds the own player and marks visible exactly the volumes that volume
// links to.
//
// PVS file (little-endian; a string is an int32 byte count and that many bytes, each XORed with
// PVS_STRING_KEY): int32 version (anything but 1 is an empty zone, nothing more is read); a string;
// three int32; int32 placement count and the placement records (see tagShapeInfo); int32 volume count,
// then per volume int32 id and the volume record (see CPortalVolume).
//
// Shapes come from the resource managers CR4Mng<CR4Shape> and CR4Mng<CR4ShapeExtra>; the manager
// empties both when it goes, whoever still holds their shapes. Only one indoor world exists at a time.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"

#include <memory>
#include <string>
#include <vector>

class CPortalVolume;
class tagShapeInfo;

class CPvsMgr : public CR4BaseFileAccess {
public:
    static constexpr int MaxStringLength = 4096;
    static constexpr int MaxCount = 1 << 20;

    explicit CPvsMgr(std::string folder = "R4Indoor\\");
    ~CPvsMgr() override;
    CPvsMgr(const CPvsMgr&) = delete;
    CPvsMgr& operator=(const CPvsMgr&) = delete;

    // Frees the volumes, the placements and every shape of the two shape managers.
    void Release() override;
    bool Load(File& file) override;

    // Sets the current volume to the first that holds the point (the given one, or the own player's
    // position, lifted by the height offset) and marks visible the volumes it links to.
    void FindCurrentVolume(bool useGivenPoint, const __Vector3* point);
    // One scrambled string; refuses lengths beyond the file or MaxStringLength.
    static std::string ReadString(File& file);
    std::string GetFolder() const { return m_szFolder; }

    // A placement record, its shape taken from the managers: a turning shape when turning is allowed
    // and any object value but the group is set, else a plain one. Null shape when the file does not
    // load.
    std::unique_ptr<tagShapeInfo> ReadPlacement(File& file, bool turning) const;
    // The first placement of the file's list with this id, or null.
    tagShapeInfo* FindPlacement(std::int32_t id) const;

    const std::vector<std::unique_ptr<CPortalVolume>>& Volumes() const { return m_Volumes; }
    const std::vector<std::unique_ptr<tagShapeInfo>>& Placements() const { return m_Placements; }
    CPortalVolume* CurrentVolume() const { return m_pCurrentVolume; }

    float m_fHeightOffset = 0.6f;

private:
    void Clear();

    std::string m_szFolder;
    std::vector<std::unique_ptr<CPortalVolume>> m_Volumes;
    std::vector<std::unique_ptr<tagShapeInfo>> m_Placements;
    CPortalVolume* m_pCurrentVolume = nullptr;
};
