/*
 * Downloads files from local HTTP, HTTPS and FTP server processes into a temporary staging folder
 * and checks the result, the bytes on disk and the names left there. Each test builds a Site,
 * passes its root to a server and makes sure the port is not 0 before forming a URL from it. Fetch
 * covers the usual download, with a short stall limit and a callback that never aborts; tests that
 * need their own callback call the downloader directly. Each test ends by listing the staging
 * folder, so a partial file left by a failed transfer shows up.
 */
#include "launcher/patch/PatchDownloader.h"

#include "launcher/patch/PatchNames.h"
#include "tests/launcher/support/LocalServerProcess.h"
#include "platform/net/TcpListener.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using launcher::PatchDownloader;

namespace {

// The served tree and the staging folder lie side by side in one TempDir. dir must stay the first
// member, because the initialisers of root and staging use it.
struct Site {
    TempDir dir;
    fs::path root = dir / "www";
    fs::path staging = dir / "staging";
    std::string body = std::string(200000, 'p');
    Site()
    {
        dir.WriteFile("www/files/patch1.zip", body);
        fs::create_directories(staging);
    }
    // Names come in no fixed order, so a test that expects more than one would have to sort them
    // first.
    std::vector<std::string> StagedFiles() const
    {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(staging))
            names.push_back(e.path().filename().string());
        return names;
    }
};

// options is taken by value, so the changed limit does not reach the caller's object, which some
// tests use again.
PatchDownloader::Result Fetch(const std::string& url, const fs::path& target, launcher::DownloadOptions options = {})
{
    // Replaces whatever limit the caller set. The stalled transfer below has to run into this
    // limit before it can fail.
    options.stallTimeoutSeconds = 1;
    return PatchDownloader(options).Download(url, target, [](std::uint64_t, std::uint64_t) { return true; });
}

std::string Http(std::uint16_t port, const char* scheme = "http")
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
}

} // namespace

TEST(PatchDownloader, HttpFileArrivesWholeAndReportsProgress)
{
    Site site;
    LocalServerProcess server("http_server.py", {site.root.string()});
    ASSERT_NE(server.Port(), 0);
    std::uint64_t last = 0, total = 0;
    const auto result = PatchDownloader({}).Download(
        launcher::BuildHttpUrl(Http(server.Port()) + "/", "files", "patch1.zip"), site.staging / "patch1.zip",
        [&](std::uint64_t received, std::uint64_t all) {
            // Only the values of the latest call are kept, so the checks below look at the final
            // report. Without any call both stay 0 and the checks fail.
            last = received;
            total = all;
            return true;
        });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(last, site.body.size());
    EXPECT_EQ(total, site.body.size());
    EXPECT_EQ(site.dir.ReadFile("staging/patch1.zip"), site.body);
    // Exactly one name also means that no temporary file stayed beside the finished one.
    EXPECT_EQ(site.StagedFiles(), std::vector<std::string>{"patch1.zip"});
}

TEST(PatchDownloader, FailedTransfersLeaveNoFile)
{
    Site site;
    site.dir.WriteFile("www/files/stall.zip", "x");
    // patch1.zip is to be cut short and stall.zip to hang, while missing.zip was never written:
    // three different ways to fail.
    LocalServerProcess server("http_server.py", {site.root.string(), "--truncate", "patch1.zip", "--stall", "stall.zip"});
    ASSERT_NE(server.Port(), 0);
    for (const char* path : {"/files/patch1.zip", "/files/missing.zip", "/files/stall.zip"}) {
        SCOPED_TRACE(path);
        const auto result = Fetch(Http(server.Port()) + path, site.staging / "out.zip");
        EXPECT_FALSE(result.ok);
        // Checked in each round, so a leftover is reported under the path that caused it.
        EXPECT_TRUE(site.StagedFiles().empty());
    }
    // An aborting progress callback ends the transfer the same way.
    const auto aborted = PatchDownloader({}).Download(Http(server.Port()) + "/files/patch1.zip", site.staging / "x.zip",
                                                      [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_FALSE(aborted.ok);
    EXPECT_TRUE(site.StagedFiles().empty());
}

TEST(PatchDownloader, HttpsNeedsATrustedCertificateAndNeverFallsBackToHttp)
{
    Site site;
    // The files must exist before the TLS server is started with them. They go beside www, not
    // into it.
    ASSERT_TRUE(MakeTestCertificate(site.dir.Path().string()));
    LocalServerProcess plain("http_server.py", {site.root.string()});
    ASSERT_NE(plain.Port(), 0);
    // The plain server starts first because its port is part of the redirect given to the TLS
    // server.
    const std::string down = Http(plain.Port()) + "/files/patch1.zip";
    LocalServerProcess tls("http_server.py", {site.root.string(), "--cert", (site.dir / "cert.pem").string(), "--key",
                                              (site.dir / "key.pem").string(), "--redirect", "down.zip=" + down});
    ASSERT_NE(tls.Port(), 0);
    const std::string url = Http(tls.Port(), "https") + "/files/patch1.zip";

    // No caFile is set here, and nothing else vouches for a certificate made a moment ago.
    EXPECT_FALSE(Fetch(url, site.staging / "a.zip").ok) << "untrusted certificate accepted";
    launcher::DownloadOptions trusted;
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough to verify
    // it.
    trusted.caFile = (site.dir / "cert.pem").string();
    const auto ok = Fetch(url, site.staging / "a.zip", trusted);
    EXPECT_TRUE(ok.ok) << ok.error;
    // Schemes are case-insensitive, so a check that knew only lower case would miss "HTTPS". The
    // redirect leads to a file that the plain server does have: following it would succeed and
    // leave b.zip.
    for (const char* scheme : {"https", "HTTPS", "hTtPs"}) {
        const auto redirected = Fetch(Http(tls.Port(), scheme) + "/down.zip", site.staging / "b.zip", trusted);
        EXPECT_FALSE(redirected.ok) << scheme << ": followed a redirect from https to http";
    }
    EXPECT_EQ(site.StagedFiles(), std::vector<std::string>{"a.zip"});
}

TEST(PatchDownloader, FtpLogsInAnonymouslyWithTheConfiguredPassword)
{
    Site site;
    LocalServerProcess server("ftp_server.py", {site.root.string(), "--password", "secret-pw"});
    ASSERT_NE(server.Port(), 0);
    const std::string url = launcher::BuildFtpUrl("127.0.0.1", server.Port(), "files", "patch1.zip");
    launcher::DownloadOptions options;
    // The wrong password comes first, and the second attempt uses the same URL and target, so only
    // the password explains the different outcome.
    options.ftpPassword = "wrong";
    EXPECT_FALSE(Fetch(url, site.staging / "patch1.zip", options).ok);
    options.ftpPassword = "secret-pw";
    const auto result = Fetch(url, site.staging / "patch1.zip", options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(site.dir.ReadFile("staging/patch1.zip"), site.body);
    EXPECT_FALSE(Fetch(launcher::BuildFtpUrl("127.0.0.1", server.Port(), "files", "nothere.zip"),
                       site.staging / "n.zip", options)
                     .ok);
    EXPECT_EQ(site.StagedFiles(), std::vector<std::string>{"patch1.zip"});
}

// How a transfer failed decides the launcher's answer: a host out of reach, a file shorter than the
// server said, or anything else.
TEST(PatchDownloader, FailuresSayWhetherTheHostWasOutOfReachOrTheFileCameShort)
{
    using Failure = PatchDownloader::Failure;
    Site site;
    LocalServerProcess http("http_server.py", {site.root.string(), "--truncate", "patch1.zip"});
    LocalServerProcess ftp("ftp_server.py", {site.root.string(), "--password", "pw", "--short", "patch1.zip"});
    ASSERT_NE(http.Port(), 0);
    ASSERT_NE(ftp.Port(), 0);
    std::uint16_t closedPort = 0;
    {
        // Listening on port 0 makes the system pick a free port. Once the block ends the listener
        // is gone, and connections to that number are refused as long as no other process takes
        // it.
        platform::TcpListener listener;
        ASSERT_EQ(listener.Listen(0), 0);
        closedPort = listener.Port();
    }
    launcher::DownloadOptions right, wrong;
    right.ftpPassword = "pw";
    wrong.ftpPassword = "not-it";
    // A refused FTP login counts as Unreachable, just like a refused connection, while a file
    // missing on a working HTTP server is Other. The two SizeMismatch rows need the right password
    // or a plain HTTP request to get as far as the data.
    struct Case {
        std::string url;
        launcher::DownloadOptions options;
        Failure failure;
    } cases[] = {
        {Http(closedPort) + "/files/patch1.zip", right, Failure::Unreachable},
        {launcher::BuildFtpUrl("127.0.0.1", closedPort, "files", "patch1.zip"), right, Failure::Unreachable},
        {launcher::BuildFtpUrl("127.0.0.1", ftp.Port(), "files", "patch1.zip"), wrong, Failure::Unreachable},
        {launcher::BuildFtpUrl("127.0.0.1", ftp.Port(), "files", "patch1.zip"), right, Failure::SizeMismatch},
        {Http(http.Port()) + "/files/patch1.zip", right, Failure::SizeMismatch},
        {Http(http.Port()) + "/files/missing.zip", right, Failure::Other},
    };
    for (const Case& c : cases) {
        const auto result = Fetch(c.url, site.staging / "out.zip", c.options);
        EXPECT_FALSE(result.ok) << c.url;
        EXPECT_EQ(result.failure, c.failure) << c.url << ": " << result.error;
    }
    EXPECT_TRUE(site.StagedFiles().empty());
}
