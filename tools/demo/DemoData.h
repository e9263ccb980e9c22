#pragma once
// Writes a small data folder the game program runs on: the texts, the UIs table, the new-character
// table, the layouts of log-in, nation selection, character selection and creation, message boxes,
// the loading screen and the cursor, simple textures, Option.ini and Server.ini pointing at a local
// test server.
#include <cstdint>
#include <filesystem>
#include <string>

namespace demo {

struct DemoOptions {
    std::uint16_t loginPort = 15100;
    std::uint16_t gamePort = 15001;
    bool softwareCursor = false; // [Cursor] WindowCursor=0
    bool sound = false;          // [Sound] Bgm and Effect
    int maxFps = 0;
};

// False with the reason when a file cannot be written.
bool WriteDemoData(const std::filesystem::path& folder, const DemoOptions& options, std::string* error);

// The texts the demo table holds (number, text), for tests that check what the program shows.
std::string DemoText(int number);

} // namespace demo
