#include "calc/deferred_solver.h"

#include "calc/apr_solver.h"
#include "calc/engine_display.h"
#include "calc/payment.h"
#include "calc/principal_solver.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

constexpr Extended SmallestTrial = 0.01L;

int32_t PrincipalCents(const loan::LoanRecord& loan) { return Cents(ToExtended(loan.LoanPrincipal)); }

// Moves the working copy to the midpoint of the bounds, to the cent, and solves its principal
// (discount: the working copy's DiscountFactor, the same for every trial).
void TryMidpoint(loan::LoanRecord& work, Extended discount, const Real6& high, const Real6& low,
                 const ConventionTerms& terms, SolveContext& context) {
    work.DeferredPrincipal = ToReal6((ToExtended(high) - ToExtended(low)) / 2 + ToExtended(low));
    if (ToExtended(work.DeferredPrincipal) < SmallestTrial) {
        work.DeferredPrincipal = Real6{};
    } else {
        RoundUpToDecimals(work.DeferredPrincipal, 2);
    }
    ComputePrincipalAt(work, discount, terms, false, context);
}

}  // namespace

int SolveDeferredPrincipal(loan::LoanRecord& loan, const ConventionTerms& terms, SolveContext& context) {
    const EngineDisplay& display = DisplayOf(context.Display);
    if (display.ShowProgress && context.KeepMessage == 0) display.ShowProgress(ComputingDeferredMessage);
    loan::LoanRecord work = loan;
    int32_t lowCents =
        Cents(ToExtended(PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, Real6{}, loan.PaymentCount, terms)));
    int32_t highCents = Cents(ToExtended(
        PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, loan.AmountFinanced, loan.PaymentCount, terms)));
    Real6 high = loan.AmountFinanced;
    Real6 low{};
    work.DeferredPrincipal = loan.AmountFinanced;
    // The trials change only the deferred principal: the rate and count, and so the power, stay.
    const Extended discount = DiscountFactor(work);
    ComputePrincipalAt(work, discount, terms, false, context);
    int32_t current = PrincipalCents(loan);
    int32_t target = PrincipalCents(work);
    if (ToExtended(loan.LoanPrincipal) < ToExtended(work.LoanPrincipal)) {
        current = PrincipalCents(work);
        target = PrincipalCents(loan);
    }
    int steps = 0;
    while (current != target && ToExtended(high) != ToExtended(low) && steps < MaxBisectionSteps) {
        Real6 newHigh = high;
        Real6 newLow = low;
        if (current > target) {
            newHigh = work.DeferredPrincipal;
        } else {
            newLow = work.DeferredPrincipal;
        }
        if (newHigh == high && newLow == low && steps > 0) break;  // no progress left
        high = newHigh;
        low = newLow;
        TryMidpoint(work, discount, high, low, terms, context);
        current = PrincipalCents(work);
        ++steps;
    }
    // Without a solution the loan keeps its own amounts: the last trial's principal and amount
    // financed belong to no loan that was entered.
    if (context.NoSolution != 0) return steps;
    loan = work;
    loan.DeferredDecimals = 2;
    int32_t cents = Cents(ToExtended(
        PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal, loan.PaymentCount, terms)));
    if (cents == lowCents) {
        loan.DeferredPrincipal = Real6{};
    } else if (cents == highCents) {
        loan.DeferredPrincipal = loan.AmountFinanced;
    }
    return steps;
}

}  // namespace kestryn::calc
