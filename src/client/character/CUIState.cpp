#include "client/character/CUIState.h"

#include "R4Base/base/StandIn.h"

CUIState::CUIState() { WF_STANDIN(CUIState); }

CUIState::~CUIState() = default;

std::pair<std::int64_t, std::int64_t> CUIState::Value(const std::string& row) const
{
    const auto it = m_Values.find(row);
    return it == m_Values.end() ? std::pair<std::int64_t, std::int64_t>{} : it->second;
}

void CUIState::Keep(const char* row, std::int64_t first, std::int64_t second) { m_Values[row] = {first, second}; }

void CUIState::UpdateBonusPoint(int points)
{
    WF_STANDIN(CUIState::UpdateBonusPoint);
    Keep("Text_BonusPoint", points, 0);
}

void CUIState::UpdateRealmPoint(int allTime, int thisMonth)
{
    WF_STANDIN(CUIState::UpdateRealmPoint);
    Keep("Text_RealmPoint", allTime, thisMonth);
}

void CUIState::UpdateHP(int current, int maximum)
{
    WF_STANDIN(CUIState::UpdateHP);
    Keep("Text_HP", current, maximum);
}

void CUIState::UpdateMSP(int current, int maximum)
{
    WF_STANDIN(CUIState::UpdateMSP);
    Keep("Text_MP", current, maximum);
}

void CUIState::UpdateExp(std::int64_t current, std::int64_t needed)
{
    WF_STANDIN(CUIState::UpdateExp);
    Keep("Text_Exp", current, needed);
}

void CUIState::UpdateWeight(int carried, int maximum)
{
    WF_STANDIN(CUIState::UpdateWeight);
    Keep("Text_Weight", carried, maximum);
}

void CUIState::UpdateAttackPoint(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateAttackPoint);
    Keep("Text_AP", base, bonus);
}

void CUIState::UpdateGuardPoint(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateGuardPoint);
    Keep("Text_GP", base, bonus);
}

void CUIState::UpdateStrength(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateStrength);
    Keep("Text_Strength", base, bonus);
}

void CUIState::UpdateStamina(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateStamina);
    Keep("Text_Stamina", base, bonus);
}

void CUIState::UpdateDexterity(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateDexterity);
    Keep("Text_Dexterity", base, bonus);
}

void CUIState::UpdateIntelligence(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateIntelligence);
    Keep("Text_Intelligence", base, bonus);
}

void CUIState::UpdateMagicAttack(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateMagicAttack);
    Keep("Text_MagicAttack", base, bonus);
}

void CUIState::UpdateRegistFire(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateRegistFire);
    Keep("Text_RegistFire", base, bonus);
}

void CUIState::UpdateRegistIce(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateRegistIce);
    Keep("Text_RegistIce", base, bonus);
}

void CUIState::UpdateRegistLight(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateRegistLight);
    Keep("Text_RegistLightR", base, bonus);
}

void CUIState::UpdateRegistMagic(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateRegistMagic);
    Keep("Text_RegistMagic", base, bonus);
}

void CUIState::UpdateRegistCurse(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateRegistCurse);
    Keep("Text_RegistCurse", base, bonus);
}

void CUIState::UpdateRegistPoison(int base, int bonus)
{
    WF_STANDIN(CUIState::UpdateRegistPoison);
    Keep("Text_RegistPoison", base, bonus);
}
