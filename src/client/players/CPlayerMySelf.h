#pragma once
// The player's own character. Beyond the base: how play was entered (select kind, loading screen),
// run mode, attack flag, experience and regeneration state.
#include "client/players/CPlayerBase.h"

#include <cstdint>

class CPlayerMySelf : public CPlayerBase {
public:
    CPlayerMySelf() = default;
    ~CPlayerMySelf() override = default;

    std::uint8_t m_iSelectKind = 0;
    std::int32_t m_iLoadingScreenKind = 0;
    std::uint8_t m_bRunMode = 1;
    bool m_bAttackTarget = false;
    std::int64_t m_iExp = 0;
    std::int32_t m_iRegenerationState = 0;
};

extern CPlayerMySelf* OwnPlayer;
