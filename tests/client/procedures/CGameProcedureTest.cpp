/*
 * Checks what the procedures have in common: switching, the packet pump, the layouts of requests,
 * the change of server, the routing of keys to windows, and screenshots. ProcedureFixture points
 * the client's globals at its own members and clears most of them afterwards. Incoming packets are
 * put straight into the socket's queue and Tick hands them to a probe that records them; outgoing
 * ones are read back over a loopback connection. Key tests feed the keyboard, call UpdateKeys to
 * close a frame, then ProcessUIKeyInput. Waits and clocks are replaced by hooks, so little real
 * time passes.
 */
#include "R4Base/engine/EngineGlobals.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcedure.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device/RecordingDevice.h"
#include "platform/net/SocketPump.h"
#include "platform/net/TcpListener.h"
#include "platform/net/TcpSocket.h"
#include "platform/window/DikCodes.h"
#include "platform/window/MouseState.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReconnectDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <vector>

namespace {

// A procedure that records what reached it.
class ProbeProcedure : public CGameProcedure {
public:
    // Records the bytes first and then lets the base class handle them. A packet that the base
    // unpacks and passes on comes through here again, so seen holds the outer packet followed by
    // the inner one.
    bool ProcessPacket(Packet& packet) override
    {
        seen.push_back(packet.Bytes());
        return CGameProcedure::ProcessPacket(packet);
    }
    std::vector<std::vector<std::uint8_t>> seen;
};

// A window that takes every key down and the keys up it is told to.
class KeyWindow : public CR4UIBase {
public:
    bool HandleKeyDown(int key) override
    {
        downs.push_back(key);
        return true;
    }
    // The key is noted even when the release is not taken, so ups shows what was offered and
    // takeUps decides only the answer.
    bool HandleKeyUp(int key) override
    {
        ups.push_back(key);
        return takeUps;
    }
    std::vector<int> downs;
    std::vector<int> ups;
    bool takeUps = false;
};

// Tests reach the code through globals, so this object has to outlive every use of them. TearDown
// clears the pointers before the members go.
struct ProcedureFixture : ::testing::Test {
    void SetUp() override
    {
        EngineDevice = &device;
        device.SetViewport({0, 0, 800, 600, 0.0f, 1.0f});
        GameSocket = &socket;
        GameSocketPump = &pump;
        MessageBoxManager = &boxes;
        UIManager = &ui;
        OwnPlayer = &me;
        keyboard.SetFocus(true);
        input.Init(&keyboard, &mouse);
        input.SetClientSize(800, 600);
        GameInput = &input;
        WindowActive = true;
        ActiveProcedure = PreviousProcedure = nullptr;
        // Records the requested wait instead of sleeping, so a test can prove that nothing waited
        // inside a frame.
        CGameProcedure::WaitWhilePumping = [this](int ms) { waited.push_back(ms); };
    }
    void TearDown() override
    {
        // The hook captured this fixture and must not be left behind for the next test.
        CGameProcedure::WaitWhilePumping = nullptr;
        GameSocket = nullptr;
        GameSocketPump = nullptr;
        MessageBoxManager = nullptr;
        UIManager = nullptr;
        OwnPlayer = nullptr;
        GameInput = nullptr;
        EngineDevice = nullptr;
        ActiveProcedure = PreviousProcedure = nullptr;
        socket.Cipher().Reset();
    }
    // Puts a payload in the receive queue as if it had arrived, without frame bytes or cipher. An
    // empty list makes a packet of no bytes.
    void Queue(std::vector<std::uint8_t> bytes) { socket.Queue().push_back(std::make_unique<Packet>(bytes.data(), bytes.size())); }
    // Returns the first box that is visible, or null; a box that is only present in the manager
    // does not count. The manager keeps ownership.
    CUIMessageBox* VisibleBox() const
    {
        for (const auto& [text, box] : boxes.Boxes())
            if (box->IsVisible())
                return box.get();
        return nullptr;
    }

    wf::gfx::RecordingDevice device{800, 600};
    platform::SocketPump pump; // outlives the socket, which stops its watch on destruction
    CAPISocket socket;
    CUIMessageBoxManager boxes;
    CUIManager ui;
    CPlayerMySelf me;
    platform::KeyboardState keyboard;
    platform::MouseState mouse;
    CGameInput input;
    ProbeProcedure proc;
    std::vector<int> waited;
    LogCapture log;
};

// Reads one frame's payload from a server-side socket (waiting for it with poll).
std::vector<std::uint8_t> ReadFrame(platform::TcpSocket& s)
{
    // A frame is two bytes, a two-byte payload length with the low byte first, the payload and two
    // closing bytes, hence len + 6. A payload of 1 makes 7 bytes, of which the one at index 4 is
    // returned. Whatever was read beyond the first frame is dropped, so a test must read each
    // request before it sends the next.
    std::vector<std::uint8_t> all;
    // At most 100 waits of 50 ms, about 5 s. A frame may come in pieces, so bytes are gathered
    // across rounds.
    for (int tries = 0; tries < 100; ++tries) {
        pollfd p{s.Fd(), POLLIN, 0};
        poll(&p, 1, 50);
        std::uint8_t buf[512];
        int err = 0;
        const ssize_t n = s.Receive(buf, sizeof buf, &err);
        if (n > 0)
            all.insert(all.end(), buf, buf + n);
        if (all.size() >= 4) {
            const std::size_t len = all[2] | (all[3] << 8);
            if (all.size() >= len + 6)
                return std::vector<std::uint8_t>(all.begin() + 4, all.begin() + 4 + std::ptrdiff_t(len));
        }
    }
    // No full frame in time gives an empty payload, which matches none of the expected ones.
    return {};
}

} // namespace

TEST_F(ProcedureFixture, SwitchingIgnoresNullAndTheActiveProcedureAndClosesMessageBoxes)
{
    ProbeProcedure other;
    CGameProcedure::ProcActiveSet(&proc);
    EXPECT_EQ(ActiveProcedure, &proc);
    // The box is the witness: a real switch closes it, so its survival shows that the next two
    // calls did nothing.
    CGameProcedure::MessageBoxPost("box", "", 0, 0);
    CGameProcedure::ProcActiveSet(&proc);
    CGameProcedure::ProcActiveSet(nullptr);
    ASSERT_NE(VisibleBox(), nullptr) << "asking for the active procedure changes nothing";
    // Disabled on purpose, to see that a switch enables the interface again.
    ui.SetEnabled(false);
    CGameProcedure::ProcActiveSet(&other);
    EXPECT_EQ(ActiveProcedure, &other);
    EXPECT_EQ(PreviousProcedure, &proc);
    EXPECT_EQ(VisibleBox(), nullptr);
    EXPECT_TRUE(ui.IsEnabled());
}

TEST_F(ProcedureFixture, ThePacketPumpLogsUnhandledOpcodesAndGoesOn)
{
    // 0x99 is the 153 in the log. The packet with no bytes reads as opcode 0. Neither stops the
    // pump: one Tick goes through all three and empties the queue.
    Queue({0x99, 1, 2});
    Queue({});
    Queue({0x04}); // character select with nothing behind: reads give 0
    proc.Tick();
    EXPECT_TRUE(log.Has("Invalid Packet... (153)"));
    EXPECT_TRUE(log.Has("Invalid Packet... (0)"));
    EXPECT_TRUE(log.Has("MsgRecv_CharacterSelect - failed(0)"));
    EXPECT_EQ(proc.seen.size(), 3u);
    EXPECT_TRUE(socket.Queue().empty());
}

TEST_F(ProcedureFixture, CharacterSelectAnswerPlacesTheOwnPlayer)
{
    me.m_szName = "Hero";
    me.m_iZone = 7;
    // result 1, zone 2, x 1234, z 567, y -30, loading kind 1
    Queue({0x04, 1, 2, 0xD2, 0x04, 0x37, 0x02, 0xE2, 0xFF, 1});
    // Coordinates arrive in the order x, z, y as 16-bit tenths, low byte first: D2 04 is 1234 and
    // gives 123.4, while E2 FF is -30 and gives -3.0, so they are signed. Zone 2 becomes 20 here,
    // unlike the zone of a server change, which is taken unchanged.
    proc.Tick();
    EXPECT_EQ(me.m_iZone, 20);
    EXPECT_FLOAT_EQ(me.Position().x, 123.4f);
    EXPECT_FLOAT_EQ(me.Position().z, 56.7f);
    EXPECT_FLOAT_EQ(me.Position().y, -3.0f);
    EXPECT_FLOAT_EQ(me.m_fHeight, -3.0f);
    EXPECT_EQ(me.m_iLoadingScreenKind, 1);
    EXPECT_TRUE(log.Has("MsgRecv_CharacterSelect - name(Hero) zone(7 -> 20)"));
}

TEST_F(ProcedureFixture, VersionAnswerSetsTheCipherAndRefusesOtherVersions)
{
    // Stands for the state after a version check went out; the answer has to turn sending on
    // again.
    socket.SetSendingEnabled(false);
    // 1298 with a key: cipher on, no box
    Queue({0x2B, 0x12, 0x05, 1, 0, 0, 0, 0, 0, 0, 0});
    // 12 05 is 0x0512, or 1298. The eight bytes after it are the key, low byte first, so 1
    // followed by seven zeros is key 1.
    proc.Tick();
    EXPECT_TRUE(socket.Cipher().cipherOn);
    EXPECT_EQ(socket.Cipher().serverKey, 1u);
    EXPECT_TRUE(socket.IsSendingEnabled());
    EXPECT_EQ(VisibleBox(), nullptr);
    // Only the version: cipher off, key state reset; a wrong version posts a box that ends the program.
    Queue({0x2B, 0x13, 0x05});
    // 13 05 is 1299, one too high, and no key follows, so both the cipher reset and the refusal
    // are seen in one answer.
    proc.Tick();
    EXPECT_FALSE(socket.Cipher().cipherOn);
    EXPECT_EQ(socket.Cipher().serverKey, 0u);
    EXPECT_EQ(socket.Cipher().sessionKey, socket.Cipher().BuiltInKeyPart());
    ASSERT_NE(VisibleBox(), nullptr);
    EXPECT_EQ(VisibleBox()->Behavior(), CUIMessageBox::BEHAVIOR_EXIT);
}

TEST_F(ProcedureFixture, CompressedPacketsGoBackThroughTheProcedure)
{
    // LZF literal runs: control byte (count - 1) then the bytes.
    Queue({0x42, 3, 0, 2, 0, 0, 0, 0, 0, 1, 0x04, 0x00});
    // The header holds the packed size, then the unpacked size, each in two bytes. In the packet
    // above, 3 packed bytes become 2: the control byte 1 announces two literals, 04 and 00.
    Queue({0x42, 0, 0, 0, 0, 0, 0, 0, 0}); // unpacks to nothing: an empty packet
    Queue({0x42, 3, 0, 5, 0, 0, 0, 0, 0, 1, 0x04, 0x00}); // announced size not met: dropped
    proc.Tick();
    // Three outer packets and two inner ones. Index 1 is the unpacked 04 00, index 3 the empty
    // one, and the last outer packet has no inner one because it was dropped.
    ASSERT_EQ(proc.seen.size(), 5u);
    EXPECT_EQ(proc.seen[1], (std::vector<std::uint8_t>{0x04, 0x00}));
    EXPECT_TRUE(proc.seen[3].empty());
    // The empty inner packet leaves no log line, whereas an empty one taken from the queue is
    // logged as invalid.
    EXPECT_EQ(log.Lines().size(), 1u) << "only the character-select failure is logged";
    EXPECT_TRUE(log.Has("MsgRecv_CharacterSelect - failed(0)"));
}

TEST_F(ProcedureFixture, RequestsHaveTheirLayouts)
{
    platform::TcpListener listener;
    // Port 0 lets the system pick a free one, which Port then reports.
    ASSERT_EQ(listener.Listen(0), 0);
    ASSERT_EQ(socket.Connect(&pump, "127.0.0.1", listener.Port()), 0);
    platform::TcpSocket server;
    // Accept gives a negative value while no connection is waiting, so it is tried again for up to
    // about 5 s.
    for (int i = 0; i < 100 && !server.IsOpen(); ++i) {
        pollfd p{listener.Fd(), POLLIN, 0};
        poll(&p, 1, 50);
        const int fd = listener.Accept();
        if (fd >= 0)
            server.Adopt(fd);
    }
    ASSERT_TRUE(server.IsOpen());

    AccountID = "acc";
    AccountPassword = "pw";
    CGameProcedure::MsgSend_GameServerLogIn();
    // Opcode, then id and password, each behind a two-byte length.
    EXPECT_EQ(ReadFrame(server), (std::vector<std::uint8_t>{0x01, 3, 0, 'a', 'c', 'c', 2, 0, 'p', 'w'}));

    me.m_szName = "Hero";
    me.m_iSelectKind = 1;
    // Wider than a byte on purpose: only the low byte 0x34 is sent, while the log shows the full
    // 4660.
    me.m_iZone = 0x1234;
    CGameProcedure proc2;
    proc2.MsgSend_CharacterSelect();
    EXPECT_EQ(ReadFrame(server), (std::vector<std::uint8_t>{0x04, 3, 0, 'a', 'c', 'c', 4, 0, 'H', 'e', 'r', 'o', 1, 0x34}));
    EXPECT_TRUE(log.Has("MsgSend_CharacterSelect - name(Hero) zone(4660)"));

    CGameProcedure::MsgSend_VersionCheck();
    EXPECT_EQ(ReadFrame(server), (std::vector<std::uint8_t>{0x2B}));
    // Sending stays off from here until the version answer arrives, so this request has to be the
    // last one in the test.
    EXPECT_FALSE(socket.IsSendingEnabled());
    // These globals are not touched by TearDown and would carry over into later tests.
    AccountID.clear();
    AccountPassword.clear();
}

TEST_F(ProcedureFixture, ServerChangeReconnectsWhileFramesGoOnAndReportsAFailure)
{
    ReconnectDriver reconnect;
    platform::TcpListener listener;
    ASSERT_EQ(listener.Listen(0), 0);
    const std::uint16_t port = listener.Port();
    // The address behind its length 9, the port with its low byte first (50000 would be 50 C3),
    // then select kind 3, zone 21 and loading kind 2.
    Queue({0x46, 9, 0, '1', '2', '7', '.', '0', '.', '0', '.', '1', std::uint8_t(port), std::uint8_t(port >> 8), 3, 21, 2});
    proc.Tick();
    EXPECT_TRUE(waited.empty()) << "nothing waits inside the frame";
    EXPECT_FALSE(DisconnectNoticeEnabled) << "the closed connection shows no notice";
    EXPECT_FALSE(socket.IsConnected());
    reconnect.Advance(1.9);
    EXPECT_FALSE(socket.IsConnected()) << "2 s pass first";
    ASSERT_TRUE(reconnect.Finish());
    // The listener never accepts; the system completes the connection from its backlog, which is
    // enough for the client to count as connected.
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_EQ(socket.Port(), port);
    EXPECT_FALSE(socket.IsSendingEnabled()) << "the version check went out";
    EXPECT_TRUE(DisconnectNoticeEnabled);
    EXPECT_EQ(me.m_iSelectKind, 3);
    EXPECT_EQ(me.m_iZone, 21) << "the zone byte is taken as it is";
    EXPECT_EQ(me.m_iLoadingScreenKind, 2);

    // With the port closed the same packet now leads to a refused connection. The notice must come
    // back on even so, and the box ends the program.
    listener.Close();
    Queue({0x46, 9, 0, '1', '2', '7', '.', '0', '.', '0', '.', '1', std::uint8_t(port), std::uint8_t(port >> 8), 3, 21, 2});
    proc.Tick();
    ASSERT_TRUE(reconnect.Finish());
    EXPECT_TRUE(DisconnectNoticeEnabled);
    ASSERT_NE(VisibleBox(), nullptr);
    EXPECT_EQ(VisibleBox()->Behavior(), CUIMessageBox::BEHAVIOR_EXIT);
}

TEST_F(ProcedureFixture, KeyDownConsumedStaysUntilAReleaseNobodyTakes)
{
    KeyWindow window;
    window.SetParent(&ui);
    ui.SetFocusedUI(&window);
    ASSERT_EQ(ui.FocusedUI(), &window);
    // A global that TearDown leaves alone, so the test sets its own start value.
    UIKeyDownConsumed = false;

    keyboard.OnKey(platform::dik::A, true);
    input.UpdateKeys();
    proc.ProcessUIKeyInput(true);
    EXPECT_TRUE(UIKeyDownConsumed);
    EXPECT_EQ(window.downs, std::vector<int>{platform::dik::A});

    window.takeUps = true;
    keyboard.OnKey(platform::dik::A, false);
    input.UpdateKeys();
    proc.ProcessUIKeyInput(true);
    EXPECT_TRUE(UIKeyUpConsumed);
    EXPECT_TRUE(UIKeyDownConsumed) << "a consumed release keeps it";

    window.takeUps = false;
    // B goes down and up with no routing in between, so the call below sees only the release.
    keyboard.OnKey(platform::dik::B, true);
    input.UpdateKeys();
    keyboard.OnKey(platform::dik::B, false);
    input.UpdateKeys();
    proc.ProcessUIKeyInput(false); // routing off: the release is nobody's
    EXPECT_FALSE(UIKeyUpConsumed);
    EXPECT_FALSE(UIKeyDownConsumed);
    // The window is a local and goes before the fixture's ui, so it has to be detached first.
    window.SetParent(nullptr);
}

TEST_F(ProcedureFixture, APressConsumedInTheFrameOfAReleaseNobodyTakesStaysConsumedForThatFrame)
{
    // Enter answers a message box while another key is let go in the same frame: play must not see an
    // Enter nobody took (it would focus the chat line).
    KeyWindow window;
    window.SetParent(&ui);
    ui.SetFocusedUI(&window);
    UIKeyDownConsumed = false;
    keyboard.OnKey(platform::dik::A, true);
    input.UpdateKeys();
    proc.ProcessUIKeyInput(true);
    keyboard.OnKey(platform::dik::A, false);
    keyboard.OnKey(platform::dik::Return, true);
    // One update covers the release of A and the press of Return, so the routing below meets both.
    // The window refuses releases, since takeUps is still false, and that refusal must not wipe
    // out the press taken in the same frame.
    input.UpdateKeys();
    proc.ProcessUIKeyInput(true);
    EXPECT_FALSE(UIKeyUpConsumed);
    EXPECT_TRUE(UIKeyDownConsumed) << "the Enter of this frame was taken";
    keyboard.OnKey(platform::dik::Return, false);
    input.UpdateKeys();
    proc.ProcessUIKeyInput(true);
    EXPECT_FALSE(UIKeyDownConsumed) << "the next release nobody takes ends it";
    window.SetParent(nullptr);
}

TEST_F(ProcedureFixture, KeysOfOneFrameReachTheWindowInTheOrderTheyCame)
{
    KeyWindow window;
    window.SetParent(&ui);
    ui.SetFocusedUI(&window);
    // Two taps and a key held from before, all between two frames: Left (203) before Return (28).
    keyboard.OnKey(platform::dik::Escape, true);
    // Escape is already down before the frame under test, so its release is the only one due in
    // it.
    input.UpdateKeys();
    keyboard.OnKey(platform::dik::Left, true);
    keyboard.OnKey(platform::dik::Left, false);
    keyboard.OnKey(platform::dik::Return, true);
    keyboard.OnKey(platform::dik::Escape, false);
    keyboard.OnKey(platform::dik::Return, false);
    input.UpdateKeys();
    window.downs.clear();
    proc.ProcessUIKeyInput(true);
    // Going through the keys by code would put Return (28) ahead of Left (203); the expected order
    // is that of the presses.
    EXPECT_EQ(window.downs, (std::vector<int>{platform::dik::Left, platform::dik::Return}));
    // Left and Return were let go in this frame too, but a tap shows its press first and keeps its
    // release for the next update.
    EXPECT_EQ(window.ups, (std::vector<int>{platform::dik::Escape}));
    // The taps' releases are read a frame later; they come in the order they came too.
    input.UpdateKeys();
    // No key event was fed since, so what arrives now are the releases held back.
    window.ups.clear();
    proc.ProcessUIKeyInput(true);
    EXPECT_EQ(window.ups, (std::vector<int>{platform::dik::Left, platform::dik::Return}));
    window.SetParent(nullptr);
}

// Shots within one second get numbered names; a file already there is never written over.
TEST_F(ProcedureFixture, ScreenshotsOfOneSecondGetNamesOfTheirOwn)
{
    TempDir dir(true);
    // LocalTime is a shared hook: it is kept here and put back right after the captures, before
    // any check.
    const auto clock = CGameProcedure::LocalTime;
    CGameProcedure::LocalTime = [] {
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give 2026 and 12. The name has
        // no leading zeros: 8, 9 and 5 become 8.9.5.
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 11;
        t.tm_mday = 18;
        t.tm_hour = 8;
        t.tm_min = 9;
        t.tm_sec = 5;
        return t;
    };
    dir.WriteFile("2026_12_18_8.9.5.wfs", "an earlier shot");
    // The plain name is taken by the file written above, so numbering starts at _2, and the next
    // capture finds that taken as well and gets _3.
    const std::string second = CGameProcedure::CaptureScreen();
    const std::string third = CGameProcedure::CaptureScreen();
    CGameProcedure::LocalTime = clock;
    EXPECT_EQ(second, "2026_12_18_8.9.5_2.wfs");
    EXPECT_EQ(third, "2026_12_18_8.9.5_3.wfs");
    EXPECT_EQ(dir.ReadFile("2026_12_18_8.9.5.wfs"), "an earlier shot");
    EXPECT_GT(std::filesystem::file_size(dir / second), 0u);
    EXPECT_GT(std::filesystem::file_size(dir / third), 0u);
    EXPECT_TRUE(log.Contains("Screen captured: 2026_12_18_8.9.5_3.wfs"));
}
