#pragma once
// An NPC or monster: a character the server moves. Each move packet names a destination and a speed;
// between packets the character walks, runs or backs toward the last destination, on the ground or on
// placed shapes, and stops there.
#include "client/players/CPlayerBase.h"

class CPlayerNPC : public CPlayerBase {
public:
    CPlayerNPC();
    ~CPlayerNPC() override = default;

    // A new destination and speed (units per second, negative backward) from a move packet. Without the
    // speed flag, or for an NPC that stands for a placed shape, only the destination changes. The stored
    // speed covers the distance in 1.5 / 0.85 seconds whatever the packet's speed; with a speed of 0 the
    // next update puts the character on its destination.
    void MoveTo(float x, float y, float z, float speed, bool speedFlag);
    void Tick() override;
    // As the base; a game master also sees the NPC's id.
    void InitSoundsAndFonts(std::int32_t nameFontFlags) override;
};
