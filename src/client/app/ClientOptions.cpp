/*
 * Fills the settings from the ini file and corrects unsupported values on the way. Distances are
 * clamped to the nearest limit, while a bad colour depth, port or stall time falls back to its
 * default. Read leaves SoundDistanceF alone.
 */
#include "client/app/ClientOptions.h"

#include "R4Base/ini/CIniFile.h"

#include <algorithm>

ClientOptions Options;

namespace {

int Lod(int v)
{
    // Negative values become 0, and 2 or more becomes 1, so 5 gives 1.
    if (v < 0)
        return 0;
    return v >= 2 ? 1 : v;
}

} // namespace

void ClientOptions::Read(CIniFile& ini)
{
    LOD_Chr = Lod(ini.GetInt("Texture", "LOD_Chr", 0));
    LOD_Shape = Lod(ini.GetInt("Texture", "LOD_Shape", 0));
    LOD_Terrain = Lod(ini.GetInt("Texture", "LOD_Terrain", 0));
    ShadowUse = ini.GetInt("Shadow", "Use", 1);

    Width = ini.GetInt("ViewPort", "Width", 1024);
    Height = ini.GetInt("ViewPort", "Height", 768);
    // The height from the file survives only for widths not listed here: 1280 x 720 becomes 1280 x
    // 1024, but 800 x 600 stays.
    switch (Width) {
    case 1024:
    case 1366:
        Height = 768;
        break;
    case 1280:
        Height = 1024;
        break;
    case 1600:
        Height = 1200;
        break;
    case 1920:
        Height = 1080;
        break;
    default:
        break;
    }
    ColorDepth = ini.GetInt("ViewPort", "ColorDepth", 32);
    if (ColorDepth != 16 && ColorDepth != 32)
        ColorDepth = 32;
    ViewDistance = std::clamp(ini.GetInt("ViewPort", "Distance", 512), 256, 512);

    SoundDistance = std::clamp(ini.GetInt("Sound", "Distance", 48), 20, 48);
    // For the switches only 1 means on; a 2 counts as off.
    Bgm = ini.GetInt("Sound", "Bgm", 1) == 1;
    Effect = ini.GetInt("Sound", "Effect", 1) == 1;
    WindowCursor = ini.GetInt("Cursor", "WindowCursor", 1) == 1;
    WindowMode = ini.GetInt("Screen", "WindowMode", 0) == 1;
    VSyncEnabled = ini.GetInt("Screen", "VSyncEnabled", 1) == 1;
    MaxFPS = ini.GetInt("Screen", "MaxFPS", 0);
    if (MaxFPS < 0)
        MaxFPS = 0;
    else if (MaxFPS > 0 && MaxFPS < 30)
        MaxFPS = 30;

    // A port outside 1..65535 is replaced, not clamped: LogInPort 70000 gives 15100.
    auto port = [&](const char* key, int def) {
        const int v = ini.GetInt("Network", key, def);
        return (v <= 0 || v > 65535) ? def : v;
    };
    LogInPort = port("LogInPort", 15100);
    GamePort = port("GamePort", 15001);
    // The lower limit is 65541 bytes, so a setting of 1000 is raised to that.
    SendQueueBytes = std::max(ini.GetInt("Network", "SendQueueBytes", 0x40000), 0xFFFF + 6);
    SendStallMs = ini.GetInt("Network", "SendStallMs", 5000);
    if (SendStallMs <= 0)
        SendStallMs = 5000;
}
