/*
 * Sets up a private display, a test server and a demo data folder in a temporary directory, then
 * starts the program there and steers it from outside. Input goes through xdotool runs on the
 * window found by Start, while results come back from Log.txt and the server's list of received
 * packets. The waiting methods share WaitFor, which polls a condition until a deadline.
 * Construction must succeed and any rewrite of the demo data must come before Start, and input
 * must come after it.
 */
#include "tests/client/program/ProgramDriver.h"

#include "tools/demo/DemoData.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        // Polling a file written by another process: there is nothing to block on.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check catches a condition that came true during the final sleep; with a time-out of
    // 0 it is the only check.
    return condition();
}

// Each early return leaves m_display empty, which is what Ready() reports as false. The server
// starts before the data is written because WriteDemo puts its ports into the options.
ProgramDriver::ProgramDriver() : m_game(m_dir / "game")
{
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
        return;
    if (m_server.Start(0, 0) != 0)
        return;
    if (!WriteDemo(false)) // the tests tell a message box from the plain background behind it
        return;
    m_xvfb = std::make_unique<VirtualDisplay>("1280x1024x24");
    m_display = m_xvfb->Number();
}

bool ProgramDriver::WriteDemo(bool pictures)
{
    // The demo's own frame cap holds here too, so the programs of the tests leave the machine's cores to
    // the rest of the run.
    demo::DemoOptions options;
    options.loginPort = m_server.LoginPort();
    options.gamePort = m_server.GamePort();
    options.pictures = m_pictures = pictures;
    // m_uncapped wins over m_fps: after CappedAt(20) and Uncapped(), maxFps is 0. The settings are
    // kept in members, so a later rewrite does not lose an earlier choice.
    if (m_uncapped)
        options.maxFps = 0;
    else if (m_fps > 0)
        options.maxFps = m_fps;
    std::string error;
    return demo::WriteDemoData(m_game, options, &error);
}

bool ProgramDriver::UsePictures()
{
    return WriteDemo(true);
}

bool ProgramDriver::Uncapped()
{
    m_uncapped = true;
    return WriteDemo(m_pictures);
}

bool ProgramDriver::CappedAt(int fps)
{
    m_fps = fps;
    return WriteDemo(m_pictures);
}

ProgramDriver::~ProgramDriver()
{
    // The program goes first, since it is a client of both the server and the display.
    m_program.reset();
    m_server.Stop();
    m_xvfb.reset();
}

bool ProgramDriver::Start(const std::vector<std::string>& launch)
{
    const std::vector<std::string> env{"DISPLAY=:" + m_display, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null",
                                       "XDG_CONFIG_HOME=" + (m_dir / "config").string()};
    // env takes its options, then NAME=value settings, then the command, so launch must come
    // before the program. A launch of ALSOFT_DRIVERS=none replaces the null set above. env turns
    // into the program without forking, so the process id stays the same for FindWindow and
    // Signal.
    std::vector<std::string> argv{"/usr/bin/env", "-C", m_game.string()};
    argv.insert(argv.end(), launch.begin(), launch.end());
    argv.push_back(WYRMFALL_PROGRAM);
    m_program = std::make_unique<ChildProcess>(argv, env);
    m_window = FindWindow("Ashvale", 15000, m_program->Pid());
    if (m_window.empty())
        return false;
    // Key and Type name no window, so their input goes to whichever one has the focus.
    return Xdo({"windowfocus", "--sync", m_window});
}

namespace {

// A window can go between listing it and asking for its title; Xlib's default handler would end the
// test process then (leaving its programs running). Such errors only mean "not this window".
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The process id a window's owner gave it (_NET_WM_PID), 0 when none.
int WindowPid(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success && data) {
        // Xlib hands back format 32 items as longs, even where a long has 64 bits, hence the cast.
        // A missing or differently typed property leaves pid at 0.
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = int(*reinterpret_cast<const unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

} // namespace

std::string ProgramDriver::FindWindow(const std::string& title, int timeoutMs, int pid) const
{
    // The handler is process-wide and stays installed after this call.
    XSetErrorHandler(&IgnoreXErrors);
    Display* display = XOpenDisplay((":" + m_display).c_str());
    if (!display)
        return {};
    std::string found;
    WaitFor([&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return false;
        // Only direct children of the root are looked at, and the title must match in full. The
        // first match ends the loop.
        for (unsigned i = 0; i < count && found.empty(); ++i) {
            // The title in whatever encoding it was stored; the titles looked for are ASCII.
            XTextProperty name{};
            if (XGetWMName(display, children[i], &name) && name.value) {
                if (title == std::string(reinterpret_cast<const char*>(name.value), name.nitems) &&
                    (pid == 0 || WindowPid(display, children[i]) == pid))
                    found = std::to_string(children[i]);
                XFree(name.value);
            }
        }
        if (children)
            XFree(children);
        return !found.empty();
    }, timeoutMs);
    XCloseDisplay(display);
    return found;
}

bool ProgramDriver::Xdo(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess x(argv, {"DISPLAY=:" + m_display});
    return x.WaitExit(10000) == 0;
}

bool ProgramDriver::MoveMouse(int x, int y)
{
    return Xdo({"mousemove", "--window", m_window, std::to_string(x), std::to_string(y)});
}

bool ProgramDriver::Click(int x, int y, int button)
{
    const std::string b = std::to_string(button);
    // The chain stops at the first step that fails, so no button is pressed where the pointer did
    // not arrive.
    return MoveMouse(x, y) && Xdo({"mousedown", b}) && Xdo({"mouseup", b});
}

bool ProgramDriver::RightClick(int x, int y)
{
    return MoveMouse(x, y) && Xdo({"mousedown", "3"}) && Xdo({"mouseup", "3"});
}

std::string ProgramDriver::Log() const
{
    // A log that does not exist yet reads as an empty string. Binary mode keeps the carriage
    // returns, which the fixture uses to find the end of a file name.
    std::ifstream in(m_game / "Log.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ProgramDriver::WaitForLog(const std::string& part, int timeoutMs) const
{
    // The whole log is searched at each poll, so text written before the call counts too.
    return WaitFor([&] { return Log().find(part) != std::string::npos; }, timeoutMs);
}

std::vector<testserver::Bytes> ProgramDriver::PacketsOf(std::uint8_t opcode) const
{
    std::vector<testserver::Bytes> out;
    for (const auto& r : m_server.ReceivedPackets())
        if (!r.payload.empty() && r.payload[0] == opcode)
            out.push_back(r.payload);
    return out;
}

bool ProgramDriver::WaitForPacket(std::uint8_t opcode, std::size_t count, int timeoutMs) const
{
    // Packets received before the call count as well: to wait for a second one, pass 2.
    return WaitFor([&] { return PacketsOf(opcode).size() >= count; }, timeoutMs);
}

int ProgramDriver::WaitExit(int timeoutMs)
{
    return m_program ? m_program->WaitExit(timeoutMs) : -1;
}

int ProgramDriver::Pid() const
{
    return m_program ? int(m_program->Pid()) : 0;
}

bool ProgramDriver::Running()
{
    // A zero time-out only asks for the state, and -1 means no exit status yet.
    return m_program && m_program->WaitExit(0) == -1;
}

bool ProgramDriver::RequestClose()
{
    if (m_window.empty())
        return false;
    XSetErrorHandler(&IgnoreXErrors);
    Display* display = XOpenDisplay((":" + m_display).c_str());
    if (!display)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(std::stoul(m_window));
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window. Closing the display
    // flushes it out. True means it was sent, not that the program has ended.
    const bool sent = XSendEvent(display, e.xclient.window, False, NoEventMask, &e) != 0;
    XCloseDisplay(display);
    return sent;
}

bool ProgramDriver::Signal(int signal)
{
    // kill treats 0 and negative ids as groups of processes, so only a positive id may reach it.
    return m_program && m_program->Pid() > 0 && kill(m_program->Pid(), signal) == 0;
}
