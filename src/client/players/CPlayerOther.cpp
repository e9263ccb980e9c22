/*
 * Dresses another user and labels it with its clan. The clan data is stored by SetClanAddOn, and
 * the name line is made either there or in InitSoundsAndFonts, both sharing m_pClanFont, which is
 * dropped when the name is empty. Face and hair are looked up by race and index and handed on as
 * part files.
 */
#include "client/players/CPlayerOther.h"

#include "R4Base/chr/CR4CPart.h"
#include "R4Base/font/CDFont.h"
#include "R4Base/tables/GameTables.h"
#include "client/players/CPlayerMySelf.h"

namespace {

constexpr int kTextClanFace = 2202;
constexpr std::uint32_t kClanNameColour = 0xFFFF0000;
constexpr float kClanNameDistance = 10.0f;

} // namespace

void CPlayerOther::InitSoundsAndFonts(std::int32_t /*nameFontFlags*/)
{
    // The character's own fonts, not the NPC's: a game master's id line is for NPCs only.
    CPlayerBase::InitSoundsAndFonts(0);
    if (m_szClanName.empty()) {
        m_pClanFont.reset();
        return;
    }
    if (!m_pClanFont)
        m_pClanFont = MakeCharacterFont(kTextClanFace, CDFont::BOLD);
    m_pClanFont->SetText(m_szClanName, 0);
    m_pClanFont->SetFontColor(kClanNameColour);
}

void CPlayerOther::SetClanAddOn(std::int32_t clanId, const std::string& clanName, std::int32_t grade,
                                std::int32_t addOnKind)
{
    // The fields are stored before any early return, so InitSoundsAndFonts can build the line
    // later from m_szClanName.
    CPlayerBase::SetClanAddOn(clanId, clanName, grade, addOnKind);
    m_szClanName = clanName;
    m_iUserClanGrade = grade;
    m_iClanAddOnKind = addOnKind;
    if (m_szClanName.empty()) {
        m_pClanFont.reset();
        return;
    }
    if (!OwnPlayer || (OwnPlayer->Position() - Position()).Length() >= kClanNameDistance)
        return;
    if (!m_pClanFont)
        m_pClanFont = MakeCharacterFont(kTextClanFace, 0);
    m_pClanFont->SetText(m_szClanName, 1);
    m_pClanFont->SetFontColor(kClanNameColour);
}

void CPlayerOther::SetFacePart()
{
    const __TABLE_PLAYER_LOOKS* race = Tables().DefaultLooks.Find(m_eRace);
    // An unknown race or an index without a file gives an empty name, and the face already worn
    // then stays.
    const std::string file = race ? IndexedPartFile(*race, kFacePart, m_iFace) : std::string();
    if (!file.empty())
        SetPart(kFacePart, file, nullptr, nullptr);
}

void CPlayerOther::SetHairPart()
{
    const __TABLE_PLAYER_LOOKS* race = Tables().DefaultLooks.Find(m_eRace);
    const std::string file = race ? IndexedPartFile(*race, kHairPart, m_iHair) : std::string();
    if (!file.empty()) {
        SetPart(kHairPart, file, nullptr, nullptr);
        return;
    }
    // Unlike the face, hair without a file is taken off. The part count is checked first so that
    // the hair index exists.
    if (m_Chr.PartCount() >= kParts)
        if (CR4CPart* hair = m_Chr.Part(kHairPart); hair && hair->Skins())
            hair->Release();
}
