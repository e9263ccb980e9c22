/*
 * Drives the launcher from start-up through the version check with a login server to the
 * installing of patches. OnInitDialog prepares paths and settings and posts the connection; each
 * Tick then does one job: start connecting, install pending patches, poll a running connect or
 * poll the open socket. Addresses are tried in turn until one connects, then the local version is
 * sent and the reply must come before a deadline. m_nState decides which packets are accepted, and
 * SetFailed stops the connection and pending work from any stage.
 */
#include "launcher/app/CLauncherDlg.h"

#include "launcher/base/LauncherLog.h"
#include "launcher/app/LauncherStrings.h"
#include "launcher/net/LauncherProtocol.h"
#include "platform/profile/ProfileFile.h"

#include <cairo.h>

#include <algorithm>
#include <random>
#include <strings.h>

namespace fs = std::filesystem;

namespace launcher {

namespace {

int ClampProgress(int progress) { return std::min(progress, 100); }

std::mt19937& Random()
{
    // Seeded from the clock once per run: each retry starts at a fresh address.
    static std::mt19937 rng(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

} // namespace

CLauncherDlg::CLauncherDlg(ILauncherHost& host, platform::RegistryStore store, fs::path exePath,
                           std::vector<std::string> arguments)
    : m_host(host), m_store(std::move(store)), m_exePath(std::move(exePath)),
      m_arguments(std::move(arguments)), m_nPatchVersions(kMaxPatchEntries, 0)
{
}

CLauncherDlg::~CLauncherDlg()
{
    if (m_pSocket)
        m_pSocket->Close();
    if (m_pBackground)
        cairo_surface_destroy(m_pBackground);
}

fs::path CLauncherDlg::OldExePath() const { return m_exePath.string() + ".old"; }

fs::path CLauncherDlg::StagingFolder() const { return m_strFolder / ".launcher-staging"; }

void CLauncherDlg::OnInitDialog()
{
    m_pSocket = std::make_unique<CAPISocket>();
    // Comes first because it sets m_strFolder, where ReadServerIni looks for Server.ini.
    LoadRegistryAndPaths();
    std::error_code ec;
    // Removes an .old copy beside the executable; with none there, or on an error, start-up simply
    // goes on.
    fs::remove(OldExePath(), ec);
    LoadBackground();
    ReadServerIni();
    LayoutButtons(kWidth, kHeight);
    m_strStatus = "Sunucuya bağlanılıyor...";
    m_connectPosted = true; // the connection starts after the window is shown
}

void CLauncherDlg::ReadServerIni()
{
    const fs::path ini = m_strFolder / "Server.ini";
    const int count = platform::GetPrivateProfileIntA("Server", "Count", 0, ini);
    m_serverAddresses.clear();
    // Count is capped at 1000 entries. An empty entry is skipped and does not end the list, so IP2
    // is still read when IP1 is missing.
    for (int i = 0; i < count && i < 1000; ++i) {
        std::string address = platform::GetPrivateProfileString("Server", "IP" + std::to_string(i), "", ini);
        if (address.size() > 127)
            address.resize(127);
        if (!address.empty())
            m_serverAddresses.push_back(std::move(address));
    }
    m_strSiteUrl = platform::GetPrivateProfileString("Launcher", "Site", "", ini).substr(0, 511 * 4);
    m_strDiscordUrl = platform::GetPrivateProfileString("Launcher", "Discord", "", ini).substr(0, 511 * 4);
    m_settings = LauncherSettings::Read(ini);
    if (m_settings.patchPublicKey.empty())
        LauncherLog("No patch signing key is configured: patches are installed unverified");
}

void CLauncherDlg::LoadRegistryAndPaths()
{
    m_hRegKey = m_store.CreateKey("SOFTWARE\\" + LauncherString(IDS_REGISTRY_NAME));
    m_strFolder = m_exePath.parent_path();
    m_nLocalVersion = 0;
    m_bFreshInstall = false;
    if (m_hRegKey) {
        const auto version = m_hRegKey->QueryDword("VERSION");
        // Read as signed, so a stored 0 or anything from 0x80000000 up counts as no version and
        // leaves 0.
        if (version && static_cast<std::int32_t>(*version) > 0)
            m_nLocalVersion = static_cast<int>(*version);
    }
    if (m_nLocalVersion == 0)
        m_bFreshInstall = true;
    if (m_hRegKey) {
        const auto path = m_hRegKey->QueryString("PATH");
        // A stored PATH of another folder means the recorded version belongs to an installation
        // elsewhere, so this folder starts again from 0. Letter case is ignored, and without a
        // stored PATH the version stands.
        if (path && strcasecmp(path->c_str(), m_strFolder.c_str()) != 0) {
            m_nLocalVersion = 0;
            m_bFreshInstall = true;
        }
    }
    // Must follow both checks above, since every entry starts from the version they settle on.
    std::fill(m_nPatchVersions.begin(), m_nPatchVersions.end(), m_nLocalVersion);
    m_strExeName = "Wyrmfall";
    m_szServiceName = "Ashvale";
    // Written only after the comparison above; storing PATH earlier would make every folder look
    // like the recorded one.
    if (m_hRegKey) {
        m_hRegKey->SetString("PATH", m_strFolder.string());
        m_hRegKey->SetString("EXE", m_strExeName);
        m_hRegKey->SetString("SERVICE", m_szServiceName);
    }
}

void CLauncherDlg::SetStatus(const std::string& text, int progress)
{
    m_strStatus = text;
    // A negative progress keeps the old value; ClampProgress caps only the top, so 130 becomes
    // 100.
    if (progress >= 0)
        m_nProgress = ClampProgress(progress);
    m_host.Invalidate();
}

void CLauncherDlg::SetReady()
{
    m_nState = Ready;
    LauncherLog("Ready at version {}", m_nLocalVersion);
    SetStatus("Hazır! Oyuna başlayabilirsin.", 100);
}

void CLauncherDlg::SetFailed(const std::string& text)
{
    m_nState = Failed;
    LauncherLog("Failed: {}", text);
    // With both flags down and the socket closed, the next Tick neither goes on connecting nor
    // starts an update.
    m_connecting = false;
    m_updatePending = false;
    if (m_pSocket)
        m_pSocket->Close();
    SetStatus(text, 0);
}

void CLauncherDlg::ConnectToLoginServer()
{
    if (m_serverAddresses.empty()) {
        SetFailed("Sunucu listesi bulunamadı (Server.ini).");
        return;
    }
    m_nState = Connecting;
    SetStatus("Sunucuya bağlanılıyor...", 0);
    // Both bounds are inclusive, hence size - 1, which the empty check above keeps from wrapping.
    // With 4 addresses and start 2, TryNextAddress goes through 2, 3, 0, 1.
    m_connectStart = std::uniform_int_distribution<std::size_t>(0, m_serverAddresses.size() - 1)(Random());
    m_connectTried = 0;
    m_connecting = true;
    if (!TryNextAddress())
        SetFailed("Sunucuya bağlanılamadı. Sunucu bakımda olabilir.");
}

// Starts the next untried address; false when none is left.
bool CLauncherDlg::TryNextAddress()
{
    while (m_connectTried < m_serverAddresses.size()) {
        const auto& address = m_serverAddresses[(m_connectStart + m_connectTried) % m_serverAddresses.size()];
        // Counted before the attempt, so a failed address is not tried twice in one round and the
        // loop must end.
        ++m_connectTried;
        if (m_pSocket->StartConnect(address, m_settings.loginPort)) {
            m_connectDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.connectTimeoutMs);
            return true;
        }
        LauncherLog("Login server {}: cannot connect", address);
    }
    m_connecting = false;
    return false;
}

void CLauncherDlg::PollConnect()
{
    // A pending connect waits for the next Tick until its deadline. A timeout and a failure both
    // leave the switch and move on to the next address; only when none is left does the launcher
    // fail.
    switch (m_pSocket->PollConnect(0)) {
    case CAPISocket::ConnectStatus::Pending:
        if (std::chrono::steady_clock::now() < m_connectDeadline)
            return;
        LauncherLog("Login server: connect timed out");
        m_pSocket->Close();
        break;
    case CAPISocket::ConnectStatus::Failed:
        break;
    case CAPISocket::ConnectStatus::Connected: {
        m_connecting = false;
        // Must be set for the answer to count: HandlePacket takes a version reply only in this
        // state.
        m_nState = CheckingVersion;
        SetStatus("Sürüm kontrol ediliyor...", 0);
        const auto payload = BuildVersionPayload(LauncherOpcode::Version, m_nLocalVersion);
        m_pSocket->Send(payload.data(), payload.size());
        ArmReplyTimer();
        return;
    }
    }
    if (!TryNextAddress())
        SetFailed("Sunucuya bağlanılamadı. Sunucu bakımda olabilir.");
}

void CLauncherDlg::ArmReplyTimer()
{
    // The steady clock keeps a change of the system time from moving the deadline.
    m_replyDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.replyTimeoutMs);
}

void CLauncherDlg::Tick()
{
    // This flag and the update flag are cleared before their work starts, so the next Tick does
    // not start it again; each return leaves the other jobs for later calls.
    if (m_connectPosted) {
        m_connectPosted = false;
        ConnectToLoginServer();
        return;
    }
    if (m_updatePending) {
        m_updatePending = false;
        DownloadAndInstallPatches();
        return;
    }
    if (m_connecting) {
        PollConnect();
        return;
    }
    if (m_pSocket && m_pSocket->IsOpen())
        PollSocket();
}

void CLauncherDlg::PollSocket()
{
    // The result is judged only after the queue is empty, so packets that came in before a close
    // or a bad frame are still handled.
    const auto result = m_pSocket->ReceivePackets();
    // Each packet leaves the queue before it is handled, so a handler that fails the connection
    // (and empties the queue) never leaves a dangling packet behind.
    while (auto pack = m_pSocket->PopPacket()) {
        HandlePacket(*pack);
        // A handler may have closed the connection, for instance through SetFailed; the read
        // result then no longer matters.
        if (!m_pSocket->IsOpen())
            return;
    }
    // Whether a reply is still owed is decided after the dispatch: a close that follows an
    // accepted patch list in the same read does not fail the update.
    const bool waiting = m_nState == CheckingVersion || (m_nState == Updating && !m_updatePending);
    const char* failText = m_nState == CheckingVersion ? "Sunucuya bağlanılamadı. Sunucu bakımda olabilir."
                                                        : "Güncelleme bilgisi alınamadı.";
    // A lost connection is a failure only while a reply is owed; in a state such as Ready the
    // socket is just closed.
    if (result != CAPISocket::ReceiveResult::Ok) {
        if (waiting) {
            LauncherLog("Login server: connection {} while waiting for a reply",
                        result == CAPISocket::ReceiveResult::BadFrame ? "sent a bad frame" : "closed");
            SetFailed(failText);
        } else {
            m_pSocket->Close();
        }
        return;
    }
    // Checked after the packets, so a reply read in the same Tick in which the deadline passes
    // still counts.
    if (waiting && std::chrono::steady_clock::now() >= m_replyDeadline) {
        LauncherLog("Login server: no reply in {} ms", m_settings.replyTimeoutMs);
        SetFailed(failText);
    }
}

void CLauncherDlg::HandlePacket(const DataPack& pack)
{
    if (pack.data.empty())
        return;
    const std::uint8_t opcode = pack.data[0];
    // Byte 0 is the opcode, so the handlers read from byte 1 on.
    int offset = 1;
    // Each message is taken only in the state that asked for it; anything else is stale or foreign.
    if (opcode == static_cast<std::uint8_t>(LauncherOpcode::Version) && m_nState == CheckingVersion)
        MsgRecv_Version(pack.data, offset);
    else if (opcode == static_cast<std::uint8_t>(LauncherOpcode::PatchList) && m_nState == Updating && !m_updatePending)
        MsgRecv_PatchList(pack.data, offset);
    else
        LauncherLog("Login server: {} ignored in state {}", LauncherOpcodeName(opcode), static_cast<int>(m_nState));
}

} // namespace launcher
