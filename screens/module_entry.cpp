#include "core/screen_routines.h"

// The table of screen routines this module provides.
extern "C" const kestryn::core::ScreenRoutines* KestrynScreenRoutines() {
    static const kestryn::core::ScreenRoutines table{};
    return &table;
}
