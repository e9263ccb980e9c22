/*
 * Filters incoming chat lines and hands them to a ChatLineView to be stored, wrapped and shown,
 * and sends out what the player types. The mode set by ChangeChatMode decides both the type under
 * which a line without a prefix is sent and the filter that the check button switches. Enter in
 * the edit field copies its text to m_szString, and SendEnteredLine chooses by the first byte
 * between a command, a private, party, clan or shout line and the current mode. Load binds the
 * controls these paths use, and Release lets go of them.
 */
#include "client/chat/CUIChat.h"

#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/chat/CUIChat2.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/UIChildById.h"


namespace {

// The longest text, in bytes, that goes out after a prefix or a partner's name: 127 is sent, 128
// is dropped.
constexpr std::size_t kMaxChatLength = 127;
constexpr std::size_t kMaxNameLength = 20;

bool ChatLength(std::size_t n) { return n >= 1 && n <= kMaxChatLength; }

// The text after the prefix byte, up to a zero byte.
std::string AfterPrefix(const std::string& line)
{
    // The search starts behind the prefix, and end - 1 turns the index found into a length: for
    // "#hi" with a zero byte at index 3, two bytes from index 1 give "hi".
    const std::size_t end = line.find('\0', 1);
    return line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

} // namespace

CUIChat::CUIChat() = default;

CUIChat::~CUIChat() = default;

// The bound pointers refer to children of the window, so they are nulled along with the base
// class's release. The filter flags are not touched and so outlast a reload.
void CUIChat::Release()
{
    CR4UIBase::Release();
    m_View.Release();
    m_pNoticeTitle = nullptr;
    m_pEdit = nullptr;
    m_pBtnNormal = m_pBtnPrivate = m_pBtnPartyForce = m_pBtnClan = m_pBtnShout = nullptr;
    m_pBtnCheckNormal = m_pBtnOff = nullptr;
    m_eChatMode = ChatNormal;
}

bool CUIChat::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pNoticeTitle = FindChildString("text_notice_title");
    m_View.Bind(*this, FindChildString("text0"), FindChildScrollBar("scroll"));
    m_pEdit = FindChildEdit("edit0");
    if (m_pEdit)
        m_pEdit->SetMaxLength(kMaxEntryLength);
    m_pBtnNormal = UIChildById(this, "btn_normal");
    m_pBtnPrivate = UIChildById(this, "btn_private");
    m_pBtnPartyForce = UIChildById(this, "btn_party_force");
    m_pBtnClan = UIChildById(this, "btn_clan");
    m_pBtnShout = UIChildById(this, "btn_shout");
    m_pBtnCheckNormal = UIChildById(this, "btn_check_normal");
    m_pBtnOff = UIChildById(this, "btn_off");
    // Has to follow the lookups above, since it sets the states of the buttons they found.
    ChangeChatMode(ChatNormal);
    return true;
}

std::uint8_t* CUIChat::Filter(ChatType type)
{
    switch (type) {
    case ChatNormal: return &m_bFilterNormal;
    case ChatPrivate: return &m_bFilterPrivate;
    case ChatParty:
    case ChatForce: return &m_bFilterPartyForce;
    case ChatShout: return &m_bFilterShout;
    case ChatClan: return &m_bFilterClan;
    default: return nullptr;
    }
}

bool CUIChat::FilterOn(ChatType type) const
{
    // The cast lets this const method share the lookup in Filter; the flag is only read. Null
    // stands for a type without a filter, such as an announcement, and counts as on.
    const std::uint8_t* flag = const_cast<CUIChat*>(this)->Filter(type);
    return !flag || *flag != 0;
}

void CUIChat::AddChatMsg(ChatType type, const std::string& text, std::uint32_t color)
{
    // A filtered message is dropped before it is stored, so switching its filter on later does not
    // bring it back.
    if (text.empty() || !FilterOn(type))
        return;
    StoreMessage(text, color);
    AddLineBuffer(text, color);
    // Comes last because the scroll range is worked out from the display lines the wrap has just
    // added.
    AdjustScroll();
}

void CUIChat::StoreMessage(const std::string& text, std::uint32_t color) { m_View.StoreMessage(text, color); }

void CUIChat::AddLineBuffer(const std::string& text, std::uint32_t color) { m_View.AddLineBuffer(text, color); }

void CUIChat::AdjustScroll() { m_View.AdjustScroll(); }

void CUIChat::UpdateTextView(int firstLine) { m_View.UpdateTextView(firstLine); }

void CUIChat::ChangeChatMode(ChatType mode)
{
    m_eChatMode = mode;
    CR4UIBase* down = nullptr;
    switch (mode) {
    case ChatNormal:
    case ChatAnnouncement:
    case ChatContinuousNotice: down = m_pBtnNormal; break;
    case ChatPrivate: down = m_pBtnPrivate; break;
    case ChatParty:
    case ChatForce: down = m_pBtnPartyForce; break;
    case ChatClan: down = m_pBtnClan; break;
    case ChatShout: down = m_pBtnShout; break;
    default: break;
    }
    // One pass sets all the mode buttons, so the one that was down comes up as the new one goes
    // down.
    for (CR4UIBase* b : {m_pBtnNormal, m_pBtnPrivate, m_pBtnPartyForce, m_pBtnClan, m_pBtnShout})
        if (b)
            b->SetState(b == down ? UI_STATE_BUTTON_DOWN : UI_STATE_BUTTON_NORMAL);
    if (down && m_pBtnCheckNormal)
        m_pBtnCheckNormal->SetState(FilterOn(mode) ? UI_STATE_BUTTON_DOWN : UI_STATE_BUTTON_NORMAL);
}

bool CUIChat::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // A control missing from the layout is a null pointer, which a null sender would match in the
    // comparisons below.
    if (!sender)
        return false;
    MainProcHost& host = TheMainProcHost();
    if (code == UIMSG_PRESSED) {
        if (sender == m_pBtnNormal)
            ChangeChatMode(ChatNormal);
        else if (sender == m_pBtnPrivate)
            ChangeChatMode(ChatPrivate);
        else if (sender == m_pBtnPartyForce)
            ChangeChatMode(ChatParty);
        else if (sender == m_pBtnClan)
            ChangeChatMode(ChatClan);
        else if (sender == m_pBtnShout)
            ChangeChatMode(ChatShout);
        else if (sender == m_pBtnCheckNormal) {
            // The button shows its own check state; the lines already shown stay.
            if (std::uint8_t* flag = Filter(m_eChatMode))
                *flag = *flag ? 0 : 1;
        } else if (sender == m_pBtnOff)
            host.CommandToggleUIChat();
    } else if (code == UIMSG_SCROLL_MOVED) {
        m_View.ShowScrollPosition();
    } else if (code == UIMSG_EDIT_ENTER) {
        if (m_pEdit)
            m_szString = m_pEdit->GetString();
        SendEnteredLine();
        // Reports the Enter, not a send: it is set for an empty or refused line too.
        LineSentFlag = 1;
    }
    return true;
}

void CUIChat::SendEnteredLine()
{
    MainProcHost& host = TheMainProcHost();
    const std::string& line = m_szString;
    if (line.empty())
        return;
    // A single byte goes out as plain text even if it is a prefix such as "/", so the cases below
    // can count on at least one byte after the prefix.
    if (line.size() == 1) {
        host.MsgSend_Chat(m_eChatMode, line);
        return;
    }
    switch (line[0]) {
    case '/': host.ParseChatCommand(line); return;
    case '@': {
        // "@name message": the partner, then the message. A name too long to be one sends nothing at all,
        // so the message never goes to the partner chosen before; an empty name ("@ message") does send it
        // to that partner.
        const std::string rest = line.substr(1);
        // For "@Bob  hi" the rest is "Bob  hi": the space at 3 ends the name, and the search from
        // there finds the message at 5, past both spaces. Without a space the whole rest is the
        // name and the message stays empty, so a partner is selected but no chat line is sent.
        const std::size_t space = rest.find(' ');
        const std::string name = rest.substr(0, space);
        if (name.size() > kMaxNameLength)
            return;
        std::string message;
        if (space != std::string::npos) {
            const std::size_t start = rest.find_first_not_of(' ', space);
            if (start != std::string::npos)
                message = rest.substr(start);
        }
        if (!name.empty())
            host.MsgSend_ChatSelectTarget(name);
        if (ChatLength(message.size()))
            host.MsgSend_Chat(ChatPrivate, message);
        return;
    }
    case '#': {
        const std::string text = AfterPrefix(line);
        if (ChatLength(text.size()))
            host.MsgSend_Chat(ChatParty, text);
        return;
    }
    case '$': {
        const std::string text = AfterPrefix(line);
        // OwnPlayer is tested before its clan id is read because it can be null; an id of 0 or
        // less means the line is not sent.
        if (ChatLength(text.size()) && OwnPlayer && OwnPlayer->m_iClanID > 0)
            host.MsgSend_Chat(ChatClan, text);
        return;
    }
    case '!': {
        const std::string text = AfterPrefix(line);
        if (ChatLength(text.size()))
            host.MsgSend_Chat(ChatShout, text);
        return;
    }
    default: host.MsgSend_Chat(m_eChatMode, line); return;
    }
}

bool CUIChat::MoveBy(int dx, int dy)
{
    if (!CR4UIBase::MoveBy(dx, dy))
        return false;
    if (CUIChat2* folded = TheMainProcHost().Windows().chat2) {
        // Runs after the base class's move, so the folded window's lower left corner lands on the
        // chat's new one: with a bottom of 700 and a folded height of 30, its top becomes 670.
        const UIRect& r = folded->Region();
        folded->SetPos(m_rcRegion.left, m_rcRegion.bottom - r.Height());
    }
    return true;
}

bool CUIChat::HandleKeyDown(int key) { return HandleEscapeKey(*this, key); }

bool CUIChat::HandleEscapeKey(CR4UIBase& window, int key)
{
    if (key != UIKEY_ESCAPE)
        return false;
    if (UIManager) {
        // Handing the key back to the window it came from would lead straight into this method
        // again, without end.
        CR4UIBase* focused = UIManager->ApplyShowRules();
        if (focused && focused != &window)
            focused->HandleKeyDown(key);
    }
    return true;
}

void CUIChat::ClearContinuousMsg()
{
    m_iNoticeCounter = 0;
    m_ContinuousMsgs.clear();
}

// The counter is 0 after a clear, so the next call with a notice in the list shows the first one
// and sets it to 1, which holds back further calls. If the list is emptied by other means, 1 is
// above its size of 0 and the counter starts again. No filter applies to this type.
void CUIChat::ShowContinuousMsg()
{
    if (m_iNoticeCounter > int(m_ContinuousMsgs.size()))
        m_iNoticeCounter = 0;
    if (m_iNoticeCounter == 0 && !m_ContinuousMsgs.empty()) {
        const __ChatLine first = m_ContinuousMsgs.front();
        AddChatMsg(ChatContinuousNotice, first.text, first.color);
        m_iNoticeCounter = 1;
    }
}
