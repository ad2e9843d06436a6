#pragma once
// The key vocabulary of the PC keyboard BIOS, shared by the consoles, the input library and the
// tests: the codes of the extended keys (delivered as 0, then the code), the characters that act
// as keys, and the Alt and Alt+Shift tables of the main keyboard block.
#include <cstdint>

namespace kestryn::platform::keys {

// Codes of the extended keys, the byte after the 0.
enum ScanCode : uint8_t {
    AltSpace = 2,
    CtrlAt = 3,
    AltBackspace = 14,
    ShiftTab = 15,
    AltEnter = 28,
    AltD = 32,
    F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83,
    ShiftF1 = 84,   // .. ShiftF10 = 93
    CtrlF1 = 94,    // .. CtrlF10 = 103
    AltF1 = 104,    // .. AltF10 = 113
    CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
    CtrlPgUp = 132,
    F11 = 133, F12 = 134, ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137, CtrlF12 = 138, AltF11 = 139, AltF12 = 140,
    CtrlUp = 141, CtrlDown = 145, CtrlIns = 146, CtrlDel = 147,
    AltHome = 151, AltUp = 152, AltPgUp = 153, AltLeft = 155, AltRight = 157, AltEnd = 159, AltDown = 160,
    AltPgDn = 161, AltIns = 162, AltDel = 163, AltTab = 165,
};

// Function key n (1-12), unmodified.
constexpr uint8_t FunctionKey(int n) { return static_cast<uint8_t>(n <= 10 ? F1 + n - 1 : F11 + n - 11); }

// Characters that act as keys.
constexpr uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
// The control character of a letter: Ctrl('Y') is 25.
constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1f); }

// The code of Alt held with the key that types the character (either case of a letter, the
// unshifted or the shifted character of any other key); 0 when that key has no Alt code.
uint8_t AltScanCode(uint8_t typed);

// The hot key of an Alt+key code: the key's character (letters in upper case; code 2 is the
// space), or 0 when the code is not in the table.
uint8_t AltHotKey(uint8_t code);

// The hot key of an Alt+Shift+key code: the key's shifted character, or 0 (letters have none).
uint8_t AltShiftHotKey(uint8_t code);

}  // namespace kestryn::platform::keys
