/*
 * Owns the other characters in three maps by id: users, NPCs and corpses. Server lists prune the
 * first two, and a death moves a character from them into the third. For picking, a screen point
 * becomes a ray, Gather collects candidates sorted by distance from the camera, and FirstHit tests
 * them against the ray. The candidate and hit lists are members reused by each pick, so they hold
 * raw pointers that are meaningful only until the maps change.
 */
#include "client/players/CPlayerOtherMgr.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/math/R4Intersect.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/shape/CR4Shape.h"
#include "client/players/CPlayerMySelf.h"

#include <algorithm>
#include <cfloat>

CPlayerOtherMgr* OtherPlayerMgr = nullptr;

namespace {

constexpr float kCorpseTime = 80.0f;

// A missing id and an empty entry both give null. The alive filter rejects only PSA_DEAD, so a
// dying character is still found.
template <typename T>
T* Lookup(const CPlayerOtherMgr::Map<T>& map, std::int32_t id, bool aliveOnly)
{
    const auto it = map.find(id);
    if (it == map.end() || !it->second)
        return nullptr;
    if (aliveOnly && it->second->m_eState == PSA_DEAD)
        return nullptr;
    return it->second.get();
}

// Walks the map and the sorted list side by side (both ascending), so each step is constant time.
template <typename T>
void KeepListed(CPlayerOtherMgr::Map<T>& map, std::vector<std::int32_t>& listed, std::vector<std::int32_t>& unknown)
{
    // The walk below needs the list in the map's ascending order and without duplicates, so the
    // caller's vector is changed here.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    unknown.clear();
    auto next = listed.begin();
    for (auto it = map.begin(); it != map.end();) {
        const std::int32_t id = it->first;
        // Listed ids smaller than the current key have no character. With characters 3, 5, 9 and
        // the list 5, 7, 9, the 3 is erased, 5 and 9 stay, and 7 is reported as unknown.
        while (next != listed.end() && *next < id)
            unknown.push_back(*next++);
        const bool isListed = next != listed.end() && *next == id;
        const T* c = it->second.get();
        // An empty entry is erased without advancing the list, so if its id was listed it is
        // reported as unknown on a later step.
        if (!c) {
            it = map.erase(it);
            continue;
        }
        if (isListed)
            ++next;
        // Dying and dead characters stay even when the server no longer lists them.
        if (isListed || c->m_eState == PSA_DYING || c->m_eState == PSA_DEAD)
            ++it;
        else
            it = map.erase(it);
    }
    // Whatever is left of the list lies beyond the last key in the map.
    unknown.insert(unknown.end(), next, listed.end());
}

// Candidates nearest to the camera come first; a null entry counts as standing at the eye.
bool CloserToCamera(const CPlayerBase* a, const CPlayerBase* b)
{
    const __Vector3& eye = CurrentCameraData.vEye;
    const float da = a ? (a->Position() - eye).Length() : 0.0f;
    const float db = b ? (b->Position() - eye).Length() : 0.0f;
    return da < db;
}

} // namespace

// The qualified call names this class's own Release, the one a destructor would reach in any case.
CPlayerOtherMgr::~CPlayerOtherMgr() { CPlayerOtherMgr::Release(); }

void CPlayerOtherMgr::Release()
{
    ReleaseUsers();
    ReleaseNPCs();
    ReleaseCorpses();
}

CPlayerNPC* CPlayerOtherMgr::AddNPC(std::unique_ptr<CPlayerNPC> npc)
{
    if (!npc)
        return nullptr;
    // Replacing an entry with the same id destroys the earlier character, so pointers to it become
    // invalid. The id is read before ownership moves.
    auto& slot = m_NPCs[npc->m_iID];
    slot = std::move(npc);
    return slot.get();
}

CPlayerOther* CPlayerOtherMgr::AddUser(std::unique_ptr<CPlayerOther> user)
{
    if (!user)
        return nullptr;
    auto& slot = m_Users[user->m_iID];
    slot = std::move(user);
    return slot.get();
}

void CPlayerOtherMgr::AddCorpse(std::unique_ptr<CPlayerBase> corpse)
{
    if (!corpse)
        return;
    const std::int32_t id = corpse->m_iID;
    m_Corpses[id] = std::move(corpse);
}

void CPlayerOtherMgr::NPCToCorpse(std::int32_t id)
{
    const auto it = m_NPCs.find(id);
    if (it == m_NPCs.end())
        return;
    // Ownership leaves the map before the entry is erased; otherwise the erase would destroy the
    // character.
    std::unique_ptr<CPlayerBase> corpse = std::move(it->second);
    m_NPCs.erase(it);
    if (corpse)
        m_Corpses[id] = std::move(corpse);
}

void CPlayerOtherMgr::UserToCorpse(std::int32_t id)
{
    const auto it = m_Users.find(id);
    if (it == m_Users.end())
        return;
    std::unique_ptr<CPlayerOther> user = std::move(it->second);
    m_Users.erase(it);
    if (!user)
        return;
    // The user is put into the dead state before it joins the corpses, whereas NPCToCorpse moves
    // its character over unchanged.
    user->Action(PSA_DEAD, false, nullptr, true);
    user->m_fTimeDead = kCorpseTime;
    m_Corpses[id] = std::move(user);
}

bool CPlayerOtherMgr::DeleteCharacter(std::int32_t id)
{
    if (m_Users.erase(id) > 0)
        return true;
    return m_NPCs.erase(id) > 0;
}

void CPlayerOtherMgr::KeepListedUsers(std::vector<std::int32_t>& listed, std::vector<std::int32_t>& unknown)
{
    KeepListed(m_Users, listed, unknown);
}

void CPlayerOtherMgr::KeepListedNPCs(std::vector<std::int32_t>& listed, std::vector<std::int32_t>& unknown)
{
    KeepListed(m_NPCs, listed, unknown);
}

CPlayerBase* CPlayerOtherMgr::FindNearestEnemy(const __Vector3& position) const
{
    if (!OwnPlayer)
        return nullptr;
    CPlayerBase* best = nullptr;
    float bestDistance = FLT_MAX;
    const auto consider = [&](CPlayerBase* c) {
        if (!c || !OwnPlayer->IsHostileTo(c))
            return;
        const float d = (c->Position() - position).Length();
        // Only a strictly smaller distance replaces the best, so on a tie the one seen first
        // stays, and users are seen before NPCs.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    };
    for (const auto& [id, user] : m_Users)
        consider(user.get());
    for (const auto& [id, npc] : m_NPCs)
        consider(npc.get());
    return best;
}

CPlayerNPC* CPlayerOtherMgr::NPCGetByID(std::int32_t id, bool aliveOnly) const { return Lookup(m_NPCs, id, aliveOnly); }

CPlayerOther* CPlayerOtherMgr::UserGetByID(std::int32_t id, bool aliveOnly) const
{
    return Lookup(m_Users, id, aliveOnly);
}

CPlayerNPC* CPlayerOtherMgr::CharacterGetByID(std::int32_t id, bool aliveOnly) const
{
    if (id < 0)
        return nullptr;
    // NPCs are searched first, so an id present in both maps yields the NPC.
    if (CPlayerNPC* npc = NPCGetByID(id, aliveOnly))
        return npc;
    return UserGetByID(id, aliveOnly);
}

template <typename... Maps>
void CPlayerOtherMgr::Gather(const Maps&... maps)
{
    // The fold over the comma operator runs the lambda for each map in turn, so several maps end
    // up in one list with a single sort.
    m_Candidates.clear();
    (..., [&](const auto& map) {
        for (const auto& entry : map)
            m_Candidates.push_back(entry.second.get());
    }(maps));
    std::sort(m_Candidates.begin(), m_Candidates.end(), CloserToCamera);
}

// Without the all flag the first candidate hit wins, which is the one whose position is nearest to
// the camera and not necessarily the nearest hit point. With the flag each hit goes into m_Hits
// and the return value is null.
CPlayerBase* CPlayerOtherMgr::FirstHit(const __Vector3& origin, const __Vector3& dir, MeshChoice choice, __Vector3* hit,
                                       bool all)
{
    m_Hits.clear();
    for (CPlayerBase* c : m_Candidates) {
        // Characters at a detail level above 3 cannot be picked.
        if (!c || c->Model().ChrLOD() > 3)
            continue;
        const CR4VMesh* mesh = nullptr;
        __Matrix44 world;
        const CR4Shape* shape = c->m_pShapeExtraRef;
        // A character standing for a placed shape is tested with the shape's mesh and matrix, if
        // it has one and the caller allows it. Otherwise the model's collision mesh is used, and a
        // character with neither is skipped.
        if (choice == MeshChoice::ShapeOrModel && shape && shape->CollisionMesh()) {
            mesh = shape->CollisionMesh();
            world = shape->Matrix();
        } else if (c->Model().CollisionMesh()) {
            mesh = c->Model().CollisionMesh();
            world = c->Model().Matrix();
        } else {
            continue;
        }
        __Vector3 point;
        if (!mesh->Pick(world, origin, dir, &point))
            continue;
        if (!all) {
            if (hit)
                *hit = point;
            return c;
        }
        m_Hits.push_back({c, point});
    }
    return nullptr;
}

namespace {

void PickRay(int x, int y, __Vector3& origin, __Vector3& dir)
{
    const __CameraData& cam = CurrentCameraData;
    ScreenToWorldRay(x, y, cam.mtxView, cam.mtxProjection, int(cam.vp.Width), int(cam.vp.Height), origin, dir);
}

} // namespace

template <typename T>
T* CPlayerOtherMgr::PickFrom(const Map<T>& map, MeshChoice choice, int x, int y, std::int32_t& id, __Vector3* hit)
{
    id = -1;
    __Vector3 origin, dir;
    PickRay(x, y, origin, dir);
    Gather(map);
    // The downcast holds because the candidates were gathered from this one map of T.
    T* picked = static_cast<T*>(FirstHit(origin, dir, choice, hit, false));
    if (picked)
        id = picked->m_iID;
    return picked;
}

CPlayerOther* CPlayerOtherMgr::PickUser(int x, int y, std::int32_t& id, __Vector3* hit)
{
    return PickFrom(m_Users, MeshChoice::ModelOnly, x, y, id, hit);
}

CPlayerNPC* CPlayerOtherMgr::PickNPC(int x, int y, std::int32_t& id, __Vector3* hit)
{
    return PickFrom(m_NPCs, MeshChoice::ShapeOrModel, x, y, id, hit);
}

CPlayerBase* CPlayerOtherMgr::PickCorpse(int x, int y, std::int32_t& id)
{
    // The id is reset here as well, so the caller sees -1 whenever nothing was picked.
    if (m_Corpses.empty()) {
        id = -1;
        return nullptr;
    }
    return PickFrom(m_Corpses, MeshChoice::ModelOnly, x, y, id, nullptr);
}

CPlayerBase* CPlayerOtherMgr::PickCharacter(int x, int y, std::int32_t& id, __Vector3* hit)
{
    id = -1;
    __Vector3 origin, dir;
    PickRay(x, y, origin, dir);
    Gather(m_NPCs, m_Users);
    FirstHit(origin, dir, MeshChoice::ShapeOrModel, nullptr, true);
    const Hit* chosen = nullptr;
    // A lone hit on a collision mesh is accepted as it is. Among several, the nearest one whose
    // visible mesh is also under the point wins, so a loose collision mesh in front does not hide
    // the character behind it. Characters standing for shapes pass without that finer test.
    if (m_Hits.size() == 1) {
        chosen = &m_Hits.front();
    } else {
        for (const Hit& h : m_Hits) {
            const bool objectNpc = h.character->m_pShapeExtraRef != nullptr;
            if (objectNpc || h.character->Model().PickMesh(x, y, nullptr) != -1) {
                chosen = &h;
                break;
            }
        }
    }
    if (!chosen)
        return nullptr;
    if (hit)
        *hit = chosen->point;
    id = chosen->character->m_iID;
    return chosen->character;
}

CPlayerBase* CGameBase::CharacterGetByIDOrMySelf(int id, bool aliveOnly)
{
    if (id < 0)
        return nullptr;
    // The flag filters NPCs and users; the own player is found by its id, alive or not.
    if (OwnPlayer && id == OwnPlayer->m_iID)
        return OwnPlayer;
    if (!OtherPlayerMgr)
        return nullptr;
    if (CPlayerBase* npc = OtherPlayerMgr->NPCGetByID(id, aliveOnly))
        return npc;
    return OtherPlayerMgr->UserGetByID(id, aliveOnly);
}
