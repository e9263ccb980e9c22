// Chat packets and chat commands.
//
// Chat line, server to client (0x10): [u8 type][u8 sender nation][u16 sender id][u8 name length][name]
// [i16 text length][text]; client to server: [u8 type][u16 length][text]. Notice list (0x2E): [u8 count]
// count x [u8 length][text]. Private-chat partner (0x35, client to server): [0x01][u16 length][name].
#include "client/procmain/CGameProcMain.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUINotice.h"
#include "client/hud/CUIExitMenu.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUITransactionDlg.h"
#include "client/net/Packet.h"
#include "client/net/PacketWriter.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/ClanSymbols.h"
#include "client/players/PlayerHost.h"
#include "client/procmain/ChatCommandLine.h"
#include "client/procmain/CWarMessage.h"
#include "platform/device/RenderDevice.h"
#include "R4Base/engine/EngineGlobals.h"

#include <random>

namespace {

constexpr std::uint32_t kYellow = 0xFFFFFF00, kWhite = 0xFFFFFFFF, kMagenta = 0xFFFF00FF;
// Limits in bytes, not characters. Text or names beyond them are not sent at all rather than cut
// short.
constexpr std::size_t kMaxChatBytes = 127, kMaxNameBytes = 20, kMaxAdminNameBytes = 19;
constexpr float kBalloonRange = 4.0f;
// Seconds between two uses of the periodic request.
constexpr float kRequestInterval = 300.0f;

std::uint32_t ChatColour(std::uint8_t type)
{
    switch (type) {
    case ChatPrivate: return 0xFF80FFFF;
    case ChatParty:
    case ChatForce: return 0xFF00C0C0;
    case ChatShout: return 0xFFF86605;
    case ChatClan: return 0xFF00FF00;
    case ChatAnnouncement:
    case ChatWarBanner:
    case ChatNoticeTitle:
    case ChatContinuousNotice: return kYellow;
    default: return kWhite;
    }
}

void AddMessage(const std::string& text, std::uint32_t colour) { ThePlayerHost().AddMessage(text, colour); }

// The lines of other nations are unreadable unless the zone allows them: everything from the first ':'
// on becomes characters from '!' to '*'.
void Scramble(std::string& text)
{
    // Static, so it is seeded once and runs on from line to line; the same text therefore comes
    // out differently each time.
    static std::minstd_rand generator{std::random_device{}()};
    const std::size_t colon = text.find(':');
    // The sender's name stands before the colon and stays readable. A line without a colon is left
    // as it is.
    if (colon == std::string::npos)
        return;
    // The remainder is 0 to 9, which added to '!' (33) gives codes 33 to 42, the last being '*'.
    // The colon itself is replaced as well.
    for (std::size_t i = colon; i < text.size(); ++i)
        text[i] = static_cast<char>('!' + generator() % 10);
}

} // namespace

// --- packets ---

void CGameProcMain::MsgSend_Chat(std::uint8_t type, const std::string& text)
{
    if (text.empty() || text.size() > kMaxChatBytes)
        return;
    // Clan chat needs a clan, and an id below 1 counts as none.
    if (type == ChatClan && (!OwnPlayer || OwnPlayer->m_iClanID < 1))
        return;
    PacketWriter w(0x10);
    w.U8(type).String16(text);
    SendPayload(w);
}

void CGameProcMain::MsgSend_ChatSelectTarget(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameBytes)
        return;
    PacketWriter w(0x35);
    w.U8(0x01).String16(name);
    SendPayload(w);
}

// The whole packet is read before the type is looked at. Notice, title and banner types are
// finished early; the rest may be scrambled, then go to a balloon and last to the chat window.
void CGameProcMain::MsgRecv_Chat(Packet& packet)
{
    const std::uint8_t type = packet.ReadUInt8();
    const std::uint8_t nation = packet.ReadUInt8();
    const std::int16_t senderId = packet.ReadInt16();
    // A length that is negative or runs past the packet gives an empty name or text.
    std::string name, text;
    if (!packet.ReadString(name, packet.ReadUInt8()))
        name.clear();
    const std::int16_t length = packet.ReadInt16();
    if (length <= 0 || !packet.ReadString(text, length))
        text.clear();
    // Scramble relies on this form, as it looks for the colon put in here.
    std::string line = name.empty() ? text : name + " : " + text;

    CUIChat* chat = m_pUIChatDlg;
    if (type == ChatContinuousNoticesCleared) {
        if (chat)
            chat->ClearContinuousMsg();
        return;
    }
    if (type == ChatNoticeTitleCleared) {
        if (CR4UIString* title = chat ? chat->NoticeTitle() : nullptr) {
            title->SetString("");
            title->SetColor(kWhite);
        }
        return;
    }
    const std::uint32_t colour = ChatColour(type);
    switch (type) {
    case ChatNoticeTitle:
        if (CR4UIString* title = chat ? chat->NoticeTitle() : nullptr) {
            title->SetString(line);
            title->SetColor(colour);
        }
        return;
    case ChatWarBanner:
        if (m_pWarMessage)
            m_pWarMessage->SetMessage(line, colour);
        return;
    case ChatContinuousNotice:
        if (chat) {
            // Kept in the window's list besides being shown, so that the notice outlives the
            // single chat line until the clearing type arrives.
            chat->ContinuousNotices().push_back({line, colour});
            chat->AddChatMsg(ChatContinuousNotice, line, colour);
        }
        return;
    default: break;
    }

    CPlayerMySelf* me = OwnPlayer;
    const bool speech = type == ChatNormal || type == ChatShout;
    // Applies to normal, shouted and private lines from another nation when the zone doesn't allow
    // them. An own authority of 0 reads everything, and a sender with authority 0 is readable to
    // everyone. A sender who can't be found is scrambled too.
    if (me && (speech || type == ChatPrivate) && nation != me->m_eNation && me->m_byZoneChatOtherNation == 0
        && me->m_iAuthority != 0) {
        const CPlayerOther* sender = OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(senderId, false) : nullptr;
        if (!sender || sender->m_iAuthority != 0)
            Scramble(line);
    }

    CPlayerBase* sender = nullptr;
    if (me && senderId == me->m_iID)
        sender = me;
    else if (senderId >= 0 && OtherPlayerMgr) {
        // NPCs are searched before users, and the living condition is off, so a dead speaker is
        // found as well.
        sender = OtherPlayerMgr->NPCGetByID(senderId, false);
        if (!sender)
            sender = OtherPlayerMgr->UserGetByID(senderId, false);
    }
    // Uses the line after any scrambling, so balloon and chat window show the same. The own
    // character is at distance 0 and gets its balloon too.
    if (sender && me && speech && (sender->Position() - me->Position()).Length() < kBalloonRange)
        sender->SetBalloonText(line, colour);

    if (chat)
        chat->AddChatMsg(static_cast<ChatType>(type), line, colour);
}

// The packet replaces the former list entirely. A count of 0 therefore empties the list, but
// leaves the text and the visibility of the window alone.
void CGameProcMain::MsgRecv_Notice(Packet& packet)
{
    CUINotice* notice = m_pUINotice;
    if (notice)
        notice->NoticeList.clear();
    const int count = packet.ReadUInt8();
    for (int i = 0; i < count; ++i) {
        // The count is only the server's promise; the loop also ends when the packet runs out.
        if (packet.Remaining() == 0)
            break;
        const int length = packet.ReadUInt8();
        if (length == 0)
            continue;
        std::string text;
        if (!packet.ReadString(text, length))
            break; // the entry runs past the packet: nothing after it can be read
        if (notice)
            notice->NoticeList.push_back(text);
    }
    if (!notice || count == 0)
        return;
    // The shown text is replaced only if at least one entry was read; otherwise the window appears
    // with the text it had.
    if (CR4UIString* body = notice->FindChildString("Text_Notice"); body && !notice->NoticeList.empty()) {
        std::string all;
        for (const std::string& entry : notice->NoticeList)
            all += entry + "\n";
        body->SetString(all);
    }
    const int screenWidth = EngineDevice ? static_cast<int>(EngineDevice->GetViewport().width) : 0;
    // Puts the window against the right edge, 10 from the top: on a 1280 wide screen a window 300
    // wide starts at x = 980.
    notice->SetPos(screenWidth - notice->Region().Width(), 10);
    notice->SetVisible(true);
}

// --- chat commands ---

void CGameProcMain::ParseChatCommand(const std::string& line)
{
    // Word 1 is the command itself, and its arguments start at word 2. A count of 0 leaves nothing
    // to run.
    const ChatCommandLine command = SplitChatCommand(line);
    if (command.count == 0)
        return;
    const std::string& word = command.Word(1);
    // Handled before the table search, so these words work without an entry there.
    if (ChatWordEquals(word, "clanmark") || ChatWordEquals(word, "sembol")) {
        RegisterClanSymbol();
        return;
    }
    if (word == "goto") {
        PacketWriter w(0x1E);
        w.Tenths(ChatCommandFloat(command.Word(2))).Tenths(ChatCommandFloat(command.Word(3)));
        SendPayload(w);
    }
    const int index = FindChatCommand(word);
    if (index < 0)
        return;
    // The table index is turned into the text number of the command, and this number selects the
    // case in RunChatCommand.
    RunChatCommand(ChatCommandText(index), command, line);
}

// The commands differ in what they need, so each case checks its own conditions, and most do
// nothing when these fail. The full line is passed as well because the commands from 9400 on send
// it unchanged.
void CGameProcMain::RunChatCommand(int text, const ChatCommandLine& command, const std::string& line)
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me)
        return;
    // The target of the commands: the living user of the own target id.
    CPlayerOther* target = OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(me->m_iIDTarget, true) : nullptr;
    auto sendStateChange = [](std::uint8_t kind, std::uint16_t value) {
        PacketWriter w(0x29);
        w.U8(kind).U16(value);
        SendPayload(w);
    };
    switch (text) {
    case 8000: MsgSend_ChatSelectTarget(command.Word(2)); break;
    case 8001:
        if (me->m_bStun)
            break;
        // Refused below half HP. Doubling instead of halving avoids the rounding of integers: 49
        // of 100 is refused, 50 of 100 goes through.
        if (me->m_iHP * 2 < me->m_iHPMax)
            AddMessage(GetText(1903), kMagenta);
        else
            SendPayload(PacketWriter(0x48).U8(0x00));
        break;
    case 8002:
        if (m_pUIExitMenu)
            m_pUIExitMenu->SetVisible(true);
        break;
    case 8003:
    case 8004:
    case 8005:
    case 8006:
    case 8007:
    case 8008:
        if (me->m_eState == PSA_STAND && me->m_eStateMove == PSM_STOP)
            sendStateChange(0x04, static_cast<std::uint16_t>(text <= 8005 ? text - 8002 : text - 8006 + 11));
        break;
    case 8009:
        // The time is reset only when the request is really sent, so a refused try doesn't
        // lengthen the wait. The 5 in the refusal is fixed, equal to 300 seconds in minutes and
        // not the time left; it has to change together with kRequestInterval.
        if (m_fRequest37Elapsed > kRequestInterval) {
            SendPayload(PacketWriter(0x37));
            m_fRequest37Elapsed = 0.0f;
            AddMessage(GetText(6525), kYellow);
        } else {
            AddMessage(format_text_resource(6526, 5), kYellow);
        }
        break;
    case 8200: RequestTradeWithTarget(target); break;
    case 8400:
        // The call that picks the text also sends the request: its result decides between 3411 and
        // 3412.
        if (target)
            AddMessage(target->m_szName + GetText(MsgSend_PartyOrForceCreate(target->m_szName) ? 3411 : 3412), kYellow);
        break;
    case 8401: MsgSend_PartyOrForceLeave(); break;
    case 8402:
        if (m_pUIPartyBBS) {
            // One command serves as a switch: it takes the own entry off the board if the
            // character is recruiting and puts it there if not.
            if (me->m_bRecruitParty)
                m_pUIPartyBBS->MsgSend_UnregisterSelf();
            else
                m_pUIPartyBBS->MsgSend_RegisterSelf();
        }
        break;
    case 8600:
        // Values 1 and 2 may send this one, while 8602 and 8606 below ask for exactly 1. The own
        // target id is sent as it stands, without the test for a living user that target went
        // through.
        if (me->m_byClanBar == 1 || me->m_byClanBar == 2)
            SendPayload(PacketWriter(0x3C).U8(0x02).U16(static_cast<std::uint16_t>(me->m_iIDTarget)));
        break;
    case 8601: SendPayload(PacketWriter(0x3C).U8(0x03)); break;
    case 8602:
        if (me->m_byClanBar == 1)
            MsgSend_ClanRemove(command.Word(2));
        break;
    case 8606:
        if (me->m_byClanBar == 1)
            MsgSend_ClanAppoint(command.Word(2));
        break;
    case 9000: sendStateChange(0x05, 0); break;
    case 9001: sendStateChange(0x05, 255); break;
    case 9002:
    case 9003:
    case 9004:
        // The kind is taken from the text number: 9002 gives 1, 9003 gives 2 and 9004 gives 3. The
        // amount comes from word 2.
        MsgSend_Weather(static_cast<unsigned>(text - 9001), static_cast<unsigned>(ChatCommandNumber(command.Word(2))));
        break;
    case 9005:
        // Only the last two of the five fields are filled, from words 2 and 3.
        SendPayload(PacketWriter(0x13).U16(0).U16(0).U16(0)
                        .U16(static_cast<std::uint16_t>(ChatCommandNumber(command.Word(2))))
                        .U16(static_cast<std::uint16_t>(ChatCommandNumber(command.Word(3)))));
        break;
    case 9006: SendPayload(PacketWriter(0x36)); break;
    case 9007:
        // Written directly and not through MsgSend_Chat, so the tests for empty and overlong text
        // are repeated here.
        if (!command.rest.empty() && command.rest.size() <= kMaxChatBytes)
            SendPayload(PacketWriter(0x10).U8(ChatAnnouncement).String16(command.rest));
        break;
    case 9008:
    case 9009:
    case 9010:
    case 9011: {
        const std::string& name = command.Word(2);
        if (!name.empty() && name.size() <= kMaxAdminNameBytes)
            SendPayload(PacketWriter(0x40).U8(static_cast<std::uint8_t>(text - 9007)).String16(name));
        break;
    }
    default:
        // These go out as normal chat with the command word still in the line, so it is up to the
        // server to act on them. The rank is tested first, so that other players see a message
        // instead of sending the line.
        if (text >= 9400 && text <= 9407) {
            if (me->m_byRank == 1)
                MsgSend_Chat(ChatNormal, line);
            else
                AddMessage("Only the King can use this command.", kYellow);
        }
        break; // the other words are known and do nothing
    }
}

// All refusals come before the first message or packet, so a refused request leaves no trace on
// the server or in the trade state. The target is null when the own target id isn't a living user.
void CGameProcMain::RequestTradeWithTarget(CPlayerOther* target)
{
    CPlayerMySelf* me = OwnPlayer;
    if (!me || !target)
        return;
    if (m_pSubProcPerTrade && m_pSubProcPerTrade->RefuseRequestWhileBusy())
        return; // a second request would drop the running trade with its offers
    // The reach grows with the target's size: at a height of 1.8 the distance must be below 6.8.
    if ((target->Position() - me->Position()).Length() >= target->Height() + 5.0f)
        return;
    if (m_pUITransactionDlg && m_pUITransactionDlg->IsVisible())
        return;
    // Trade between nations needs the zone's permission; within the own nation the flag doesn't
    // matter.
    if (target->m_eNation != me->m_eNation && !me->m_byZoneTradeOtherNation)
        return;
    AddMessage(target->m_szName + GetText(3503), kYellow);
    MsgSend_PerTradeReq(target->m_iID, 1);
    // The windows are of different classes, so the casts give the list one common type. They are
    // hidden only after the request has gone out.
    for (CR4UIBase* window : {static_cast<CR4UIBase*>(m_pUINpcEvent), static_cast<CR4UIBase*>(m_pUIQuestTalk),
                              static_cast<CR4UIBase*>(m_pUIQuestMenu)})
        if (window && window->IsVisible())
            window->SetVisible(false);
    // Passes on the partner's id and name, so the trade process knows whom the request went to.
    if (m_pSubProcPerTrade)
        m_pSubProcPerTrade->EnterRequestSent(target->m_iID, target->m_szName);
}
