// Fetching and installing the patches of an accepted patch list.
#include "launcher/app/CLauncherDlg.h"

#include "launcher/app/LauncherStrings.h"
#include "launcher/base/LauncherLog.h"
#include "launcher/patch/PatchDownloader.h"
#include "launcher/patch/PatchNames.h"
#include "launcher/patch/PatchSignature.h"
#include "platform/base/MessageBox.h"

#include <fmt/format.h>

#include <cctype>

namespace fs = std::filesystem;

namespace launcher {

namespace {

// A host name for an FTP URL: letters, digits, dots and dashes only, so the server's text cannot
// add a user, a port or a path to it.
bool IsPlainHostName(const std::string& host)
{
    // An empty name or one over 253 characters, the length limit of a DNS name, fails before any
    // character is looked at.
    if (host.empty() || host.size() > 253)
        return false;
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-')
            return false;
    return true;
}

} // namespace

// Makes one attempt and reports only the kind of failure; asking the player and trying again is
// left to DownloadWithRetry. The form of m_strPatchHost decides between an HTTP and an FTP URL.
PatchDownloader::Failure CLauncherDlg::DownloadOne(const std::string& remoteName, const fs::path& target)
{
    std::string url;
    if (IsHttpHost(m_strPatchHost))
        url = BuildHttpUrl(m_strPatchHost, m_strPatchFolder, remoteName);
    else
        url = BuildFtpUrl(m_strPatchHost, m_settings.ftpPort, m_strPatchFolder, remoteName);

    DownloadOptions options;
    options.ftpPassword = m_settings.ftpPassword;
    options.caFile = m_settings.caFile;
    options.stallTimeoutSeconds = m_settings.stallTimeoutSeconds;
    PatchDownloader downloader(options);
    const std::string shownName = remoteName;
    auto progress = [&](std::uint64_t received, std::uint64_t total) {
        // A total of 0 means there is nothing to divide by, so the percentage stays 0. Multiplying
        // first keeps the integer division useful: 1500 of 6000 bytes gives 150000 / 6000 = 25.
        const int percent = total ? static_cast<int>(received * 100 / total) : 0;
        // The status is rewritten only when the percentage moves, not on every call.
        if (percent != m_nProgress)
            SetStatus(fmt::format("Güncelleme indiriliyor: {}  %{}", shownName, percent), percent);
        // Returning false stops the transfer. The flag outlives it, so DownloadWithRetry asks no
        // question and DownloadAndInstallPatches can quit at its end.
        if (!m_host.Pump()) {
            m_quitRequested = true;
            return false;
        }
        return true;
    };
    const auto result = downloader.Download(url, target, progress);
    if (!result.ok)
        LauncherLog("Download of {} failed: {}", url, result.error);
    return result.failure;
}

// Repeats DownloadOne without a limit on attempts; it ends on success, a quit request, an
// unreachable host or any answer other than Yes.
bool CLauncherDlg::DownloadWithRetry(const std::string& remoteName, const fs::path& target)
{
    for (;;) {
        const PatchDownloader::Failure failure = DownloadOne(remoteName, target);
        if (failure == PatchDownloader::Failure::None)
            return true;
        // Tested before any message box, so a player who is closing the launcher is not asked
        // whether to retry.
        if (m_quitRequested)
            return false;
        // A host that cannot be reached ends the run as a session that cannot be opened does.
        if (failure == PatchDownloader::Failure::Unreachable) {
            m_updateHostUnreachable = true;
            return false;
        }
        if (failure == PatchDownloader::Failure::SizeMismatch && !IsHttpHost(m_strPatchHost))
            platform::ShowMessageBox("File Size Error", "", platform::MB_Ok);
        if (platform::ShowMessageBox(LauncherString(IDS_DOWNLOAD_RETRY), "Patch error", platform::MB_YesNo)
            != platform::MBR_Yes)
            return false;
    }
}

// Takes one patch through name check, download, signature check, extraction and clean-up. The
// version is stored last, so a patch that fails at any step is not recorded as installed.
bool CLauncherDlg::InstallPatch(int i)
{
    const std::string& name = m_strPatchNames[i];
    // The name comes from the server and becomes both a path below the staging folder and part of
    // the URL, so it is checked before either use.
    if (!IsAcceptablePatchName(name)) {
        LauncherLog("Patch name \"{}\" refused: only plain names ending in .zip are installed", name);
        return false;
    }
    const fs::path staging = StagingFolder();
    std::error_code ec;
    fs::create_directories(staging, ec);
    // symlink_status does not follow links, so a link at this path is refused even when it points
    // to a folder. This test also catches a failed create_directories, whose error is not read.
    if (!fs::is_directory(fs::symlink_status(staging, ec))) {
        LauncherLog("Cannot make the staging folder {}", staging.string());
        return false;
    }
    const fs::path archivePath = staging / name;
    if (!DownloadWithRetry(name, archivePath))
        return false;

    const auto key = ParsePatchPublicKey(m_settings.patchPublicKey);
    if (!m_settings.patchPublicKey.empty()) {
        const fs::path signaturePath = staging / (name + ".sig");
        // A key setting that is present but cannot be parsed refuses the patch, so a typing
        // mistake does not switch the check off.
        if (!key) {
            LauncherLog("The patch signing key is not 64 hexadecimal digits: {} refused", name);
            return false;
        }
        if (!DownloadWithRetry(name + ".sig", signaturePath))
            return false;
        const bool valid = VerifyPatchSignature(archivePath, signaturePath, *key);
        // The signature file goes whatever the verdict; the archive is deleted here only when it
        // is refused.
        fs::remove(signaturePath, ec);
        if (!valid) {
            LauncherLog("Patch {} refused: its signature does not match", name);
            fs::remove(archivePath, ec);
            return false;
        }
    }

    SetStatus("Güncelleme kuruluyor...", 100);
    if (!m_zip.Close())
        return false;
    std::string error;
    if (m_zip.Open(archivePath, error) != PatchArchive::OpenResult::Ok) {
        LauncherLog("Patch {}: archive open failed: {}", name, error);
        platform::ShowMessageBox("Archive open failed", "", platform::MB_Ok | platform::MB_IconError);
        return false;
    }

    // Keep the running launcher under ".old" while an archive may bring a new one. Files are
    // replaced by rename, so the running program stays intact either way; a second name for it
    // (a hard link) keeps the program in place for the case-insensitive name mapping. When the
    // archive did not replace it, the second name goes again.
    const fs::path old = OldExePath();
    // create_hard_link fails when its target exists, so a leftover from an earlier run has to go
    // first. If the link still cannot be made, installation continues without it.
    fs::remove(old, ec);
    fs::create_hard_link(m_exePath, old, ec);
    const bool keptAside = !ec;

    const bool extracted = m_zip.ExtractAll(m_strFolder, error);
    // Both names refer to the same file unless the archive put a new launcher in place, in which
    // case the old one stays. This runs before the extraction result is tested, so a failed
    // extraction drops the spare name too.
    if (keptAside && fs::equivalent(m_exePath, old, ec))
        fs::remove(old, ec); // the archive brought no launcher
    if (!extracted) {
        LauncherLog("Patch {}: extract failed: {}", name, error);
        m_zip.Close();
        platform::ShowMessageBox("Extract failed", "", platform::MB_Ok | platform::MB_IconError);
        return false;
    }
    if (!m_zip.Close())
        return false;
    // remove also returns false when the file is already gone; either way the patch counts as
    // failed and its version is not stored.
    if (!fs::remove(archivePath, ec)) {
        LauncherLog("Patch {}: cannot delete the staged archive", name);
        return false;
    }
    // Written after each patch, so progress survives a later failure: with patches 1201, 1202 and
    // 1203, a failure in the third leaves 1202 stored.
    if (m_hRegKey)
        m_hRegKey->SetDword("VERSION", static_cast<std::uint32_t>(m_nPatchVersions[i]));
    LauncherLog("Patch {} installed (version {})", name, m_nPatchVersions[i]);
    return true;
}

// Needs the host, folder, count and names set by MsgRecv_PatchList. Patches are installed in list
// order, and the first failure ends the run because later ones may build on it.
void CLauncherDlg::DownloadAndInstallPatches()
{
    if (!IsHttpHost(m_strPatchHost) && !IsPlainHostName(m_strPatchHost)) {
        LauncherLog("Update host \"{}\" refused", m_strPatchHost);
        platform::ShowMessageBox(m_strPatchHost, LauncherString(IDS_FTP_CONNECT_FAILED), platform::MB_Ok);
        SetFailed("Güncelleme sunucusuna bağlanılamadı.");
        return;
    }
    SetStatus("Güncelleme indiriliyor...", 0);
    m_updateHostUnreachable = false;
    bool ok = true;
    for (int i = 0; i < m_nPatchCount && ok; ++i)
        ok = InstallPatch(i);
    if (ok) {
        // The server's version replaces the last patch's number, which may differ from it, so that
        // the two sides compare equal.
        if (m_hRegKey)
            m_hRegKey->SetDword("VERSION", static_cast<std::uint32_t>(m_nServerVersion));
        m_nLocalVersion = m_nServerVersion;
        SetReady();
    } else if (m_updateHostUnreachable) {
        if (!IsHttpHost(m_strPatchHost))
            platform::ShowMessageBox(m_strPatchHost, LauncherString(IDS_FTP_CONNECT_FAILED), platform::MB_Ok);
        SetFailed("Güncelleme sunucusuna bağlanılamadı.");
    } else {
        SetFailed("Güncelleme yapılamadı. Tekrar dene ya da oyunu siteden indir.");
    }
    // The quit noted during a transfer is passed on only here, after the loop has ended and the
    // final state is set.
    if (m_quitRequested)
        m_host.Quit();
}

} // namespace launcher
