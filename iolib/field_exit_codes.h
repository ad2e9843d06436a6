#pragma once
// How an input, a field or a dialog ended. These codes are also the screen statuses that the
// dispatch loop reacts to.
#include <cstdint>

namespace kestryn::iolib {

// Why an input ended (the screen routines compare these as numbers).
enum FieldExitCode : uint8_t {
    ExitUp = 0,
    ExitDown = 1,
    ExitLeft = 2,
    ExitRight = 3,
    ExitPageUp = 4,
    ExitPageDown = 5,
    ExitHome = 6,
    ExitEnd = 7,
    ExitAccept = 8,
    ExitEscape = 9,
    ExitTab = 10,
    ExitBackTab = 11,
    ExitHelp = 12,
    ExitF2 = 13,   // F2 .. F10 give 13 .. 21 (11 + the key's number)
    ExitF3 = 14,
    ExitF4 = 15,
    ExitF5 = 16,
    ExitF6 = 17,
    ExitF7 = 18,
    ExitF8 = 19,
    ExitF9 = 20,
    ExitF10 = 21,
    ExitKey136 = 22,
    ExitKey137 = 23,
    ExitMouse = 24,
    ExitClickOutside = 25,
    ExitNone = 26,
};

}  // namespace kestryn::iolib
