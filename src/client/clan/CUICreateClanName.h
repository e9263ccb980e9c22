#pragma once
// The entry of a new clan's name (at most 20 bytes), with the text that asks for it.
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CUICreateClanName : public CR4UIBase {
public:
    CUICreateClanName();
    ~CUICreateClanName() override;

    // Shows the entry with that text, an empty field and the focus.
    void Open(int textNumber);

    int TextNumber() const { return m_iText; }

    // The name the player typed.
    std::string ClanName;

private:
    int m_iText = 0;
};
