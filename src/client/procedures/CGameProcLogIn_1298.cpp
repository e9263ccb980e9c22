/*
 * Runs the login screen, from picking a login server to handing over to nation or character
 * selection. Init builds the window and connects to a login server taken at random from
 * Server.Ini; the replies then arrive through ProcessPacket and move the window from the account
 * form to the notices or the server list. ConnectToGameServer reuses the same GameSocket for the
 * chosen game server and starts the version check, whose answer triggers the game server login.
 * The nation that comes back decides the next procedure. Many steps test the window, the socket
 * and the player for null, so a packet can be handled when one of them is absent.
 */
#include "client/procedures/CGameProcLogIn_1298.h"

#include "client/app/ScreenFrame.h"
#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/app/ClientOptions.h"
#include "client/cursor/CGameCursor.h"
#include "client/net/CAPISocket.h"
#include "client/net/GameOpcode.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/procedures/CUILogIn_1298.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/base/Paths.h"
#include "platform/device/RenderDevice.h"
#include "platform/profile/ProfileFile.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

std::function<void(int)> CGameProcLogIn_1298::PostQuit;

namespace {

// Without a socket the bytes are dropped silently, so callers need no check of their own.
void SendBytes(const std::vector<std::uint8_t>& bytes)
{
    if (GameSocket)
        GameSocket->Send(bytes.data(), int(bytes.size()));
}

// Appends a 16-bit length, low byte first, and then the characters with no terminating zero. A
// string of 300 characters starts with the bytes 44 and 1, since 1 * 256 + 44 = 300.
void PutString(std::vector<std::uint8_t>& out, const std::string& s)
{
    out.push_back(std::uint8_t(s.size()));
    out.push_back(std::uint8_t(s.size() >> 8));
    out.insert(out.end(), s.begin(), s.end());
}

void Centre(CR4UIBase* element, int vw, int vh)
{
    if (!element)
        return;
    const UIRect& r = element->Region();
    // MoveBy takes an offset, so the current position is subtracted from the centred one. With a
    // viewport 1024 wide and an element 400 wide at left 100, the offset is 312 - 100 = 212.
    element->MoveBy((vw - r.Width()) / 2 - r.left, (vh - r.Height()) / 2 - r.top);
}

int LogInServerPort()
{
    return Options.LogInPort;
}

} // namespace

CGameProcLogIn_1298::CGameProcLogIn_1298() = default;

// The body runs before the members are destroyed, so the manager lets go of the window while it
// still exists. After Release the window pointer is null and this step is skipped.
CGameProcLogIn_1298::~CGameProcLogIn_1298()
{
    if (UIManager && m_pUILogIn)
        UIManager->BringToFront(nullptr);
}

void CGameProcLogIn_1298::Release()
{
    // The manager must drop its front window before m_pUILogIn is destroyed below, or it would be
    // left with a dangling pointer.
    if (UIManager)
        UIManager->BringToFront(nullptr);
    ReleaseBackgrounds();
    m_pUILogIn.reset();
}

void CGameProcLogIn_1298::Init()
{
    if (UIManager)
        UIManager->BringToFront(nullptr);
    // This seed serves both the choice of layout just below and the choice of server in
    // ConnectToLogInServer.
    std::srand(unsigned(std::time(nullptr)));
    const int r = std::rand();

    m_pUILogIn = std::make_unique<CUILogIn_1298>();
    m_pUILogIn->Init(UIManager);
    // The remainder plus one gives row 1 or 2, so one of two layouts is loaded. If the row is
    // missing, the window stays without a loaded layout and the group checks in Centre matter.
    if (const __TABLE_UI_RESRC* row = Tables().UIs.Find(std::uint32_t(r % 2 + 1)))
        m_pUILogIn->LoadFromFile(row->Column(118));

    if (EngineDevice) {
        const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
        const int vw = int(vp.width), vh = int(vp.height);
        Centre(m_pUILogIn.get(), vw, vh);
        // The window itself is stretched over the whole viewport, while its groups keep their size
        // and are centred one by one afterwards.
        m_pUILogIn->SetRect({0, 0, vw, vh});
        Centre(m_pUILogIn->GroupLogIn(), vw, vh);
        Centre(m_pUILogIn->GroupServerList(), vw, vh);
        for (int g = 0; g < 3; ++g)
            Centre(m_pUILogIn->GroupNotice(g), vw, vh);
    }

    // Backgrounds are loaded after the layout because LoadBackgrounds walks the window's children
    // to hide their images.
    ReleaseBackgrounds();
    LoadBackgrounds();

    // The previous track is deleted before the shared pointer is overwritten, as its handle would
    // otherwise be lost.
    SndMgr.DeleteMusic(ProcedureMusic);
    ProcedureMusic = SndMgr.CreateMusic("Snd\\Intro_Sound.mp3");
    if (ProcedureMusic) {
        ProcedureMusic->Looping(true);
        ProcedureMusic->Play(nullptr, 0.0f, 0.0f);
    }
    if (UIManager)
        UIManager->BringToFront(m_pUILogIn.get());

    // Connecting comes last because it puts the focus in the window's ID field and may post a
    // message box. Clearing the guard afterwards lets the first game server attempt through at
    // once.
    ConnectToLogInServer();
    m_fConnectGuard = 0.0f;
}

void CGameProcLogIn_1298::ConnectToLogInServer()
{
    const std::filesystem::path path = platform::ResolveExisting(platform::WidenPath(BasePath + "Server.Ini"));
    m_szRegistrationSite = platform::GetPrivateProfileString("Join", "Registration site", "", path).substr(0, 259);
    const int count = platform::GetPrivateProfileIntA("Server", "Count", 0, path);
    // The count is capped at kMaxLogInServers. A zero or negative count reads no entries and ends
    // in the message box below.
    const int read = count > kMaxLogInServers ? kMaxLogInServers : count;
    if (count > kMaxLogInServers)
        WriteLog("Server.Ini: {} servers listed, only the first {} are read.", count, kMaxLogInServers);
    m_LogInServers.clear();
    for (int i = 0; i < read; ++i)
        m_LogInServers.push_back(
            platform::GetPrivateProfileString("Server", fmt::format("IP{}", i), "", path).substr(0, kMaxAddressLength));

    // With 3 servers and a random value of 7 the pick is 7 % 3 = 1. The test for at least one
    // entry also avoids a division by zero, and -1 marks that nothing can be picked.
    const int pick = read >= 1 ? std::rand() % read : -1;
    // The order of the tests matters: a negative pick must be caught before it is used as an
    // index. An empty address counts as no server at all.
    if (pick < 0 || m_LogInServers[std::size_t(pick)].empty()) {
        MessageBoxPost("No server list", "LogIn Server fail", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_EXIT);
        return;
    }
    if (!GameSocket)
        return;
    // The flag is down only while Connect runs and goes up again before the result is examined, so
    // success and failure both leave it on.
    DisconnectNoticeEnabled = false;
    const int error = GameSocket->Connect(GameSocketPump, m_LogInServers[std::size_t(pick)], LogInServerPort());
    DisconnectNoticeEnabled = true;
    if (error != 0) {
        ReportServerConnectFailure("LogIn Server", error, CUIMessageBox::BEHAVIOR_EXIT);
        return;
    }
    if (m_pUILogIn && m_pUILogIn->EditID())
        m_pUILogIn->EditID()->SetFocus();
    // The request is the opcode alone; the answer is handled in RecvServerList.
    SendBytes({std::uint8_t(GameOpcode::ServerList)});
}

void CGameProcLogIn_1298::Tick()
{
    CGameProcedure::Tick();
    // Counts down the pause that ConnectToGameServer sets after a successful connection. It stops
    // at exactly zero, and at zero a new attempt is allowed.
    if (m_fConnectGuard > 0.0f) {
        m_fConnectGuard -= FrameTime;
        if (m_fConnectGuard < 0.0f)
            m_fConnectGuard = 0.0f;
    }
}

void CGameProcLogIn_1298::Render()
{
    DrawScreenFrame([this] {
        // The background is drawn first so that whatever the base class renders lies over it.
        if (const LogInBackground* background = CurrentBackground())
            background->Render();
        CGameProcedure::Render();
    });
}

void CGameProcLogIn_1298::ReleaseBackgrounds()
{
    m_Backgrounds[0].Release();
    m_Backgrounds[1].Release();
}

void CGameProcLogIn_1298::LoadBackgrounds()
{
    const std::filesystem::path folder = platform::ResolveExisting(platform::WidenPath(BasePath + "UI\\ashvale\\"));
    m_Backgrounds[0].LoadFirst(folder, "login_bg");
    m_Backgrounds[1].LoadFirst(folder, "server_bg");
    // With neither picture available the function leaves here and the layout keeps its own images.
    // One picture is enough to hide them, since CurrentBackground falls back to whichever exists.
    if (!m_pUILogIn || (!m_Backgrounds[0].HasTexture() && !m_Backgrounds[1].HasTexture()))
        return;
    int hidden = 0;
    for (CR4UIBase* child : m_pUILogIn->Children()) {
        // Images directly under the window are hidden whatever their size. Images one level deeper
        // are hidden only when they reach outside their parent, so artwork within a group stays.
        if (child->UIType() == UI_TYPE_IMAGE) {
            child->SetVisible(false);
            ++hidden;
            continue;
        }
        const UIRect& outer = child->Region();
        for (CR4UIBase* inner : child->Children()) {
            const UIRect& r = inner->Region();
            // Shared edges count as inside. For a parent spanning 100 to 500, an image from 100 to
            // 500 stays, while one starting at 90 is hidden.
            const bool inside = r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
            if (inner->UIType() == UI_TYPE_IMAGE && !inside) {
                inner->SetVisible(false);
                ++hidden;
            }
        }
    }
    WriteLog("login background: custom ({} stock images hidden)", hidden);
}

// Prefers the second picture while the server list is visible, then the first, then the second
// again as a fallback. The result points into m_Backgrounds and is not owned by the caller; null
// means nothing to draw.
const LogInBackground* CGameProcLogIn_1298::CurrentBackground() const
{
    const bool serverList = m_pUILogIn && m_pUILogIn->GroupServerList() && m_pUILogIn->GroupServerList()->IsVisible();
    if (serverList && m_Backgrounds[1].HasTexture())
        return &m_Backgrounds[1];
    if (m_Backgrounds[0].HasTexture())
        return &m_Backgrounds[0];
    if (m_Backgrounds[1].HasTexture())
        return &m_Backgrounds[1];
    return nullptr;
}

// Returns false without sending if either field is empty, the ID has 20 or more characters or the
// password 12 or more. AccountID and AccountPassword are overwritten even then; RecvAccountLogIn
// uses the stored ID later.
bool CGameProcLogIn_1298::MsgSend_AccountLogIn()
{
    AccountID = (m_pUILogIn && m_pUILogIn->EditID()) ? m_pUILogIn->EditID()->GetString() : std::string();
    AccountPassword = (m_pUILogIn && m_pUILogIn->EditPW()) ? m_pUILogIn->EditPW()->GetString() : std::string();
    if (AccountID.empty() || AccountPassword.empty() || AccountID.size() >= 20 || AccountPassword.size() >= 12)
        return false;
    // The form is hidden while the answer is awaited. RecvAccountLogIn shows it again and clears
    // the pending state on any result other than 1.
    if (m_pUILogIn) {
        if (m_pUILogIn->GroupLogIn())
            m_pUILogIn->GroupLogIn()->SetVisible(false);
        m_pUILogIn->SetLogInPending(true);
    }
    std::vector<std::uint8_t> out{std::uint8_t(GameOpcode::AccountLogIn)};
    PutString(out, AccountID);
    PutString(out, AccountPassword);
    SendBytes(out);
    return true;
}

bool CGameProcLogIn_1298::ProcessPacket(Packet& packet)
{
    if (ProcessBasePacket(packet))
        return true;
    // Reached only for packets the base handler did not take. The value 255 matches none of the
    // nations tested in MsgRecv_GameServerLogIn, so it stands for no nation yet.
    if (OwnPlayer)
        OwnPlayer->m_eNation = 255;
    const std::uint8_t opcode = packet.ReadUInt8();
    switch (static_cast<GameOpcode>(opcode)) {
    case GameOpcode::AccountLogIn:
    case GameOpcode::AccountLogInAlt:
        RecvAccountLogIn(packet, opcode == std::uint8_t(GameOpcode::AccountLogInAlt));
        return true;
    case GameOpcode::ServerList:
        RecvServerList(packet);
        return true;
    case GameOpcode::LogInNotice:
        RecvNotice(packet);
        return true;
    default:
        return false;
    }
}

void CGameProcLogIn_1298::RecvAccountLogIn(Packet& packet, bool alternative)
{
    const int result = packet.ReadUInt8();
    if (result == 1) {
        // Success does not open the server list directly: the notice is requested first, and
        // RecvNotice decides between showing it and going on to the list.
        SendBytes({std::uint8_t(GameOpcode::LogInNotice)});
        MessageBoxCloseAll();
        // The groups are positioned once, when all three and the device exist. The flag then
        // prevents a repeat until RecvNotice clears it.
        if (m_pUILogIn && !m_pUILogIn->NoticesPlaced() && m_pUILogIn->GroupNotice(0) && m_pUILogIn->GroupNotice(1) &&
            m_pUILogIn->GroupNotice(2) && EngineDevice) {
            const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
            for (int g = 0; g < 3; ++g) {
                CR4UIBase* group = m_pUILogIn->GroupNotice(g);
                group->SetPos((int(vp.width) - group->Region().Width()) / 2,
                              (int(vp.height) - group->Region().Height()) / 2);
            }
            m_pUILogIn->SetNoticesPlaced(true);
        }
        // Leaving here keeps the account form hidden and the login pending, unlike the failure
        // results below.
        return;
    }
    const std::string title = GetText(2909);
    switch (result) {
    case 2:
        // The same result asks a yes or no question for the ordinary login but gives a plain
        // message for the alternative opcode.
        if (!alternative)
            MessageBoxPost(GetText(2903), title, CUIMessageBox::STYLE_YESNO, CUIMessageBox::BEHAVIOR_LOGIN_QUESTION);
        else
            MessageBoxPost(GetText(2904), title, CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        break;
    case 3:
        MessageBoxPost(GetText(6120), title, CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        break;
    case 4:
        MessageBoxPost(GetText(2907), title, CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        break;
    // The packet goes on with an address and a port, read in that order. A separate temporary
    // socket sends the account ID there, leaving GameSocket connected; with no address only the
    // message appears. A failed connection is passed over and the message is posted all the same.
    case 5: {
        const int length = packet.ReadInt16();
        if (length > 0) {
            std::string address;
            packet.ReadString(address, length);
            const int port = packet.ReadUInt16();
            CAPISocket kicker;
            DisconnectNoticeEnabled = false;
            if (kicker.Connect(nullptr, address, port) == 0) {
                std::vector<std::uint8_t> out{std::uint8_t(GameOpcode::KickOldSession)};
                PutString(out, AccountID);
                kicker.Send(out.data(), int(out.size()));
                kicker.Disconnect();
            }
            DisconnectNoticeEnabled = true;
        }
        MessageBoxPost(GetText(2902), title, CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        break;
    }
    default:
        MessageBoxPost(GetText(2908), title, CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
        break;
    }
    if (m_pUILogIn) {
        if (m_pUILogIn->GroupLogIn())
            m_pUILogIn->GroupLogIn()->SetVisible(true);
        m_pUILogIn->SetLogInPending(false);
    }
}

void CGameProcLogIn_1298::RecvServerList(Packet& packet)
{
    const int count = packet.ReadUInt8();
    // A string that runs past the end becomes that many zero bytes and the position stays; a negative
    // length ends the list.
    auto readString = [&](std::string& out) {
        const int n = packet.ReadInt16();
        if (n < 0) {
            packet.MarkMalformed();
            return false;
        }
        packet.ReadString(out, n);
        return true;
    };
    // Each entry is address, name and user count, in that order. A negative length stops the loop,
    // but the entries already added stay and the rows are still updated.
    for (int i = 0; i < count; ++i) {
        ServerListEntry e;
        if (!readString(e.address) || !readString(e.name))
            break;
        e.userCount = packet.ReadInt16();
        if (m_pUILogIn)
            m_pUILogIn->ServerList().push_back(std::move(e));
    }
    if (m_pUILogIn)
        m_pUILogIn->UpdateServerRows();
}

void CGameProcLogIn_1298::RecvNotice(Packet& packet)
{
    std::string title;
    packet.ReadString(title, packet.ReadUInt16());
    if (title != "Login Notice")
        return;
    const int length = packet.ReadUInt16();
    if (length < 1 || length > 4095)
        return;
    std::string text;
    packet.ReadString(text, length);

    // The lengths are given explicitly because both strings contain zero bytes, at which
    // construction from a plain literal would stop.
    static const std::string kSeparator("\x23\x00\x0A", 3);
    static const std::string kTerminator("\x00\x0A\x23\x00\x0A\x00\x0A", 7);
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t offset = 0;
    // Each entry is a name, the separator, a text and the terminator. For name A and text B, the
    // separator is at 1 and the terminator at 5, so the text is 5 - 1 - 3 = 1 character and the
    // next search starts at 12. At most three entries are taken, and an unfinished one is dropped.
    while (entries.size() < 3) {
        const std::size_t sep = text.find(kSeparator, offset);
        if (sep == std::string::npos)
            break;
        const std::size_t end = text.find(kTerminator, sep + kSeparator.size());
        if (end == std::string::npos)
            break;
        entries.emplace_back(text.substr(offset, sep - offset),
                             text.substr(sep + kSeparator.size(), end - sep - kSeparator.size()));
        offset = end + kTerminator.size();
    }
    if (!m_pUILogIn)
        return;
    // With nothing to show the player goes straight to the server list.
    if (entries.empty()) {
        m_pUILogIn->ShowServerList();
        m_pUILogIn->SetNoticesPlaced(false);
        return;
    }
    // The layout has one group per number of entries: two entries use group 1 and fill its rows 0
    // and 1.
    const int g = int(entries.size()) - 1;
    for (int j = 0; j <= g; ++j) {
        if (CR4UIString* s = m_pUILogIn->NoticeName(g, j))
            s->SetString(entries[std::size_t(j)].first);
        if (CR4UIString* s = m_pUILogIn->NoticeText(g, j))
            s->SetString(entries[std::size_t(j)].second);
    }
    if (CR4UIBase* group = m_pUILogIn->GroupNotice(g))
        group->SetVisible(true);
}

int CGameProcLogIn_1298::MsgRecv_VersionCheck(Packet& packet)
{
    const int version = CGameProcedure::MsgRecv_VersionCheck(packet);
    // Only a matching version continues to the game server login. The connect button is disabled
    // meanwhile, and MsgRecv_GameServerLogIn enables it again if the result is 255.
    if (version == kClientVersion) {
        MsgSend_GameServerLogIn();
        if (m_pUILogIn && m_pUILogIn->BtnConnect())
            m_pUILogIn->BtnConnect()->SetState(UI_STATE_BUTTON_DISABLE);
    }
    return version;
}

int CGameProcLogIn_1298::MsgRecv_GameServerLogIn(Packet& packet)
{
    const int result = packet.ReadUInt8();
    if (result == 255) {
        std::string name;
        if (m_pUILogIn) {
            // The selection may be absent or outside the list, in which case the message is built
            // with an empty name.
            const int i = m_pUILogIn->SelectedIndex();
            if (i >= 0 && i < int(m_pUILogIn->ServerList().size()))
                name = m_pUILogIn->ServerList()[std::size_t(i)].name;
        }
        MessageBoxPost(format_text_resource(2906, name, result), "", CUIMessageBox::STYLE_OK,
                       CUIMessageBox::BEHAVIOR_NOTHING);
        if (m_pUILogIn && m_pUILogIn->BtnConnect())
            m_pUILogIn->BtnConnect()->SetState(UI_STATE_BUTTON_NORMAL);
    } else if (result <= 2 && OwnPlayer) {
        OwnPlayer->m_eNation = std::uint8_t(result);
    }
    // The decision uses the nation stored in the player: 0 leads to nation selection, 1 or 2 to
    // character selection. Without a player the value is 255 and the procedure stays active.
    const int nation = OwnPlayer ? OwnPlayer->m_eNation : 255;
    if (nation == 0)
        ProcActiveSet(ProcNationSelect);
    else if (nation == 1 || nation == 2)
        ProcActiveSet(ProcCharacterSelect);
    return result;
}

// Works on the instance in ProcLogIn and does nothing while the guard is running, without a window
// or socket, or without a valid selection.
void CGameProcLogIn_1298::ConnectToGameServer()
{
    CGameProcLogIn_1298* self = ProcLogIn;
    if (!self || self->m_fConnectGuard > 0.0f || !self->m_pUILogIn)
        return;
    CUILogIn_1298* w = self->m_pUILogIn.get();
    const int i = w->SelectedIndex();
    if (i < 0 || i >= int(w->ServerList().size()) || !GameSocket)
        return;
    // Taken as a copy, so the address and name used below do not depend on the list staying
    // unchanged.
    const ServerListEntry entry = w->ServerList()[std::size_t(i)];
    DisconnectNoticeEnabled = false;
    const int error = GameSocket->Connect(GameSocketPump, entry.address, Options.GamePort);
    DisconnectNoticeEnabled = true;
    // On failure the guard stays at zero and the button is enabled, so the player can try again
    // immediately.
    if (error != 0) {
        ReportServerConnectFailure(entry.name, error, CUIMessageBox::BEHAVIOR_NOTHING);
        if (w->BtnConnect())
            w->BtnConnect()->SetState(UI_STATE_BUTTON_NORMAL);
        return;
    }
    ServerName = entry.name;
    // Blocks further attempts until Tick has counted off 5.0 of frame time; at 0.02 a frame that
    // is about 250 frames. The version check then starts the exchange that ends in
    // MsgRecv_GameServerLogIn.
    self->m_fConnectGuard = 5.0f;
    MsgSend_VersionCheck();
}
