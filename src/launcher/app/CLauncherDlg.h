#pragma once
// The launcher's one window and its state machine: connect to a login server, compare versions,
// fetch and install the missing patches, then start the game.
//
// The host calls OnInitDialog once, then Tick on every turn of its loop; Tick does all network and
// update work, so nothing runs inside the socket dispatch and the window stays responsive: connects
// are polled, replies time out, and a download pumps the host while it runs.
#include "launcher/app/ILauncherHost.h"
#include "launcher/app/LauncherButton.h"
#include "launcher/app/LauncherSettings.h"
#include "launcher/net/CAPISocket.h"
#include "launcher/patch/PatchArchive.h"
#include "launcher/patch/PatchDownloader.h"
#include "platform/store/RegistryStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace launcher {

enum LauncherState : int { Connecting = 0, CheckingVersion = 1, Updating = 2, Ready = 3, Failed = 4 };

class CLauncherDlg {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 560;
    static constexpr int kMaxPatchEntries = 64;

    // store: where the launcher's key is opened; exePath: the launcher's own program; arguments:
    // its command-line arguments, passed on to the game unchanged.
    CLauncherDlg(ILauncherHost& host, platform::RegistryStore store, std::filesystem::path exePath,
                 std::vector<std::string> arguments);
    ~CLauncherDlg();
    CLauncherDlg(const CLauncherDlg&) = delete;
    CLauncherDlg& operator=(const CLauncherDlg&) = delete;

    // Life cycle (CLauncherDlg.cpp).
    void OnInitDialog();
    void Tick();
    void LoadRegistryAndPaths();
    void ConnectToLoginServer();
    void SetStatus(const std::string& text, int progress);
    void SetReady();
    void SetFailed(const std::string& text);

    // Messages (CLauncherDlg_Recv.cpp).
    void MsgRecv_Version(std::span<const std::uint8_t> payload, int& offset);
    void MsgRecv_PatchList(std::span<const std::uint8_t> payload, int& offset);

    // Patching (CLauncherDlg_Patch.cpp).
    void DownloadAndInstallPatches();

    // Window (CLauncherDlg_Window.cpp).
    void LayoutButtons(int width, int height);
    int HitTestButton(int x, int y) const;
    void PaintWindow(cairo_t* cr, int width, int height) const;
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    // True when the press fell on no button: the host starts dragging the window.
    bool OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    LauncherCursor OnSetCursor(int x, int y) const;
    void OnButtonAction(int id);
    void OnOK();
    void OnCancel();
    void StartGame();
    // Loads the first background picture that exists below folder/launcher.
    void LoadBackground();

    // Read access for the host and tests.
    LauncherState State() const { return m_nState; }
    const std::string& Status() const { return m_strStatus; }
    int Progress() const { return m_nProgress; }
    int LocalVersion() const { return m_nLocalVersion; }
    int ServerVersion() const { return m_nServerVersion; }
    bool FreshInstall() const { return m_bFreshInstall; }
    const std::filesystem::path& Folder() const { return m_strFolder; }
    const std::vector<std::string>& ServerAddresses() const { return m_serverAddresses; }
    const std::vector<LauncherButton>& Buttons() const { return m_buttons; }
    const std::vector<int>& PatchVersions() const { return m_nPatchVersions; }
    const LauncherSettings& Settings() const { return m_settings; }
    CAPISocket& Socket() { return *m_pSocket; }
    int HoverId() const { return m_nHoverId; }
    int PressedId() const { return m_nPressedId; }
    bool HasBackground() const { return m_pBackground != nullptr; }
    const std::optional<platform::RegistryKey>& RegistryKey() const { return m_hRegKey; }

    // The folder below the game folder where downloads are staged.
    std::filesystem::path StagingFolder() const;

private:
    void ReadServerIni();
    void PollConnect();
    bool TryNextAddress();
    void PollSocket();
    void HandlePacket(const DataPack& pack);
    void ArmReplyTimer();
    bool DownloadWithRetry(const std::string& remoteName, const std::filesystem::path& target);
    // One transfer; the result says why it failed.
    PatchDownloader::Failure DownloadOne(const std::string& remoteName, const std::filesystem::path& target);
    bool InstallPatch(int index);
    void DrawButton(cairo_t* cr, const LauncherButton& button) const;
    std::filesystem::path OldExePath() const;

    ILauncherHost& m_host;
    platform::RegistryStore m_store;
    std::optional<platform::RegistryKey> m_hRegKey; // empty when the key could not be opened
    std::filesystem::path m_exePath;
    std::vector<std::string> m_arguments;
    LauncherSettings m_settings;

    PatchArchive m_zip;
    std::unique_ptr<CAPISocket> m_pSocket;
    int m_nLocalVersion = 0;
    std::string m_szServiceName;
    std::string m_strExeName;
    std::filesystem::path m_strFolder;
    int m_nServerVersion = 0;
    std::string m_strPatchHost;
    std::string m_strPatchFolder;
    int m_nPatchCount = 0;
    std::vector<std::string> m_strPatchNames;
    std::vector<int> m_nPatchVersions;
    bool m_bFreshInstall = false;
    LauncherState m_nState = Connecting;
    std::string m_strStatus;
    int m_nProgress = 0;
    std::vector<LauncherButton> m_buttons;
    int m_nHoverId = 0;
    int m_nPressedId = 0;
    cairo_surface_t* m_pBackground = nullptr;
    std::string m_strSiteUrl;
    std::string m_strDiscordUrl;
    std::vector<std::string> m_serverAddresses;

    // Connection attempt in progress: addresses left to try, and when the current one gives up.
    bool m_connectPosted = false;
    bool m_connecting = false;
    std::size_t m_connectStart = 0;
    std::size_t m_connectTried = 0;
    std::chrono::steady_clock::time_point m_connectDeadline;
    std::chrono::steady_clock::time_point m_replyDeadline;
    // Set by an accepted patch list; the next Tick runs the update outside the socket dispatch.
    bool m_updatePending = false;
    bool m_quitRequested = false;
    bool m_updateHostUnreachable = false; // this run could not reach the update host
};

} // namespace launcher
