// The launcher program: brings the game folder up to date and starts the game.
#include "launcher/app/CLauncherDlg.h"
#include "launcher/app/DrawingCaches.h"
#include "launcher/app/LauncherSdlHost.h"
#include "launcher/base/LauncherLog.h"
#include "platform/store/RegistryStore.h"

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::error_code ec;
    // The link names the running binary whatever the current folder is; argv[0] is used only when
    // it cannot be read.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv[0]);
    // Set before the host exists, so that a failure in Create already reaches the file.
    launcher::SetLauncherLogFile(exe.parent_path() / "Launcher.log");

    int code = -1;
    {
        // The block ends the dialog first and then the host it refers to, both before the drawing
        // caches are released.
        launcher::LauncherSdlHost host;
        if (!host.Create())
            return -1;
        std::vector<std::string> arguments(argv + 1, argv + argc);
        launcher::CLauncherDlg dialog(host, platform::RegistryStore::CurrentUser(), exe, std::move(arguments));
        dialog.OnInitDialog();
        code = host.Run(dialog);
    }
    launcher::ReleaseDrawingCaches();
    return code;
}
