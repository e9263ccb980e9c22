#pragma once
// The character state page of the character information window: identity, realm points, HP, MP,
// experience, attack and defence, weight, unspent stat points with a button per stat, the five stats and six
// resistances, and five highlight images. It keeps no game values of its own: the handlers of play, the class
// change dialog and the skill manager push every text in through these setters (the identity texts and the
// images directly). Its one action: a stat button asks the server to spend a point on that stat.
//
// A control missing from the layout is left unbound; its setter does nothing and the other rows still work.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CR4UIButton;
class CR4UIString;

class CUIState : public CR4UIBase {
public:
    CUIState();
    ~CUIState() override;

    void Release() override;
    bool Load(File& file) override;
    // A stat button sends [0x28][stat code][1 as u16]; every message is consumed.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // The unspent points; the five stat buttons show only while there are some.
    void UpdateBonusPoint(int points);
    void UpdateRealmPoint(int allTime, int thisMonth);
    void UpdateHP(std::int64_t current, std::int64_t maximum);
    void UpdateMSP(std::int64_t current, std::int64_t maximum);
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

    // The texts of a value with a bonus (rule A) and of the weight (rule W).
    static std::string ValueWithBonus(int base, int bonus);
    static std::string WeightText(int carried, int maximum);

    // The rows the handlers and the class change write directly (null when the layout lacks them).
    CR4UIString* NameText() const { return m_pText_ID; }
    CR4UIString* LevelText() const { return m_pText_Level; }
    CR4UIString* ClassText() const { return m_pText_Class; }
    CR4UIString* RaceText() const { return m_pText_Race; }
    CR4UIString* NationText() const { return m_pText_Nation; }
    // The highlight images of strength, stamina, dexterity, intelligence and magic attack (i 0..4).
    CR4UIBase* HighlightImage(int i) const { return m_pImg[i]; }

    // The two values last given to the row of that identifier ("Text_HP", "Text_Strength", ...); zeros when
    // none was.
    std::pair<std::int64_t, std::int64_t> Value(const std::string& row) const;

private:
    void Keep(const char* row, std::int64_t first, std::int64_t second);
    void SetBonusRow(const char* row, CR4UIString* text, int base, int bonus);

    std::map<std::string, std::pair<std::int64_t, std::int64_t>> m_Values;

    CR4UIString* m_pText_ID = nullptr;
    CR4UIString* m_pText_Level = nullptr;
    CR4UIString* m_pText_RealmPoint = nullptr;
    CR4UIString* m_pText_Class = nullptr;
    CR4UIString* m_pText_Race = nullptr;
    CR4UIString* m_pText_Nation = nullptr;
    CR4UIString* m_pText_HP = nullptr;
    CR4UIString* m_pText_MP = nullptr;
    CR4UIString* m_pText_Exp = nullptr;
    CR4UIString* m_pText_AP = nullptr;
    CR4UIString* m_pText_GP = nullptr;
    CR4UIString* m_pText_Weight = nullptr;
    CR4UIString* m_pText_BonusPoint = nullptr;
    // Strength, stamina, dexterity, magic attack, intelligence: the order of the layout's rows.
    CR4UIButton* m_pBtn[5] = {};
    CR4UIString* m_pText_Strength = nullptr;
    CR4UIString* m_pText_Stamina = nullptr;
    CR4UIString* m_pText_Dexterity = nullptr;
    CR4UIString* m_pText_MagicAttack = nullptr;
    CR4UIString* m_pText_Intelligence = nullptr;
    CR4UIString* m_pText_RegistFire = nullptr;
    CR4UIString* m_pText_RegistMagic = nullptr;
    CR4UIString* m_pText_RegistIce = nullptr;
    CR4UIString* m_pText_RegistCurse = nullptr;
    CR4UIString* m_pText_RegistLight = nullptr;
    CR4UIString* m_pText_RegistPoison = nullptr;
    CR4UIBase* m_pImg[5] = {};
};
