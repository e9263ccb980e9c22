#pragma once
// The keyboard's key codes as the game's key handling numbers them (the DirectInput numbering: the
// PC scan code, with 0x80 added for the extended keys). The keyboard state is indexed by them.
#include <cstdint>

namespace platform::dik {

constexpr std::uint8_t Escape = 0x01;
constexpr std::uint8_t Key1 = 0x02; // 1..9 are 0x02..0x0A, 0 is 0x0B
constexpr std::uint8_t Key0 = 0x0B;
constexpr std::uint8_t Minus = 0x0C;
constexpr std::uint8_t Equals = 0x0D;
constexpr std::uint8_t Back = 0x0E;
constexpr std::uint8_t Tab = 0x0F;
constexpr std::uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17,
                       O = 0x18, P = 0x19;
constexpr std::uint8_t LBracket = 0x1A;
constexpr std::uint8_t RBracket = 0x1B;
constexpr std::uint8_t Return = 0x1C;
constexpr std::uint8_t LControl = 0x1D;
constexpr std::uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24, K = 0x25,
                       L = 0x26;
constexpr std::uint8_t Semicolon = 0x27;
constexpr std::uint8_t Apostrophe = 0x28;
constexpr std::uint8_t Grave = 0x29;
constexpr std::uint8_t LShift = 0x2A;
constexpr std::uint8_t Backslash = 0x2B;
constexpr std::uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
constexpr std::uint8_t Comma = 0x33;
constexpr std::uint8_t Period = 0x34;
constexpr std::uint8_t Slash = 0x35;
constexpr std::uint8_t RShift = 0x36;
constexpr std::uint8_t Multiply = 0x37; // numeric pad *
constexpr std::uint8_t LMenu = 0x38;    // left Alt
constexpr std::uint8_t Space = 0x39;
constexpr std::uint8_t Capital = 0x3A;
constexpr std::uint8_t F1 = 0x3B; // F1..F10 are 0x3B..0x44
constexpr std::uint8_t F10 = 0x44;
constexpr std::uint8_t NumLock = 0x45;
constexpr std::uint8_t Scroll = 0x46;
constexpr std::uint8_t Numpad7 = 0x47, Numpad8 = 0x48, Numpad9 = 0x49;
constexpr std::uint8_t Subtract = 0x4A; // numeric pad -
constexpr std::uint8_t Numpad4 = 0x4B, Numpad5 = 0x4C, Numpad6 = 0x4D;
constexpr std::uint8_t Add = 0x4E; // numeric pad +
constexpr std::uint8_t Numpad1 = 0x4F, Numpad2 = 0x50, Numpad3 = 0x51, Numpad0 = 0x52;
constexpr std::uint8_t Decimal = 0x53;
constexpr std::uint8_t Oem102 = 0x56; // the extra key beside left Shift on 102-key boards
constexpr std::uint8_t F11 = 0x57;
constexpr std::uint8_t F12 = 0x58;
constexpr std::uint8_t F13 = 0x64, F14 = 0x65, F15 = 0x66;
constexpr std::uint8_t NumpadEquals = 0x8D;
constexpr std::uint8_t NumpadEnter = 0x9C;
constexpr std::uint8_t RControl = 0x9D;
constexpr std::uint8_t Divide = 0xB5; // numeric pad /
constexpr std::uint8_t SysRq = 0xB7;
constexpr std::uint8_t RMenu = 0xB8; // right Alt
constexpr std::uint8_t Pause = 0xC5;
constexpr std::uint8_t Home = 0xC7;
constexpr std::uint8_t Up = 0xC8;
constexpr std::uint8_t Prior = 0xC9; // Page Up
constexpr std::uint8_t Left = 0xCB;
constexpr std::uint8_t Right = 0xCD;
constexpr std::uint8_t End = 0xCF;
constexpr std::uint8_t Down = 0xD0;
constexpr std::uint8_t Next = 0xD1; // Page Down
constexpr std::uint8_t Insert = 0xD2;
constexpr std::uint8_t Delete = 0xD3;
constexpr std::uint8_t LWin = 0xDB;
constexpr std::uint8_t RWin = 0xDC;
constexpr std::uint8_t Apps = 0xDD;

} // namespace platform::dik
