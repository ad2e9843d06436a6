/*
 * Holds the run's shared loan state and restores its defaults.
 */
#include "base/loan_record.h"

namespace kestryn::loan {

LoanGlobalsState LoanGlobals;

void ResetLoanGlobals() { LoanGlobals = LoanGlobalsState{}; }

}  // namespace kestryn::loan
