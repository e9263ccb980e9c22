#pragma once
// The memo of one trade board entry, with paging to the neighbouring entries; part of the trade board,
// which answers its paging (child-dialog results 1 page up, 2 page down).
#include "R4Base/ui/CR4UIBase.h"

#include <string>

class CUITradeExplanation : public CR4UIBase {
public:
    CUITradeExplanation();
    ~CUITradeExplanation() override;
    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Escape closes, Page Up and Page Down page.
    bool HandleKeyDown(int key) override;
    // Stores the entry's index and text and shows the text.
    void SetExplanation(int index, const std::string& text);
    int Index() const { return m_iIndex; }
    const std::string& Text() const { return m_szText; }

private:
    void Page(int result);

    CR4UIButton* m_pBtnPageUp = nullptr;
    CR4UIButton* m_pBtnPageDown = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
    CR4UIString* m_pTextTitle = nullptr;
    int m_iIndex = -1;
    std::string m_szText;
};
