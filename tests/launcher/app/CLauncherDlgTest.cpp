/*
 * Checks how the launcher dialog talks to the login server before any patch is fetched: how it
 * settles its own version, what it asks for and how it ends when the answers are missing or
 * malformed. Each test that talks to a server scripts a FakeLoginServer, points a LauncherTestRig
 * at its port, fills in the stored values, calls Open and then runs the dialog until it reaches
 * the expected state. The stored values must be written before Open. The texts shown to the user
 * are compared whole, because they tell a failed version check from a failed list request.
 */
#include "launcher/app/CLauncherDlg.h"

#include "tests/launcher/app/LauncherTestRig.h"
#include "tests/launcher/support/FakeLoginServer.h"

#include <gtest/gtest.h>

using namespace launcher;
using Bytes = FakeLoginServer::Bytes;

namespace {

// Answers the version request with version and ignores the list request.
FakeLoginServer::Script AnswerVersion(int version)
{
    // The version is captured by value because the script outlives this call. An empty action
    // sends nothing and leaves the connection open.
    return [version](const Bytes& p) -> FakeLoginServer::Action {
        if (p[0] == 0x01)
            return {FakeLoginServer::Frame(FakeLoginServer::VersionReply(version))};
        return {};
    };
}

} // namespace

// A stored version counts only if it is a positive number and the folder has not moved; otherwise
// the install is fresh. A fresh install starts from the ini version when that is below the
// server's, and takes the server's version when not. With server 7, an ini version of 5 gives
// Updating from 5, while 9 gives Ready at 7.
TEST(CLauncherDlgVersion, LocalAndServerVersionsDecideTheNextStep)
{
    enum Stored { None, Dword, Text };
    const struct Case {
        const char* what;
        Stored stored;
        // Stored without a sign: 0xFFFFFFFE reads back as -2, which is how the table gets a
        // negative version.
        std::uint32_t storedVersion;
        const char* storedPath; // null: the launcher's own folder
        const char* iniVersion; // null: no key
        int server;
        LauncherState state;
        int local;
        bool asksForList;
    } cases[] = {
        {"equal", Dword, 5, nullptr, nullptr, 5, Ready, 5, false},
        {"older asks for the list", Dword, 5, nullptr, nullptr, 7, Updating, 5, true},
        {"newer than the server", Dword, 8, nullptr, nullptr, 7, Failed, 8, false},
        {"fresh, start version below the server", None, 0, nullptr, "5", 7, Updating, 5, true},
        {"fresh, no start version", None, 0, nullptr, nullptr, 7, Ready, 7, false},
        {"fresh, start version above the server", None, 0, nullptr, "9", 7, Ready, 7, false},
        {"fresh, server 0", None, 0, nullptr, nullptr, 0, Ready, 0, false},
        {"fresh, negative server", None, 0, nullptr, nullptr, -3, Failed, 0, false},
        {"stored 0 is fresh", Dword, 0, nullptr, nullptr, 7, Ready, 7, false},
        {"stored negative is fresh", Dword, 0xFFFFFFFE, nullptr, nullptr, 7, Ready, 7, false},
        {"stored text is fresh", Text, 0, nullptr, nullptr, 7, Ready, 7, false},
        {"moved folder is fresh", Dword, 5, "/somewhere/else", nullptr, 7, Ready, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLoginServer server(AnswerVersion(c.server));
        LauncherTestRig rig(server.Port(), c.iniVersion ? std::string("Version=") + c.iniVersion + "\r\n" : "");
        if (c.stored == Dword)
            rig.Key().SetDword("VERSION", c.storedVersion);
        // The text is a usable number on purpose: the value must be ignored for its type, not for
        // its content.
        if (c.stored == Text)
            rig.Key().SetString("VERSION", "5");
        if (c.storedPath)
            rig.Key().SetString("PATH", c.storedPath);
        rig.Open();
        // The wait covers the requests as well as the state, because the dialog can be Updating
        // before the server has taken in the list request.
        const std::size_t expectedRequests = c.asksForList ? 2 : 1;
        ASSERT_TRUE(rig.RunUntil([&] {
            return rig.dialog->State() != Connecting && rig.dialog->State() != CheckingVersion
                && server.Received().size() >= expectedRequests;
        }));
        EXPECT_EQ(rig.dialog->State(), c.state);
        EXPECT_EQ(rig.dialog->LocalVersion(), c.local);
        const auto received = server.Received();
        // The exact count also shows that a launcher which is up to date, or newer than the
        // server, never asks for the list.
        ASSERT_EQ(received.size(), expectedRequests);
        EXPECT_EQ(received[0][0], 0x01);
        if (c.asksForList) {
            // The list request is 0x02 followed by the local version in two bytes, low byte first:
            // version 5 gives 02 05 00.
            const Bytes request{0x02, static_cast<std::uint8_t>(c.local), 0x00};
            EXPECT_EQ(received[1], request);
        }
        if (c.state == Failed) {
            EXPECT_EQ(rig.dialog->Status(), "Sürüm uyuşmuyor. Oyunu siteden yeniden indir.");
        }
        if (c.state == Ready) {
            EXPECT_EQ(rig.dialog->Status(), "Hazır! Oyuna başlayabilirsin.");
        }
    }
}

TEST(CLauncherDlgVersion, RegistryRecordsFolderProgramServiceAndResolvedVersion)
{
    FakeLoginServer server(AnswerVersion(7));
    LauncherTestRig rig(server.Port());
    rig.Open();
    ASSERT_TRUE(rig.RunUntilState(Ready));
    EXPECT_EQ(rig.Key().QueryString("PATH"), rig.game.string());
    EXPECT_EQ(rig.Key().QueryString("EXE"), "Wyrmfall");
    EXPECT_EQ(rig.Key().QueryString("SERVICE"), "Ashvale");
    // Nothing was stored and the ini names no version, so the server's 7 is taken over and
    // recorded.
    EXPECT_EQ(rig.StoredVersion(), 7u);
}

TEST(CLauncherDlgVersion, FolderNameInAnotherCaseIsNotAMove)
{
    FakeLoginServer server(AnswerVersion(7));
    LauncherTestRig rig(server.Port());
    rig.Key().SetDword("VERSION", 5);
    std::string upper = rig.game.string();
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    for (auto& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    rig.Key().SetString("PATH", upper);
    rig.Open();
    // Updating is the proof. Had the folder counted as moved, the stored 5 would be dropped, the
    // server's 7 taken over and the state would be Ready.
    ASSERT_TRUE(rig.RunUntilState(Updating));
    EXPECT_EQ(rig.dialog->LocalVersion(), 5);
}

TEST(CLauncherDlgConnection, ServerListComesFromServerIni)
{
    LauncherTestRig rig(1234);
    // Count gives the number of slots to read, not of usable addresses: the empty IP1 is skipped
    // and the search goes on to IP2.
    rig.dir.WriteFile("game/Server.ini", "[Server]\nCount=3\nIP0=10.0.0.1\nIP1=\nIP2=login.example\n");
    rig.Open();
    EXPECT_EQ(rig.dialog->ServerAddresses(), (std::vector<std::string>{"10.0.0.1", "login.example"}));
    EXPECT_EQ(rig.dialog->Status(), "Sunucuya bağlanılıyor...");
    EXPECT_EQ(rig.dialog->State(), Connecting);

    rig.dir.WriteFile("game/Server.ini", "[Launcher]\nSite=x\n");
    rig.Open();
    // Open reads the settings, but the missing list is checked as a failure only after a tick.
    rig.dialog->Tick();
    EXPECT_EQ(rig.dialog->State(), Failed);
    EXPECT_EQ(rig.dialog->Status(), "Sunucu listesi bulunamadı (Server.ini).");
}

TEST(CLauncherDlgConnection, UnansweredOrBrokenConversationsFailInsteadOfHanging)
{
    // Which text appears depends on how far the talk got: this one until a valid version reply has
    // arrived, the next one after it.
    const char* versionFail = "Sunucuya bağlanılamadı. Sunucu bakımda olabilir.";
    const char* listFail = "Güncelleme bilgisi alınamadı.";
    // A valid frame with its last byte overwritten, so only the check of the frame's end can
    // reject it.
    Bytes badTail = FakeLoginServer::Frame(FakeLoginServer::VersionReply(7));
    badTail.back() = 0;
    // Cut before it is framed: the frame itself is well formed, and the fault shows only when the
    // names are read from the payload.
    Bytes shortList = FakeLoginServer::PatchListReply("http://h", "f", {"patch8.zip"});
    shortList.resize(shortList.size() - 3);
    // An action is the bytes to send and whether to hang up afterwards. Empty braces therefore
    // mean silence, and {{}, true} means closing without an answer.
    const struct Case {
        const char* what;
        FakeLoginServer::Action onVersion;
        FakeLoginServer::Action onList;
        const char* status;
    } cases[] = {
        {"closed on the version request", {{}, true}, {}, versionFail},
        {"silent on the version request", {}, {}, versionFail},
        {"bad frame", {badTail}, {}, versionFail},
        {"version reply without a version", {FakeLoginServer::Frame({0x01, 0x07})}, {}, versionFail},
        {"silent on the list request", {FakeLoginServer::Frame(FakeLoginServer::VersionReply(8))}, {}, listFail},
        {"closed on the list request", {FakeLoginServer::Frame(FakeLoginServer::VersionReply(8))}, {{}, true}, listFail},
        {"list count 0", {FakeLoginServer::Frame(FakeLoginServer::VersionReply(8))},
         {FakeLoginServer::Frame(FakeLoginServer::PatchListReply("http://h", "f", {}))}, listFail},
        {"list count 32", {FakeLoginServer::Frame(FakeLoginServer::VersionReply(8))},
         {FakeLoginServer::Frame(FakeLoginServer::PatchListReply("http://h", "f", std::vector<std::string>(32, "patch8.zip")))},
         listFail},
        {"list running past its payload", {FakeLoginServer::Frame(FakeLoginServer::VersionReply(8))},
         {FakeLoginServer::Frame(shortList)}, listFail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLoginServer server([&](const Bytes& p) { return p[0] == 0x01 ? c.onVersion : c.onList; });
        // The short timeout lets the silent cases end well within the 5000 allowed below.
        LauncherTestRig rig(server.Port(), "ReplyTimeoutMs=300\r\n");
        // Must be below the 8 that the list cases reply with, or the dialog would never ask for a
        // list.
        rig.Key().SetDword("VERSION", 5);
        rig.Open();
        ASSERT_TRUE(rig.RunUntilState(Failed, 5000));
        EXPECT_EQ(rig.dialog->Status(), c.status);
        EXPECT_FALSE(rig.dialog->Socket().IsOpen());
        // A failed conversation must not touch the stored version, or the next start would work
        // from a wrong one.
        EXPECT_EQ(rig.StoredVersion(), 5u);
    }
}

TEST(CLauncherDlgConnection, NoServerListeningFailsAgainOnEachTry)
{
    std::uint16_t port = 0;
    {
        // The probe serves only to find a port. It is destroyed with the block, so nothing listens
        // there afterwards.
        FakeLoginServer probe(AnswerVersion(0));
        port = probe.Port();
    }
    LauncherTestRig rig(port);
    rig.Key().SetDword("VERSION", 3);
    rig.Open();
    ASSERT_TRUE(rig.RunUntilState(Failed));
    EXPECT_EQ(rig.dialog->Status(), "Sunucuya bağlanılamadı. Sunucu bakımda olabilir.");

    // Enter in Failed starts over, and fails again the same way.
    rig.dialog->OnOK();
    // Both states are right: the new attempt may still be under way or may already have been
    // refused.
    EXPECT_TRUE(rig.dialog->State() == Connecting || rig.dialog->State() == Failed);
    ASSERT_TRUE(rig.RunUntilState(Failed));
    EXPECT_EQ(rig.dialog->Status(), "Sunucuya bağlanılamadı. Sunucu bakımda olabilir.");
}

TEST(CLauncherDlgConnection, RetryAfterABadFrameStartsWithAnEmptyRing)
{
    // Declared before the server because the script refers to it and must not outlive it. It
    // counts version requests.
    int connection = 0;
    FakeLoginServer server([&](const Bytes& p) -> FakeLoginServer::Action {
        if (p[0] != 0x01)
            return {};
        // First connection: garbage, then a half frame; second: a clean reply.
        if (++connection == 1)
            return {Bytes{0x13, 0x37, 0xAA, 0x55, 0x10}};
        // Equal to the stored version, so a clean reply leads straight to Ready. Bytes left over
        // from the first connection would sit in front of this frame and spoil it.
        return {FakeLoginServer::Frame(FakeLoginServer::VersionReply(4))};
    });
    LauncherTestRig rig(server.Port());
    rig.Key().SetDword("VERSION", 4);
    rig.Open();
    ASSERT_TRUE(rig.RunUntilState(Failed));
    rig.dialog->OnOK();
    ASSERT_TRUE(rig.RunUntilState(Ready));
    // One request for each attempt: the dialog does not try again by itself after the bad frame,
    // only on OnOK.
    EXPECT_EQ(connection, 2);
}
