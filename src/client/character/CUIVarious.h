#pragma once
// The character information window: a tabbed container of four pages (state, clan, quest, friends), each
// loaded from its own layout, with a tab button per page and a close button. It slides in from the left
// edge of the screen when opened and back out when closed. Its pages are its children.
#include "R4Base/ui/CR4UIBase.h"

class CUIClanPage;
class CUIFriends;
class CUIQuest;
class CUIState;

class CUIVarious : public CR4UIBase {
public:
    CUIVarious();
    ~CUIVarious() override;

    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    void SetVisibleQuiet(bool show, bool second = false, bool applyRules = false) override;

    // Starts the slide-out.
    void Close();

    CUIState* StatePage() const { return m_pPageState; }
    CUIClanPage* ClanPage() const { return m_pPageClan; }
    CUIQuest* QuestPage() const { return m_pPageQuest; }
    CUIFriends* FriendsPage() const { return m_pPageFriends; }

private:
    // Creates the pages that are missing as children of the window.
    void CreatePages();

    CUIState* m_pPageState = nullptr;
    CUIClanPage* m_pPageClan = nullptr;
    CUIQuest* m_pPageQuest = nullptr;
    CUIFriends* m_pPageFriends = nullptr;
};
