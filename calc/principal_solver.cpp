#include "calc/principal_solver.h"

#include <cmath>

#include "calc/engine_display.h"
#include "calc/hint_text.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"
#include "screen/conversions.h"

namespace kestryn::calc {

namespace {

constexpr Extended SmallestPrincipal = 0.01L;
constexpr int32_t LargestCount = int32_t(loan::PaymentCountLimit.Units);

// The amount that count payments repay at rate, with interest on the deferred principal paid apart;
// remaining is PowerOf(1 / (rate + 1), count).
Extended AmountRepaid(Extended payment, Extended interest, Extended rate, Extended remaining, Extended deferred,
                      int16_t count, const ConventionTerms& terms) {
    if (rate > 0) {
        if (terms.IsDefault()) return (1 - remaining) * (payment - interest) / rate + deferred;
        // Payments in advance repay one period's interest more; a capitalised odd period's interest
        // is part of what they repay, not of the amount financed.
        Extended complement = terms.Precise ? DiscountComplement(rate, count) : 1 - remaining;
        Extended amortized = complement * (payment - interest) / rate;
        if (terms.InAdvance) amortized *= 1 + rate;
        Extended amount = amortized + deferred;
        return terms.Capitalise ? amount / (1 + OddPeriodRate(rate, terms.OddFraction, true)) : amount;
    }
    return count * payment + deferred;
}

// The amount the payments repay beyond the amount financed: a capitalised odd period's interest.
Extended CapitalisedInterest(Extended amount, Extended rate, const ConventionTerms& terms) {
    if (terms.IsDefault()) return 0;
    return terms.Capitalise ? OddPeriodInterest(amount, rate, terms.OddFraction, true) : 0;
}

void ReportPrincipalLimit(loan::LoanRecord& loan, const ConventionTerms& terms, SolveContext& context) {
    std::string currency = CurrencyPrefix(loan.CurrencySymbol.Str());
    ReportNoSolution(context, std::string(PrincipalLimitHint) + currency + PrincipalLimitAmount.Chars);
    Real6 amountAtLimit =
        ToReal6(ToExtended(loan.AdditionalCosts) + ToExtended(loan.PointsAmount) + PrincipalLimit);
    if (context.PreviousField == loan::CfPayment) {
        Real6 payment;
        uint8_t decimals = 0;
        PaymentFor(payment, loan.DeferredInterest, loan.PeriodicRate, amountAtLimit, loan.DeferredPrincipal,
                   loan.PaymentCount, decimals, terms);
        AppendHint(context, std::string(EnterPaymentBelow) + currency + screen::RealToText(payment, 1, 2));
    } else if (context.PreviousField == loan::CfDuration) {
        int16_t count = 0;
        Real6 interest;
        ComputePaymentCount(count, amountAtLimit, loan.PeriodicRate, loan.Payment, loan.DeferredPrincipal, interest,
                            terms);
        AppendHint(context, std::string(EnterCountBelow) + screen::IntToText(count, 1));
    }
}

}  // namespace

Extended DiscountFactor(const loan::LoanRecord& loan) {
    const Extended rate = ToExtended(loan.PeriodicRate);
    return rate > 0 ? PowerOf(1 / (rate + 1), loan.PaymentCount) : 0;
}

void ComputePrincipal(loan::LoanRecord& loan, const ConventionTerms& terms, bool show, SolveContext& context) {
    // The power first: every extended value held across its calls is stored and loaded again.
    ComputePrincipalAt(loan, DiscountFactor(loan), terms, show, context);
}

void ComputePrincipalAt(loan::LoanRecord& loan, Extended remaining, const ConventionTerms& terms, bool show,
                        SolveContext& context) {
    const Extended rate = ToExtended(loan.PeriodicRate);
    const Extended deferred = ToExtended(loan.DeferredPrincipal);
    const Extended interest = RoundToReal6(InterestOnDeferred(deferred, rate, terms));
    Extended amount =
        AmountRepaid(ToExtended(loan.Payment), interest, rate, remaining, deferred, loan.PaymentCount, terms);
    // Payments that do not even cover the interest on the deferred principal repay nothing, not a
    // negative amount (nor NaN, as fmax gives). Beyond the limit the loan keeps its own amount
    // financed: the amount repaid belongs to no principal it may hold.
    amount = RoundToCents(amount > 0 ? amount : 0.0L);
    Extended principal = (amount - ToExtended(loan.AdditionalCosts)) / (ToExtended(loan.LoanPoints) / 100 + 1);
    if (principal > PrincipalLimit) {
        ReportPrincipalLimit(loan, terms, context);
        return;
    }
    Extended stored = RoundToReal6(principal);
    if (stored < SmallestPrincipal) stored = 0;
    loan.LoanPrincipal = ToReal6(stored);
    loan.AmountFinanced = ToReal6(amount);
    loan.PrincipalDecimals = Trunc(Frac(stored) * 100) > 0 ? 2 : 0;
    loan.DeferredInterest = ToReal6(interest);
    if (show) {
        const EngineDisplay& display = DisplayOf(context.Display);
        if (display.ShowPrincipal) display.ShowPrincipal(loan.LoanPrincipal, loan.PrincipalDecimals);
        ComputeAmountFinanced(loan, context.Display);
    }
}

void SolvePaymentCount(int16_t& count, const Real6& amount, const Real6& rate, const Real6& payment,
                       const Real6& deferred, Real6& deferredInterest, CountProblem& problem,
                       const ConventionTerms& terms) {
    problem = CountProblem::None;
    if (count == 0) count = 1;
    DeferredInterestFor(deferredInterest, rate, deferred, count, terms);
    int32_t amountCents = Cents(ToExtended(amount));
    int32_t paymentCents = Cents(ToExtended(payment));
    int32_t interestCents = Cents(ToExtended(deferredInterest));
    if (amountCents == 0) {
        count = 0;
        return;
    }
    // An amount to repay and no payment: the loan never ends.
    if (paymentCents == 0) {
        count = 0;
        problem = CountProblem::PaymentTooSmall;
        return;
    }
    if (paymentCents == interestCents || paymentCents == amountCents) {
        count = 1;
        return;
    }
    Extended i = ToExtended(rate);
    Extended amortized = ToExtended(amount) - ToExtended(deferred);
    Extended amortizing = ToExtended(payment) - ToExtended(deferredInterest);
    int32_t found = 0;
    if (i == 0) {
        found = amortizing > 0 ? Round(amortized / amortizing) : -1;
    } else {
        amortized += CapitalisedInterest(ToExtended(amount), i, terms);
        Extended x = amortized * i / amortizing;
        if (terms.InAdvance) x /= 1 + i;
        // A payment that does not cover one period's interest never repays the loan.
        if (amortizing <= 0 || x >= 1) {
            count = 0;
            problem = CountProblem::PaymentTooSmall;
            return;
        }
        Extended periods = std::nearbyint(std::log(std::fabs(1 - x)) / std::log(i + 1));
        found = std::isnan(periods) ? 0 : Round(std::fmin(std::fabs(periods), LargestCount + 1));
    }
    if (found < 0) {
        count = 0;
        problem = CountProblem::PaymentTooSmall;
        return;
    }
    // A payment far above the amount rounds to no payments at all; one payment repays it.
    if (found == 0) found = 1;
    if (found > LargestCount) {
        count = 0;
        problem = CountProblem::TooManyPayments;
        return;
    }
    count = static_cast<int16_t>(found);
    if (i == 0) return;
    Real6 check;
    uint8_t decimals = 0;
    PaymentFor(check, deferredInterest, rate, amount, deferred, count, decimals, terms);
    if (ToExtended(check) > ToExtended(payment)) {
        if (count == LargestCount) {
            count = 0;
            problem = CountProblem::TooManyPayments;
            return;
        }
        ++count;
    }
}

void ComputePaymentCount(int16_t& count, const Real6& amount, const Real6& rate, const Real6& payment,
                         const Real6& deferred, Real6& deferredInterest, const ConventionTerms& terms) {
    CountProblem problem = CountProblem::None;
    SolvePaymentCount(count, amount, rate, payment, deferred, deferredInterest, problem, terms);
}

}  // namespace kestryn::calc
