// Clan packets: the clan family (0x3C) with its results of creating, joining, leaving, removing and
// appointing, clan-wide changes of grade, cloak, ranking places and the king, the sub-opcodes of the clan
// windows, and the clan list (0x3E); and the three clan requests of the main procedure.
//
// Requests: [0x3C][0x11][u8 answer][i16 inviter][i16 clan] (the invitation's answer), [0x3C][0x04 remove or
// 0x0A appoint][u16 length][name]. Strings on the wire are a u16 length and the bytes.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIVarious.h"
#include "client/clan/CUIClanBank.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/clan/CUIMantleShop.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/net/Packet.h"
#include "client/npc/CUIInn.h"
#include "client/net/PacketWriter.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/players/ClanSymbols.h"
#include "client/players/PlayerHost.h"
#include "client/ranking/CUIRankings.h"
#include "client/ui/CUIMessageBox.h"

namespace {

// Applies the server's clan results to the game. MsgRecv_Clan reads the sub-opcode, and the
// handler it picks reads the remaining fields in wire order and decides by user id or clan id
// whether they concern the own character or others. Changes to the own character are stored in
// OwnPlayer first and the windows are refreshed afterwards, because the refresh helpers read their
// values from there. MsgRecv_ClanList is a separate entry for the clan list packets. The requests
// at the end go out through SendPayload, and the invitation's answer uses the two ids kept by
// MsgRecv_ClanJoinRequest.
constexpr std::uint8_t kClan = 0x3C;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
// Counted in bytes, not characters; SendClanName refuses anything longer.
constexpr std::size_t kMaxMemberName = 60;

// The byte after the opcode. Some values serve both directions: kRemove, kAppoint, kInvitation and
// kMemberList are also written into requests.
enum ClanSub : std::uint8_t {
    kCreate = 0x01,
    kJoin = 0x02,
    kWithdraw = 0x03,
    kRemove = 0x04,
    kDisband = 0x05,
    kAppoint = 0x0A,
    kGradeList = 0x0C,
    kMemberList = 0x0D,
    kDutyChange = 0x10,
    kInvitation = 0x11,
    kSymbolVersion = 0x19,
    kSymbolUpload = 0x1A,
    kMantleOpen = 0x1B,
    kSymbolData = 0x23,
    kCloak = 0x24,
    kMantleResult = 0x41,
    kRankingPlaces = 0x46,
    kRankings = 0x47,
    kBank = 0x48,
    kKing = 0x49,
};

void ClanText(int text) { ThePlayerHost().AddMessage(GetText(text), kYellow); }

// A living user, or any user with dead ones included.
CPlayerOther* User(int id, bool aliveOnly) { return OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(id, aliveOnly) : nullptr; }

// Empties the clan name and zeroes grade and rank, but passes on the clan id it is given. The duty
// in m_byClanBar is not touched, so callers that need it changed set it themselves.
void ResetClanLook(CPlayerBase& character, int clanId) { character.SetClanAddOn(clanId, "", 0, 0); }

// A u16 length and the name; a name that runs past the packet stays that many zero bytes (ok false).
std::string ReadName(Packet& packet, bool* ok = nullptr)
{
    std::string name;
    // The length is an argument of ReadString, so it is taken from the packet before the bytes of
    // the name are.
    const bool read = packet.ReadString(name, packet.ReadUInt16());
    if (ok)
        *ok = read;
    return name;
}

// The clan texts of refused joins, removals and appointments (0: none).
int JoinRefusalText(std::uint8_t result, bool join)
{
    // The callers deal with 0, 1 and anything above 12 before they come here. Result 11 has a text
    // for joins only: a refused join gives 6522, while a refused removal or appointment gives 0
    // and prints nothing.
    switch (result) {
    case 2: return 6518;
    case 3: return 6517;
    case 4: return 6516;
    case 5: return 6515;
    case 6: return 6514;
    case 7: return 6513;
    case 8: return 6512;
    case 9: return 6519;
    case 10: return 6520;
    case 11: return join ? 6522 : 0;
    case 12: return 6523;
    default: return 0;
    }
}

} // namespace

// --- dispatch ---

void CGameProcMain::MsgRecv_Clan(Packet& packet)
{
    // The sub-opcode is consumed here, so a handler starts at the byte behind it. Only the symbol
    // handler gets it passed on, because three sub-opcodes share that handler.
    const std::uint8_t sub = packet.ReadUInt8();
    switch (sub) {
    case kCreate: MsgRecv_ClanCreate(packet); break;
    // Joining and removing have the same packet layout and share one handler; the flag tells them
    // apart.
    case kJoin: MsgRecv_ClanJoin(packet, false); break;
    case kRemove: MsgRecv_ClanJoin(packet, true); break;
    case kWithdraw: MsgRecv_ClanWithdraw(packet); break;
    case kDisband: MsgRecv_ClanDisband(packet); break;
    case kAppoint: MsgRecv_ClanAppoint(packet); break;
    case kGradeList:
        MsgRecv_ClanGradeList(packet);
        // Also the answer to the clan list's page request, which waits for it.
        if (m_pUIClanList)
            m_pUIClanList->OnPageAnswer();
        break;
    case kMemberList:
        // The condition itself consumes the status byte, so the page starts reading at the field
        // behind it. Any status but 1 leaves the page as it is.
        if (packet.ReadUInt8() == 1 && m_pUIVar && m_pUIVar->ClanPage())
            m_pUIVar->ClanPage()->MsgRecv_MemberList(packet);
        break;
    case kDutyChange: MsgRecv_ClanDutyChange(packet); break;
    case kInvitation: MsgRecv_ClanJoinRequest(packet); break;
    case kSymbolVersion:
    case kSymbolUpload:
    case kSymbolData: MsgRecv_ClanSymbol(sub, packet); break;
    case kMantleOpen: MsgRecv_ClanMantle(packet); break;
    case kCloak: MsgRecv_ClanCloak(packet); break;
    case kMantleResult: MsgRecv_ClanMantleResult(packet); break;
    case kRankingPlaces: MsgRecv_ClanRankingPlaces(packet); break;
    case kRankings:
        if (m_pUIRankings)
            m_pUIRankings->MsgRecv_Rankings(packet);
        break;
    case kBank:
        if (m_pUIClanBank)
            m_pUIClanBank->MsgRecv_ClanBank(packet);
        break;
    case kKing: MsgRecv_ClanKing(packet); break;
    default: break;
    }
}

// --- helpers ---

void CGameProcMain::RefreshClanPage()
{
    // Empties the member list and asks the server for it again; the answer returns through
    // MsgRecv_Clan as kMemberList. A hidden page is skipped and sends nothing. Callers must have
    // stored the new duty before, since the admin buttons are set from m_byClanBar.
    CUIClanPage* page = m_pUIVar ? m_pUIVar->ClanPage() : nullptr;
    if (!page || !page->IsVisible() || !OwnPlayer)
        return;
    page->Members().clear();
    SendPayload(PacketWriter(kClan).U8(kMemberList));
    page->EnableAdminButtons(OwnPlayer->m_byClanBar);
}

// Shows the own gold again in whichever of the three windows is open. The new amount must already
// be in m_iGold, which is what the trade window is handed.
void CGameProcMain::RefreshGoldWindows()
{
    if (m_pUIInventory && m_pUIInventory->IsVisible())
        m_pUIInventory->GoldUpdate();
    if (m_pUITransactionDlg && m_pUITransactionDlg->IsVisible())
        m_pUITransactionDlg->GoldUpdate();
    PerTradeWindow* trade = m_pSubProcPerTrade ? m_pSubProcPerTrade->TradeWindow() : nullptr;
    if (trade && trade->IsVisible() && OwnPlayer)
        trade->ShowOwnGold(OwnPlayer->m_iGold);
}

// --- the results ---

void CGameProcMain::MsgRecv_ClanCreate(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    // Keeps the result within the nine entries of kTexts below, whose indices are 0 to 8.
    if (result > 8)
        return;
    // This result asks for a name rather than ending the attempt: it opens the name window and
    // leaves the character unchanged.
    if (result == 3) {
        if (m_pUICreateClanName)
            m_pUICreateClanName->Open(6508);
        return;
    }
    if (result != 1) {
        // Indexed by the result, so 4 gives 6501 and 8 gives 6527. Entries 1 and 3 are 0 only as
        // fillers, since both results are handled outside the table. Unlike in the join results, 0
        // has a text here.
        static constexpr int kTexts[] = {6504, 0, 6500, 0, 6501, 6503, 6504, 6502, 6527};
        CUIInn::PostTextMessageBox(kTexts[result]);
        return;
    }
    // Each field is read in a statement of its own, because the order of the reads has to match
    // the order on the wire.
    const std::int16_t userId = packet.ReadInt16();
    const std::int16_t clanId = packet.ReadInt16();
    const std::string name = ReadName(packet);
    const std::uint8_t grade = packet.ReadUInt8();
    const std::uint8_t rank = packet.ReadUInt8();
    const std::uint32_t gold = packet.ReadUInt32();
    CPlayerMySelf* me = OwnPlayer;
    if (me && userId == me->m_iID) {
        CUIInn::PostTextMessageBox(6505);
        // The packet carries the new total, not the price. It is stored before the gold windows
        // are refreshed from it.
        me->m_iGold = static_cast<std::int32_t>(gold);
        RefreshGoldWindows();
        // The founder gets duty 1. It has to be set before RefreshClanPage, which enables the
        // admin buttons by it.
        me->m_byClanBar = 1;
        me->SetClanAddOn(clanId, name, grade, rank);
        if (m_pUIVar && m_pUIVar->ClanPage())
            m_pUIVar->ClanPage()->UpdateClanInfo();
        RefreshClanPage();
    } else if (CPlayerOther* user = User(userId, true)) {
        // For another user only the clan look matters; the gold in the packet is dropped. A user
        // who is not found among the living ones is left out.
        user->SetClanAddOn(clanId, name, grade, rank);
    }
}

void CGameProcMain::MsgRecv_ClanJoin(Packet& packet, bool remove)
{
    const std::uint8_t result = packet.ReadUInt8();
    // 1 is success and 2 to 12 are refusals; anything else ends here without a message.
    if (result == 0 || result > 12)
        return;
    if (result != 1) {
        // The flag is turned round because the helper asks whether this was a join, which decides
        // if result 11 has a text.
        if (const int text = JoinRefusalText(result, !remove))
            ClanText(text);
        return;
    }
    const std::int16_t userId = packet.ReadInt16();
    const std::int16_t clanId = packet.ReadInt16();
    const std::uint8_t duty = packet.ReadUInt8();
    const std::string name = ReadName(packet);
    const std::uint8_t grade = packet.ReadUInt8();
    const std::uint8_t rank = packet.ReadUInt8();
    CPlayerMySelf* me = OwnPlayer;
    // The own character takes the duty, clan, name, grade and rank just as the packet gives them,
    // for a join and a removal alike. The remove flag only matters for other users: their name,
    // grade and rank are cleared, while the packet's clan id is handed on.
    if (me && userId == me->m_iID) {
        me->m_byClanBar = duty;
        me->SetClanAddOn(clanId, name, grade, rank);
        if (m_pUIVar && m_pUIVar->ClanPage())
            m_pUIVar->ClanPage()->UpdateClanInfo();
        ClanText(6511);
        RefreshClanPage();
    } else if (CPlayerOther* user = User(userId, true)) {
        if (remove)
            ResetClanLook(*user, clanId);
        else
            user->SetClanAddOn(clanId, name, grade, rank);
    }
}

void CGameProcMain::MsgRecv_ClanWithdraw(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    if (result == 0 || result > 12)
        return;
    if (result != 1) {
        // Results 2 to 10 share one text, 12 has its own, and 11 is passed over in silence.
        if (result <= 10)
            ClanText(6510);
        else if (result == 12)
            ClanText(6523);
        return;
    }
    const std::int16_t userId = packet.ReadInt16();
    CPlayerMySelf* me = OwnPlayer;
    if (me && userId == me->m_iID) {
        // Clan id and duty come in the same order for everyone, but they are read inside the two
        // branches: here they go straight into the own character, below the id serves only to
        // reset the other user's look.
        me->m_iClanID = packet.ReadInt16();
        me->m_byClanBar = packet.ReadUInt8();
        if (m_pUIVar && m_pUIVar->ClanPage())
            m_pUIVar->ClanPage()->UpdateClanInfo();
        ResetClanLook(*me, me->m_iClanID);
        ClanText(6509);
        RefreshClanPage();
    } else {
        const std::int16_t clanId = packet.ReadInt16();
        // The duty is read and dropped, as nothing here keeps the duty of another user.
        packet.ReadUInt8();
        if (CPlayerOther* user = User(userId, true))
            ResetClanLook(*user, clanId);
    }
}

void CGameProcMain::MsgRecv_ClanAppoint(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    if (result == 0 || result > 12)
        return;
    if (result != 1) {
        // Passing false keeps result 11 silent, as for removals.
        if (const int text = JoinRefusalText(result, false))
            ClanText(text);
        return;
    }
    // No user id is sent with this result, so clan and duty are stored in the own character
    // without a comparison.
    const std::int16_t clanId = packet.ReadInt16();
    const std::uint8_t duty = packet.ReadUInt8();
    if (CPlayerMySelf* me = OwnPlayer) {
        me->m_iClanID = clanId;
        me->m_byClanBar = duty;
    }
    if (m_pUIVar && m_pUIVar->ClanPage())
        m_pUIVar->ClanPage()->UpdateClanInfo();
    ClanText(6511);
    RefreshClanPage();
}

void CGameProcMain::MsgRecv_ClanDisband(Packet& packet)
{
    const std::uint8_t result = packet.ReadUInt8();
    CPlayerMySelf* me = OwnPlayer;
    if (result == 1) {
        // The list entry is found by the own clan id, so this has to come before the look is reset
        // with id 0 below.
        if (m_pUIClanList && me)
            m_pUIClanList->ClanInfoDelete(me->m_iClanID);
        ClanText(6509);
    }
    if (!me)
        return;
    me->m_byClanBar = 0;
    ResetClanLook(*me, 0);
    if (m_pUIVar && m_pUIVar->ClanPage())
        m_pUIVar->ClanPage()->UpdateClanInfo();
}

void CGameProcMain::MsgRecv_ClanGradeList(Packet& packet)
{
    const std::int16_t count = packet.ReadInt16();
    // A negative count ends here too. The dispatcher still tells the clan list that its page was
    // answered, so an empty answer ends the wait as well.
    if (count < 1)
        return;
    struct Grade {
        std::int16_t clan;
        std::uint8_t grade, rank;
    };
    // Entries are 4 bytes: a count beyond what the packet holds stops at its end.
    const std::size_t entries = std::min<std::size_t>(std::size_t(count), packet.Remaining() / 4);
    // With a count of 10 and 22 bytes left, 22 / 4 gives 5 entries; the last 2 bytes stay unread.
    // The memory used is thus bounded by the packet and not by the count it claims.
    std::vector<Grade> grades(entries);
    for (Grade& g : grades) {
        g.clan = packet.ReadInt16();
        g.grade = packet.ReadUInt8();
        g.rank = packet.ReadUInt8();
    }
    // One rule for the own character and the others: look up the character's clan in the list and
    // apply its grade and rank.
    auto apply = [&grades](CPlayerBase& character, const std::string& clanName) {
        // Characters without a clan have an id of 0 or less and must not match an entry that
        // happens to carry the same id.
        if (character.m_iClanID <= 0)
            return;
        for (const Grade& g : grades)
            if (g.clan == character.m_iClanID) {
                // Entries carry no name, so the character's present one is handed back in to keep
                // it. The first matching entry wins; a second one for the same clan is ignored.
                character.SetClanAddOn(character.m_iClanID, clanName, g.grade, g.rank);
                return;
            }
    };
    if (OtherPlayerMgr)
        for (const auto& [id, user] : OtherPlayerMgr->Users())
            if (user)
                apply(*user, user->m_szClanName);
    if (OwnPlayer)
        apply(*OwnPlayer, OwnPlayer->m_szClanName);
}

void CGameProcMain::MsgRecv_ClanDutyChange(Packet& packet)
{
    // Only a successful change has an effect; other results show no message.
    if (packet.ReadUInt8() != 1)
        return;
    const std::int16_t userId = packet.ReadInt16();
    const std::int16_t clanId = packet.ReadInt16();
    const std::uint8_t duty = packet.ReadUInt8();
    CPlayerMySelf* me = OwnPlayer;
    if (me && userId == me->m_iID) {
        me->m_iClanID = clanId;
        me->m_byClanBar = duty;
        if (m_pUIVar && m_pUIVar->ClanPage())
            m_pUIVar->ClanPage()->UpdateClanInfo();
        // Clan id 0 means the character no longer belongs to a clan, so name, grade and rank go as
        // well. For another user that is the only case acted on, since a changed duty within a
        // clan is not stored for others.
        if (clanId == 0)
            ResetClanLook(*me, 0);
    } else if (clanId == 0) {
        if (CPlayerOther* user = User(userId, true))
            ResetClanLook(*user, 0);
    }
}

void CGameProcMain::MsgRecv_ClanJoinRequest(Packet& packet)
{
    if (packet.ReadUInt8() != 1)
        return;
    // Kept in members because the player answers the box later; MsgSend_ClanJoinReply sends both
    // ids back. A further invitation overwrites them, so the reply then names the latest one.
    m_iClanInviterId = packet.ReadInt16();
    m_iClanInviteClanId = packet.ReadInt16();
    const std::string name = ReadName(packet);
    MessageBoxPost(format_text_resource(6521, name), "", CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_CLAN_JOIN);
}

void CGameProcMain::MsgRecv_ClanMantle(Packet& packet)
{
    // Reads past a 16-bit field that is not used.
    packet.ReadUInt16();
    CUIMantle* mantle = m_pUIMantle;
    if (!mantle)
        return;
    // The table is loaded when the window is first opened. The flag takes the result of the load,
    // so after a failure the next opening tries again.
    if (!mantle->CloakTableLoaded)
        mantle->CloakTableLoaded = mantle->CloakTable().LoadFromFile("Data\\Cloak.tbl");
    // The shop is hidden first, so the window does not come up with a shop left open from before.
    mantle->Shop().SetVisible(false);
    mantle->SetVisible(true);
}

void CGameProcMain::MsgRecv_ClanCloak(Packet& packet)
{
    const std::int16_t clanId = packet.ReadInt16();
    const std::uint8_t kind = packet.ReadUInt8();
    const std::int16_t cloak = packet.ReadInt16();
    // Matched by clan id and not by user id, because a cloak belongs to the whole clan. The kind
    // is stored for the own character only, and the shop is refreshed after both values are in
    // place.
    if (CPlayerMySelf* me = OwnPlayer; me && me->m_iClanID == clanId) {
        me->m_byClanKind = kind;
        me->SetCloak(cloak);
        if (m_pUIMantle && m_pUIMantle->Shop().IsVisible())
            m_pUIMantle->Shop().Refresh();
    }
    if (OtherPlayerMgr)
        for (const auto& [id, user] : OtherPlayerMgr->Users())
            if (user && user->m_iClanID == clanId)
                user->SetCloak(cloak);
}

void CGameProcMain::MsgRecv_ClanMantleResult(Packet& packet)
{
    const std::uint8_t code = packet.ReadUInt8();
    const std::int16_t cloak = packet.ReadInt16();
    const std::uint32_t gold = packet.ReadUInt32();
    // The full new amount, stored whatever the code says and before the inventory shows it. The
    // code is left for the shop to interpret.
    if (OwnPlayer)
        OwnPlayer->m_iGold = static_cast<std::int32_t>(gold);
    if (m_pUIInventory)
        m_pUIInventory->GoldUpdate();
    if (m_pUIMantle)
        m_pUIMantle->Shop().MsgRecv_Result(code, cloak);
}

void CGameProcMain::MsgRecv_ClanRankingPlaces(Packet& packet)
{
    // A negative count is harmless: the loop below does not run.
    const std::int16_t count = packet.ReadInt16();
    // Entries are 4 bytes: a count beyond what the packet holds stops at its end.
    for (std::int16_t i = 0; i < count && packet.Remaining() >= 4; ++i) {
        const std::int16_t id = packet.ReadInt16();
        const std::uint8_t first = packet.ReadUInt8();
        const std::uint8_t second = packet.ReadUInt8();
        // Dead users are included, so the places also reach a character that lies on the ground.
        CPlayerBase* character = OwnPlayer && id == OwnPlayer->m_iID ? static_cast<CPlayerBase*>(OwnPlayer) : User(id, false);
        // The entry has been read in full by now, so skipping an unknown id leaves the next one
        // aligned.
        if (!character)
            continue;
        character->m_iRank1 = first;
        character->m_iRank2 = second;
    }
}

void CGameProcMain::MsgRecv_ClanKing(Packet& packet)
{
    const std::int16_t id = packet.ReadInt16();
    const std::uint8_t flag = packet.ReadUInt8();
    CPlayerBase* character = nullptr;
    if (OwnPlayer && id == OwnPlayer->m_iID) {
        // The rank byte is kept for the own character only; the cloak flag below is set for anyone
        // who is found, dead users included.
        OwnPlayer->m_byRank = flag;
        character = OwnPlayer;
    } else {
        character = User(id, false);
    }
    if (!character)
        return;
    character->m_iSpecialCloak = flag;
    // The cloak code stays the same. The call is repeated so that SetCloak runs with the new flag
    // already stored.
    character->SetCloak(character->m_iCloakCode);
}

void CGameProcMain::MsgRecv_ClanList(Packet& packet)
{
    CUIClanList* list = m_pUIClanList;
    switch (packet.ReadUInt8()) {
    case 1: {
        const std::int16_t count = packet.ReadInt16();
        // The list stops at the packet's end: at an entry it does not hold whole.
        for (std::int16_t i = 0; i < count && packet.Remaining() >= 4; ++i) {
            // An entry has at least 4 bytes, the id and the name's length. With 5 bytes left and a
            // length of 3, only 1 byte of the name is there: the name is not whole, and the loop
            // ends without inserting it.
            const std::int16_t id = packet.ReadInt16();
            bool whole = false;
            const std::string name = ReadName(packet, &whole);
            if (!whole)
                break;
            if (list)
                list->ClanInfoInsert(id, name);
        }
        break;
    }
    case 2: {
        // A single new clan: the same fields as one entry of the full list, without a count.
        const std::int16_t id = packet.ReadInt16();
        const std::string name = ReadName(packet);
        if (list)
            list->ClanInfoInsert(id, name);
        break;
    }
    case 3:
        // The id is read in the initialiser, so it is consumed even when there is no list window.
        if (const std::int16_t id = packet.ReadInt16(); list)
            list->ClanInfoDelete(id);
        break;
    default: break;
    }
}

// --- requests ---

void CGameProcMain::MsgSend_ClanJoinReply(std::uint8_t answer)
{
    // Must follow an invitation, whose ids it returns. The casts keep the low 16 bits, so an id
    // received as -1 goes back as 0xFFFF.
    SendPayload(PacketWriter(kClan).U8(kInvitation).U8(answer).U16(static_cast<std::uint16_t>(m_iClanInviterId))
                    .U16(static_cast<std::uint16_t>(m_iClanInviteClanId)));
}

void CGameProcMain::SendClanName(std::uint8_t sub, const std::string& name)
{
    // A name of 60 bytes still goes out, one of 61 is logged and dropped. The caller is not told,
    // and an empty name passes this check.
    if (name.size() > kMaxMemberName) {
        WriteLog("Clan request 0x{:02X} refused: the member name is {} bytes long (at most {}).", sub, name.size(),
                 kMaxMemberName);
        return;
    }
    SendPayload(PacketWriter(kClan).U8(sub).String16(name));
}

// The result comes back under the same sub-opcode and is handled by MsgRecv_ClanJoin with its
// remove flag set.
void CGameProcMain::MsgSend_ClanRemove(const std::string& name) { SendClanName(kRemove, name); }

void CGameProcMain::MsgSend_ClanAppoint(const std::string& name) { SendClanName(kAppoint, name); }
