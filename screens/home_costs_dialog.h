#pragma once
// The Table menu's "Home costs..." dialog: the home's value and down payment, property tax and
// home insurance a year, association dues a month, mortgage insurance and when it ends, with the
// escrow, the total monthly payment and the end of the mortgage insurance worked out as typed.
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::screens {

// What the dialog's fields hold, as typed.
struct HomeCostsForm {
    std::string Value, Down, Tax, Insurance, Dues, Rate, Ends;
};

HomeCostsForm FormOfHomeCosts(const loan::HomeCosts& home);
// Reads the form into home; "" when it is sound, otherwise what is wrong (home unchanged).
std::string HomeCostsOfForm(const HomeCostsForm& form, loan::HomeCosts& home);

// Opens the dialog on the loan's home costs; true when the user accepted (Enter) and home holds
// them, false after Esc (home unchanged). The screen under the box is restored.
bool EditHomeCosts(const loan::LoanRecord& loan, const loan::LoanExtension& extension, loan::HomeCosts& home);

}  // namespace kestryn::screens
