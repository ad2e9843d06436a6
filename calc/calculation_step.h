#pragma once
// The calculation step of the main loop (main state 13), shared by kestryn and kestryn-calc: the
// duration pair, the periodic rate, and the solver of the computed field. It works on the loan it is
// given (the record, its conventions and the state of its fields), takes what it needs of the
// dispatch state as inputs and returns what the dispatch state must take over; it shows its
// results through the engine display.
#include <cstdint>

#include "base/field_limits.h"
#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/apr_solver.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

inline constexpr char DeferredAboveFinancedHint[] =
    "CALC ERROR==Deferred principal exceeds the amount financed  Enter a smaller one";
inline constexpr auto TooManyPaymentsHint = loan::JoinText(
    {"CALC ERROR==Computed # payments > ", loan::PlainText(loan::PaymentCountLimit), "  Enter larger payment"});

// What one calculation step leaves for the dispatch state.
struct CalculationOutcome {
    // The NO SOLUTION flag and its hint after the step (unchanged when nothing failed).
    uint8_t NoSolution = 0;
    loan::PString<80> HintText{};
    // Set when the rate was solved: RateStatus is then how it ended, and LastKey the payment
    // field's hot key after a CALC ERROR (else 0).
    bool RateSolved = false;
    AprStatus RateStatus = AprStatus::Solved;
    uint8_t LastKey = 0;
};

// PaymentCount / DurationYears made consistent according to DurationInPayments.
void MakeDurationPairConsistent(loan::LoanRecord& loan, uint8_t durationInPayments);
// The whole years nearest to count payments, at least 1: the duration in years that a count of
// payments becomes (a count in between goes to the nearest year).
int NearestWholeYears(int count, int paymentsPerYear);
// PeriodicRate := (AnnualRate x 0.01) / PaymentsPerYear in Real6 arithmetic, or the rate
// compounded as the conventions say.
void SetPeriodicRate(loan::LoanRecord& loan, const PaymentConventions& conventions);
// When recheck is set: unit := 1 (payments) if count is no whole number of years, else 0 (years).
// recheck := 0.
void RecheckDuration(uint8_t& recheck, int16_t count, uint8_t paymentsPerYear, uint8_t& unit);

// One calculation step on the loan from the dispatch state's inputs; ends with BalanceMode := 3.
// The caller then sets MainState := AfterCalcState.
CalculationOutcome RunCalculationStep(loan::LoanState& state, const SolveContext& inputs);

}  // namespace kestryn::calc
