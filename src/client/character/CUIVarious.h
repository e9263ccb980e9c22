#pragma once
// The character information window: a tabbed container of four pages (state, clan, quest, friends), each
// loaded from its own layout, with a tab button per page (btn_clan, Btn_State, Btn_Quest, Btn_Friends) and
// a close button (Btn_Close). It slides in from the left edge of the screen when opened and back out when
// closed, starting at 5000 pixels a second and slowing with the distance left, never less than 2 pixels a
// frame; it counts as visible during both slides. Its pages are its children.
#include "R4Base/ui/CR4UIBase.h"
#include "client/ui/WindowSlide.h"

class CR4UIButton;
class CUIClanPage;
class CUIFriends;
class CUIQuest;
class CUIState;

class CUIVarious : public CR4UIBase {
public:
    CUIVarious();
    ~CUIVarious() override;

    // The top of the window while it is open or sliding.
    static constexpr int kTop = 80;

    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;
    // Consumes every message: the close button closes, a tab button selects its page.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void Tick() override;
    // Escape starts the slide-out (unless it runs already); true for Escape only.
    bool HandleKeyDown(int key) override;

    // Brings the window to the front, shows it just left of the screen and starts the slide-in.
    void Open();
    // Starts the slide-out from x 0; the window stays visible until it ends.
    void Close();
    // Shows the page of a tab button and sets the buttons' states; nothing for none or the selected tab.
    void SelectTab(CR4UIButton* tab);

    CUIState* StatePage() const { return m_pPageState; }
    CUIClanPage* ClanPage() const { return m_pPageClan; }
    CUIQuest* QuestPage() const { return m_pPageQuest; }
    CUIFriends* FriendsPage() const { return m_pPageFriends; }
    CR4UIButton* StateTab() const { return m_pBtnState; }
    CR4UIButton* ClanTab() const { return m_pBtnClan; }
    CR4UIButton* QuestTab() const { return m_pBtnQuest; }
    CR4UIButton* FriendsTab() const { return m_pBtnFriends; }
    CR4UIButton* CloseButton() const { return m_pBtnClose; }
    CR4UIButton* SelectedTab() const { return m_pSelectedTab; }
    bool Opening() const { return m_bOpening; }
    bool Closing() const { return m_bClosing; }

    // The slide in from the left edge and out again; the character-window command starts both.
    WindowSlide slide;

private:
    // Makes each page that is missing a child of the window; with fresh, the quest and friends pages are
    // made anew and the state and clan pages released and kept.
    void CreatePages(bool fresh);
    // The slide's step this frame: from 5000 pixels a second down in proportion to the distance left.
    float SlideStep(float width) const;

    CUIState* m_pPageState = nullptr;
    CUIClanPage* m_pPageClan = nullptr;
    CUIQuest* m_pPageQuest = nullptr;
    CUIFriends* m_pPageFriends = nullptr;
    CR4UIButton* m_pBtnClan = nullptr;
    CR4UIButton* m_pBtnState = nullptr;
    CR4UIButton* m_pBtnQuest = nullptr;
    CR4UIButton* m_pBtnFriends = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
    bool m_bOpening = false;
    bool m_bClosing = false;
    float m_fSlideOffset = 0.0f;
    CR4UIButton* m_pSelectedTab = nullptr;
};
