#pragma once
// One short line on what the loan carries beyond its fields on the form: rate changes,
// adjustable-rate terms, interest-only payments, payment holidays, a recast, accelerated biweekly
// payments, an extra-payment plan, payments in advance, interest compounded on its own, an odd first period. Said on the message
// line after a load and in the payment's hint, so that a loan from a file hides none of it.
#include <cstddef>
#include <string>

#include "base/loan_extension.h"

namespace kestryn::screens {

// "Paid in advance; compounded half-yearly - Alt+L for the schedule", in at most width
// characters (shorter words, then without the pointer to the schedule); "" when the loan carries
// nothing of the kind, or when not even the short words fit. Short words longer than
// LoanTermsNoteRoom (a hint's width), too many terms for any room, give way to the first terms
// and how many more ("Rate changes: 3; extras; 2 more") where those fit.
inline constexpr size_t LoanTermsNoteRoom = 60;
std::string LoanTermsNote(const loan::LoanExtension& extension, size_t width);

}  // namespace kestryn::screens
