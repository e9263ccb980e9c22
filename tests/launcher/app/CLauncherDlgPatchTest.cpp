/*
 * Runs the launcher dialog through whole updates against servers on the local machine and checks
 * what ends up on disk and in the stored version. A fake login server tells the dialog its version
 * and the patch list, and a separate HTTP or FTP server process hands out the archives from the
 * fixture's www folder. Each test builds an UpdateFixture, writes archives with Patch, optionally
 * signs them, starts the file server and then calls Run, which returns once the dialog is Ready or
 * Failed. Settings lines, queued box answers and the quit flag are read during Run, so they have
 * to be set before it.
 */
#include "launcher/app/CLauncherDlg.h"

#include "platform/net/TcpListener.h"
#include "tests/launcher/app/LauncherTestRig.h"
#include "tests/launcher/support/FakeLoginServer.h"
#include "tests/launcher/support/LocalServerProcess.h"
#include "tools/launcher_fixtures/PatchArchiveWriter.h"
#include "tools/launcher_fixtures/PatchSigner.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace launcher;
using fixtures::PatchArchiveEntry;
using Bytes = FakeLoginServer::Bytes;

namespace {

// The general failure status, compared whole. An unreachable host has a text of its own, so a test
// expecting this one also proves that the failure came after the connection.
const char* kUpdateFailed = "Güncelleme yapılamadı. Tekrar dene ya da oyunu siteden indir.";

// An installed game at version 1, an update site below dir/www/files and a sentinel folder beside
// the game that no patch may touch.
struct UpdateFixture {
    // The rig starts with port 0 because no login server exists yet; Run writes Server.ini again
    // with the real port. A test may still replace launcherLines up to that point.
    explicit UpdateFixture(const std::string& launcherSection = "") : rig(0)
    {
        launcherLines = launcherSection;
        rig.dir.WriteFile("game/Data/a.txt", "a1");
        rig.dir.WriteFile("sentinel/keep.txt", "keep");
        // Both values are needed: a stored version counts only while PATH names the folder the
        // launcher runs from. With another PATH the install would count as fresh and version 1
        // would be dropped.
        rig.Key().SetDword("VERSION", 1);
        rig.Key().SetString("PATH", rig.game.string());
        fs::create_directories(www / "files");
    }
    // An ASSERT in a helper leaves only the helper, so after a failed write the test body goes on
    // and usually fails again further down. The same holds for Sign and Run.
    void Patch(const std::string& name, const std::vector<PatchArchiveEntry>& entries)
    {
        ASSERT_TRUE(fixtures::WritePatchArchive(www / "files" / name, entries));
    }
    // Signs the archive as it lies on disk, so it has to follow Patch for the same name. The
    // signature goes beside it: patch2.zip gets patch2.zip.sig. Another seed gives another key.
    void Sign(const std::string& name, std::uint8_t seed = 1)
    {
        ASSERT_TRUE(fixtures::SignPatchFile(www / "files" / name, www / "files" / (name + ".sig"),
                                            fixtures::PatchSigningKey::FromSeed(seed)));
    }
    // Runs the launcher against a login server that lists names on host until it settles.
    void Run(const std::string& host, const std::vector<std::string>& names, int serverVersion,
             const FakeLoginServer::Script& script = nullptr)
    {
        // With a script given, host, names and serverVersion are not used; the script alone
        // decides the replies. The server is kept in a member so that it outlives Run and can
        // serve ticks made afterwards.
        server = std::make_unique<FakeLoginServer>(script ? script : FakeLoginServer::Patching(serverVersion, host, "files/", names));
        // The port is known only once the server exists, and the settings must be on disk before
        // Open, hence this order.
        rig.WriteServerIni(server->Port(), launcherLines);
        rig.Open();
        // Failed counts as settled too, so this passes for a failed update and every test must
        // check the state itself.
        ASSERT_TRUE(rig.RunUntil([&] { return rig.dialog->State() == Ready || rig.dialog->State() == Failed; }, 20000));
    }
    // Paths are relative to the sentinel folder and subfolders are searched as well, so a file
    // that a patch drops anywhere below it changes the list.
    std::vector<std::string> SentinelFiles() const
    {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(rig.dir / "sentinel"))
            names.push_back(e.path().lexically_relative(rig.dir / "sentinel").string());
        return names;
    }
    // Usable only after Run has opened the dialog. With the error code given, a staging folder
    // that does not exist yields an empty list instead of an exception, so "nothing staged" covers
    // both cases. Directory order is unspecified, hence the sort.
    std::vector<std::string> Staged() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(rig.dialog->StagingFolder(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Http(std::uint16_t port, const char* scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/";
    }

    // The order of these members matters: www is initialised from rig.dir, so rig must come first.
    // On destruction the login server goes before the rig.
    LauncherTestRig rig;
    fs::path www = rig.dir / "www";
    std::string launcherLines;
    std::unique_ptr<FakeLoginServer> server;
};

} // namespace

TEST(CLauncherDlgPatch, SeveralPatchesOverHttpInstallInOrderAndRecordTheServerVersion)
{
    UpdateFixture f;
    // One entry uses a backslash and the other a slash; both must land in the Data folder.
    f.Patch("patch0002.zip", {{"Data\\a.txt", "a2"}, {"Data/b.txt", "b2"}});
    // The path differs from the installed one in case only and must replace that file, not add a
    // second one beside it.
    f.Patch("patch0003.zip", {{"data/A.TXT", "a3"}});
    LocalServerProcess http("http_server.py", {f.www.string()});
    ASSERT_NE(http.Port(), 0);
    f.Run(f.Http(http.Port()), {"patch0002.zip", "patch0003.zip"}, 3);
    EXPECT_EQ(f.rig.dialog->State(), Ready) << f.rig.dialog->Status();
    // Proves the order as well: both patches write this file, and installing patch0003 first would
    // leave "a2" here.
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a3");
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/b.txt"), "b2");
    EXPECT_EQ(f.rig.StoredVersion(), 3u);
    EXPECT_EQ(f.rig.dialog->LocalVersion(), 3);
    // An installed archive is removed from staging, so a finished run leaves nothing there.
    EXPECT_TRUE(f.Staged().empty());
    EXPECT_GT(f.rig.host.pumps, 0) << "the window was not kept alive during the download";
    EXPECT_TRUE(f.rig.boxes.shown.empty());
}

TEST(CLauncherDlgPatch, HttpsAndFtpHostsWork)
{
    UpdateFixture tlsCase;
    ASSERT_TRUE(MakeTestCertificate(tlsCase.rig.dir.Path().string()));
    const std::string cert = (tlsCase.rig.dir / "cert.pem").string();
    // The server presents a certificate made for the test, and this setting is what makes the
    // launcher accept it. The next test leaves the line out and expects the run to fail.
    tlsCase.launcherLines = "CaFile=" + cert + "\r\n";
    tlsCase.Patch("patch2.zip", {{"Data/a.txt", "tls"}});
    LocalServerProcess https("http_server.py", {tlsCase.www.string(), "--cert", cert, "--key",
                                                (tlsCase.rig.dir / "key.pem").string()});
    ASSERT_NE(https.Port(), 0);
    tlsCase.Run(tlsCase.Http(https.Port(), "https"), {"patch2.zip"}, 2);
    EXPECT_EQ(tlsCase.rig.dialog->State(), Ready) << tlsCase.rig.dialog->Status();
    EXPECT_EQ(tlsCase.rig.dir.ReadFile("game/Data/a.txt"), "tls");

    UpdateFixture ftpCase;
    ftpCase.Patch("patch2.zip", {{"Data/a.txt", "ftp"}});
    LocalServerProcess ftp("ftp_server.py", {ftpCase.www.string(), "--password", "pw-from-settings"});
    ASSERT_NE(ftp.Port(), 0);
    // The list reply carries only a host and no FTP port or password, so both come from
    // Server.ini.
    ftpCase.launcherLines = "FtpPort=" + std::to_string(ftp.Port()) + "\r\nFtpPassword=pw-from-settings\r\n";
    ftpCase.Run("127.0.0.1", {"patch2.zip"}, 2);
    EXPECT_EQ(ftpCase.rig.dialog->State(), Ready) << ftpCase.rig.dialog->Status();
    EXPECT_EQ(ftpCase.rig.dir.ReadFile("game/Data/a.txt"), "ftp");
    EXPECT_EQ(ftpCase.rig.StoredVersion(), 2u);
}

TEST(CLauncherDlgPatch, UntrustedCertificateFailsTheRun)
{
    UpdateFixture f;
    ASSERT_TRUE(MakeTestCertificate(f.rig.dir.Path().string()));
    f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
    LocalServerProcess https("http_server.py", {f.www.string(), "--cert", (f.rig.dir / "cert.pem").string(), "--key",
                                                (f.rig.dir / "key.pem").string()});
    f.Run(f.Http(https.Port(), "https"), {"patch2.zip"}, 2);
    EXPECT_EQ(f.rig.dialog->State(), Failed);
    EXPECT_EQ(f.rig.dialog->Status(), kUpdateFailed);
    // The one box is the retry question. No answer is queued, which counts as No, so the run ends
    // there.
    ASSERT_EQ(f.rig.boxes.shown.size(), 1u);
    EXPECT_EQ(f.rig.boxes.shown[0].title, "Patch error");
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a1");
    EXPECT_EQ(f.rig.StoredVersion(), 1u);
}

TEST(CLauncherDlgPatch, FailedDownloadIsRetriedWhenTheUserSaysYes)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
    LocalServerProcess http("http_server.py", {f.www.string(), "--fail-once"});
    // A single Yes is enough: the server fails once, so the second try must succeed. The box count
    // below shows that nothing more was asked.
    f.rig.boxes.answers = {platform::MBR_Yes};
    f.Run(f.Http(http.Port()), {"patch2.zip"}, 2);
    EXPECT_EQ(f.rig.dialog->State(), Ready) << f.rig.dialog->Status();
    ASSERT_EQ(f.rig.boxes.shown.size(), 1u);
    EXPECT_EQ(f.rig.boxes.shown[0].text, "Failed to download patch file. Retry?");
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a2");
}

// An update host that cannot be reached is not a download to retry: the run fails with the text of a
// host it could not connect to (over FTP after the box that names the host).
TEST(CLauncherDlgPatch, AnUnreachableUpdateHostFailsTheRunWithoutARetry)
{
    std::uint16_t closedPort = 0;
    {
        // Listening on port 0 lets the system pick a free port. The listener is gone at the end of
        // the block, which leaves a port number on which nothing answers.
        platform::TcpListener listener;
        ASSERT_EQ(listener.Listen(0), 0);
        closedPort = listener.Port();
    }
    for (const bool http : {true, false}) {
        SCOPED_TRACE(http ? "http" : "ftp");
        UpdateFixture f(http ? "" : "FtpPort=" + std::to_string(closedPort) + "\r\n");
        // Yes is queued although no retry is expected: if one were offered it would be taken and
        // the box counts below would no longer match.
        f.rig.boxes.answers = {platform::MBR_Yes, platform::MBR_Yes};
        f.Run(http ? f.Http(closedPort) : "127.0.0.1", {"patch2.zip"}, 2);
        EXPECT_EQ(f.rig.dialog->State(), Failed);
        EXPECT_EQ(f.rig.dialog->Status(), "Güncelleme sunucusuna bağlanılamadı.");
        if (http) {
            EXPECT_TRUE(f.rig.boxes.shown.empty());
        } else {
            ASSERT_EQ(f.rig.boxes.shown.size(), 1u);
            EXPECT_EQ(f.rig.boxes.shown[0].text, "127.0.0.1");
            EXPECT_EQ(f.rig.boxes.shown[0].title, "Failed to connect FTP.");
        }
        EXPECT_EQ(f.rig.StoredVersion(), 1u);
    }
}

TEST(CLauncherDlgPatch, AnFtpFileShorterThanItsSizeSaysSoBeforeTheRetry)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
    LocalServerProcess ftp("ftp_server.py", {f.www.string(), "--short", "patch2.zip"});
    ASSERT_NE(ftp.Port(), 0);
    f.launcherLines = "FtpPort=" + std::to_string(ftp.Port()) + "\r\nFtpPassword=any\r\n";
    // Answers are used in the order the boxes appear: Ok closes the size message, then No declines
    // the retry.
    f.rig.boxes.answers = {platform::MBR_Ok, platform::MBR_No};
    f.Run("127.0.0.1", {"patch2.zip"}, 2);
    EXPECT_EQ(f.rig.dialog->State(), Failed);
    EXPECT_EQ(f.rig.dialog->Status(), kUpdateFailed);
    ASSERT_EQ(f.rig.boxes.shown.size(), 2u);
    EXPECT_EQ(f.rig.boxes.shown[0].text, "File Size Error");
    EXPECT_EQ(f.rig.boxes.shown[1].title, "Patch error");
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a1");
}

TEST(CLauncherDlgPatch, TruncatedDownloadLeavesNothingStagedAndStopsTheRun)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", std::string(100000, 'x')}});
    f.Patch("patch3.zip", {{"Data/c.txt", "c"}});
    LocalServerProcess http("http_server.py", {f.www.string(), "--truncate", "patch2.zip"});
    f.Run(f.Http(http.Port()), {"patch2.zip", "patch3.zip"}, 3);
    EXPECT_EQ(f.rig.dialog->State(), Failed);
    // The part that did arrive must be deleted, or a later start could find half an archive in
    // staging.
    EXPECT_TRUE(f.Staged().empty());
    EXPECT_FALSE(fs::exists(f.rig.game / "Data/c.txt")) << "later patches were tried after No";
    EXPECT_EQ(f.rig.StoredVersion(), 1u);
}

TEST(CLauncherDlgPatch, CorruptSecondArchiveKeepsTheFirstPatchVersion)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
    // Begins with the signature bytes of a zip entry, so a check of the first bytes alone would
    // accept it; it fails only when read as an archive.
    f.rig.dir.WriteFile("www/files/patch3.zip", "PK\x03\x04 this is no archive");
    f.Patch("patch4.zip", {{"Data/a.txt", "a4"}});
    LocalServerProcess http("http_server.py", {f.www.string()});
    f.Run(f.Http(http.Port()), {"patch2.zip", "patch3.zip", "patch4.zip"}, 4);
    EXPECT_EQ(f.rig.dialog->State(), Failed);
    EXPECT_EQ(f.rig.dialog->Status(), kUpdateFailed);
    // The server is at 4, but only patch2 was installed. The version is recorded patch by patch,
    // so the next start can go on from 2.
    EXPECT_EQ(f.rig.StoredVersion(), 2u);
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a2");
    // Unlike a broken download, an archive that arrived whole but cannot be unpacked stays in
    // staging. The installed patch2 is gone, and patch4 is not there.
    EXPECT_EQ(f.Staged(), std::vector<std::string>{"patch3.zip"});
}

TEST(CLauncherDlgPatch, HostileArchivesAndNamesChangeNothing)
{
    // The first case puts a harmless entry before the bad one, and ok.txt must still not appear:
    // one bad entry rejects the whole archive. The last two cases have ordinary contents and must
    // be refused for their names.
    const struct {
        const char* what;
        std::string name;
        std::vector<PatchArchiveEntry> entries;
    } cases[] = {
        {"traversal", "patch2.zip", {{"ok.txt", "x"}, {"../sentinel/keep.txt", "evil"}}},
        {"symbolic link", "patch2.zip", {{"Data/link", "../../sentinel", PatchArchiveEntry::Kind::Symlink}}},
        {"settings file as the patch name", "Server.ini", {{"x", "y"}}},
        {"path as the patch name", "../sentinel/p.zip", {{"x", "y"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateFixture f;
        const std::string ini = f.rig.dir.ReadFile("game/Server.ini");
        // A name with a slash is only listed by the login server. Writing it would aim at
        // www/sentinel, a folder the fixture does not create.
        if (c.name.find('/') == std::string::npos)
            f.Patch(c.name, c.entries);
        LocalServerProcess http("http_server.py", {f.www.string()});
        f.Run(f.Http(http.Port()), {c.name}, 2);
        EXPECT_EQ(f.rig.dialog->State(), Failed);
        EXPECT_EQ(f.SentinelFiles(), std::vector<std::string>{"keep.txt"});
        EXPECT_EQ(f.rig.dir.ReadFile("sentinel/keep.txt"), "keep");
        EXPECT_FALSE(fs::exists(f.rig.game / "ok.txt"));
        // symlink_status looks at the link itself, so the check also catches a link whose target
        // is missing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(f.rig.game / "Data/link")));
        // Run has rewritten the settings, so the check looks for a key they must hold. An archive
        // saved under this name would have replaced them.
        EXPECT_NE(f.rig.dir.ReadFile("game/Server.ini").find("LoginPort"), std::string::npos);
        EXPECT_EQ(f.rig.StoredVersion(), 1u);
    }
}

TEST(CLauncherDlgPatch, ArchiveMayReplaceTheRunningLauncher)
{
    UpdateFixture f;
    // The entry is lower case while the installed program is "Launcher"; the match ignores case
    // and the installed spelling is kept.
    f.Patch("patch2.zip", {{"launcher", "launcher program v2"}});
    LocalServerProcess http("http_server.py", {f.www.string()});
    f.Run(f.Http(http.Port()), {"patch2.zip"}, 2);
    ASSERT_EQ(f.rig.dialog->State(), Ready) << f.rig.dialog->Status();
    EXPECT_EQ(f.rig.dir.ReadFile("game/Launcher"), "launcher program v2");
    EXPECT_FALSE(fs::exists(f.rig.game / "launcher")) << "a second file in another case";
    // The old program stays aside until the next start removes it.
    EXPECT_EQ(f.rig.dir.ReadFile("game/Launcher.old"), "launcher program v1");
    // Stands for the next start. Opening alone must remove the old program, with no tick in
    // between.
    f.rig.Open();
    EXPECT_FALSE(fs::exists(f.rig.game / "Launcher.old"));
}

TEST(CLauncherDlgPatch, ArchiveWithoutTheLauncherLeavesItInPlace)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
    LocalServerProcess http("http_server.py", {f.www.string()});
    f.Run(f.Http(http.Port()), {"patch2.zip"}, 2);
    ASSERT_EQ(f.rig.dialog->State(), Ready);
    // Moving the program aside is right only when the archive brings a new one; otherwise the game
    // folder would be left without a launcher.
    EXPECT_EQ(f.rig.dir.ReadFile("game/Launcher"), "launcher program v1");
    EXPECT_FALSE(fs::exists(f.rig.game / "Launcher.old"));
}

TEST(CLauncherDlgPatch, PacketsArrivingDuringTheUpdateChangeNothing)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
    f.Patch("patch3.zip", {{"Data/a.txt", "a3"}});
    LocalServerProcess http("http_server.py", {f.www.string()});
    const std::string host = f.Http(http.Port());
    // With the list come a second version reply (claiming the client is up to date), a second list
    // and garbage, and then the server hangs up.
    f.Run(host, {}, 3, [host](const Bytes& p) -> FakeLoginServer::Action {
        // The first byte of a request tells its kind: 0x01 asks for the version, and whatever else
        // arrives here gets the list.
        if (p[0] == 0x01)
            return {FakeLoginServer::Frame(FakeLoginServer::VersionReply(3))};
        // Everything goes out as one block, so the extra packets can already be waiting while the
        // patches install. The folder has no trailing slash here, unlike in Run, and both forms
        // must work.
        Bytes out = FakeLoginServer::Frame(FakeLoginServer::PatchListReply(host, "files", {"patch2.zip", "patch3.zip"}));
        for (const Bytes& extra : {FakeLoginServer::Frame(FakeLoginServer::VersionReply(1)),
                                   FakeLoginServer::Frame(FakeLoginServer::PatchListReply(host, "files", {"patch2.zip"})),
                                   Bytes{0xDE, 0xAD}})
            out.insert(out.end(), extra.begin(), extra.end());
        // The true makes the server hang up after sending. A dialog that took this for a lost
        // connection would end in Failed.
        return {out, true};
    });
    EXPECT_EQ(f.rig.dialog->State(), Ready) << f.rig.dialog->Status();
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a3");
    EXPECT_EQ(f.rig.StoredVersion(), 3u);
    // Further ticks read the rest of the stream and stay Ready.
    for (int i = 0; i < 20; ++i)
        f.rig.dialog->Tick();
    EXPECT_EQ(f.rig.dialog->State(), Ready);
}

TEST(CLauncherDlgPatch, SignedPatchesAreVerifiedWhenAKeyIsConfigured)
{
    // The public half of the key from seed 1. Setting it makes a valid signature compulsory, so an
    // unsigned patch fails as well.
    const std::string key = "PatchPublicKey=" + fixtures::PatchSigningKey::FromSeed(1).PublicHex() + "\r\n";
    const struct {
        const char* what;
        int signSeed; // 0: no signature file
        LauncherState state;
    } cases[] = {
        {"signed with the key", 1, Ready},
        {"signed with another key", 2, Failed},
        {"not signed", 0, Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateFixture f(key);
        // The archive is the same in each case, so only the signature can make the outcome differ.
        f.Patch("patch2.zip", {{"Data/a.txt", "a2"}});
        if (c.signSeed)
            f.Sign("patch2.zip", static_cast<std::uint8_t>(c.signSeed));
        LocalServerProcess http("http_server.py", {f.www.string()});
        f.Run(f.Http(http.Port()), {"patch2.zip"}, 2);
        EXPECT_EQ(f.rig.dialog->State(), c.state);
        EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), c.state == Ready ? "a2" : "a1");
        EXPECT_EQ(f.rig.StoredVersion(), c.state == Ready ? 2u : 1u);
    }
}

TEST(CLauncherDlgPatch, ClosingTheWindowDuringADownloadStopsTheRun)
{
    UpdateFixture f;
    f.Patch("patch2.zip", {{"Data/a.txt", std::string(300000, 'z')}});
    f.Patch("patch3.zip", {{"Data/c.txt", "c"}});
    LocalServerProcess http("http_server.py", {f.www.string()});
    // Set before Run, so the first pump during the download sees it. The run must still settle, as
    // Failed, or Run would time out.
    f.rig.host.quit = true; // the close button was pressed: the next pump reports it
    f.Run(f.Http(http.Port()), {"patch2.zip", "patch3.zip"}, 3);
    EXPECT_EQ(f.rig.dialog->State(), Failed);
    EXPECT_TRUE(f.rig.boxes.shown.empty()) << "asked to retry although the user closed the launcher";
    EXPECT_EQ(f.rig.dir.ReadFile("game/Data/a.txt"), "a1");
    EXPECT_FALSE(fs::exists(f.rig.game / "Data/c.txt"));
    EXPECT_TRUE(f.Staged().empty());
    EXPECT_EQ(f.rig.StoredVersion(), 1u);
}
