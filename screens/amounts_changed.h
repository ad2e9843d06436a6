#pragma once
// Keeps the loan consistent after the principal, the costs or the points changed (the amount
// financed has just been recomputed): a deferred principal above the new amount financed becomes
// the amount financed and is shown, and the balance payment number stays within the payments.
#include <cstdint>

#include "base/loan_record.h"

namespace kestryn::screens {

void AmountsChanged(loan::LoanRecord& loan, uint8_t& mainState);

}  // namespace kestryn::screens
