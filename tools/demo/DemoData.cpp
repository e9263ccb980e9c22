#include "tools/demo/DemoData.h"

#include "tools/demo/DemoAreas.h"
#include "tools/demo/DemoCharacters.h"
#include "tools/demo/DemoEffects.h"
#include "tools/demo/DemoExchangeLayouts.h"
#include "tools/demo/DemoItemLayouts.h"
#include "tools/demo/DemoNpcWindows.h"
#include "tools/demo/DemoPlayers.h"
#include "tools/demo/DemoSkillWindows.h"
#include "tools/demo/DemoSocialWindows.h"
#include "tools/demo/DemoTargetMarker.h"
#include "tools/demo/DemoUpgradeWindows.h"
#include "tools/demo/DemoOutdoorZone.h"
#include "tools/demo/DemoWorld.h"

#include <fstream>

namespace demo {
namespace fs = std::filesystem;

namespace {

using AreaWriter = bool (*)(const DemoContext&, std::string*);

// The areas in the order they are written.
constexpr AreaWriter kAreas[] = {
    WriteTextsAndTables,
    WriteInterfaceArt,
    WriteLayouts,
    WriteHudArt,
    WriteItemWindows, // after the layouts: its own take the place of plain ones of the same name
    WriteExchangeWindows, // the same
    WriteSkillWindows,
    WriteUpgradeWindows,
    WriteSocialArt,
    WriteNpcData,
    WriteTargetMarker,
    WriteLauncherArt,
    WriteStoreLayout,
    [](const DemoContext& ctx, std::string* error) { return WriteDemoCharacters(ctx.folder, error); },
    WriteSelectionScene,
    [](const DemoContext& ctx, std::string* error) { return WriteDemoPlayers(ctx.folder, error); },
    WriteNpcModels,
    [](const DemoContext& ctx, std::string* error) { return WriteDemoOutdoorZone(ctx.folder, error); },
    // After the outdoor zone: its objects stand on that ground, and its Zones table gains the indoor row.
    [](const DemoContext& ctx, std::string* error) { return WriteDemoWorld(ctx.folder, error); },
    [](const DemoContext& ctx, std::string* error) { return WriteDemoEffects(ctx.folder, error); },
    WriteSettings,
    // Last, so that it fills in only what the areas above left out.
    WriteMissingStartUpTables,
};

} // namespace

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = "cannot write " + what;
    return false;
}

bool WriteSettings(const DemoContext& ctx, std::string* error)
{
    const DemoOptions& o = ctx.options;
    std::ofstream option(ctx.folder / "Option.ini", std::ios::binary);
    option << "[ViewPort]\r\nWidth=1024\r\nHeight=768\r\nColorDepth=32\r\n"
           << "[Screen]\r\nWindowMode=1\r\nVSyncEnabled=0\r\nMaxFPS=" << o.maxFps << "\r\n"
           << "[Cursor]\r\nWindowCursor=" << (o.softwareCursor ? 0 : 1) << "\r\n"
           << "[Sound]\r\nBgm=" << (o.sound ? 1 : 0) << "\r\nEffect=" << (o.sound ? 1 : 0) << "\r\n"
           << "[Network]\r\nLogInPort=" << o.loginPort << "\r\nGamePort=" << o.gamePort << "\r\n";
    if (!option)
        return Fail(error, "Option.ini");
    std::ofstream server(ctx.folder / "Server.ini", std::ios::binary);
    server << "[Join]\r\nRegistration site=http://127.0.0.1/\r\n[Server]\r\nCount=1\r\nIP0=127.0.0.1\r\n";
    if (!server)
        return Fail(error, "Server.ini");
    return true;
}

bool WriteDemoData(const fs::path& folder, const DemoOptions& options, std::string* error)
{
    std::error_code ec;
    fs::create_directories(folder / "Data", ec);
    const DemoContext ctx{folder, options};
    for (AreaWriter write : kAreas)
        if (!write(ctx, error))
            return false;
    return true;
}

} // namespace demo
