#pragma once
// The launcher's own settings, kept in the "Launcher" section of Server.ini beside the keys the
// login part uses. Every key has a default, so a Server.ini without them works as before.

#include <cstdint>
#include <filesystem>
#include <string>

namespace launcher {

struct LauncherSettings {
    std::uint16_t loginPort = 15100;       // "LoginPort"
    std::string ftpPassword = "pebbleqz";  // "FtpPassword": the anonymous FTP log-in's password
    std::uint16_t ftpPort = 21;            // "FtpPort"
    std::string patchPublicKey;            // "PatchPublicKey": 64 hex digits; empty: patches unverified
    std::string caFile;                    // "CaFile": extra trusted certificates for HTTPS
    int connectTimeoutMs = 5000;           // "ConnectTimeoutMs": per login-server address
    int replyTimeoutMs = 20000;            // "ReplyTimeoutMs": silence allowed while waiting for a reply
    int stallTimeoutSeconds = 30;          // "StallTimeoutSeconds": a download without bytes this long fails

    static LauncherSettings Read(const std::filesystem::path& serverIni);
};

} // namespace launcher
