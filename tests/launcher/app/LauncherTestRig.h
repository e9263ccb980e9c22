#pragma once
// A game folder with Server.ini, a private settings store, a recording host and scripted message
// boxes: what every launcher window test needs around a CLauncherDlg.
#include "launcher/app/CLauncherDlg.h"
#include "platform/base/MessageBox.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <functional>
#include <memory>

class RecordingHost : public launcher::ILauncherHost {
public:
    struct Start {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        std::filesystem::path folder;
    };
    bool Pump() override
    {
        ++pumps;
        return !quit;
    }
    bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder) override;
    bool OpenUrl(const std::string& url) override
    {
        urls.push_back(url);
        return true;
    }
    void Minimise() override { ++minimised; }
    void Quit() override { quit = true; }

    std::vector<Start> starts;
    std::vector<std::string> urls;
    bool startSucceeds = true;
    bool realStart = false; // really start the program (through the launcher's StartProcess)
    bool quit = false;
    int pumps = 0;
    int minimised = 0;
};

// Answers boxes from a queue; with the queue empty, No (or OK), so no test can loop on a retry.
class ScriptedBoxes : public platform::IMessageBoxHost {
public:
    ScriptedBoxes() { platform::SetMessageBoxHost(this); }
    ~ScriptedBoxes() override { platform::SetMessageBoxHost(nullptr); }
    int Show(const std::string& text, const std::string& title, unsigned flags) override;
    std::deque<int> answers;
    std::vector<platform::ShownMessageBox> shown;
};

class LauncherTestRig {
public:
    // Writes game/Server.ini with the login server at 127.0.0.1:loginPort (0: no address at all) and
    // the extra lines added to its [Launcher] section.
    explicit LauncherTestRig(std::uint16_t loginPort, const std::string& launcherSection = "");

    void WriteServerIni(std::uint16_t loginPort, const std::string& launcherSection);
    platform::RegistryKey Key() const;
    std::optional<std::uint32_t> StoredVersion() const { return Key().QueryDword("VERSION"); }

    // A new dialog, set up as the window would be (OnInitDialog).
    launcher::CLauncherDlg& Open(std::vector<std::string> arguments = {});
    // Ticks until pred holds or timeoutMs passes; true when it held.
    bool RunUntil(const std::function<bool()>& pred, int timeoutMs = 8000);
    bool RunUntilState(launcher::LauncherState state, int timeoutMs = 8000);

    TempDir dir;
    std::filesystem::path game;
    std::filesystem::path exe;
    RecordingHost host;
    ScriptedBoxes boxes;
    std::unique_ptr<launcher::CLauncherDlg> dialog;
};
