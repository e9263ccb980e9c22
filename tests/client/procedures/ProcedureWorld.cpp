/*
 * Sets up and takes down the global state that the client's procedures run on. The constructor
 * starts the test server first, because its ports go into both the demo data and the client
 * options, then loads the tables and points the globals at its own members; the destructor clears
 * those pointers again. In between, tests drive the client with RunUntil and read the outcome
 * through BoxText and PacketsOf.
 */
#include "tests/client/procedures/ProcedureWorld.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/app/ClientOptions.h"
#include "client/hud/CUILoading.h"
#include "tools/demo/DemoData.h"

#include <chrono>

ProcedureWorld::ProcedureWorld()
{
    server.Start(0, 0);
    demo::DemoOptions options;
    options.loginPort = server.LoginPort();
    options.gamePort = server.GamePort();
    demo::WriteDemoData(dir.Path(), options, nullptr);
    Options = ClientOptions();
    Options.LogInPort = server.LoginPort();
    Options.GamePort = server.GamePort();
    // The tables in use before are kept for the destructor, since the ones set here are a member
    // and end with this object.
    previousTables = SetGameTables(&tables);
    LoadGameTables(tables, 0x0409);
    EngineDevice = &device;
    device.SetViewport({0, 0, 1024, 768, 0.0f, 1.0f});
    GameSocket = &socket;
    GameSocketPump = &pump;
    UIManager = &ui;
    MessageBoxManager = &boxes;
    OwnPlayer = &me;
    CGameProcedure::WaitWhilePumping = [](int) {};
    ActiveProcedure = PreviousProcedure = nullptr;
    DisconnectNoticeEnabled = true;
    ReLogInPending = false;
}

void ProcedureWorld::ReleaseProcedures()
{
    // The release has to come before the pointers are cleared, as it is reached through
    // ActiveProcedure.
    if (ActiveProcedure)
        ActiveProcedure->Release();
    ActiveProcedure = PreviousProcedure = nullptr;
    ProcLogIn = nullptr;
    ProcNationSelect = nullptr;
    ProcCharacterSelect = nullptr;
    ProcCharacterCreate = nullptr;
    ProcMain = nullptr;
}

ProcedureWorld::~ProcedureWorld()
{
    // Cleared without a release: the procedures are destroyed before the world, so these pointers
    // may no longer lead to an object.
    ActiveProcedure = PreviousProcedure = nullptr;
    // A loading screen made during the test holds resources of this world's device.
    delete LoadingScreen;
    LoadingScreen = nullptr;
    socket.Release();
    GameSocket = nullptr;
    GameSocketPump = nullptr;
    UIManager = nullptr;
    MessageBoxManager = nullptr;
    OwnPlayer = nullptr;
    EngineDevice = nullptr;
    SetGameTables(previousTables);
    server.Stop();
    AccountID.clear();
    AccountPassword.clear();
    ServerName.clear();
    socket.Cipher().Reset();
}

bool ProcedureWorld::RunUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        pump.Pump(10);
        if (ActiveProcedure)
            ActiveProcedure->Tick();
    }
    // One last look after the deadline, so that a condition met by the final pump or tick still
    // counts.
    return condition();
}

std::string ProcedureWorld::BoxText() const
{
    CUIMessageBox* box = boxes.FocusedBox();
    if (!box || !box->IsVisible() || !box->TextMessage())
        return {};
    return box->TextMessage()->GetString();
}

std::vector<testserver::Bytes> ProcedureWorld::PacketsOf(std::uint8_t opcode) const
{
    std::vector<testserver::Bytes> out;
    for (const auto& r : server.ReceivedPackets())
        if (!r.payload.empty() && r.payload[0] == opcode)
            out.push_back(r.payload);
    return out;
}
