#pragma once
// Two loans side by side: the figures of each (with its extra-payment plan) and their
// differences, and the break-even of refinancing the first loan's balance with the second.
#include <cstdint>
#include <string>

#include "calc/apr_with_costs.h"
#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::calc {

struct LoanFigures {
    int64_t PaymentCents = 0;
    uint8_t PaymentsPerYear = 0;
    int32_t PaymentCount = 0;     // with the plan: the number of the last payment
    uint16_t PayoffMonth = 0, PayoffDay = 0, PayoffYear = 0;
    int64_t TotalPaidCents = 0;
    int64_t TotalInterestCents = 0;
    AprWithCostsResult Apr;       // with costs
};
// Under the loan's own plan and conventions.
LoanFigures FiguresOf(const loan::LoanRecord& loan, const loan::LoanExtension& extension);

// Why a loan file's loan cannot be compared with: no payments or a payment of 0 (as a loan saved
// with NO SOLUTION has); "" when it can.
std::string ComparisonProblem(const loan::LoanRecord& other);

// The second loan taken out for the first's balance after payment afterPayment (of the first's
// schedule under its own conventions), on its own rate, count, points and conventions, its first
// payment when the first loan's next one would fall (so it has no odd first period of its own). It
// finances the balance alone: its additional costs and points (on the balance) are paid at the
// refinance.
loan::LoanRecord RefinanceLoan(const loan::LoanRecord& first, const loan::PaymentConventions& firstConventions,
                               const loan::LoanRecord& second, const loan::PaymentConventions& secondConventions,
                               int32_t afterPayment);

// The refinance against keeping the first loan, by calendar month: the payments of each loan that
// fall in a month are added up, the months counted from the refinance (the date of payment
// afterPayment, the loan date for 0; payments later in that month count with month 1). The costs
// of the new loan (its additional costs and points) against what the lower payments save.
struct BreakEven {
    int64_t CostsCents = 0;
    int64_t BalanceCents = 0;       // of the first loan, refinanced
    int64_t NewPaymentCents = 0;
    int32_t Month = 0;              // the first month after which the savings exceed the costs; 0: never
    uint16_t CalendarMonth = 0, CalendarYear = 0;   // that month
    int64_t SavedByThenCents = 0;   // the savings up to that month (or to the end, when never)
};
BreakEven RefinanceBreakEven(const loan::LoanRecord& first, const loan::PaymentConventions& firstConventions,
                             const loan::LoanRecord& second, const loan::PaymentConventions& secondConventions,
                             int32_t afterPayment);

}  // namespace kestryn::calc
