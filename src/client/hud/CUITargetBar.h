#pragma once
// The target bar: the selected target's name in the colour of its kind and nation, and its HP as a bar. The
// target selection shows it and writes the name, the target-HP packet sets the bar, and the frame update of
// play hides it when the target is gone and asks for the HP again every 2 s.
//
// Controls bound at load (each may be missing and is then skipped): pro_target (HP in percent), text_target
// (the name, in the game's font face), and the trail bars Progress_HP_slow, Progress_HP_drop and
// Progress_HP_lasting (hidden).
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <string>

class CR4UIProgress;
class CR4UIString;

class CUITargetBar : public CR4UIBase {
public:
    CUITargetBar();
    ~CUITargetBar() override;

    void Release() override;
    bool Load(File& file) override;

    // The name text and its colour.
    void SetTargetName(const std::string& name, std::uint32_t color);
    // The HP bar in percent (0..100), at once or moving there after half a second.
    void SetTargetHP(int percent, bool atOnce);

    const std::string& TargetName() const { return m_szName; }
    std::uint32_t TargetNameColor() const { return m_crName; }
    int TargetHP() const { return m_iHP; }
    CR4UIProgress* HPBar() const { return m_pProgressHP; }
    CR4UIString* NameText() const { return m_pTextName; }

    // Clock seconds of the last periodic HP request; the frame update of play keeps it, a release clears it.
    float LastHPRequestTime = 0.0f;

private:
    std::string m_szName;
    std::uint32_t m_crName = 0xFFFFFFFF;
    int m_iHP = 0;
    CR4UIProgress* m_pProgressHP = nullptr;
    CR4UIString* m_pTextName = nullptr;
};
