#pragma once
// The parts of the demo data folder, one writer per area. WriteDemoData runs them in the order of its
// list; an area that needs files of another (a layout naming a texture) only names them. A new area is
// a source file of its own in this folder with one writer, added to that list.
#include "tools/demo/DemoData.h"
#include "tools/fixtures/PictureWriter.h"

#include <filesystem>
#include <string>

namespace demo {

struct DemoContext {
    std::filesystem::path folder;
    DemoOptions options;
};

// Each returns false with the reason in error (when given) on the first file it cannot write.
bool WriteTextsAndTables(const DemoContext& ctx, std::string* error);  // DemoTables.cpp
bool WriteInterfaceArt(const DemoContext& ctx, std::string* error);    // DemoArt.cpp
bool WriteLayouts(const DemoContext& ctx, std::string* error);         // DemoLayouts.cpp
bool WriteHudArt(const DemoContext& ctx, std::string* error);          // DemoHudArt.cpp
bool WriteLauncherArt(const DemoContext& ctx, std::string* error);     // DemoLauncherArt.cpp
bool WriteStoreLayout(const DemoContext& ctx, std::string* error);     // DemoStoreLayout.cpp
bool WriteSettings(const DemoContext& ctx, std::string* error);        // DemoData.cpp
// Last: every table the program loads at start-up that no area wrote, written empty.
bool WriteMissingStartUpTables(const DemoContext& ctx, std::string* error); // DemoTables.cpp

bool WriteSelectionScene(const DemoContext& ctx, std::string* error);  // DemoSelectScene.cpp
bool WriteNpcModels(const DemoContext& ctx, std::string* error);       // DemoNpcModels.cpp

// Sets error to "cannot write <what>" and gives false.
bool Fail(std::string* error, const std::string& what);

// A landscape drawn in code (hills in layers, a castle, the sky with its moon or sun), as the screens
// before play show it. DemoArt.cpp
enum class DemoSky { Night, Dusk, Day };
// What the screens show behind everything when the options ask for no pictures.
constexpr std::uint32_t kPlainBackground = 0xFF182840u;
fixtures::Picture DemoLandscape(DemoSky sky, int width, int height);

} // namespace demo
