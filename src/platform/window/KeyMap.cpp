/*
 * Turns an SDL scan code into a key code through an array indexed by scan code. The first call
 * fills the array from three runs (letters, 1 to 9, F1 to F10) and a list of single keys, and
 * later calls only read it. Entries that nothing fills stay 0, the answer for an unknown key,
 * which KeyboardState::OnKey ignores when the event pump passes it on.
 */
#include "platform/window/KeyMap.h"

#include "platform/window/DikCodes.h"

#include <array>

namespace platform {
namespace {

// One entry of the list below. Two scan codes may share a key code, as BACKSLASH and NONUSHASH do,
// so the mapping has no unique reverse.
struct Pair {
    SDL_Scancode scancode;
    std::uint8_t dik;
};

// Keys whose codes do not follow from a run of letters, digits or function keys.
constexpr Pair kSingles[] = {
    {SDL_SCANCODE_ESCAPE, dik::Escape},
    {SDL_SCANCODE_0, dik::Key0},
    {SDL_SCANCODE_MINUS, dik::Minus},
    {SDL_SCANCODE_EQUALS, dik::Equals},
    {SDL_SCANCODE_BACKSPACE, dik::Back},
    {SDL_SCANCODE_TAB, dik::Tab},
    {SDL_SCANCODE_LEFTBRACKET, dik::LBracket},
    {SDL_SCANCODE_RIGHTBRACKET, dik::RBracket},
    {SDL_SCANCODE_RETURN, dik::Return},
    {SDL_SCANCODE_LCTRL, dik::LControl},
    {SDL_SCANCODE_SEMICOLON, dik::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, dik::Apostrophe},
    {SDL_SCANCODE_GRAVE, dik::Grave},
    {SDL_SCANCODE_LSHIFT, dik::LShift},
    {SDL_SCANCODE_BACKSLASH, dik::Backslash},
    {SDL_SCANCODE_NONUSHASH, dik::Backslash},
    {SDL_SCANCODE_COMMA, dik::Comma},
    {SDL_SCANCODE_PERIOD, dik::Period},
    {SDL_SCANCODE_SLASH, dik::Slash},
    {SDL_SCANCODE_RSHIFT, dik::RShift},
    {SDL_SCANCODE_KP_MULTIPLY, dik::Multiply},
    {SDL_SCANCODE_LALT, dik::LMenu},
    {SDL_SCANCODE_SPACE, dik::Space},
    {SDL_SCANCODE_CAPSLOCK, dik::Capital},
    {SDL_SCANCODE_NUMLOCKCLEAR, dik::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, dik::Scroll},
    {SDL_SCANCODE_KP_7, dik::Numpad7},
    {SDL_SCANCODE_KP_8, dik::Numpad8},
    {SDL_SCANCODE_KP_9, dik::Numpad9},
    {SDL_SCANCODE_KP_MINUS, dik::Subtract},
    {SDL_SCANCODE_KP_4, dik::Numpad4},
    {SDL_SCANCODE_KP_5, dik::Numpad5},
    {SDL_SCANCODE_KP_6, dik::Numpad6},
    {SDL_SCANCODE_KP_PLUS, dik::Add},
    {SDL_SCANCODE_KP_1, dik::Numpad1},
    {SDL_SCANCODE_KP_2, dik::Numpad2},
    {SDL_SCANCODE_KP_3, dik::Numpad3},
    {SDL_SCANCODE_KP_0, dik::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, dik::Decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, dik::Oem102},
    {SDL_SCANCODE_F11, dik::F11},
    {SDL_SCANCODE_F12, dik::F12},
    {SDL_SCANCODE_F13, dik::F13},
    {SDL_SCANCODE_F14, dik::F14},
    {SDL_SCANCODE_F15, dik::F15},
    {SDL_SCANCODE_KP_EQUALS, dik::NumpadEquals},
    {SDL_SCANCODE_KP_ENTER, dik::NumpadEnter},
    {SDL_SCANCODE_RCTRL, dik::RControl},
    {SDL_SCANCODE_KP_DIVIDE, dik::Divide},
    {SDL_SCANCODE_PRINTSCREEN, dik::SysRq},
    {SDL_SCANCODE_RALT, dik::RMenu},
    {SDL_SCANCODE_PAUSE, dik::Pause},
    {SDL_SCANCODE_HOME, dik::Home},
    {SDL_SCANCODE_UP, dik::Up},
    {SDL_SCANCODE_PAGEUP, dik::Prior},
    {SDL_SCANCODE_LEFT, dik::Left},
    {SDL_SCANCODE_RIGHT, dik::Right},
    {SDL_SCANCODE_END, dik::End},
    {SDL_SCANCODE_DOWN, dik::Down},
    {SDL_SCANCODE_PAGEDOWN, dik::Next},
    {SDL_SCANCODE_INSERT, dik::Insert},
    {SDL_SCANCODE_DELETE, dik::Delete},
    {SDL_SCANCODE_LGUI, dik::LWin},
    {SDL_SCANCODE_RGUI, dik::RWin},
    {SDL_SCANCODE_APPLICATION, dik::Apps},
};

// The letter rows of the board, in SDL's alphabetical scan-code order.
constexpr std::uint8_t kLetters[26] = {
    dik::A, dik::B, dik::C, dik::D, dik::E, dik::F, dik::G, dik::H, dik::I, dik::J, dik::K, dik::L, dik::M,
    dik::N, dik::O, dik::P, dik::Q, dik::R, dik::S, dik::T, dik::U, dik::V, dik::W, dik::X, dik::Y, dik::Z,
};

std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildTable()
{
    std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
    // kLetters is read by the distance from SDL_SCANCODE_A, so its order must stay alphabetical: i
    // = 16 writes dik::Q at SDL_SCANCODE_Q.
    for (int i = 0; i < 26; ++i)
        table[SDL_SCANCODE_A + i] = kLetters[i];
    // Both sides count up by one here: i = 2 gives SDL_SCANCODE_3 the code dik::Key1 + 2. SDL
    // numbers 0 after 9, not before 1, and that key comes from kSingles.
    for (int i = 0; i < 9; ++i) // 1..9
        table[SDL_SCANCODE_1 + i] = std::uint8_t(dik::Key1 + i);
    // The run stops at F10; F11 to F15 have entries of their own in kSingles, so their codes need
    // not continue from dik::F1.
    for (int i = 0; i < 10; ++i) // F1..F10
        table[SDL_SCANCODE_F1 + i] = std::uint8_t(dik::F1 + i);
    // Written last, so an entry here would win over a run for the same scan code; at present none
    // overlaps.
    for (const Pair& p : kSingles)
        table[p.scancode] = p.dik;
    return table;
}

} // namespace

std::uint8_t ScancodeToDik(int scancode)
{
    static const auto table = BuildTable();
    // The parameter is a plain int, so both ends are checked before it becomes an index.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return table[scancode];
}

} // namespace platform
