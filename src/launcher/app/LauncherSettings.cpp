/*
 * Reads the launcher's settings from an ini file into a LauncherSettings value. The struct's own
 * initial values serve as the defaults, and numbers are forced into a usable range while strings
 * are cut to a maximum length.
 */
#include "launcher/app/LauncherSettings.h"

#include "platform/profile/ProfileFile.h"

#include <algorithm>

namespace launcher {

namespace {
std::uint16_t Port(int value, std::uint16_t fallback)
{
    // The range is tested before the cast, which would wrap: 65536 would become port 0. Both 0 and
    // 70000 give the fallback.
    return value >= 1 && value <= 65535 ? static_cast<std::uint16_t>(value) : fallback;
}
} // namespace

namespace {
int GetInt(const std::filesystem::path& ini, const char* key, int def)
{
    return platform::GetPrivateProfileIntA("Launcher", key, def, ini);
}
std::string GetString(const std::filesystem::path& ini, const char* key, const std::string& def, std::size_t max)
{
    std::string value = platform::GetPrivateProfileString("Launcher", key, def, ini);
    if (value.size() > max)
        value.resize(max);
    return value;
}
} // namespace

LauncherSettings LauncherSettings::Read(const std::filesystem::path& ini)
{
    LauncherSettings s;
    s.loginPort = Port(GetInt(ini, "LoginPort", s.loginPort), s.loginPort);
    s.ftpPassword = GetString(ini, "FtpPassword", s.ftpPassword, 255);
    s.ftpPort = Port(GetInt(ini, "FtpPort", s.ftpPort), s.ftpPort);
    s.patchPublicKey = GetString(ini, "PatchPublicKey", "", 255);
    s.caFile = GetString(ini, "CaFile", "", 1023);
    // Small values are raised rather than replaced by the default: 0 or -5 becomes 100 ms, not
    // 5000.
    s.connectTimeoutMs = std::max(100, GetInt(ini, "ConnectTimeoutMs", s.connectTimeoutMs));
    s.replyTimeoutMs = std::max(100, GetInt(ini, "ReplyTimeoutMs", s.replyTimeoutMs));
    s.stallTimeoutSeconds = std::max(1, GetInt(ini, "StallTimeoutSeconds", s.stallTimeoutSeconds));
    return s;
}

} // namespace launcher
