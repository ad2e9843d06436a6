#pragma once
// The annual percentage rate at which the level payment equals the entered payment, to the cent,
// found by bisection between 0 % and 99.999 %.
#include <cstdint>
#include <string_view>

#include "calc/real6.h"

namespace kestryn::calc {

inline constexpr char ComputingAprMessage[] = "Computing APR . . .";
inline constexpr char AprBelowZeroHint[] = "CALC ERROR==Computed APR less than 0%  Enter payment greater than ";
inline constexpr char AprAboveLimitHint[] = "CALC ERROR==Computed APR exceeds 99.999%  Enter payment less than ";
inline constexpr uint8_t StatusCalcError = 25;
inline constexpr int MaxBisectionSteps = 200;

// Shows or clears the NO SOLUTION marker of a computed field; nullptr shows nothing.
using ShowNoSolutionFn = void (*)(uint8_t computedField);

// status := 8, or 25 on a CALC ERROR (NoSolution and HintText set); the marker is shown through
// showNoSolution. The search ends when a trial's payment has the entered payment's cents, or when
// a trial leaves both bounds unchanged, or after MaxBisectionSteps trials; the last trial is kept.
void SolveAnnualRate(Real6& rate, Real6& annualRate, uint8_t& rateDecimals, const Real6& payment, const Real6& amount,
                     const Real6& deferred, Real6& deferredInterest, int16_t count, uint8_t paymentsPerYear,
                     std::string_view currency, uint8_t& status, bool show, ShowNoSolutionFn showNoSolution);

// The same bracketed search and rounding with no message, marker or hint: the annual rate at which
// the level payment on amount equals payment to the cent, with three decimals at most.
enum class RateSearchEnd : uint8_t { NoAmount, BelowZero, AboveLimit, Found };
struct RateSearch {
    RateSearchEnd End = RateSearchEnd::NoAmount;
    Real6 AnnualRate;   // rounded to three decimals when Found
    uint8_t Decimals = 0;
};
RateSearch SearchAnnualRate(const Real6& payment, const Real6& amount, const Real6& deferred, int16_t count,
                            uint8_t paymentsPerYear);

}  // namespace kestryn::calc
