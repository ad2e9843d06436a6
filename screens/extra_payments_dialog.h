#pragma once
// The Table menu's "Extra payments..." dialog: an extra with every payment over a range of
// payments, lump sums at single payments, or a payoff count or date for which the smallest extra
// is solved; and whether an extra shortens the loan or lowers the payment (a recast).
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::screens {

// What the dialog's fields hold, as typed.
struct ExtraPaymentsForm {
    std::string Extra, From, To, Lumps, Within, ByDate;
};

// The fields filled from a plan (Within and ByDate empty).
ExtraPaymentsForm FormOfPlan(const loan::ExtraPaymentPlan& plan);
// Reads the form into plan; with Within or ByDate the extra is solved for the loan. Returns ""
// and sets plan (and solvedNote, what the solve found, or "") when the form is sound; otherwise
// what is wrong, and plan is left as it was.
std::string PlanOfForm(const ExtraPaymentsForm& form, const loan::LoanRecord& loan, loan::ExtraPaymentPlan& plan,
                       std::string& solvedNote);

// Opens the dialog on the plan and the recast choice (after each extra the loan ends sooner, or
// with recast the payment is worked out again); true when the user accepted (Enter) and plan and
// recast hold the new ones, false after Esc (both unchanged). The screen under the box is restored.
bool EditExtraPayments(const loan::LoanRecord& loan, loan::ExtraPaymentPlan& plan, bool& recast);

}  // namespace kestryn::screens
