#pragma once
// The init file KSTNINIT.KLD: looked for in the current directory and then along PATH; its loan
// becomes the default loan. Without one, the built-in defaults are set.
#include "base/loan_record.h"

namespace kestryn::core {

constexpr const char InitFileName[] = "KSTNINIT.KLD";

// Fills the loan from the init file or the defaults (loan::SetDefaultLoan); afterwards the record
// is complete.
void LoadInitFile(loan::LoanRecord& loan);

}  // namespace kestryn::core
