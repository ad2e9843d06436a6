#pragma once
// One short line on what the loan carries beyond its fields on the form: an extra-payment plan,
// payments in advance, interest compounded on its own, an odd first period. Said on the message
// line after a load and in the payment's hint, so that a loan from a file hides none of it.
#include <cstddef>
#include <string>

#include "base/loan_extension.h"

namespace kestryn::screens {

// "Paid in advance; compounded half-yearly - Alt+L for the schedule", in at most width
// characters (shorter words, then without the pointer to the schedule); "" when the loan
// carries nothing of the kind, or when not even the short words fit (they always fit in 60).
std::string LoanTermsNote(const loan::LoanExtension& extension, size_t width);

}  // namespace kestryn::screens
