#pragma once
// The target bar: the selected target's name in the colour of its kind and nation, and its HP as a bar. The
// target selection shows it and writes the name, the target-HP packet sets the bar, and the frame update of
// play hides it when the target is gone and asks for the HP again every 2 s.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <string>

class CUITargetBar : public CR4UIBase {
public:
    CUITargetBar();
    ~CUITargetBar() override;

    // The name text and its colour.
    void SetTargetName(const std::string& name, std::uint32_t color);
    // The HP bar in percent (0..100), at once or after a short delay.
    void SetTargetHP(int percent, bool atOnce);

    const std::string& TargetName() const { return m_szName; }
    std::uint32_t TargetNameColor() const { return m_crName; }
    int TargetHP() const { return m_iHP; }

    // Clock seconds of the last periodic HP request; the frame update of play keeps it.
    float LastHPRequestTime = 0.0f;

private:
    std::string m_szName;
    std::uint32_t m_crName = 0xFFFFFFFF;
    int m_iHP = 0;
};
