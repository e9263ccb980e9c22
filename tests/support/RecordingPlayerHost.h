#pragma once
// A PlayerHost that records what the characters ask of the game: the sounds they make and play, the
// effects they start, the system lines, the payloads they send; and a world of the test's choosing. It
// puts itself in place for its life. Header-only: only the suites that use it link the players module.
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
    void AddMessage(const std::string& text, std::uint32_t colour) override { messages.push_back({text, colour}); }
    bool Send(const std::uint8_t* data, int length) override
    {
        if (!connected)
            return false;
        sent.emplace_back(data, data + length);
        return true;
    }
    CR4WorldBase* World() override { return world; }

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
    std::vector<std::pair<std::string, std::uint32_t>> messages;
    std::vector<std::vector<std::uint8_t>> sent;
    bool connected = true;
    CR4WorldBase* world = nullptr;

private:
    PlayerHost* m_previous = nullptr;
};
