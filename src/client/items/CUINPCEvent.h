#pragma once
// The NPC menu of a merchant: sale, and for a smith also repair; it opens the NPC shop or the inventory in
// repair mode. Escape hides it (HideOnEscape, which the other simple NPC windows share).
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>

class CR4UIButton;
class CR4UIString;

// Escape (key 1) hides the window with its close sound and is taken; other keys are not.
bool HideOnEscape(CR4UIBase& window, int key);

class CUINPCEvent : public CR4UIBase {
public:
    CUINPCEvent();
    ~CUINPCEvent() override;

    void Release() override;
    // The base load, then "Btn_Repair", "Text_Repair" and "Text_Title" are bound.
    bool Load(File& file) override;
    // Opens the menu: kind 0 sale, 1 sale and repair; the shop list id; the NPC's looks-record number or -1.
    void Open(int kind, std::int32_t tradeId, int npcValue);
    void SetVisible(bool show) override;
    // "Btn_Sale" enters the NPC shop, "Btn_Repair" opens the inventory in repair mode, "btn_close" hides.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override { return HideOnEscape(*this, key); }

    int Kind() const { return m_iKind; }
    std::int32_t TradeId() const { return m_iTradeId; }
    int NpcValue() const { return m_iNpcValue; }

private:
    void BindControls();

    int m_iKind = 0;
    std::int32_t m_iTradeId = -1;
    int m_iNpcValue = -1;
    CR4UIButton* m_pBtnRepair = nullptr;
    CR4UIString* m_pTextRepair = nullptr;
    CR4UIString* m_pTextTitle = nullptr;
};
