#pragma once
// The game's answers to what the effects ask (see FXHost): hit reports go out on the game connection,
// ground heights and hits come from the current world, the sound distance from the settings, the own
// player and the other characters from the game's globals, the skill of a flying serial from the main
// procedure's skill manager (0 while there is none).
#include "R4Base/fx/FXHost.h"

class CAPISocket;

class GameEffectHost : public FXHost {
public:
    // socket: where the game keeps its connection pointer; read at every send (null: nothing is sent).
    explicit GameEffectHost(CAPISocket* const* socket) : m_socket(socket) {}

    int OwnId() const override;
    // The skill manager of the main procedure knows the serials it reserved.
    int SkillIdOfFlyingSerial(int serial) override;
    FXCharacter* Own() override;
    FXCharacter* Npc(int id) override;
    FXCharacter* User(int id) override;
    FXCharacter* NpcAfter(int id) override;
    FXCharacter* UserAfter(int id) override;
    void SendToServer(const std::uint8_t* data, int length) override;
    float GroundHeight(float x, float z) override;
    bool GroundHit(const __Vector3& position, const __Vector3& direction, float speed, __Vector3& hit) override;
    bool ShapeHitAlongMove(const __Vector3& start, const __Vector3& direction, float distance, __Vector3& hit) override;
    float SoundDistance() const override;

private:
    CAPISocket* const* m_socket;
};
