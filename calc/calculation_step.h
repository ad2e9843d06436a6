#pragma once
// The calculation step of the main loop (main state 13), shared by kestryn and kestryn-calc: the
// duration pair, the periodic rate, and the solver of the computed field. It works on
// loan::LoanGlobals and core::Dispatch.
#include <cstdint>

#include "calc/real6.h"
#include "loan/loan_record.h"

namespace kestryn::calc {

// Displays that belong to other parts of the program; kestryn fills them with core::ShowNoSolution,
// loan::ShowDeferredPrincipal and loan::ShowBalance. A null entry shows nothing.
struct CalculationDisplay {
    void (*ShowNoSolution)(uint8_t computedField) = nullptr;
    void (*ShowDeferredPrincipal)(const loan::LoanRecord& loan) = nullptr;
    void (*ShowBalance)(const Real6& value) = nullptr;
};

inline constexpr char TooManyPaymentsHint[] = "CALC ERROR==Computed # payments > 32767  Enter larger payment";
// The payment field's hot key, left in LastKey when the rate has no solution.
inline constexpr uint8_t PaymentHotKey = 'T';

// PaymentCount / DurationYears made consistent according to DurationInPayments.
void MakeDurationPairConsistent(loan::LoanRecord& loan, uint8_t durationInPayments);
// PeriodicRate := (AnnualRate x 0.01) / PaymentsPerYear in Real6 arithmetic.
void SetPeriodicRate(loan::LoanRecord& loan);

// One calculation step; ends with BalanceMode := 3 and MainState := AfterCalcState.
void RunCalculationStep(const CalculationDisplay& display);

}  // namespace kestryn::calc
