#pragma once
// The engine's globals, one instance for the whole run.
#include <cstdint>

#include "base/loan_record.h"

namespace kestryn::calc {

struct CalcGlobalsState {
    // The start directory with "*" appended; read by the screen routines only.
    loan::PString<80> DefaultFilePattern{};
    // A byte only the screen routines read; 0 after start-up.
    uint8_t ScreenRoutineByte = 0;
};
extern CalcGlobalsState CalcGlobals;
void ResetCalcGlobals();

}  // namespace kestryn::calc
