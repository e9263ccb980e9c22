#pragma once
// Writes a small data folder the game program runs on: the texts, the UIs table, the new-character
// table and empty tables for the rest of start-up, the layouts of log-in, nation selection, character
// selection and creation, message boxes, the loading screen and the cursor, the pictures they show,
// Option.ini and Server.ini pointing at a local test server. Every file is made by our own code; the
// areas are listed in DemoData.cpp (see DemoAreas.h).
#include <cstdint>
#include <filesystem>
#include <string>

namespace demo {

struct DemoOptions {
    std::uint16_t loginPort = 15100;
    std::uint16_t gamePort = 15001;
    bool softwareCursor = false; // [Cursor] WindowCursor=0
    bool sound = false;          // [Sound] Bgm and Effect
    int maxFps = 60;             // [Screen] MaxFPS: an idle screen does not take every core; 0 lifts the cap
    bool pictures = true;        // the landscapes behind the screens; false: one plain colour, which
                                 // screenshot tests compare against
};

// False with the reason when a file cannot be written.
bool WriteDemoData(const std::filesystem::path& folder, const DemoOptions& options, std::string* error);

// The texts the demo table holds (number, text), for tests that check what the program shows.
std::string DemoText(int number);

} // namespace demo
