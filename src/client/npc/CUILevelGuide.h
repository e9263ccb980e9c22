#pragma once
// The level guide: the hints of the Help table for a level and the own class group, three a page. The
// player may look up another level, up to 5 above the own one.
#include "R4Base/ui/CR4UIBase.h"

#include <array>

class CUILevelGuide : public CR4UIBase {
public:
    static constexpr int kSlots = 3;
    static constexpr int kLevelsAhead = 5;
    static constexpr int kMaxLevel = 80;
    static constexpr int kVisibleLines = 4;
    static constexpr int kEveryClass = 100;

    CUILevelGuide();
    ~CUILevelGuide() override;
    void Release() override;
    bool Load(File& file) override;
    // Showing shows page 0; hiding gives up the level field's focus.
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;
    void ShowPage(int page);

    int ChosenLevel() const { return m_iChosenLevel; }
    int CurrentPage() const { return m_iCurPage; }

private:
    CR4UIEdit* m_pEditLevel = nullptr;
    std::array<CR4UIScrollBar*, kSlots> m_pScroll{};
    std::array<CR4UIString*, kSlots> m_pTextGuide{};
    std::array<CR4UIString*, kSlots> m_pTextTitle{};
    CR4UIString* m_pTextPage = nullptr;
    CR4UIButton* m_pBtnCheck = nullptr;
    CR4UIString* m_pTextLevel = nullptr;
    CR4UIButton* m_pBtnUp = nullptr;
    CR4UIButton* m_pBtnDown = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
    int m_iChosenLevel = 0;
    int m_iCurPage = 0;
};
