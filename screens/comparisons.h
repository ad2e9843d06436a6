#pragma once
// The comparison table: payments for principals stepped by the principal increment (rows) and
// annual rates stepped by the APR increment (columns), the current loan in the centre.
#include <cstdint>

#include "settings/comparison_settings.h"
#include "base/loan_record.h"
#include "base/real6.h"

namespace kestryn::screens {

constexpr int ComparisonRows = 15;     // principals shown at once
constexpr int ComparisonColumns = 5;   // rates shown at once

// The payment of the loan with another principal and annual rate: costs, points, the deferred
// principal (cut to the amount financed), the schedule and the number of payments are the loan's.
calc::Real6 ComparisonPayment(const loan::LoanRecord& loan, calc::Extended principal, calc::Extended annualRate);

// The screen routine: shows the table and returns on Esc (or a click on its close key). The
// arrow keys, PgUp/PgDn, the wheel and clicks on the scroll keys move it by one increment or a
// page; Home centres it on the loan again. first and second are not used.
void ShowComparisons(const loan::LoanRecord& loanCopy, settings::ComparisonSettingsRecord& settings,
                     int32_t first, int32_t second);

}  // namespace kestryn::screens
