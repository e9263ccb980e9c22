#pragma once
// Runs the real game program in a demo data folder under its own Xvfb, against an in-process test
// server, and drives it with xdotool. Waiting is done by polling what the program writes (Log.txt) and
// what the server received, with time-outs.
#include "tests/launcher/support/ChildProcess.h"
#include "tests/launcher/support/VirtualDisplay.h"
#include "tests/support/TempDir.h"
#include "tools/testserver/TestServer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProgramDriver {
public:
    // Starts Xvfb and the server and writes the demo data; Start then runs the program.
    ProgramDriver();
    ~ProgramDriver();

    bool Ready() const { return !m_display.empty(); }
    // Writes the demo data again with its pictures (landscapes and skies in place of one plain colour),
    // before Start; false when it cannot.
    bool UsePictures();
    // Writes the demo data again without its frame cap (the demo's Option.ini caps it), before Start.
    bool Uncapped();
    // Writes the demo data again with the frame rate capped at fps (a slow machine's), before Start.
    bool CappedAt(int fps);
    testserver::TestServer& Server() { return m_server; }
    const std::filesystem::path& Game() const { return m_game; }

    // Starts the program and waits until its window exists; false when it does not come up. launch holds
    // options and NAME=value settings for env(1), which starts the program (options first).
    bool Start(const std::vector<std::string>& launch = {});
    // Runs xdotool with the arguments against the program's window (prefixed with the window search).
    bool Xdo(const std::vector<std::string>& args);
    bool Key(const std::string& key) { return Xdo({"key", "--clearmodifiers", key}); }
    bool Type(const std::string& text) { return Xdo({"type", "--delay", "20", text}); }
    // Clicks at a point of the window's client area (button 1 the left, 3 the right).
    bool Click(int x, int y, int button = 1);
    // Moves the mouse to a point of the window's client area (buttons stay as they are).
    bool MoveMouse(int x, int y);
    // Clicks the right button at a point of the window's client area.
    bool RightClick(int x, int y);

    std::string Log() const;
    bool WaitForLog(const std::string& part, int timeoutMs = 10000) const;
    // Waits until the server received a packet of the opcode (count of them at least).
    bool WaitForPacket(std::uint8_t opcode, std::size_t count = 1, int timeoutMs = 10000) const;
    std::vector<testserver::Bytes> PacketsOf(std::uint8_t opcode) const;
    // The first top-level window of that title (and of that process, unless pid is 0), once it shows;
    // empty when none does within the time-out.
    std::string FindWindow(const std::string& title, int timeoutMs = 15000, int pid = 0) const;
    // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    bool RequestClose();
    // Sends the signal to the program.
    bool Signal(int signal);
    // The program's exit status within the time-out (-1 while running).
    int WaitExit(int timeoutMs);
    bool Running();
    // The program's process id (0 before Start).
    int Pid() const;

private:
    bool WriteDemo(bool pictures);
    bool m_pictures = false;
    bool m_uncapped = false;
    int m_fps = 0; // 0: the demo's own cap

    TempDir m_dir;
    std::filesystem::path m_game;
    std::unique_ptr<VirtualDisplay> m_xvfb;
    std::unique_ptr<ChildProcess> m_program;
    std::string m_display;
    std::string m_window;
    testserver::TestServer m_server;
};

bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
