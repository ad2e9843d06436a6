#pragma once
// Comparisons > "What can I afford...": the largest principal, and the highest price with the
// loan's down payment, whose whole monthly payment (principal and interest at the loan's rate
// over its number of payments, with its home costs) stays within a monthly budget or within the
// lender's ratios of a gross monthly income and other debts; and which of the limits binds.
#include <string>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/home_costs.h"

namespace kestryn::screens {

// The dialog's fields as typed: the budget, the income, the other debts, the ratios ("28/36").
struct AffordabilityForm {
    std::string Budget, Income, Debts, Ratios = "28/36";
};
// Reads the form into limits (a blank budget or income: none); "" when every field is sound,
// otherwise what is wrong (limits unchanged).
std::string LimitsOfForm(const AffordabilityForm& form, calc::AffordabilityLimits& limits);
// The lines the dialog shows for the form: the loan's terms, then the answer or why there is none.
std::vector<std::string> AffordabilityLines(const AffordabilityForm& form, const loan::LoanRecord& loan,
                                            const loan::LoanExtension& extension);

// Opens the dialog on the loan; Esc closes it. The loan is left as it is.
void ShowAffordability(const loan::LoanRecord& loan, const loan::LoanExtension& extension);

}  // namespace kestryn::screens
