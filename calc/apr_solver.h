#pragma once
// The annual percentage rate at which the level payment equals the entered payment, to the cent,
// found by bisection between 0 % and 99.999 %.
#include <cstdint>
#include <string_view>

#include "base/field_limits.h"
#include "base/real6.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

inline constexpr char ComputingAprMessage[] = "Computing APR . . .";
inline constexpr char AprBelowZeroHint[] = "CALC ERROR==Computed APR less than 0%  Enter payment greater than ";
inline constexpr auto AprAboveLimitHint = loan::JoinText(
    {"CALC ERROR==Computed APR exceeds ", loan::GroupedText(loan::RateLimit), "%  Enter payment less than "});
inline constexpr int MaxBisectionSteps = 200;

// How the rate search ended for the calculation step: a rate, or a CALC ERROR (the context's
// NoSolution and HintText then say why). The program shows them as its statuses 8 and 25.
enum class AprStatus : uint8_t { Solved, CalcError };

// The rate under the loan's terms; the progress text, the marker and the rate are shown through the
// engine display (calc/engine_display.h). The search ends when a trial's payment has the entered
// payment's cents, or when a trial leaves both bounds unchanged, or after MaxBisectionSteps trials;
// the last trial is kept. Returns the number of bisection steps taken.
int SolveAnnualRate(Real6& rate, Real6& annualRate, uint8_t& rateDecimals, const Real6& payment, const Real6& amount,
                    const Real6& deferred, Real6& deferredInterest, int16_t count, uint8_t paymentsPerYear,
                    std::string_view currency, AprStatus& status, bool show, const ConventionTerms& terms,
                    SolveContext& context);

// The bracketed search and rounding of SolveAnnualRate, with no message, marker or hint: the annual
// rate at which the level payment on amount equals payment to the cent, three decimals at most.
// Below zero (or no payment for an amount) ends after the trial at 0 %, above the limit after the
// trial at 99.999 %; the last trial is kept.
enum class RateSearchEnd : uint8_t { NoAmount, BelowZero, AboveLimit, Found };
struct RateSearch {
    RateSearchEnd End = RateSearchEnd::NoAmount;
    Real6 AnnualRate;        // 0, 99.999, or the rate found rounded to three decimals
    uint8_t Decimals = 0;    // of the rate found
    Real6 Rate;              // the periodic rate of the last trial
    Real6 TrialPayment;      // its payment
    Real6 DeferredInterest;  // its deferred interest
    int Steps = 0;           // bisection trials
};
RateSearch SearchAnnualRate(const Real6& payment, const Real6& amount, const Real6& deferred, int16_t count,
                            uint8_t paymentsPerYear, const ConventionTerms& terms);

}  // namespace kestryn::calc
