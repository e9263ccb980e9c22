/*
 * Builds the surroundings of one launcher window and runs it without a real event loop. The
 * constructor lays out the game folder and Server.ini, Open creates the dialog on them, and
 * RunUntil ticks it until a condition holds, so Open has to come before either RunUntil method.
 * The dialog's outside calls end in RecordingHost and ScriptedBoxes, where a test reads them back.
 */
#include "tests/launcher/app/LauncherTestRig.h"

#include "launcher/app/StartProcess.h"

#include <chrono>
#include <poll.h>
#include <thread>

namespace fs = std::filesystem;

bool RecordingHost::StartProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder)
{
    starts.push_back({program, arguments, folder});
    if (realStart)
        return launcher::StartProcess(program, arguments, folder);
    return startSucceeds;
}

int ScriptedBoxes::Show(const std::string& text, const std::string& title, unsigned flags)
{
    shown.push_back({text, title, flags});
    // The low four bits hold the kind of buttons. Masking them keeps icon and other flags from
    // hiding a Yes/No box.
    if (answers.empty())
        return (flags & 0xF) == platform::MB_YesNo ? platform::MBR_No : platform::MBR_Ok;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

LauncherTestRig::LauncherTestRig(std::uint16_t loginPort, const std::string& launcherSection)
{
    game = dir / "game";
    exe = game / "Launcher";
    dir.WriteFile("game/Launcher", "launcher program v1");
    WriteServerIni(loginPort, launcherSection);
}

void LauncherTestRig::WriteServerIni(std::uint16_t loginPort, const std::string& launcherSection)
{
    std::string ini;
    if (loginPort != 0)
        ini += "[Server]\r\nCount=1\r\nIP0=127.0.0.1\r\n";
    // The first key of a name wins, so the test's own lines come before the defaults.
    ini += "[Launcher]\r\n" + launcherSection + "LoginPort=" + std::to_string(loginPort)
        + "\r\nReplyTimeoutMs=3000\r\nConnectTimeoutMs=2000\r\nStallTimeoutSeconds=5\r\n";
    dir.WriteFile("game/Server.ini", ini);
}

platform::RegistryKey LauncherTestRig::Key() const
{
    // Opens the same store folder that Open hands to the dialog, so values written through this
    // key are the ones the dialog finds.
    return *platform::RegistryStore(dir / "store").CreateKey("SOFTWARE\\Wyrmfall");
}

launcher::CLauncherDlg& LauncherTestRig::Open(std::vector<std::string> arguments)
{
    // Destroys the old dialog first. Assigning alone would build the new one while the old still
    // held the same host and store.
    dialog.reset();
    dialog = std::make_unique<launcher::CLauncherDlg>(host, platform::RegistryStore(dir / "store"), exe,
                                                      std::move(arguments));
    dialog->OnInitDialog();
    return *dialog;
}

bool LauncherTestRig::RunUntil(const std::function<bool()>& pred, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        dialog->Tick();
        if (pred())
            return true;
        // Wait on the connection when there is one, else give the peer threads a moment.
        const int fd = dialog->Socket().Handle();
        if (fd >= 0) {
            pollfd p{fd, POLLIN | POLLOUT, 0};
            // A finished connect shows as writable, so POLLOUT matters while Connecting. Later the
            // socket is writable nearly all the time, and asking for it would make poll return at
            // once and the loop spin.
            if (dialog->State() != launcher::Connecting)
                p.events = POLLIN;
            poll(&p, 1, 5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // One last look after the deadline, without a tick, so a condition met during the final wait
    // still counts.
    return pred();
}

bool LauncherTestRig::RunUntilState(launcher::LauncherState state, int timeoutMs)
{
    return RunUntil([&] { return dialog->State() == state; }, timeoutMs);
}
