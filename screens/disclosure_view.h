#pragma once
// Table > Disclosure: what a lender discloses of the loan, from its real schedule: the loan date
// (which the user may change there), the amount financed, the finance charge, the total of
// payments, the US and EU APRs and the payment schedule in runs, with the form's APR checked
// against the US tolerance and why the two differ.
#include <string>
#include <vector>

#include "base/loan_record.h"
#include "calc/loan_disclosure.h"
#include "settings/settings_entry.h"

namespace kestryn::screens {

// The page's lines, each at most 79 characters.
std::vector<std::string> DisclosureLines(const loan::LoanRecord& loan, const calc::Disclosure& disclosure);

// The page of the context's loan over the whole screen until Esc; L runs Settings > Loan date,
// after which the page shows the loan as the next calculation makes it.
void ShowDisclosure(const settings::SettingsContext& context);

}  // namespace kestryn::screens
