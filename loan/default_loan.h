#pragma once
// The built-in default loan.
#include "base/loan_record.h"
#include "base/version.h"
#include "calc/dates.h"

namespace kestryn::loan {

// Sets the built-in default loan (dates from today).
void SetDefaultLoan(LoanRecord& loan, const calc::CalendarDate& today);

}  // namespace kestryn::loan
