#pragma once
// The log-in window: account and password entry, up to three notice panels, and the list of game
// servers with their load bars and the connect button. The log-in procedure fills the list and the
// notices from the login server's answers; the window turns clicks and keys into the procedure's actions.
#include "R4Base/ui/CR4UIBase.h"
#include "client/procedures/ServerListEntry.h"

#include <array>
#include <vector>

class CR4UIButton;
class CR4UIEdit;
class CR4UIString;

class CUILogIn_1298 : public CR4UIBase {
public:
    static constexpr int kRows = 20;
    static constexpr int kLoadSegments = 12;

    CUILogIn_1298() = default;
    ~CUILogIn_1298() override = default;

    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    void ShowServerList();
    void SelectServer(int index);
    void UpdateServerRows();

    CR4UIEdit* EditID() const { return m_pEdit_ID; }
    CR4UIEdit* EditPW() const { return m_pEdit_PW; }
    CR4UIButton* BtnOK() const { return m_pBtn_OK; }
    CR4UIButton* BtnConnect() const { return m_pBtn_Connect; }
    CR4UIBase* GroupLogIn() const { return m_pGroup_LogIn; }
    CR4UIBase* GroupServerList() const { return m_pGroup_ServerList; }
    CR4UIBase* GroupNotice(int i) const { return i >= 0 && i < 3 ? m_pGroup_Notice[std::size_t(i)] : nullptr; }
    // Notice group g's name and notice strings, index j = 0..g.
    CR4UIString* NoticeName(int g, int j) const;
    CR4UIString* NoticeText(int g, int j) const;
    CR4UIBase* Row(int i) const { return i >= 0 && i < kRows ? m_pServerRows[std::size_t(i)] : nullptr; }
    CR4UIBase* Arrow(int i) const { return i >= 0 && i < kRows ? m_pServerArrows[std::size_t(i)] : nullptr; }
    CR4UIString* RowName(int i) const { return i >= 0 && i < kRows ? m_pServerNames[std::size_t(i)] : nullptr; }

    std::vector<ServerListEntry>& ServerList() { return m_ServerList; }
    bool NoticesPlaced() const { return m_bNoticesPlaced; }
    void SetNoticesPlaced(bool placed) { m_bNoticesPlaced = placed; }
    bool LogInPending() const { return m_bLogInPending; }
    void SetLogInPending(bool pending) { m_bLogInPending = pending; }
    int SelectedIndex() const { return m_iSelectedIndex; }

private:
    CR4UIEdit* m_pEdit_ID = nullptr;
    CR4UIEdit* m_pEdit_PW = nullptr;
    CR4UIButton* m_pBtn_OK = nullptr;
    CR4UIButton* m_pBtn_Connect = nullptr;
    CR4UIButton* m_pBtn_Cancel = nullptr;
    CR4UIButton* m_pBtn_Option = nullptr;
    CR4UIButton* m_pBtn_HomePage = nullptr;
    std::array<CR4UIButton*, 3> m_pBtn_NoticeOK{};
    CR4UIString* m_pStr_Premium = nullptr;
    CR4UIBase* m_pGroup_ServerList = nullptr;
    CR4UIBase* m_pGroup_LogIn = nullptr;
    std::array<CR4UIBase*, 3> m_pGroup_Notice{};
    // Per notice group g: names and texts 0..g.
    std::array<std::array<CR4UIString*, 3>, 3> m_pNoticeName{};
    std::array<std::array<CR4UIString*, 3>, 3> m_pNoticeText{};
    std::array<CR4UIBase*, kRows> m_pServerRows{};
    std::array<CR4UIBase*, kRows> m_pServerArrows{};
    std::array<CR4UIString*, kRows> m_pServerNames{};
    std::vector<ServerListEntry> m_ServerList;
    bool m_bNoticesPlaced = false;
    bool m_bLogInPending = false;
    int m_iSelectedIndex = -1;
};
