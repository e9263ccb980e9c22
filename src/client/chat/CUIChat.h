#pragma once
// The chat window: coloured chat lines with a scroll bar, the edit field the player types in, the chat-mode
// buttons and filters and the notice title. AddChatMsg is the way in for every chat line; the window keeps
// the last 255 messages and the server's continuous notices.
//
// Controls bound at load (each may be missing): text0 (the text area and the font of the lines), scroll,
// text_notice_title, edit0 (at most 256 bytes), the mode buttons btn_normal, btn_private, btn_party_force,
// btn_clan and btn_shout, the filter button btn_check_normal and btn_off (folds the window away).
#include "R4Base/ui/CR4UIBase.h"
#include "client/chat/ChatLineView.h"
#include "client/chat/ChatType.h"
#include "client/chat/__ChatLine.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>

class CR4UIEdit;
class CR4UIString;

class CUIChat : public CR4UIBase {
public:
    CUIChat();
    ~CUIChat() override;

    static constexpr std::size_t kMaxMessages = ChatLineView::kMaxMessages;
    static constexpr int kMaxEntryLength = 256;

    void Release() override;
    bool Load(File& file) override;
    bool MoveBy(int dx, int dy) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    // Adds one chat message of that type: nothing for an empty text or a type 1..6 whose filter is off.
    void AddChatMsg(ChatType type, const std::string& text, std::uint32_t color);
    // The three steps of AddChatMsg on their own, for callers that store the message themselves: store
    // (the 256th pushes out the oldest), wrap into display lines, trim and follow with the view.
    void StoreMessage(const std::string& text, std::uint32_t color);
    void AddLineBuffer(const std::string& text, std::uint32_t color);
    void AdjustScroll();
    void UpdateTextView(int firstLine);
    // Stores the mode and shows its button down (1, 7 and 11 normal; 2 private; 3 and 4 party; 5 shout;
    // 6 clan) with the filter button showing the mode's filter; other values leave every mode button up.
    void ChangeChatMode(ChatType mode);
    // The server's continuous notices: dropped, and the first shown once more every 5 s after a clear.
    void ClearContinuousMsg();
    void ShowContinuousMsg();

    // The key-down operation of the chat window and of the other bars of play (message window, state and
    // command bars, party bars, hot-key bar): Escape applies the interface manager's show rules again and
    // hands the key on to the window they focus, when that is another one. True for Escape only.
    static bool HandleEscapeKey(CR4UIBase& window, int key);

    ChatType ChatMode() const { return m_eChatMode; }
    const std::deque<__ChatLine>& Messages() const { return m_View.Messages(); }
    const ChatLineView& View() const { return m_View; }
    // The server's continuous notices; the chat packet's handler appends to them.
    std::deque<__ChatLine>& ContinuousNotices() { return m_ContinuousMsgs; }
    // The line last taken from the edit field; the key routing of play empties it.
    std::string& EnteredLine() { return m_szString; }
    CR4UIEdit* EditField() const { return m_pEdit; }
    CR4UIString* NoticeTitle() const { return m_pNoticeTitle; }
    // The filter flag of a chat type 1..6 (types 3 and 4 share one); true for every other type.
    bool FilterOn(ChatType type) const;

    // Set when Enter in the edit field was handled; read and cleared by the key routing of play.
    std::uint8_t LineSentFlag = 0;

private:
    // The filter flag of a chat type 1..6, or null.
    std::uint8_t* Filter(ChatType type);
    // What the entered line asks for (a chat line, a private message, a command).
    void SendEnteredLine();

    ChatLineView m_View;
    std::deque<__ChatLine> m_ContinuousMsgs;
    int m_iNoticeCounter = 0;
    CR4UIString* m_pNoticeTitle = nullptr;
    CR4UIEdit* m_pEdit = nullptr;
    std::string m_szString;
    // Bound among the direct children whatever their type.
    CR4UIBase* m_pBtnNormal = nullptr;
    CR4UIBase* m_pBtnPrivate = nullptr;
    CR4UIBase* m_pBtnPartyForce = nullptr;
    CR4UIBase* m_pBtnClan = nullptr;
    CR4UIBase* m_pBtnShout = nullptr;
    CR4UIBase* m_pBtnCheckNormal = nullptr;
    CR4UIBase* m_pBtnOff = nullptr;
    ChatType m_eChatMode = ChatNormal;
    // Filter flags in the order normal, private, clan, shout, party and force.
    std::uint8_t m_bFilterNormal = 1, m_bFilterPrivate = 1, m_bFilterClan = 1, m_bFilterShout = 1,
                 m_bFilterPartyForce = 1;
};
