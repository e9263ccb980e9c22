/*
 * Loads the indoor zone and tracks which volume holds a point. Load reads the placements first,
 * then the volumes that look them up, and resolves links last, when each possible target exists.
 * Volumes and placements are owned here, while their shapes belong to the two resource managers
 * and are held as plain pointers. FindCurrentVolume then uses the resolved links to reset and set
 * the visibility flags.
 */
#include "R4Base/dungeon/CPvsMgr.h"

#include "R4Base/dungeon/CPortalVolume.h"
#include "R4Base/dungeon/PvsFormat.h"
#include "R4Base/dungeon/tagShapeInfo.h"
#include "R4Base/files/File.h"
#include "R4Base/mesh/LoadChecks.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/shape/CR4ShapeExtra.h"
#include "R4Base/world/WorldHost.h"

namespace {
constexpr const char* kClass = "CPvsMgr";
// The smallest records: a placement (id, empty string, values, transform without keys) and a volume
// (id, transform, five empty lists).
constexpr std::int64_t kMinPlacementBytes = 4 + 4 + 20 + 56;
constexpr std::int64_t kMinVolumeBytes = 4 + 56 + 5 * 4;

// The file name and extension of a path with folders or a drive.
std::string FileNamePart(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
} // namespace

CPvsMgr::CPvsMgr(std::string folder) : m_szFolder(std::move(folder)) {}

CPvsMgr::~CPvsMgr() { Clear(); }

// Drops the users of shapes before the shapes: volumes and placements hold plain pointers into the
// two managers, and m_pCurrentVolume points into m_Volumes.
void CPvsMgr::Clear()
{
    m_pCurrentVolume = nullptr;
    m_Volumes.clear();
    m_Placements.clear();
    CR4Mng<CR4Shape>::Instance().DeleteAll();
    CR4Mng<CR4ShapeExtra>::Instance().DeleteAll();
}

void CPvsMgr::Release()
{
    Clear();
    CR4BaseFileAccess::Release();
}

std::string CPvsMgr::ReadString(File& file)
{
    const std::int32_t n = loadcheck::ReadInt32(file, kClass);
    // A zero or negative length is an empty string with no bytes to read.
    if (n <= 0)
        return {};
    if (n > MaxStringLength)
        loadcheck::Refuse(file, kClass, "string of " + std::to_string(n) + " bytes");
    std::string s(static_cast<std::size_t>(n), '\0');
    loadcheck::ReadExact(file, s.data(), n, kClass);
    // XOR with the same key undoes itself, so one pass restores the text.
    for (char& c : s)
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ PVS_STRING_KEY);
    return s;
}

std::unique_ptr<tagShapeInfo> CPvsMgr::ReadPlacement(File& file, bool turning) const
{
    auto info = std::make_unique<tagShapeInfo>();
    info->m_iID = loadcheck::ReadInt32(file, kClass);
    // Folders in the stored path are discarded: with the default folder, "a\\b\\c.x" becomes
    // "R4Indoor\\c.x".
    info->m_szShapeFile = m_szFolder + FileNamePart(ReadString(file));
    std::int32_t values[5];
    loadcheck::ReadExact(file, values, sizeof values, kClass);
    info->m_iObjectGroup = values[0];
    info->m_iObjectId = values[1];
    info->m_iObjectKind = values[2];
    info->m_iObjectParam = values[3];
    info->m_iObjectState = values[4];
    // The group in values[0] does not count: {7,0,0,0,0} gets a plain shape, {0,0,1,0,0} a turning
    // one if allowed.
    if (turning && (values[1] || values[2] || values[3] || values[4]))
        info->m_pShape = CR4Mng<CR4ShapeExtra>::Instance().Get(info->m_szShapeFile, 0);
    else
        info->m_pShape = CR4Mng<CR4Shape>::Instance().Get(info->m_szShapeFile, TheWorldHost().shapeTextureLOD);
    info->CR4Transform::Load(file);
    return info;
}

// Searches linearly in file order, so the first of two placements with the same id hides the
// second. The pointer is valid until the next Clear.
tagShapeInfo* CPvsMgr::FindPlacement(std::int32_t id) const
{
    for (const auto& p : m_Placements)
        if (p->m_iID == id)
            return p.get();
    return nullptr;
}

bool CPvsMgr::Load(File& file)
{
    Clear();
    // Another version still counts as a successful load; the zone stays empty because Clear has
    // already run.
    if (loadcheck::ReadInt32(file, kClass) != PVS_FILE_VERSION)
        return true;
    ReadString(file);
    std::int32_t unused[3];
    loadcheck::ReadExact(file, unused, sizeof unused, kClass);

    const std::int32_t placements = loadcheck::ReadInt32(file, kClass);
    if (placements > MaxCount)
        loadcheck::Refuse(file, kClass, "placement count " + std::to_string(placements));
    loadcheck::CheckFits(file, placements, kMinPlacementBytes, kClass);
    for (std::int32_t i = 0; i < placements; ++i)
        m_Placements.push_back(ReadPlacement(file, false));

    const std::int32_t volumes = loadcheck::ReadInt32(file, kClass);
    if (volumes > MaxCount)
        loadcheck::Refuse(file, kClass, "volume count " + std::to_string(volumes));
    loadcheck::CheckFits(file, volumes, kMinVolumeBytes, kClass);
    for (std::int32_t i = 0; i < volumes; ++i) {
        auto volume = std::make_unique<CPortalVolume>();
        volume->m_iID = loadcheck::ReadInt32(file, kClass);
        volume->m_pOwner = this;
        CPortalVolume* v = volume.get();
        m_Volumes.push_back(std::move(volume)); // owned before it reads, so a refused volume is freed
        v->Load(file);
    }

    // Links may name volumes that come later in the file, so this waits until all are read. The
    // targets are heap objects, so their addresses held even while m_Volumes grew. An id that
    // matches no volume yields no link, and a duplicate id resolves to the first volume.
    for (const auto& v : m_Volumes) {
        for (const auto& [id, value] : v->m_LinkIds) {
            for (const auto& target : m_Volumes) {
                if (target->m_iID == id) {
                    v->m_Links.push_back({target.get(), value});
                    break;
                }
            }
        }
        v->m_LinkIds.clear();
    }
    return true;
}

// A null point with useGivenPoint set means the origin. With the default lift, a point at y 0 is
// tested at 0.6, which keeps feet on the floor from falling just below the box.
void CPvsMgr::FindCurrentVolume(bool useGivenPoint, const __Vector3* point)
{
    __Vector3 p = useGivenPoint ? (point ? *point : __Vector3{0, 0, 0}) : TheWorldHost().OwnPosition();
    p.y += m_fHeightOffset;
    m_pCurrentVolume = nullptr;
    for (const auto& v : m_Volumes) {
        if (v->Contains(p)) {
            m_pCurrentVolume = v.get();
            break;
        }
    }
    // All flags are cleared first, so outside every volume nothing is visible. The current volume
    // itself is shown only if it links to itself.
    for (const auto& v : m_Volumes)
        v->m_bVisible = 0;
    if (m_pCurrentVolume)
        for (const PortalLink& link : m_pCurrentVolume->m_Links)
            link.volume->m_bVisible = 1;
}
