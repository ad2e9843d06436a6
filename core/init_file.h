#pragma once
// The init file KSTNINIT.KLD: looked for in the current directory, then along PATH, then in the
// user's folder of settings ($XDG_CONFIG_HOME/kestryn/, by default ~/.config/kestryn/); its loan,
// with the settings of its extension block, becomes the default loan. Without one, the built-in
// defaults are set.
#include "base/loan_record.h"

namespace kestryn::core {

constexpr const char InitFileName[] = "KSTNINIT.KLD";

// Fills the loan and its extension from the init file, or with the defaults (loan::SetDefaultLoan
// and a default extension); afterwards the record is complete.
void LoadInitFile(loan::LoanRecord& loan, loan::LoanExtension& extension);

}  // namespace kestryn::core
