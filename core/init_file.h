#pragma once
// The init file KSTNINIT.KLD: looked for in the current directory and then along PATH; its loan
// becomes the default loan. Without one, the built-in defaults are set.
#include "loan/loan_record.h"

namespace kestryn::core {

constexpr const char InitFileName[] = "KSTNINIT.KLD";
// The version this program writes into the loan record and shows in its title.
constexpr long double ProgramVersionNumber = 2.1L;

// Fills the loan from the init file or the defaults; afterwards the record is complete.
void LoadInitFile(loan::LoanRecord& loan);

// Sets the built-in default loan (dates from today).
void SetDefaultLoan(loan::LoanRecord& loan);

}  // namespace kestryn::core
