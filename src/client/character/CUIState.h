#pragma once
// The character state page of the character information window: identity, realm points, HP, MP,
// experience, attack and defence, weight, unspent stat points with a button per stat, the five stats and six
// resistances. It keeps no game values of its own: the handlers of play, the class change dialog and the
// skill manager push every text in through these setters.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CUIState : public CR4UIBase {
public:
    CUIState();
    ~CUIState() override;

    void UpdateBonusPoint(int points);
    void UpdateRealmPoint(int allTime, int thisMonth);
    void UpdateHP(int current, int maximum);
    void UpdateMSP(int current, int maximum);
    void UpdateExp(std::int64_t current, std::int64_t needed);
    // Carried and maximum weight in tenths; also the weight texts of the inventory and the NPC shop.
    void UpdateWeight(int carried, int maximum);
    // The values shown with a bonus: the base alone, "{}(+{})" or "{}({})".
    void UpdateAttackPoint(int base, int bonus);
    void UpdateGuardPoint(int base, int bonus);
    void UpdateStrength(int base, int bonus);
    void UpdateStamina(int base, int bonus);
    void UpdateDexterity(int base, int bonus);
    void UpdateIntelligence(int base, int bonus);
    void UpdateMagicAttack(int base, int bonus);
    void UpdateRegistFire(int base, int bonus);
    void UpdateRegistIce(int base, int bonus);
    void UpdateRegistLight(int base, int bonus);
    void UpdateRegistMagic(int base, int bonus);
    void UpdateRegistCurse(int base, int bonus);
    void UpdateRegistPoison(int base, int bonus);

    // The two values last given to the row of that identifier ("Text_HP", "Text_Strength", ...); zeros when
    // none was.
    std::pair<std::int64_t, std::int64_t> Value(const std::string& row) const;

private:
    void Keep(const char* row, std::int64_t first, std::int64_t second);

    std::map<std::string, std::pair<std::int64_t, std::int64_t>> m_Values;
};
