#pragma once
// Fetches one file over HTTP, HTTPS or FTP into a staging folder. The bytes go to "<name>.part"
// and take the final name only when the transfer is complete, so a failed or cut transfer leaves
// nothing but removes its own partial file. Certificates and host names are always verified;
// redirects stay on http and https and never go from https to http.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace launcher {

struct DownloadOptions {
    std::string ftpUser = "anonymous";
    std::string ftpPassword;
    std::string caFile;                   // extra trust anchors (empty: the system's)
    long connectTimeoutSeconds = 15;
    long stallTimeoutSeconds = 30;        // no byte for this long ends the transfer
    std::uint64_t maxBytes = 2ull << 30;  // larger files are refused
};

class PatchDownloader {
public:
    // Called as bytes arrive (total 0 when unknown). False aborts the transfer.
    using Progress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

    // Why a transfer failed, as far as the caller's reaction differs.
    enum class Failure {
        None,
        Unreachable,  // the host could not be resolved, connected to or logged in to
        SizeMismatch, // fewer bytes came than the server said the file holds
        Other,
    };
    struct Result {
        bool ok = false;
        Failure failure = Failure::None;
        long status = 0;     // HTTP status or FTP reply code, 0 when none came
        std::string error;   // for the log
    };

    explicit PatchDownloader(DownloadOptions options);

    // Downloads url to target (which is first written as target + ".part").
    Result Download(const std::string& url, const std::filesystem::path& target, const Progress& progress);

private:
    DownloadOptions m_options;
};

} // namespace launcher
