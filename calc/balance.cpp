#include "calc/balance.h"

#include "calc/engine_display.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/principal_solver.h"
#include "calc/real_support.h"

namespace kestryn::calc {

void BalanceAt(Real6& balance, int16_t k, loan::LoanRecord& loan, uint8_t mode, const ConventionTerms& terms,
               SolveContext& context) {
    Real6 payment;
    uint8_t decimals = 0;
    // The record's deferred interest is refreshed here, so the balance rests on the current loan.
    PaymentFor(payment, loan.DeferredInterest, loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal,
               loan.PaymentCount, decimals, terms);
    if (mode == BalanceFromAmount) {
        loan.Payment = payment;
        if (auto showPayment = DisplayOf(context.Display).ShowPayment) showPayment(loan.Payment, loan.PaymentDecimals);
    } else if (mode == BalanceAfterPaymentScreen && ToExtended(payment) != ToExtended(loan.Payment)) {
        ComputePrincipal(loan, terms, true, context);
    }
    // Payment numbers outside the schedule count as its ends.
    int count = loan.PaymentCount;
    int number = k < 0 ? 0 : (k > count && count >= 0 ? count : k);
    if (number == 0) {
        balance = loan.AmountFinanced;
        return;
    }
    Extended deferred = ToExtended(loan.DeferredPrincipal);
    Extended level = ToExtended(loan.Payment);
    if (ToExtended(loan.AnnualRate) == 0) {
        balance = ToReal6(level * (count - number) + deferred);
        return;
    }
    loan.PeriodicRate = PeriodicRateInExtended(ToExtended(loan.AnnualRate), loan.PaymentsPerYear, terms.Conventions);
    Extended rate = ToExtended(loan.PeriodicRate);
    Extended remaining = PowerOf(rate + 1, number - count);
    // The conventions' own arithmetic takes 1 - (1 + rate)^-(count - number) without cancellation.
    Extended complement =
        terms.IsDefault() || !terms.Precise ? 1 - remaining : DiscountComplement(rate, int16_t(count - number));
    balance = ToReal6((level - ToExtended(loan.DeferredInterest)) * complement / rate + deferred);
}

}  // namespace kestryn::calc
