#include "calc/payment.h"

#include "calc/engine_display.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"

namespace kestryn::calc {

Extended InterestOnDeferred(Extended deferred, Extended rate, const ConventionTerms& terms) {
    // Paid in advance, a period's interest is discounted by one period.
    if (terms.InAdvance) return Cents(deferred * rate / (1 + rate)) / 100.0L;
    return Cents(deferred * rate) / 100.0L;
}

namespace {

// DeferredInterestFor on working values, the interest as stored.
Extended DeferredInterestOf(Extended rate, Extended deferred, int16_t count, const ConventionTerms& terms) {
    // No deferred principal carries no interest: the sum below would give 0 too.
    if (count != 0 && rate > 0 && deferred != 0) return RoundToReal6(InterestOnDeferred(deferred, rate, terms));
    return 0;
}

// The level payment under conventions other than the defaults: an odd first period's interest
// capitalised into the amount repaid, and payments in advance one period earlier than at the end.
Extended ConventionPayment(Extended amount, Extended amortized, Extended rate, Extended remaining, int16_t count,
                           const ConventionTerms& terms) {
    if (terms.Capitalise) amortized += OddPeriodInterest(amount, rate, terms.OddFraction, true);
    Extended payment = amortized * rate / (terms.Precise ? DiscountComplement(rate, count) : 1 - remaining);
    return terms.InAdvance ? payment / (1 + rate) : payment;
}

// 1 / (rate + 1)^count as the level payment takes it; 0 without a count or a rate > 0. Callers
// take it before anything else: every extended value held across its calls is stored and loaded
// again.
Extended RemainingFactor(Extended rate, int16_t count) {
    return count != 0 && rate > 0 ? PowerOf(1 / (rate + 1), count) : 0;
}

// The payment to the cent, not yet rounded as stored: PaymentOf, inlined into PaymentFor too
// (extended arguments passed to a call go through memory).
inline Extended LevelPaymentOf(Extended rate, Extended remaining, Extended amount, Extended deferred, int16_t count,
                               Extended& deferredInterest, const ConventionTerms& terms) {
    deferredInterest = DeferredInterestOf(rate, deferred, count, terms);
    const Extended amortized = amount - deferred;
    Extended raw = 0;
    if (count == 0) {
        raw = 0;
    } else if (rate > 0) {
        Extended level = terms.IsDefault() ? amortized * rate / (1 - remaining)
                                           : ConventionPayment(amount, amortized, rate, remaining, count, terms);
        raw = level + deferredInterest;
    } else {
        raw = amortized / count;
    }
    return RoundToCents(raw);
}

}  // namespace

void DeferredInterestFor(Real6& interest, const Real6& rate, const Real6& deferred, int16_t count,
                         const ConventionTerms& terms) {
    interest = ToReal6(DeferredInterestOf(ToExtended(rate), ToExtended(deferred), count, terms));
}

Extended PaymentOf(Extended rate, Extended amount, Extended deferred, int16_t count, Extended& deferredInterest,
                   const ConventionTerms& terms) {
    const Extended remaining = RemainingFactor(rate, count);
    return RoundToReal6(LevelPaymentOf(rate, remaining, amount, deferred, count, deferredInterest, terms));
}

void PaymentFor(Real6& payment, Real6& deferredInterest, const Real6& rate, const Real6& amount,
                const Real6& deferred, int16_t count, uint8_t& decimals, const ConventionTerms& terms) {
    const Extended i = ToExtended(rate);
    const Extended remaining = RemainingFactor(i, count);
    Extended interest = 0;
    payment = ToReal6(LevelPaymentOf(i, remaining, ToExtended(amount), ToExtended(deferred), count, interest, terms));
    // Most loans defer nothing; ToReal6 takes a 0 apart bit by bit.
    deferredInterest = interest != 0 ? ToReal6(interest) : Real6{};
    decimals = 2;
}

Extended InterestOnlyPayment(const Real6& amount, const Real6& deferred, const Real6& rate,
                             const Real6& deferredInterest, const ConventionTerms& terms) {
    Extended i = ToExtended(rate);
    Extended amortized = ToExtended(amount) - ToExtended(deferred);
    if (terms.IsDefault()) return amortized * i + ToExtended(deferredInterest);
    if (terms.Capitalise) amortized += OddPeriodInterest(ToExtended(amount), i, terms.OddFraction, true);
    Extended interest = amortized * i;
    if (terms.InAdvance) interest /= 1 + i;
    return interest + ToExtended(deferredInterest);
}

Real6 PaymentOnly(const Real6& rate, const Real6& amount, const Real6& deferred, int16_t count,
                  const ConventionTerms& terms) {
    Real6 payment;
    Real6 interest;
    uint8_t decimals = 0;
    PaymentFor(payment, interest, rate, amount, deferred, count, decimals, terms);
    return payment;
}

void SumAmountFinanced(loan::LoanRecord& loan) {
    Extended principal = ToExtended(loan.LoanPrincipal);
    loan.PointsAmount = ToReal6(principal * (ToExtended(loan.LoanPoints) / 100));
    loan.PointsAmount = ToReal6(RoundToCentsByTenths(ToExtended(loan.PointsAmount)));
    loan.AmountFinanced =
        ToReal6(ToExtended(loan.AdditionalCosts) + ToExtended(loan.PointsAmount) + principal);
}

void ComputeAmountFinanced(loan::LoanRecord& loan, const EngineDisplay* display) {
    SumAmountFinanced(loan);
    if (auto show = DisplayOf(display).ShowAmountFinanced) show(loan);
}

}  // namespace kestryn::calc
