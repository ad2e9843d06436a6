#pragma once
// The screen statuses the dispatch loop reacts to: the input library's exit codes and two of its
// own.
#include <cstdint>

#include "iolib/field_exit_codes.h"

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
