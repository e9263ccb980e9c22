#pragma once
// The manager of every character but the own one. The players subsystem fills it; before play it
// holds nobody.
#include "client/base/CGameBase.h"

#include <cstdint>

class CPlayerBase;

class CPlayerOtherMgr : public CGameBase {
public:
    CPlayerOtherMgr() = default;
    ~CPlayerOtherMgr() override = default;

    // The user or NPC of the identifier, or null (aliveOnly: a dead character counts as absent).
    CPlayerBase* UserGetByID(std::int32_t id, bool aliveOnly) const { return nullptr; }
    CPlayerBase* NPCGetByID(std::int32_t id, bool aliveOnly) const { return nullptr; }
};

extern CPlayerOtherMgr* OtherPlayerMgr;
