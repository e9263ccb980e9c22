#pragma once
// The warp destination list: the destinations the server offers, with the agreement text of the selected
// one; choosing one asks the main procedure to warp there.
#include "R4Base/math/__Vector3.h"
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <list>
#include <string>

class CUIWarp : public CR4UIBase {
public:
    CUIWarp();
    ~CUIWarp() override;

    // One destination as the warp list packet gives it.
    struct WarpListEntry {
        std::int16_t id = 0;
        std::string name;
        std::string agreement;
        std::int16_t value1 = 0;
        std::int16_t value2 = 0;
        std::int32_t price = 0;
        __Vector3 position{0, 0, 0};
    };

    void SetVisible(bool show) override;
    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Escape acts as Cancel, Enter as OK.
    bool HandleKeyDown(int key) override;
    // "Text_Agreement" shows the agreement of the selected destination (kept when none is selected).
    void ShowAgreement();
    // Refills the list box from the destinations and shows the selected one's agreement.
    void UpdateList();

    // The destinations in arrival order (filled by the warp list packet) and the selected one (-1 none).
    std::list<WarpListEntry> destinations;
    int Selected = -1;

private:
    // Asks the main procedure to warp to the selected destination.
    void Choose();

    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
    CR4UIList* m_pList = nullptr;
    CR4UIString* m_pTextAgreement = nullptr;
};
