/*
 * Feeds ini text through CIniFile into ClientOptions and checks the values that come out: defaults
 * for absent keys, corrections for values out of range, and the reading of on/off switches.
 */
#include "R4Base/ini/CIniFile.h"
#include "client/app/ClientOptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Parses from a string stream, so no test touches the disk. The options are returned by value and
// outlive the ini object they were read from.
ClientOptions ReadText(const std::string& text)
{
    CIniFile ini;
    std::istringstream in(text);
    ini.Read(in);
    ClientOptions o;
    o.Read(ini);
    return o;
}

} // namespace

// Empty text has no sections or keys, just as a missing file would, so each value here comes from
// the defaults.
TEST(ClientOptions, MissingFileGivesTheDefaults)
{
    const ClientOptions o = ReadText("");
    EXPECT_EQ(o.Width, 1024);
    EXPECT_EQ(o.Height, 768);
    EXPECT_EQ(o.ColorDepth, 32);
    EXPECT_EQ(o.ViewDistance, 512);
    EXPECT_EQ(o.SoundDistance, 48);
    EXPECT_TRUE(o.Bgm && o.Effect && o.WindowCursor && o.VSyncEnabled && o.SoundOn());
    EXPECT_FALSE(o.WindowMode);
    EXPECT_EQ(o.MaxFPS, 0);
    EXPECT_EQ(o.ShadowUse, 1);
    EXPECT_EQ(o.GamePort, 15001);
}

TEST(ClientOptions, ValuesAreCorrected)
{
    // The member pointer lets one loop check different int fields. Corrections differ by key:
    // MaxFPS 15 is raised to the nearest limit 30 and distances are clamped at both ends, but a
    // port of 70000 falls back to the default 15001. Height depends on Width: 1280 turns 900 into
    // 1024, while 1440 accepts 900.
    struct Case {
        const char* text;
        int ClientOptions::*field;
        int expected;
    } cases[] = {
        {"[ViewPort]\nWidth=1280\nHeight=900\n", &ClientOptions::Height, 1024},
        {"[ViewPort]\nWidth=1440\nHeight=900\n", &ClientOptions::Height, 900},
        {"[ViewPort]\nWidth=1920\nHeight=1\n", &ClientOptions::Height, 1080},
        {"[ViewPort]\nWidth=1366\nHeight=1\n", &ClientOptions::Height, 768},
        {"[ViewPort]\nWidth=1600\n", &ClientOptions::Height, 1200},
        {"[ViewPort]\nColorDepth=24\n", &ClientOptions::ColorDepth, 32},
        {"[ViewPort]\nColorDepth=16\n", &ClientOptions::ColorDepth, 16},
        {"[Screen]\nMaxFPS=15\n", &ClientOptions::MaxFPS, 30},
        {"[Screen]\nMaxFPS=-5\n", &ClientOptions::MaxFPS, 0},
        {"[Screen]\nMaxFPS=60\n", &ClientOptions::MaxFPS, 60},
        {"[ViewPort]\nDistance=100\n", &ClientOptions::ViewDistance, 256},
        {"[ViewPort]\nDistance=9000\n", &ClientOptions::ViewDistance, 512},
        {"[Sound]\nDistance=5\n", &ClientOptions::SoundDistance, 20},
        {"[Sound]\nDistance=99\n", &ClientOptions::SoundDistance, 48},
        {"[Texture]\nLOD_Chr=-3\n", &ClientOptions::LOD_Chr, 0},
        {"[Texture]\nLOD_Shape=2\n", &ClientOptions::LOD_Shape, 1},
        {"[Texture]\nLOD_Terrain=1\n", &ClientOptions::LOD_Terrain, 1},
        {"[Network]\nGamePort=70000\n", &ClientOptions::GamePort, 15001},
        {"[Network]\nGamePort=25001\n", &ClientOptions::GamePort, 25001},
        {"[Network]\nLogInPort=0\n", &ClientOptions::LogInPort, 15100},
        {"[Network]\nLogInPort=25100\n", &ClientOptions::LogInPort, 25100},
        {"[Network]\nSendQueueBytes=100\n", &ClientOptions::SendQueueBytes, 65541}, // one whole frame at least
        {"[Network]\nSendQueueBytes=1000000\n", &ClientOptions::SendQueueBytes, 1000000},
        {"[Network]\nSendStallMs=0\n", &ClientOptions::SendStallMs, 5000},
        {"[Network]\nSendStallMs=30000\n", &ClientOptions::SendStallMs, 30000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.text).*c.field, c.expected) << c.text;
}

// Effect=2 counts as off, so a switch is not simply any nonzero number. With Bgm off as well,
// SoundOn is false. WindowCursor is on and WindowMode off by default, so both lines prove that the
// text was read.
TEST(ClientOptions, SwitchesAreOnOnlyForOne)
{
    const ClientOptions off = ReadText("[Sound]\nBgm=0\nEffect=2\n[Cursor]\nWindowCursor=0\n[Screen]\nWindowMode=1\n");
    EXPECT_FALSE(off.Bgm);
    EXPECT_FALSE(off.Effect);
    EXPECT_FALSE(off.SoundOn());
    EXPECT_FALSE(off.WindowCursor);
    EXPECT_TRUE(off.WindowMode);
}
