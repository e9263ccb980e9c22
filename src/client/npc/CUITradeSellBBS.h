#pragma once
// The trade board: the entries of players who sell (kind 2) or buy (kind 1), 23 a page; posting, deleting
// the own entries, whispering to a poster and asking a poster for a trade, each after a confirmation of
// its own message box; the memo of an entry in the explanation pane it holds. One request at a time.
#include "R4Base/ui/CR4UIBase.h"
#include "client/npc/CUITradeExplanation.h"
#include "client/npc/NpcWindowKit.h"
#include "client/ui/CUIMessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

class Packet;

struct TradeBBSEntry {
    std::string posterName;
    std::string title;
    std::string memo;
    std::int32_t price = 0;
    std::int16_t entryNumber = -1;
    std::int16_t posterId = -1;
};
// Empties the strings, price 0, entry number -1.
void InitTradeBBSEntry(TradeBBSEntry& entry);

class CUITradeSellBBS : public CR4UIBase {
public:
    static constexpr float kRefreshInterval = 3.0f;

    CUITradeSellBBS();
    ~CUITradeSellBBS() override;
    void Release() override;
    // Also loads its message box and the explanation pane from the layouts of nation 2, centred.
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void OnChildDialogResult(int code, int result) override;
    void Render() override;
    bool HandleKeyDown(int key) override;

    // A reply (opcode 0x50).
    void MsgRecv_TradeBBS(Packet& packet);
    void MsgSend_RequestPage(int page);

    CUITradeExplanation& Explanation() { return m_Explanation; }
    CUIMessageBox& MessageBox() { return m_MsgBox; }
    const std::vector<TradeBBSEntry>& Entries() const { return m_Entries; }
    int Page() const { return m_iPage; }
    int PageCount() const { return m_iPageCount; }
    int Selected() const { return m_iSelected; }
    std::uint8_t Kind() const { return m_byKind; }
    bool Waiting() const { return m_bWaiting; }

private:
    void ReadPage(Packet& packet);
    void ShowPage();
    void FillRow(int row, const std::string& posterName, std::int32_t price, const std::string& title);
    void AskYesNo(const std::string& text, int code);
    const TradeBBSEntry* SelectedEntry() const;
    void ShowMemo(int row);

    npcwnd::BoardFrame m_Board;
    CR4UIImage* m_pImgSellGold = nullptr;
    CR4UIImage* m_pImgBuyGold = nullptr;
    CR4UIImage* m_pImgSell = nullptr;
    CR4UIImage* m_pImgBuy = nullptr;
    CUIMessageBox m_MsgBox;
    CUITradeExplanation m_Explanation;
    std::vector<TradeBBSEntry> m_Entries;
    TradeBBSEntry m_Pending;
    int m_iPage = 0;
    int m_iPageCount = 0;
    bool m_bWaiting = false;
    std::uint8_t m_byKind = 2;
    int m_iSelected = -1;
    float m_fLastRefresh = 0.0f;
};
