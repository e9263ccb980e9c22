/*
 * Checks the table that turns SDL scancodes into one-byte key codes: chosen keys against fixed
 * values, inputs without a code, and the whole scancode range for codes used twice. Zero stands
 * for no code throughout.
 */
#include "platform/window/DikCodes.h"
#include "platform/window/KeyMap.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

TEST(KeyMap, KeysTheGameUsesMapToTheirCodes)
{
    struct Case {
        SDL_Scancode sdl;
        std::uint8_t dik;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},        {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_L, 0x26},        {SDL_SCANCODE_Z, 0x2C},        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F10, 0x44},      {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_LALT, 0x38},     {SDL_SCANCODE_RALT, 0xB8},     {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_SPACE, 0x39},   {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_GRAVE, 0x29},    {SDL_SCANCODE_KP_0, 0x52},     {SDL_SCANCODE_KP_9, 0x49},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScancodeToDik(c.sdl), c.dik) << "scancode " << int(c.sdl);
}

TEST(KeyMap, UnknownAndOutOfRangeScancodesGiveZero)
{
    EXPECT_EQ(ScancodeToDik(SDL_SCANCODE_UNKNOWN), 0);
    // A real scancode that simply has no code; the two below lie just outside either end of the
    // range and must be refused before any lookup.
    EXPECT_EQ(ScancodeToDik(SDL_SCANCODE_AUDIOPLAY), 0);
    EXPECT_EQ(ScancodeToDik(-1), 0);
    EXPECT_EQ(ScancodeToDik(SDL_NUM_SCANCODES), 0);
}

TEST(KeyMap, NoTwoOrdinaryKeysShareACode)
{
    // The two keys SDL reports for the ISO/ANSI backslash position share one code on purpose.
    std::set<std::uint8_t> seen;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        if (sc == SDL_SCANCODE_NONUSHASH)
            continue;
        const std::uint8_t d = ScancodeToDik(sc);
        // Many scancodes give zero, so zero cannot count as a shared code.
        if (d != 0) {
            EXPECT_TRUE(seen.insert(d).second) << "code " << int(d) << " twice, at " << sc;
        }
    }
    // Without this, a nearly empty table would pass the check above.
    EXPECT_GT(seen.size(), 100u);
}
