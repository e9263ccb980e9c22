#pragma once
// A PlayerHost that records what the characters ask of the game: the sounds they make and play, the
// effects they start, stop and move, the system lines, the payloads they send (the recording socket: the
// exact bytes of every payload); and a world of the test's choosing. It puts itself in place for its life.
// Header-only: only the suites that use it link the players module.
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "client/players/PlayerHost.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RecordingPlayerHost : public PlayerHost {
public:
    struct Played {
        int soundId;
        __Vector3 position;
    };
    struct Effect {
        int sourceId, sourceJoint, fxId;
        __Vector3 target;
        int index, moveType;
    };
    // An effect started toward a character.
    struct Aimed {
        int sourceId, sourceJoint, fxId, targetId, targetJoint, index, moveType;
        bool operator==(const Aimed&) const = default;
    };
    struct Stopped {
        int sourceId, fxId, index;
        bool immediate;
        bool operator==(const Stopped&) const = default;
    };

    RecordingPlayerHost() { m_previous = SetPlayerHost(this); }
    ~RecordingPlayerHost() override
    {
        SetPlayerHost(m_previous);
        for (auto& [sound, id] : sounds)
            delete sound;
    }
    RecordingPlayerHost(const RecordingPlayerHost&) = delete;
    RecordingPlayerHost& operator=(const RecordingPlayerHost&) = delete;

    // Every number above 0 has a sound, as a sound table holding them would.
    CR4SndObj* CreateSound(int soundId) override
    {
        if (soundId <= 0)
            return nullptr;
        auto* sound = new CR4SndObj(SndMgr);
        sounds[sound] = soundId;
        return sound;
    }
    void DeleteSound(CR4SndObj*& sound) override
    {
        if (!sound)
            return;
        sounds.erase(sound);
        delete sound;
        sound = nullptr;
    }
    void PlaySound(CR4SndObj* sound, const __Vector3& position) override
    {
        if (sound)
            played.push_back({IdOf(sound), position});
    }
    void PlayOneShot(int soundId, const __Vector3& position) override { oneShots.push_back({soundId, position}); }
    void TriggerBundleAt(int sourceId, int sourceJoint, int fxId, const __Vector3& target, int index,
                         int moveType) override
    {
        effects.push_back({sourceId, sourceJoint, fxId, target, index, moveType});
    }
    void TriggerBundle(int sourceId, int sourceJoint, int fxId, int targetId, int targetJoint, int index,
                       int moveType) override
    {
        aimed.push_back({sourceId, sourceJoint, fxId, targetId, targetJoint, index, moveType});
    }
    void StopEffect(int sourceId, int fxId, int index, bool immediate) override
    {
        stopped.push_back({sourceId, fxId, index, immediate});
    }
    void SetEffectTarget(int fxId, int index, const __Vector3& target) override
    {
        retargeted.push_back({0, 0, fxId, target, index, 0});
    }
    void AddMessage(const std::string& text, std::uint32_t colour) override { messages.push_back({text, colour}); }
    bool Send(const std::uint8_t* data, int length) override
    {
        if (!connected)
            return false;
        sent.emplace_back(data, data + length);
        return true;
    }
    CR4WorldBase* World() override { return world; }
    bool WorldIndoor() override { return indoor; }

    // The sound-table number a sound object was made for; 0 for none.
    int IdOf(const CR4SndObj* sound) const
    {
        const auto it = sounds.find(const_cast<CR4SndObj*>(sound));
        return it == sounds.end() ? 0 : it->second;
    }
    std::vector<int> PlayedIds() const
    {
        std::vector<int> ids;
        for (const Played& p : played)
            ids.push_back(p.soundId);
        return ids;
    }

    std::map<CR4SndObj*, int> sounds;
    std::vector<Played> played;
    std::vector<Played> oneShots;
    std::vector<Effect> effects;
    std::vector<Aimed> aimed;
    std::vector<Stopped> stopped;
    // Target points moved: fxId, index and the point (the other fields 0).
    std::vector<Effect> retargeted;
    std::vector<std::pair<std::string, std::uint32_t>> messages;
    std::vector<std::vector<std::uint8_t>> sent;
    bool connected = true;
    CR4WorldBase* world = nullptr;
    bool indoor = false;

private:
    PlayerHost* m_previous = nullptr;
};
