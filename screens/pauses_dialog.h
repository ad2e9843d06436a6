#pragma once
// The Table menu's "Interest-only and holidays..." dialog: a number of interest-only payments at
// the start, payment holidays (payments not paid, their interest added to the balance), and what
// happens to the payment after them (worked out again, or kept while the number of payments
// changes: the same choice as at a rate change), with the payments that follow worked out as typed.
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::screens {

// What the dialog's fields hold, as typed.
struct PausesForm {
    std::string InterestOnly, Holidays, Rule;
};

PausesForm FormOfPauses(const loan::RateChangePlan& plan);
// Reads the form into plan (its interest-only payments, holidays and rule; the rest of it stays)
// and checks it against the loan and its extras; "" when it is sound, otherwise what is wrong
// (plan unchanged).
std::string PausesOfForm(const PausesForm& form, const loan::LoanRecord& loan, const loan::LoanExtension& extension,
                         loan::RateChangePlan& plan);

// Opens the dialog on the loan's terms; true when the user accepted (Enter) and plan holds them,
// false after Esc (plan unchanged). The screen under the box is restored.
bool EditPauses(const loan::LoanRecord& loan, const loan::LoanExtension& extension, loan::RateChangePlan& plan);

}  // namespace kestryn::screens
