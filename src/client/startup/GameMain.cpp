/*
 * Builds the client's parts in the order they depend on each other, runs frames until the event
 * pump reports a quit, then releases and unhooks. StartUp fills the Shell that lives on GameMain's
 * stack and hands callbacks that refer to it to the engine, the socket code and the procedures.
 * GameMain therefore clears hooks such as RestoreDisplayMode and WarpCursor before that Shell is
 * destroyed. Each pass of the loop pumps events, flushes the socket, runs one frame and then waits
 * for the frame cap.
 */
#include "client/startup/GameMain.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/base/BasePath.h"
#include "R4Base/chr/ChrGlobals.h"
#include "R4Base/eng/CGameEng.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/ini/CIniFile.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/EngineUIResources.h"
#include "client/app/ClientOptions.h"
#include "client/app/GameTitle.h"
#include "client/cursor/CGameCursor.h"
#include "client/fx/GameEffectHost.h"
#include "client/startup/GamePlayerHost.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/procedures/CGameProcCharacterCreate.h"
#include "client/procedures/CGameProcCharacterSelect.h"
#include "client/procedures/CGameProcLogIn_1298.h"
#include "client/hud/CUILoading.h"
#include "client/procmain/CGameProcMain.h"
#include "client/procedures/CGameProcNationSelect.h"
#include "client/startup/FrameCap.h"
#include "client/startup/FrameLoop.h"
#include "client/startup/ShellMessageBoxHost.h"
#include "client/startup/WndProcMain.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "client/world/CR4WorldManager.h"
#include "platform/base/Paths.h"
#include "platform/device_gl/GlAdapter.h"
#include "platform/net/SocketPump.h"
#include "platform/textentry/SdlTextEntry.h"
#include "platform/window/EventPump.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SdlMessageBoxHost.h"
#include "platform/window/SystemCursors.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

// Everything the program owns for the run besides the game globals.
struct Shell {
    // Members are destroyed in reverse order, so the window, declared first, outlives the pump,
    // the text entry and the cursors below it.
    std::unique_ptr<platform::GameWindow> window;
    // Declared after the window: the boxes stop standing over it before it goes.
    platform::ScopedSdlMessageBoxes boxes;
    platform::KeyboardState keyboard;
    platform::SocketPump sockets;
    // Refers to the keyboard and the sockets above, which must stay declared before it.
    std::unique_ptr<platform::EventPump> events;
    std::unique_ptr<platform::SdlTextEntry> textEntry;
    std::unique_ptr<platform::SystemCursors> cursors;
    ShellMessageBoxHost boxHost;
};

// Waits the given time while answering window events, so the window never hangs (reconnects, the
// ending screen). A quit taken meanwhile stays taken for the frame loop.
void WaitPumping(Shell& shell, int ms)
{
    // Measured on the steady clock, so a change of the system time cannot stretch or cut the wait.
    // With 0 or less the loop body does not run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // After a quit the pump is left alone and the rest of the time is slept in 5 ms slices, so
        // the wait still lasts as long as asked.
        if (shell.events->QuitTaken())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        else
            shell.events->PumpWaiting(5);
    }
}

// Returns 0 when the first procedure is set, or -1 when the window, the engine or the tooltip's
// table row is missing.
int StartUp(Shell& shell)
{
    // With an error code, current_path returns an empty path on failure instead of throwing.
    std::error_code ec;
    SetBasePath(std::filesystem::current_path(ec).string());

    // Read before anything else is built: window size and mode, engine settings and socket limits
    // below all come from these options.
    CIniFile ini;
    ini.Load(platform::ResolveExisting(platform::WidenPath(BasePath + "Option.ini")));
    Options.Read(ini);
    CharacterTextureLOD = Options.LOD_Chr;
    // The seed counts whole seconds, so two starts within the same second get the same rand
    // sequence.
    std::srand(unsigned(std::time(nullptr)));

    // An interrupt ends the game as a termination request does, also when the program was started with
    // it ignored (a background job): the window layer turns both into its quit event, but only for
    // signals left at their default.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    std::string error;
    platform::GameWindowConfig config;
    config.title = kGameTitle;
    config.width = Options.Width;
    config.height = Options.Height;
    config.windowed = Options.WindowMode;
    shell.window = platform::GameWindow::Create(config, &error);
    if (!shell.window) {
        CLogWriter::Write("Cannot create window.");
        return -1;
    }
    shell.boxes.SetParent(shell.window->Handle());
    shell.events = std::make_unique<platform::EventPump>(shell.keyboard, &shell.sockets);
    shell.events->SetHandler(WndProcMain);
    shell.window->Activate();
    // Full screen takes the asked display mode; the outcome is not checked (a desktop that offers no such
    // mode keeps its own and the borderless window covers part of it).
    if (!Options.WindowMode)
        shell.window->SwitchDisplayMode(Options.Width, Options.Height, Options.ColorDepth);

    LogFileName = "Log.txt";
    CLogWriter::BeginRun(LogFileName);
    GameEngine = new CGameEng();
    GameEngine->SetAdapter(std::make_unique<wf::gfx::GlAdapter>());
    GameEngine->SetVSync(Options.VSyncEnabled);
    GameEngine->SetViewDistance(Options.ViewDistance);
    // Both hooks keep window events answered while the engine is busy recovering; they hold the
    // Shell by reference.
    GameEngine->SetRecoveryHooks([&shell] { shell.events->Pump(); }, [&shell](int ms) { WaitPumping(shell, ms); });
    // Comes after the adapter and the settings are handed over, and needs the finished window's
    // handle.
    if (!GameEngine->Init(true, shell.window->Handle(), Options.Width, Options.Height, Options.ColorDepth))
        return -1;
    InstallEngineUIResources();

    shell.textEntry = std::make_unique<platform::SdlTextEntry>();
    // The edits get a bare pointer while the Shell keeps ownership; GameMain sets it back to null
    // at the end.
    CR4UIEdit::SetTextInputField(shell.textEntry.get());
    CR4UIEdit::SetTextChangedHook(&WndProcEditChanged);
    shell.events->SetTextEntryHook([&shell](const SDL_Event& e) { shell.textEntry->HandleEvent(e); });

    LoadGameTables();

    WorldManager = new CR4WorldManager();
    OtherPlayerMgr = new CPlayerOtherMgr();
    OwnPlayer = new CPlayerMySelf();

    GameSocket = new CAPISocket();
    GameSocket->SetNotificationHandler(WndProcSocket);
    GameSocket->SetSendQueueLimits(Options.SendQueueBytes, Options.SendStallMs);
    // Points into the Shell, so it is nulled in the shut-down as well.
    GameSocketPump = &shell.sockets;
    CGameProcedure::WaitWhilePumping = [&shell](int ms) { WaitPumping(shell, ms); };
    CGameProcedure::ShutdownPause = [&shell](int ms) { WaitPumping(shell, ms); };
    CGameProcedure::RestoreDisplayMode = [&shell] { shell.window->RestoreDisplayMode(); };
    CUILoading::PumpEvents = &platform::EventPump::AnswerDroppingInput;
    CGameProcLogIn_1298::PostQuit = PostQuitMessage;
    CGameProcMain::WarpCursor = [&shell](int x, int y) { shell.events->WarpMouse(shell.window->Handle(), x, y); };

    shell.cursors = std::make_unique<platform::SystemCursors>();
    InstallSystemCursors(shell.cursors.get());
    // Whether SoftwareCursor exists later decides which kind of cursor WndProcEditChanged resets.
    if (!Options.WindowCursor) {
        SoftwareCursor = new CGameCursor();
        SoftwareCursor->LoadFromFile("ui\\cursor.uif");
    }
    CGameProcedure::SetGameCursor(GameCursors[0], false);

    GameInput = new CGameInput();
    // Input reads the very keyboard state the event pump was built with, so the pump must exist by
    // now.
    GameInput->Init(&shell.keyboard, &shell.events->Mouse());
    GameInput->SetClientSize(shell.window->ClientWidth(), shell.window->ClientHeight());

    if (Options.SoundOn())
        SndMgr.Init();
    Options.SoundDistanceF = float(Options.SoundDistance);

    FXManager = new CR4FXMgr();
    // The hosts are static so that the pointers registered here stay valid after StartUp returns.
    static GameEffectHost effectHost(&GameSocket);
    SetEffectHost(&effectHost);
    static GamePlayerHost playerHost(&GameSocket);
    SetPlayerHost(&playerHost);

    // The tooltip is created from column 25 of this row, so without the row start-up ends here.
    const __TABLE_UI_RESRC* row = Tables().UIs.Find(2);
    if (!row) {
        WriteLog("UI resources not found for {}", 2);
        return -1;
    }
    UIManager = new CUIManager();
    MessageBoxManager = new CUIMessageBoxManager();
    MessageBoxManager->SetHost(&shell.boxHost);
    CR4UIBase::CreateTooltip(row->Column(25));

    // The procedures are created before one is made active. Init is called by FrameLoop::RunFrame,
    // which finds an active procedure it has not run yet.
    ProcLogIn = new CGameProcLogIn();
    ProcNationSelect = new CGameProcNationSelect();
    ProcCharacterSelect = new CGameProcCharacterSelect();
    ProcCharacterCreate = new CGameProcCharacterCreate();
    ProcMain = new CGameProcMain();
    CGameProcedure::ProcActiveSet(ProcLogIn);
    return 0;
}

} // namespace

int GameMain()
{
    Shell shell;
    if (StartUp(shell) != 0) {
        // Drops the hooks that refer to the Shell, which is about to go. Where StartUp failed
        // before setting them, this changes nothing.
        CGameProcedure::RestoreDisplayMode = nullptr;
        CGameProcMain::WarpCursor = nullptr;
        CLogWriter::EndRun();
        return -1;
    }
    FrameLoop loop;
    FrameCap cap(Options.MaxFPS);
    // Called after the long start-up so that the first frame is timed from here. A cap of 60 makes
    // a frame 16666666 ns.
    cap.Start();
    // A false result ends the loop at once, without a further frame.
    while (shell.events->Pump()) {
        if (GameSocket)
            GameSocket->Flush(); // also what notices a send queue that stopped moving
        loop.RunFrame();
        cap.Wait();
    }
    const int code = shell.events->ExitCode();
    // Asks the loop rather than ActiveProcedure: a switch requested in the last frame leaves
    // ActiveProcedure at one whose Init never ran.
    if (loop.Running())
        loop.Running()->Release();
    // Done while the hooks below are still set, so code it runs can still reach them.
    CGameProcedure::ReleaseStatics();
    CGameProcedure::RestoreDisplayMode = nullptr;
    CGameProcMain::WarpCursor = nullptr;
    CR4UIEdit::SetTextChangedHook(nullptr);
    CR4UIEdit::SetTextInputField(nullptr);
    CR4UIBase::DeleteTooltip();
    InstallSystemCursors(nullptr);
    GameSocketPump = nullptr;
    return code;
}
