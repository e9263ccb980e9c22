#pragma once
// The player trade window: the own offer and the partner's offer (12 slots each), the gold each side offers
// and, while a trade is open, the own bag entries taken from the inventory. The trade (CSubProcPerTrade)
// creates and owns it and changes its slot arrays itself; the window shows them and turns the player's
// drags and buttons into the trade's requests.
//
// Layout: buttons "btn_close", "btn_trade_my", "btn_trade_other", "btn_gold"; strings "string_money_my",
// "string_money_other", "string_money_inv"; own offer areas of area type 4 "0".."11", the partner's of
// type 4 "100".."111", pane areas of type 12 "0".."27"; count strings "0".."11" (own offers), "100".."111"
// (partner), "200".."227" (pane).
#include "client/items/CR4UIWndBase.h"
#include "client/players/PerTradeWindows.h"

#include <cstdint>
#include <string>

class CSubProcPerTrade;
class CUIImageTooltipDlg;
struct ItemSlot;

class CUIPerTradeDlg : public CR4UIWndBase, public PerTradeWindow {
public:
    // Partner slot i lies on the offer area 100 + i; its count string too.
    static constexpr int kPartnerIndexBase = 100;
    static constexpr int kPaneCountBase = 200;

    CUIPerTradeDlg();
    ~CUIPerTradeDlg() override;

    explicit CUIPerTradeDlg(CSubProcPerTrade* trade);

    void Release() override;
    // The item tooltip, the kind, the own confirm button normal, "string_money_inv" "0".
    void InitIconWnd(UIWndKind kind) override;

    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void EnterPerTradeState() override;
    void LeavePerTradeState() override;
    std::string MoneyText(Side side) const override;
    void SetMoneyText(Side side, const std::string& text) override;
    void SetTradeButtonState(Side side, int state) override;
    void ShowOwnGold(std::int32_t gold) override;
    void PlayGoldSound() override;
    void CreateIcon(ItemSlot& entry, bool broken) override;
    void PlaceOnPane(ItemSlot& entry, int paneSlot) override;
    void PlaceOnPartnerSlot(ItemSlot& entry, int slot) override;
    void RemoveIcon(ItemSlot& entry) override;
    void CloseCountEntry() override;

    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;
    void Render() override;
    ItemSlot* GetItemSlotByIcon(CR4UIIcon* icon) override;
    void IconRestore() override;
    // A dragged pane entry dropped on the offer side: a single item is offered at once into the first
    // empty own slot (true); a countable one joins its offer slot or an empty one and the count entry
    // asks how many (false: the icon stays on the pane). Refused while an own offer waits for its answer
    // or the count entry asks (one offer at a time).
    bool ReceiveIconDrop(ItemSlot* entry, const UIPoint& point) override;
    void CancelIconDrop() override;
    // A freed entry: its drag ends, and a count entry asking about it (its pane stack or its offer)
    // answers as Cancel.
    void ForgetEntry(const ItemSlot& entry) override;
    // The own offer area "0" centred on the point.
    UIRect GetDragIconRect(const UIPoint& point);

    // The count entry's OK and Cancel for a countable offer. OK finds the offer entry first and changes
    // nothing without one.
    void AcceptOfferCount(std::int32_t n);
    void CancelOfferCount();

    CSubProcPerTrade* Trade() const { return m_pTrade; }
    void SetTrade(CSubProcPerTrade* trade) { m_pTrade = trade; }
    int TradeButtonState(Side side) const { return m_iButtonState[side]; }
    std::int32_t ShownGold() const { return m_iShownGold; }
    CUIImageTooltipDlg* TooltipDlg() const { return m_pTooltip; }

private:
    void StartDrag(CR4UIBase* sender);
    void EndDrag(CR4UIBase* sender);
    ItemSlot* DraggedEntry() const;
    // The count entry is open for this window's offer.
    static bool CountEntryAsks();

    CSubProcPerTrade* m_pTrade = nullptr;
    CUIImageTooltipDlg* m_pTooltip = nullptr;
    std::string m_szMoney[2] = {"0", "0"};
    int m_iButtonState[2] = {PerTradeWindow::ButtonNormal, PerTradeWindow::ButtonNormal};
    std::int32_t m_iShownGold = 0;
    UIPoint m_ptCursor{};
};
