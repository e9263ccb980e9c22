#pragma once
// The clan list: the clans of the server by id and name, paged, to join one, found a new one, disband or
// leave the own clan. It also keeps the client's directory of clans (id -> name).
#include "R4Base/ui/CR4UIBase.h"

#include <map>
#include <string>
#include <vector>

class CUIClanList : public CR4UIBase {
public:
    CUIClanList();
    ~CUIClanList() override;
    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // Adds the clan; an id already listed keeps its first name.
    void ClanInfoInsert(int clanId, const std::string& name);
    // Removes the clan; an absent id is ignored.
    void ClanInfoDelete(int clanId);
    const std::map<int, std::string>& Clans() const { return m_Clans; }

    // The server answered a page request: the controls work again and the rows show the directory.
    void OnPageAnswer();

    struct ClanRow {
        int clanId = 0;
        std::string name;
    };
    const std::vector<ClanRow>& Rows() const { return m_Rows; }
    int Page() const { return m_iPage; }
    // The page shown; btn_down has no action, so only this moves it forward.
    void SetPage(int page) { m_iPage = page; }

private:
    // Every bound control but the disband button to state 7 (disabled), or back to its normal state.
    void EnableControls(bool enable);
    // The rows and the list lines again from the directory.
    void FillRows();
    void ClearRows();

    int m_iPage = 0;
    std::map<int, std::string> m_Clans;
    std::vector<ClanRow> m_Rows;
    CR4UIButton* m_pBtnUp = nullptr;
    CR4UIButton* m_pBtnDown = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
    CR4UIList* m_pList = nullptr;
    CR4UIButton* m_pBtnJoin = nullptr;
    CR4UIButton* m_pBtnCreate = nullptr;
    CR4UIButton* m_pBtnDestroy = nullptr;
    CR4UIButton* m_pBtnWithdraw = nullptr;
    CR4UIEdit* m_pEditName = nullptr;
};
