#pragma once
// The Comparisons menu's "Compare with a loan file...": the current loan beside a loan file (its
// own file shows the loan as it was last loaded or saved) with the differences, and the
// break-even of refinancing the current loan's balance with the other loan.
#include <string>
#include <vector>

#include "calc/loan_comparison.h"
#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::screens {

// The lines of the comparison (from row 4), for the loan refinanced after payment refinanceAt; the
// other loan is computed with its own plan and conventions.
std::vector<std::string> ComparisonLines(const loan::LoanRecord& current, const loan::ExtraPaymentPlan& currentPlan,
                                         const loan::LoanRecord& other, const loan::LoanExtension& otherExtension,
                                         const std::string& otherName, int32_t refinanceAt);

// Asks for the loan file (proposing the loan's own), then shows the comparison until Esc; the
// arrows and PgUp/PgDn move the refinance by one or twelve payments, Home back to the start.
void CompareWithLoanFile(const loan::LoanRecord& loan, const loan::ExtraPaymentPlan& plan,
                         const loan::PString<80>& loanFileName);

}  // namespace kestryn::screens
