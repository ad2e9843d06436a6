#pragma once
// What a home costs each month beside the loan's principal and interest: escrow for property tax
// and home insurance, association dues and mortgage insurance, when the mortgage insurance ends,
// and the largest loan a monthly budget or a lender's ratios allow.
#include <cstdint>
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::calc {

// The monthly figures of a loan with home costs.
struct HomeCostFigures {
    int64_t PrincipalInterestCents = 0;  // the loan's level payment
    int64_t EscrowCents = 0;             // (property tax + insurance a year) / 12, to the cent
    int64_t DuesCents = 0;
    int64_t InsuranceCents = 0;          // mortgage insurance with each payment that carries it
    int64_t TotalCents = 0;              // the first payment's: all of the above
    int32_t InsuranceEndsAfter = 0;      // the last payment with mortgage insurance; 0 for none
    uint16_t EndMonth = 0, EndDay = 0, EndYear = 0;  // the date of that payment
    int64_t InsuranceTotalCents = 0;
    std::string Problem;                 // why there are no figures; "" when there are
};

// What the home costs with payment number beside the loan's payment: the mortgage insurance while
// it runs, and that with the escrow and the dues.
int64_t InsuranceWithPayment(const HomeCostFigures& figures, int32_t number);
int64_t CostsWithPayment(const HomeCostFigures& figures, int32_t number);

// The mortgage-insurance premium a month on the original principal: its yearly rate / 12, to the
// cent (halves up).
int64_t InsurancePremiumCents(int64_t principalCents, int32_t rateMilli);
// The escrow a month: (tax + insurance a year) / 12, to the cent (halves up).
int64_t EscrowCents(const loan::HomeCosts& home);
// Why the loan's home costs give no figures: the costs themselves (loan::HomeCostsProblem), a
// loan with other than 12 payments a year, or mortgage insurance ending at a share of the home's
// value without a value. "" when they give figures.
std::string HomeCostsLoanProblem(const loan::LoanRecord& loan, const loan::HomeCosts& home);

// The figures of the loan with the extension's home costs, on the schedule under its conventions
// and its extra-payment plan. Mortgage insurance set to end at 78 % (or 80 %) ends with the first
// payment after which the scheduled balance is at most that share of the home's value, and at the
// latest with the payment at the midpoint of the loan's term; with an extra-payment plan the
// balance is the schedule's under the plan.
HomeCostFigures ComputeHomeCosts(const loan::LoanRecord& loan, const loan::LoanExtension& extension);

// What bounds the monthly housing payment: a budget, or a lender's ratios of a gross monthly
// income (housing alone, and housing with the other monthly debts), in thousandths of a percent.
struct AffordabilityLimits {
    int64_t BudgetCents = -1;  // -1: no budget
    int64_t IncomeCents = -1;  // -1: no income
    int64_t DebtsCents = 0;
    int32_t HousingRatioMilli = 28'000;
    int32_t TotalRatioMilli = 36'000;
};
enum class BindingLimit : uint8_t { Budget, HousingRatio, TotalRatio, LargestPrincipal };
// "budget", "housing ratio", "total ratio" or "largest principal".
const char* BindingLimitName(BindingLimit limit);

struct Affordability {
    int64_t MaxPrincipalCents = 0;
    int64_t MaxPriceCents = 0;       // with the home costs' down payment
    int64_t LimitCents = 0;          // the most the total monthly payment may be
    int64_t TotalCents = 0;          // the total monthly payment at the largest principal
    BindingLimit Binding = BindingLimit::Budget;
    std::string Problem;             // why there is no answer; "" when there is
};
// The largest principal, in whole cents, whose total monthly payment (the loan's payment on it
// under its terms, with escrow, dues and mortgage insurance as the home costs set them) stays
// within the limits; one cent more would pass them. The home's value is then the price the
// principal buys with the down payment.
Affordability SolveAffordable(const loan::LoanRecord& loan, const loan::LoanExtension& extension,
                              const AffordabilityLimits& limits);

}  // namespace kestryn::calc
