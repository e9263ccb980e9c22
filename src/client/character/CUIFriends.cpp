/*
 * Keeps the friends in a map sorted by name and draws one page of it as coloured rows. Load fills
 * the map from the names in the friends file, AddFriend adds to it, and MsgRecv_FriendStatus
 * writes id and flags into entries already there. RefreshList rebuilds the rows from the map, and
 * MsgSend_FriendStatusRequest takes its names from those rows, so the rows must be redrawn before
 * a request is sent. ReceiveMessage ties the buttons to these steps.
 */
#include "client/character/CUIFriends.h"

#include "R4Base/base/BasePath.h"
#include "R4Base/log/Clock.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/Packet.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOther.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "platform/base/Paths.h"

#include <fstream>
#include <iterator>

// A global rather than a member, so the refresh button's wait carries on when the window deletes
// the page and makes a new one.
float FriendStatusRequestTime = 0.0f;

namespace {

constexpr std::uint32_t kMessageColour = 0xFFFFFF00;

// Appends the low 16 bits, low byte first: 300 (0x012C) goes out as 2C 01.
void PutU16(std::vector<std::uint8_t>& out, std::size_t v)
{
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}

// A part of the friends file's name; the whole name is one component ending in ".txt", so only a
// separator, a drive colon or a control byte (a zero would cut the name) could take it elsewhere.
bool SafeFilePart(const std::string& part)
{
    for (const char ch : part) {
        // Compared as unsigned, so bytes from 0x80 up, as in names with non-ASCII letters, pass
        // instead of counting as negative and falling below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

} // namespace

CUIFriends::CUIFriends() = default;

CUIFriends::~CUIFriends() = default;

std::string CUIFriends::FriendsFileName(const std::string& account, const std::string& server)
{
    if (!SafeFilePart(account) || !SafeFilePart(server))
        return {};
    return account + "_" + server + ".txt";
}

// The length test runs before the line end is cut off. "Bob\r\n" has 5 bytes and yields "Bob",
// while "Al\n" has 3 and is skipped. With CR LF, the longest name that passes has 20 bytes.
std::vector<std::string> CUIFriends::ParseFriendsFile(const std::string& bytes)
{
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // One read of at most 255 bytes that ends after a line feed.
        std::size_t end = pos;
        // The line feed is taken into the piece, so it counts towards the length. A longer line is
        // split: 300 bytes become pieces of 255 and 45, both over 22 and therefore skipped.
        while (end < bytes.size() && end - pos < 255) {
            if (bytes[end++] == '\n')
                break;
        }
        std::string piece = bytes.substr(pos, end - pos);
        pos = end;
        if (piece.size() < 4 || piece.size() > 22)
            continue;
        // When no CR or LF is found, find gives npos and substr keeps the whole piece.
        piece = piece.substr(0, piece.find('\r'));
        piece = piece.substr(0, piece.find('\n'));
        if (!piece.empty())
            names.push_back(std::move(piece));
    }
    return names;
}

bool CUIFriends::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pList_Friends = FindChildList("List_Friends");
    m_pString_Page = FindChildString("String_Page");
    m_pBtn_Page_Down = FindChildButton("Btn_Page_Down");
    m_pBtn_Page_Up = FindChildButton("Btn_Page_Up");
    m_pBtn_Refresh = FindChildButton("Btn_Refresh");
    m_pBtn_Party = FindChildButton("Btn_Party");
    m_pBtn_Whisper = FindChildButton("Btn_Whisper");
    m_pBtn_Add = FindChildButton("Btn_Add");
    m_pBtn_Delete = FindChildButton("Btn_Delete");

    // The account and server names are read at this moment only, so both must be set before the
    // page loads.
    const std::string account = TheMainProcHost().AccountName(), server = TheMainProcHost().GameServerName();
    const std::string name = FriendsFileName(account, server);
    if (name.empty()) {
        WriteLog("CUIFriends: friends file name refused (account or server name not a plain file name)");
        return true;
    }
    // Opened as binary so that a CR stays in the bytes; ParseFriendsFile counts it in the length
    // it tests.
    std::ifstream in(platform::ResolveExisting(platform::WidenPath(BasePath + name)), std::ios::binary);
    if (!in)
        return true; // no friends file yet
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& friendName : ParseFriendsFile(bytes)) {
        __FriendInfo info;
        info.name = friendName;
        // emplace leaves an existing entry alone, so a repeated name is kept once and a friend
        // already in the map keeps its id and status.
        m_Friends.emplace(friendName, info);
    }
    RefreshList();
    return true;
}

void CUIFriends::RefreshList()
{
    if (!m_pList_Friends)
        return;
    // The selection is remembered by row number, not by name. After a deletion the same row is
    // selected again, now holding the friend who moved up, or none when that row is gone.
    const int selected = m_pList_Friends->Selection();
    m_pList_Friends->ClearItems();
    const int count = int(m_Friends.size());
    // A page with nothing to show stops here, with the selection the emptied list has (the first line).
    if (count <= 0 || m_iPage < 0 || m_iPage > count / kPerPage || m_iPage * kPerPage >= count)
        return;
    if (m_pString_Page)
        m_pString_Page->SetStringAsInt(m_iPage + 1);
    // The map's order is the display order; page 2 starts at the entry with index 20.
    auto it = std::next(m_Friends.begin(), m_iPage * kPerPage);
    for (int n = 0; n < kPerPage && it != m_Friends.end(); ++n, ++it) {
        const int index = m_pList_Friends->AddString(it->first);
        if (index < 0)
            continue;
        const __FriendInfo& f = it->second;
        // Offline is tested first, so the party colour appears only on a friend who is also
        // online.
        m_pList_Friends->SetItemColor(index, !f.online ? kOffline : (f.inParty ? kInParty : kOnline));
    }
    m_pList_Friends->SetSelection(selected < m_pList_Friends->ItemCount() ? selected : -1);
}

// Sends 0x49, the row count as 16 bits, then a 16-bit length and the bytes of each name. Only the
// page on display is asked about, since the names come from the list's rows.
void CUIFriends::MsgSend_FriendStatusRequest(bool fromRefreshButton)
{
    const float now = GetTimeSeconds();
    // With the last request at 10.0, a press at 12.9 is ignored and one at 13.0 goes through.
    // Requests from a page turn or tab change skip this test but still set the time, so they hold
    // the button back too.
    if (fromRefreshButton && now < FriendStatusRequestTime + kRefreshSeconds)
        return;
    FriendStatusRequestTime = now;
    if (m_Friends.empty() || !m_pList_Friends || m_pList_Friends->ItemCount() <= 0)
        return;
    std::vector<std::uint8_t> out{0x49};
    PutU16(out, std::size_t(m_pList_Friends->ItemCount()));
    for (int i = 0; i < m_pList_Friends->ItemCount(); ++i) {
        std::string name;
        m_pList_Friends->GetString(i, name);
        PutU16(out, name.size());
        out.insert(out.end(), name.begin(), name.end());
    }
    ThePlayerHost().Send(out.data(), int(out.size()));
}

// Ends after the announced number of records or when the bytes run out, whichever comes first.
// Entries updated before a break keep their new status and are still drawn.
void CUIFriends::MsgRecv_FriendStatus(Packet& packet)
{
    const int count = packet.ReadInt16();
    for (int i = 0; i < count && packet.Remaining() > 0; ++i) {
        const int length = packet.ReadInt16();
        std::string name;
        if (length < 0 || !packet.ReadString(name, length))
            break; // a negative or cut-off name ends the reply
        // Id and flags are read before the name is looked up, so an unknown name still moves the
        // read position on to the next record.
        const int id = packet.ReadInt16();
        const std::uint8_t flags = packet.ReadUInt8();
        const auto it = m_Friends.find(name);
        if (it == m_Friends.end())
            continue;
        it->second.id = id;
        // Bit 0 is online and bit 1 is in a party: flags of 3 set both, 1 only online.
        it->second.online = flags & 0x01;
        it->second.inParty = (flags >> 1) & 0x01;
    }
    RefreshList();
}

// Refuses an empty or already listed name. It changes the map only; the row appears at the next
// RefreshList.
bool CUIFriends::AddFriend(const std::string& name, int id, bool online)
{
    if (name.empty() || m_Friends.count(name))
        return false;
    __FriendInfo info;
    info.name = name;
    info.id = id;
    info.online = online ? 1 : 0;
    m_Friends.emplace(name, info);
    return true;
}

bool CUIFriends::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return false;
    const auto selectedName = [this]() {
        std::string name;
        if (m_pList_Friends)
            m_pList_Friends->GetString(m_pList_Friends->Selection(), name);
        return name;
    };
    if (sender == m_pBtn_Page_Up || sender == m_pBtn_Page_Down) {
        // 25 friends give 25 / 10 + 1 = 3 pages, numbered 0 to 2. The new page is clamped to that
        // range, so a press at either end changes nothing and sends nothing.
        const int pages = int(m_Friends.size()) / kPerPage + 1;
        int page = m_iPage + (sender == m_pBtn_Page_Up ? -1 : 1);
        if (page < 0)
            page = 0;
        if (page >= pages)
            page = pages - 1;
        if (page != m_iPage) {
            m_iPage = page;
            // Must come before the request, which reads the names of the new page from the rows.
            RefreshList();
            MsgSend_FriendStatusRequest(false);
        }
    } else if (sender == m_pBtn_Refresh) {
        MsgSend_FriendStatusRequest(true);
    } else if (sender == m_pBtn_Add) {
        // The friend to add is the player currently targeted; without an own player, a manager or
        // a matching player, the press does nothing.
        CPlayerOther* user =
            OwnPlayer && OtherPlayerMgr ? OtherPlayerMgr->UserGetByID(OwnPlayer->m_iIDTarget, false) : nullptr;
        if (user && AddFriend(user->m_szName, user->m_iID, true) && user->m_szName.size() <= 20) {
            // The same layout as the status request with a count of one, so just the new friend is
            // asked about.
            std::vector<std::uint8_t> out{0x49, 0x01, 0x00};
            PutU16(out, user->m_szName.size());
            out.insert(out.end(), user->m_szName.begin(), user->m_szName.end());
            ThePlayerHost().Send(out.data(), int(out.size()));
        }
    } else if (sender == m_pBtn_Delete) {
        // An empty selection erases nothing, because neither the file parser nor AddFriend lets an
        // empty name into the map.
        if (m_Friends.erase(selectedName()) > 0)
            RefreshList();
    } else if (sender == m_pBtn_Whisper) {
        TheMainProcHost().MsgSend_ChatSelectTarget(selectedName());
    } else if (sender == m_pBtn_Party) {
        const std::string name = selectedName();
        // The list's text is checked against the map, so an invitation goes out only for a name
        // that is still a friend.
        if (m_Friends.count(name)) {
            const bool sent = TheMainProcHost().MsgSend_PartyOrForceCreate(name);
            ThePlayerHost().AddMessage(name + GetText(sent ? 3411 : 3412), kMessageColour);
        }
    }
    return false;
}
