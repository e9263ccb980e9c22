#pragma once
// The game globals of a running program, headless: the demo data in a temporary working folder, its
// tables loaded, a recording device of 1024 x 768, the interface and message-box managers, an own
// player, and the game socket connected through a socket pump to an in-process test server.
#include "R4Base/tables/GameTables.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procedures/CGameProcedure.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device/RecordingDevice.h"
#include "platform/net/SocketPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/testserver/TestServer.h"

#include <functional>
#include <string>

// The procedures under test outlive nothing of this: a fixture releases the active one in its TearDown.
class ProcedureWorld {
public:
    ProcedureWorld();
    ~ProcedureWorld();

    // Pumps the socket and ticks the active procedure until the condition holds (false after 5 s).
    bool RunUntil(const std::function<bool()>& condition);
    // The text of the visible focused message box, empty when none.
    std::string BoxText() const;
    std::vector<testserver::Bytes> PacketsOf(std::uint8_t opcode) const;
    // A fixture's TearDown: releases the active procedure while the world is still there (the
    // procedures are destroyed before it) and clears the procedure globals the fixture set.
    static void ReleaseProcedures();

    TempDir dir{true};
    testserver::TestServer server;
    wf::gfx::RecordingDevice device{1024, 768};
    GameTables tables;
    GameTables* previousTables = nullptr;
    platform::SocketPump pump;
    CAPISocket socket;
    CUIManager ui;
    CUIMessageBoxManager boxes;
    CPlayerMySelf me;
    LogCapture log;
};
