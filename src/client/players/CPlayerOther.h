#pragma once
// Another user: moved by the server as an NPC is, with a face and hair of its own and a clan name shown
// over its name.
#include "client/players/CPlayerNPC.h"

#include <string>

class CPlayerOther : public CPlayerNPC {
public:
    CPlayerOther() = default;
    ~CPlayerOther() override = default;

    // The name font as the base (plain), and the clan name in red over it while there is one.
    void InitSoundsAndFonts(std::int32_t nameFontFlags) override;
    // As the base, and the clan name, grade and add-on kind kept; the clan name line is made only for a
    // user near the own player (the far ones get it when their fonts are made).
    void SetClanAddOn(std::int32_t clanId, const std::string& clanName, std::int32_t grade,
                      std::int32_t addOnKind) override;
    // Parts 2 and 5 from the race's default face and hair file with this user's index.
    void SetFacePart() override;
    void SetHairPart() override;

    std::int32_t m_iFace = 0;
    std::int32_t m_iHair = 0;
    std::string m_szClanName;
    std::int32_t m_iUserClanGrade = 0;
    std::int32_t m_iClanAddOnKind = 0;
};
