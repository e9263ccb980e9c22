#pragma once
// The owner of every character of the zone but the own player: NPCs and monsters, other users, and the
// corpses of users who died, each map keyed by server id and walked in ascending id order (which decides
// every tie). Removing an entry deletes its character, except where an operation moves it to another map.
// It also answers which character lies under a screen point. Main thread only.
#include "client/base/CGameBase.h"
#include "client/players/CPlayerNPC.h"
#include "client/players/CPlayerOther.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CPlayerOtherMgr : public CGameBase {
public:
    template <typename T>
    using Map = std::map<std::int32_t, std::unique_ptr<T>>;

    CPlayerOtherMgr() = default;
    ~CPlayerOtherMgr() override;

    // Every user, NPC and corpse deleted (zone change, end of play).
    void Release() override;
    void ReleaseUsers() { m_Users.clear(); }
    void ReleaseNPCs() { m_NPCs.clear(); }
    void ReleaseCorpses() { m_Corpses.clear(); }

    // Puts a character the server announced in its map, deleting one that held the id before.
    CPlayerNPC* AddNPC(std::unique_ptr<CPlayerNPC> npc);
    CPlayerOther* AddUser(std::unique_ptr<CPlayerOther> user);
    // Keeps a character as a corpse under its id, deleting an older corpse of that id; null does nothing.
    void AddCorpse(std::unique_ptr<CPlayerBase> corpse);
    // The user of the id becomes a corpse that disappears 10 s later (dead, dead time 80).
    void UserToCorpse(std::int32_t id);
    // The NPC of the id moves to the corpses as it is (an older corpse of that id is deleted); nothing
    // when there is no such NPC. Only the NPC's own map entry goes, so a walk over the NPCs may go on
    // from the entry after it.
    void NPCToCorpse(std::int32_t id);
    // Deletes the corpse of the id; only its own map entry goes.
    void DeleteCorpse(std::int32_t id) { m_Corpses.erase(id); }
    // Deletes the user of the id, else the NPC; false when neither map holds it (corpses stay).
    bool DeleteCharacter(std::int32_t id);
    // Brings a map in step with a region list (listed is sorted and its repeats removed first). An entry
    // without a character goes; a listed character stays; one not listed is deleted unless it is dying or
    // dead. The listed ids the map held no character for are put into unknown, ascending (it is emptied
    // first). Neither allocates once the vectors have their room.
    void KeepListedUsers(std::vector<std::int32_t>& listed, std::vector<std::int32_t>& unknown);
    void KeepListedNPCs(std::vector<std::int32_t>& listed, std::vector<std::int32_t>& unknown);
    // Deletes the NPC of the id (users are not searched); false when there is none.
    bool DeleteNPC(std::int32_t id) { return m_NPCs.erase(id) > 0; }
    // The nearest character the own player may attack, dead ones included; null when there is none.
    CPlayerBase* FindNearestEnemy(const __Vector3& position) const;

    // The character of the id or null; with aliveOnly a dead one counts as absent.
    CPlayerNPC* NPCGetByID(std::int32_t id, bool aliveOnly) const;
    CPlayerOther* UserGetByID(std::int32_t id, bool aliveOnly) const;
    // The NPC of the id, else the user (a user through its NPC base), with the same rule; null for a
    // negative id.
    CPlayerNPC* CharacterGetByID(std::int32_t id, bool aliveOnly) const;

    // The character under screen point (x, y) of the current camera, tried nearest to the camera first
    // and only while drawn. id is -1 unless a character is found; hit gets where the ray met it.
    CPlayerOther* PickUser(int x, int y, std::int32_t& id, __Vector3* hit);
    CPlayerNPC* PickNPC(int x, int y, std::int32_t& id, __Vector3* hit);
    CPlayerBase* PickCorpse(int x, int y, std::int32_t& id);
    // NPCs and users together; of several characters under the point the nearest whose body (not only its
    // collision box) is under it wins.
    CPlayerBase* PickCharacter(int x, int y, std::int32_t& id, __Vector3* hit);

    const Map<CPlayerNPC>& NPCs() const { return m_NPCs; }
    const Map<CPlayerOther>& Users() const { return m_Users; }
    const Map<CPlayerBase>& Corpses() const { return m_Corpses; }

private:
    enum class MeshChoice { ModelOnly, ShapeOrModel };
    // Fills m_Candidates from the maps and sorts them by camera distance.
    template <typename... Maps>
    void Gather(const Maps&... maps);
    // The first character of one map under the screen point.
    template <typename T>
    T* PickFrom(const Map<T>& map, MeshChoice choice, int x, int y, std::int32_t& id, __Vector3* hit);
    // Tests the ray against the candidates; with all, collects every hit instead of stopping at the first.
    CPlayerBase* FirstHit(const __Vector3& origin, const __Vector3& dir, MeshChoice choice, __Vector3* hit, bool all);

    Map<CPlayerNPC> m_NPCs;
    Map<CPlayerOther> m_Users;
    Map<CPlayerBase> m_Corpses;
    // Reused between picks, so a pick allocates nothing once the zone is full.
    std::vector<CPlayerBase*> m_Candidates;
    struct Hit {
        CPlayerBase* character;
        __Vector3 point;
    };
    std::vector<Hit> m_Hits;
};

extern CPlayerOtherMgr* OtherPlayerMgr;
