#include "calc/payment.h"

#include "calc/engine_display.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"

namespace kestryn::calc {

Extended InterestOnDeferred(Extended deferred, Extended rate) {
    // Paid in advance, a period's interest is discounted by one period.
    if (ActiveConventions().Due == PaymentTiming::StartOfPeriod) return Cents(deferred * rate / (1 + rate)) / 100.0L;
    return Cents(deferred * rate) / 100.0L;
}

void DeferredInterestFor(Real6& interest, const Real6& rate, const Real6& deferred, int16_t count) {
    Extended i = ToExtended(rate);
    // No deferred principal (exponent byte 0) carries no interest: the sum below would give 0 too.
    if (count != 0 && i > 0 && deferred.Bytes[0] != 0) {
        interest = ToReal6(InterestOnDeferred(ToExtended(deferred), i));
    } else {
        interest = Real6{};
    }
}

namespace {

// The level payment under conventions other than the defaults: an odd first period's interest
// capitalised into the amount repaid, and payments in advance one period earlier than at the end.
Extended ConventionPayment(Extended amount, Extended amortized, Extended rate, Extended remaining) {
    ConventionTerms terms = ActiveTerms();
    if (terms.Capitalise) amortized += OddPeriodInterest(amount, rate, terms.OddFraction);
    Extended payment = amortized * rate / (1 - remaining);
    return terms.InAdvance ? payment / (1 + rate) : payment;
}

}  // namespace

void PaymentFor(Real6& payment, Real6& deferredInterest, const Real6& rate, const Real6& amount,
                const Real6& deferred, int16_t count, uint8_t& decimals) {
    DeferredInterestFor(deferredInterest, rate, deferred, count);
    Extended i = ToExtended(rate);
    Extended amortized = ToExtended(amount) - ToExtended(deferred);
    Extended raw = 0;
    if (count == 0) {
        raw = 0;
    } else if (i > 0) {
        Extended remaining = PowerOf(1 / (i + 1), count);
        Extended level = ActiveConventions().IsDefault() ? amortized * i / (1 - remaining)
                                                         : ConventionPayment(ToExtended(amount), amortized, i, remaining);
        raw = level + ToExtended(deferredInterest);
    } else {
        raw = amortized / count;
    }
    payment = ToReal6(RoundToCents(raw));
    decimals = 2;
}

Extended InterestOnlyPayment(const Real6& amount, const Real6& deferred, const Real6& rate,
                             const Real6& deferredInterest) {
    Extended i = ToExtended(rate);
    Extended amortized = ToExtended(amount) - ToExtended(deferred);
    if (ActiveConventions().IsDefault()) return amortized * i + ToExtended(deferredInterest);
    ConventionTerms terms = ActiveTerms();
    if (terms.Capitalise) amortized += OddPeriodInterest(ToExtended(amount), i, terms.OddFraction);
    Extended interest = amortized * i;
    if (terms.InAdvance) interest /= 1 + i;
    return interest + ToExtended(deferredInterest);
}

Real6 PaymentOnly(const Real6& rate, const Real6& amount, const Real6& deferred, int16_t count) {
    Real6 payment;
    Real6 interest;
    uint8_t decimals = 0;
    PaymentFor(payment, interest, rate, amount, deferred, count, decimals);
    return payment;
}

void SumAmountFinanced(loan::LoanRecord& loan) {
    Extended principal = ToExtended(loan.LoanPrincipal);
    loan.PointsAmount = ToReal6(principal * (ToExtended(loan.LoanPoints) / 100));
    loan.PointsAmount = ToReal6(RoundToCentsByTenths(ToExtended(loan.PointsAmount)));
    loan.AmountFinanced =
        ToReal6(ToExtended(loan.AdditionalCosts) + ToExtended(loan.PointsAmount) + principal);
}

void ComputeAmountFinanced(loan::LoanRecord& loan) {
    SumAmountFinanced(loan);
    if (auto show = Display().ShowAmountFinanced) show(loan);
}

}  // namespace kestryn::calc
