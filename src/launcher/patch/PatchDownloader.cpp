/*
 * Downloads one URL into a file with libcurl. Download opens the .part file, runs a blocking
 * transfer in which libcurl calls OnWrite and OnProgress with the shared Transfer, and then judges
 * the outcome in a fixed order: curl's code, HTTP status, disk errors, length, emptiness. Only a
 * transfer that passes these tests is renamed to the target; otherwise the .part file is removed
 * and a Failure reported. libcurl's global setup runs once, from the first constructor call.
 */
#include "launcher/patch/PatchDownloader.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <mutex>

namespace launcher {

namespace {

struct Transfer {
    std::FILE* file = nullptr;
    std::uint64_t received = 0;
    bool writeFailed = false;
    const PatchDownloader::Progress* progress = nullptr;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (std::fwrite(data, 1, bytes, t->file) != bytes) {
        t->writeFailed = true;
        // Returning fewer bytes than were offered makes libcurl end the transfer with an error.
        return 0;
    }
    t->received += bytes;
    return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // An empty std::function would throw when called, hence the second test. A nonzero return
    // aborts the transfer, which Download reports as Failure::Other.
    if (t->progress && *t->progress && !(*t->progress)(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total)))
        return 1;
    return 0;
}

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttps(const std::string& url)
{
    static const char prefix[] = "https://";
    if (url.size() < 8)
        return false;
    for (std::size_t i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

PatchDownloader::PatchDownloader(DownloadOptions options) : m_options(std::move(options)) { GlobalInit(); }

PatchDownloader::Result PatchDownloader::Download(const std::string& url, const std::filesystem::path& target,
                                                  const Progress& progress)
{
    Result result;
    const std::filesystem::path part = target.string() + ".part";
    Transfer t;
    t.progress = &progress;
    // Opening with wb empties a leftover .part file, so a transfer starts from the beginning each
    // time.
    t.file = std::fopen(part.c_str(), "wb");
    if (!t.file) {
        result.error = "cannot create " + part.string();
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(t.file);
        std::filesystem::remove(part);
        result.error = "curl_easy_init failed";
        return result;
    }
    // Must outlive the curl handle's use of it. It may stay empty after an error, and the text
    // then comes from the code instead.
    char errorText[CURL_ERROR_SIZE] = {};
    const bool ftp = url.compare(0, 6, "ftp://") == 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress callbacks are off by default; without this line OnProgress would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_options.connectTimeoutSeconds);
    // Less than 1 byte per second for stallTimeoutSeconds ends the transfer. The total time has no
    // limit, so a slow but moving download can finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_options.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_options.caFile.c_str());
    if (ftp) {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_options.ftpUser.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_options.ftpPassword.c_str());
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L); // passive
    } else {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Ashvale-Launcher");
        // An error page such as a 404 thus arrives as a normal body with CURLE_OK, and the status
        // test below has to reject it.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 0L);
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    // Stays -1 when the server gave no length, and the size comparison is then skipped.
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_cleanup(curl);
    // fclose writes out buffered bytes, so a full disk may show only here; it has to come before
    // the rename.
    const bool closed = std::fclose(t.file) == 0;

    result.failure = Failure::Other;
    if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
        // A timeout with connectTime 0 never got a connection and counts as Unreachable; a stall
        // after connecting stays Other.
        if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT ||
            code == CURLE_LOGIN_DENIED || (code == CURLE_OPERATION_TIMEDOUT && connectTime == 0))
            result.failure = Failure::Unreachable;
        else if (code == CURLE_PARTIAL_FILE)
            result.failure = Failure::SizeMismatch;
    } else if (!ftp && result.status != 200) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else if (t.writeFailed || !closed) {
        result.error = "cannot write " + part.string();
    } else if (length >= 0 && static_cast<std::uint64_t>(length) != t.received) {
        result.error = "received " + std::to_string(t.received) + " of " + std::to_string(length) + " bytes";
        result.failure = Failure::SizeMismatch;
    } else if (t.received == 0) {
        result.error = "nothing received";
    } else {
        std::error_code ec;
        std::filesystem::rename(part, target, ec);
        if (ec) {
            result.error = "cannot rename " + part.string() + ": " + ec.message();
        } else {
            result.ok = true;
            result.failure = Failure::None;
        }
    }
    // Also reached when the rename failed. The error_code form keeps remove from throwing, so the
    // recorded error still reaches the caller.
    if (!result.ok) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
    }
    return result;
}

} // namespace launcher
