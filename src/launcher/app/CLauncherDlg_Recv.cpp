// The two replies of the login server.
#include "launcher/app/CLauncherDlg.h"

#include "launcher/base/LauncherLog.h"
#include "launcher/net/LauncherProtocol.h"
#include "platform/profile/ProfileFile.h"

#include <algorithm>

namespace launcher {

// Compares the two versions and picks the next step: equal means ready, an older local version
// asks for the patch list, and a newer one fails because patches only lead upwards.
void CLauncherDlg::MsgRecv_Version(std::span<const std::uint8_t> payload, int& offset)
{
    int serverVersion = 0;
    if (!ReadPacketI16(payload, offset, serverVersion)) {
        LauncherLog("Login server: version reply too short ({} bytes)", payload.size());
        SetFailed("Sunucuya bağlanılamadı. Sunucu bakımda olabilir.");
        return;
    }
    m_nServerVersion = serverVersion;
    if (m_bFreshInstall && m_nServerVersion > 0) {
        const int start = platform::GetPrivateProfileIntA("Launcher", "Version", 0, m_strFolder / "Server.ini");
        // A fresh install without a usable start version counts as up to date.
        m_nLocalVersion = start > 0 && start <= m_nServerVersion ? start : m_nServerVersion;
        m_bFreshInstall = false;
        // These entries are later passed to PatchVersionFromName together with each patch name.
        std::fill(m_nPatchVersions.begin(), m_nPatchVersions.end(), m_nLocalVersion);
        if (m_hRegKey)
            m_hRegKey->SetDword("VERSION", static_cast<std::uint32_t>(m_nLocalVersion));
    }
    if (m_nLocalVersion == m_nServerVersion) {
        SetReady();
    } else if (m_nLocalVersion < m_nServerVersion) {
        m_nState = Updating;
        SetStatus("Güncelleme hazırlanıyor...", 0);
        const auto request = BuildVersionPayload(LauncherOpcode::PatchList, m_nLocalVersion);
        m_pSocket->Send(request.data(), request.size());
        ArmReplyTimer();
    } else {
        SetFailed("Sürüm uyuşmuyor. Oyunu siteden yeniden indir.");
    }
}

void CLauncherDlg::MsgRecv_PatchList(std::span<const std::uint8_t> payload, int& offset)
{
    PatchList list;
    const PatchListResult result = ParsePatchList(payload, list);
    // The whole payload counts as consumed, even when the list is refused.
    offset = static_cast<int>(payload.size());
    if (result != PatchListResult::Ok) {
        LauncherLog("Login server: patch list refused ({})",
                    result == PatchListResult::BadCount ? "count " + std::to_string(list.count) : std::string("truncated"));
        SetFailed("Güncelleme bilgisi alınamadı.");
        return;
    }
    // Members are replaced only after the list was accepted, so a refused one leaves the previous
    // values alone.
    m_strPatchHost = std::move(list.host);
    m_strPatchFolder = std::move(list.folder);
    m_nPatchCount = list.count;
    m_strPatchNames = std::move(list.names);
    // Entries are written by index and the vector is not grown here, so m_nPatchVersions must
    // already hold at least m_nPatchCount elements.
    for (int i = 0; i < m_nPatchCount; ++i)
        m_nPatchVersions[i] = PatchVersionFromName(m_strPatchNames[i], m_nPatchVersions[i]);
    // The update runs from the next Tick, never inside the socket dispatch.
    m_updatePending = true;
}

} // namespace launcher
