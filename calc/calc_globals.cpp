/*
 * Defines the shared engine state; a reset assigns fresh default values.
 */
#include "calc/calc_globals.h"

namespace kestryn::calc {

CalcGlobalsState CalcGlobals;

void ResetCalcGlobals() { CalcGlobals = CalcGlobalsState{}; }

}  // namespace kestryn::calc
