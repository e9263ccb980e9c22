#pragma once
// One message box, keyed by its text in the message-box manager: a message, a title, up to four buttons
// chosen by the button style (0 OK, 4 Yes and No, 6 Cancel, other values OK) and an optional edit field.
// An answer runs the action of the behaviour code and hides the box.
#include "R4Base/ui/CR4UIBase.h"

class CUIMessageBoxManager;
class CUIMessageBoxHost;

class CUIMessageBox : public CR4UIBase {
public:
    // Behaviour codes: what the affirmative (and, for some, the negative) answer does.
    enum : std::int8_t {
        BEHAVIOR_NOTHING = 0,
        BEHAVIOR_EXIT = 1,
        BEHAVIOR_REGENERATION = 3,
        BEHAVIOR_PARTY_PERMIT = 5,
        BEHAVIOR_PARTY_DISBAND = 6,
        BEHAVIOR_EXECUTE_OPTION_EVENT = 7,
        BEHAVIOR_CLAN_CREATE = 9,
        BEHAVIOR_CLAN_DISBAND = 10,
        BEHAVIOR_CLAN_LEAVE = 11,
        BEHAVIOR_PERSONAL_TRADE_FMT_WAIT = 12,
        BEHAVIOR_PERSONAL_TRADE_PERMIT = 13,
        BEHAVIOR_LOGIN_QUESTION = 14,
        BEHAVIOR_CLAN_JOIN = 15,
        BEHAVIOR_PARTY_BBS_REGISTER = 16,
        BEHAVIOR_PARTY_BBS_REGISTER_CANCEL = 17,
        BEHAVIOR_EXECUTE_OPTION = 18,
    };
    enum : int { STYLE_OK = 0, STYLE_YESNO = 4, STYLE_CANCEL = 6 };

    explicit CUIMessageBox(CUIMessageBoxManager* manager = nullptr) : m_pManager(manager) {}
    ~CUIMessageBox() override;

    bool Load(File& file) override;
    void SetVisible(bool visible) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    void SetButtonStyle(int style);
    void ShowEdit(bool show);
    void SetText(const std::string& message);
    void SetTitle(const std::string& title);
    void SetBehavior(std::int8_t code) { m_iBehaviorCode = code; }
    std::int8_t Behavior() const { return m_iBehaviorCode; }
    int ButtonStyle() const { return m_iStyle; }

    CR4UIButton* BtnOk() const { return m_pBtn_OK; }
    CR4UIButton* BtnYes() const { return m_pBtn_Yes; }
    CR4UIButton* BtnNo() const { return m_pBtn_No; }
    CR4UIButton* BtnCancel() const { return m_pBtn_Cancel; }
    CR4UIString* TextMessage() const { return m_pText_Message; }
    CR4UIString* TextTitle() const { return m_pText_Title; }
    CR4UIEdit* EditCommon() const { return m_pEdit_Common; }

private:
    void Affirmative(CUIMessageBoxHost& host);
    void Negative(CUIMessageBoxHost& host);
    CUIMessageBoxHost& Host() const;

    CUIMessageBoxManager* m_pManager = nullptr;
    CR4UIButton* m_pBtn_OK = nullptr;
    CR4UIButton* m_pBtn_Yes = nullptr;
    CR4UIButton* m_pBtn_No = nullptr;
    CR4UIButton* m_pBtn_Cancel = nullptr;
    CR4UIString* m_pText_Message = nullptr;
    CR4UIString* m_pText_Title = nullptr;
    CR4UIEdit* m_pEdit_Common = nullptr;
    std::int8_t m_iBehaviorCode = 0;
    int m_iStyle = 0;
};
