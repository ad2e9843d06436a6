#pragma once
// How an input, a screen or a dialog ended. The input library's field exit codes are also the
// screen statuses that the dispatch loop reacts to; the dispatch loop adds two of its own.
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

namespace kestryn::core {

// ScreenStatus values the dispatch loop reacts to.
enum ScreenStatusCode : uint8_t {
    StatusExitUp = iolib::ExitUp,
    StatusExitDown = iolib::ExitDown,
    StatusStarted = 6,          // the main form is up (also: a click on the menu bar that hit no title)
    StatusAccept = iolib::ExitAccept,
    StatusEscape = iolib::ExitEscape,
    StatusTab = iolib::ExitTab,
    StatusBackTab = iolib::ExitBackTab,
    StatusHelp = iolib::ExitHelp,
    StatusF2 = iolib::ExitF2,
    StatusF3 = iolib::ExitF3,
    StatusF4 = iolib::ExitF4,
    StatusF10 = iolib::ExitF10,
    StatusMouse = iolib::ExitMouse,
    StatusCalcError = 25,       // a solver found no solution (the rate's CALC ERROR)
};

}  // namespace kestryn::core
