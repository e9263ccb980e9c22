#pragma once
// The base of every character of the world: identity, looks and the values the procedures before play
// read and write. The character model and actions come with the players subsystem.
#include "R4Base/math/__Vector3.h"
#include "client/base/CGameBase.h"

#include <cstdint>
#include <string>

class CPlayerBase : public CGameBase {
public:
    CPlayerBase() = default;
    ~CPlayerBase() override = default;

    void SetIDAndName(std::int32_t id, const std::string& name, std::uint32_t colour)
    {
        m_iID = id;
        m_szName = name;
        m_crName = colour;
    }
    void SetPosition(const __Vector3& position) { m_vPosition = position; }

    std::int32_t m_iID = 0;
    std::string m_szName;
    std::uint32_t m_crName = 0xFFFFFFFF;
    std::uint8_t m_eNation = 255; // 0 none, 1 and 2 the two nations
    std::uint8_t m_eRace = 255;
    std::uint8_t m_eClass = 255;
    std::int32_t m_iFace = 0;
    std::int32_t m_iHair = 0;
    std::int32_t m_iStrength = 0;
    std::int32_t m_iStamina = 0;
    std::int32_t m_iDexterity = 0;
    std::int32_t m_iIntelligence = 0;
    std::int32_t m_iMagicPower = 0;
    std::int32_t m_iAuthority = 1; // 0 is a game master
    std::int32_t m_iZone = 0;
    __Vector3 m_vPosition{0, 0, 0};
    float m_fHeight = 0.0f;
};
