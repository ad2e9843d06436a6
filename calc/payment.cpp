#include "calc/payment.h"

#include "calc/engine_display.h"
#include "calc/real_support.h"

namespace kestryn::calc {

void DeferredInterestFor(Real6& interest, const Real6& rate, const Real6& deferred, int16_t count) {
    Extended i = ToExtended(rate);
    if (count != 0 && i > 0) {
        interest = ToReal6(Cents(ToExtended(deferred) * i) / 100.0L);
    } else {
        interest = Real6{};
    }
}

void PaymentFor(Real6& payment, Real6& deferredInterest, const Real6& rate, const Real6& amount,
                const Real6& deferred, int16_t count, uint8_t& decimals) {
    DeferredInterestFor(deferredInterest, rate, deferred, count);
    Extended i = ToExtended(rate);
    Extended amortized = ToExtended(amount) - ToExtended(deferred);
    Extended raw = 0;
    if (count == 0) {
        raw = 0;
    } else if (i > 0) {
        Real6 discount = ToReal6(1 / (i + 1));
        Extended remaining = ToExtended(Power(discount, ToReal6(count)));
        raw = amortized * i / (1 - remaining) + ToExtended(deferredInterest);
    } else {
        raw = amortized / count;
    }
    payment = ToReal6(RoundToCents(raw));
    decimals = 2;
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
