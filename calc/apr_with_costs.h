#pragma once
// The APR with costs: the annual rate at which the loan's payments (and its balloon) are worth
// what the borrower receives, the principal, so that financed costs and points count as charges.
// Found with the note rate's own bracketed search and rounding.
#include <cstdint>

#include "base/real6.h"
#include "base/loan_record.h"

namespace kestryn::calc {

// True when costs or points are financed: only then does the APR with costs differ from the rate.
bool HasFinancedCosts(const loan::LoanRecord& loan);

struct AprWithCostsResult {
    bool Found = false;   // false when the search has no answer (no payment, or beyond 0 to 99.999 %)
    Real6 AnnualRate;     // in percent, three decimals at most
    uint8_t Decimals = 0;
};
// Under the loan's conventions.
AprWithCostsResult AprWithCosts(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions);

}  // namespace kestryn::calc
