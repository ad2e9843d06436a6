#pragma once
// The built-in default loan.
#include "base/loan_record.h"
#include "base/version.h"

namespace kestryn::loan {

// Sets the built-in default loan (dates from today).
void SetDefaultLoan(LoanRecord& loan);

}  // namespace kestryn::loan
