#pragma once
// The memo of one trade board entry, with paging to the neighbouring entries; part of the trade board.
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CUITradeExplanation : public CR4UIBase {
public:
    CUITradeExplanation();
    ~CUITradeExplanation() override;

    // Stores the entry's index and text and shows the text.
    void SetExplanation(int index, const std::string& text);

    int Index() const { return m_iIndex; }
    const std::string& Text() const { return m_szText; }

private:
    int m_iIndex = -1;
    std::string m_szText;
};
