#pragma once
// The class promotion dialog: the server opens it offering the master class of the own class or showing one
// of two messages; accepting promotes the own character at once and sends the request, and a refusal from
// the server puts back the class remembered when the offer was shown, with its skill tree and hot keys.
#include "R4Base/ui/CR4UIBase.h"
#include "client/skills/CUIHotKeyDlg.h"

#include <cstdint>
#include <vector>

class CR4UIButton;
class CR4UIString;

class CUIClassChange : public CR4UIBase {
public:
    CUIClassChange();
    ~CUIClassChange() override;

    // The master class of a novice class; the class itself when it has none.
    static std::uint8_t MasterClassOf(std::uint8_t classCode);

    void Release() override;
    // The base load, then the six controls by identifier.
    bool Load(File& file) override;
    // Pressed buttons only; always true.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // Shows the dialog of that kind (1 the offer, 2 and 3 a message).
    void Open(int kind);
    // The server refused the promotion: the remembered class comes back, with the skill tree of that class
    // and the hot keys the promotion deleted. Nothing when no offer was shown since the load.
    void RevertClassChange();

    int Kind() const { return m_iKind; }
    std::uint8_t RememberedClass() const { return m_byRememberedClass; }

private:
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnCancel = nullptr;
    CR4UIButton* m_pBtnClass = nullptr;
    CR4UIString* m_pTextWarning = nullptr;
    CR4UIString* m_pTextInfo = nullptr;
    CR4UIString* m_pTextMessage = nullptr;
    std::uint8_t m_byRememberedClass = 0;
    bool m_bOfferShown = false;
    bool m_bHotKeysReleased = false; // the promotion deleted the hot keys and no refusal restored them yet
    std::vector<CUIHotKeyDlg::Record> m_DeletedHotKeys; // the bar as the promotion found it
    int m_iKind = 0;
};
