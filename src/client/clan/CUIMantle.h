#pragma once
// The clan mantle window: a small frame that opens its shop panel. It holds the panel (a window of its own
// in the UI manager's list once the window set-up attaches it) and the cloak table, loaded the first time
// the server opens the window.
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIBase.h"
#include "client/clan/CUIMantleShop.h"

class CUIMantle : public CR4UIBase {
public:
    CUIMantle();
    ~CUIMantle() override;

    void SetVisible(bool show) override;
    // The shop panel is released with the frame.
    void Release() override;
    // "btn_close" hides the frame, "btn_mantle" opens the shop panel, "btn_application" registers the clan
    // symbol image.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    CUIMantleShop& Shop() { return m_Shop; }
    CR4TableBase<__TABLE_CLOAK>& CloakTable() { return m_CloakTable; }

    // Whether the cloak table has been loaded (tried once).
    bool CloakTableLoaded = false;

private:
    CUIMantleShop m_Shop;
    CR4TableBase<__TABLE_CLOAK> m_CloakTable;
};
