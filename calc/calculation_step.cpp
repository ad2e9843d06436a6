#include "calc/calculation_step.h"

#include <string>

#include "calc/apr_solver.h"
#include "calc/balance.h"
#include "calc/deferred_solver.h"
#include "calc/hint_text.h"
#include "calc/payment.h"
#include "calc/principal_solver.h"
#include "calc/value_lines.h"
#include "core/dispatch_state.h"

namespace kestryn::calc {

namespace {

// The Real6 constant 0.01 of the record's own arithmetic.
const Extended HundredthReal6 = RoundToReal6(0.01L);

void ShowMarker(const CalculationDisplay& display) {
    if (display.ShowNoSolution) display.ShowNoSolution(loan::LoanGlobals.ComputedField);
}

void SolvePayment(loan::LoanRecord& loan) {
    PaymentFor(loan.Payment, loan.DeferredInterest, loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal,
               loan.PaymentCount, loan.PaymentDecimals);
    ShowPayment(loan.Payment, loan.PaymentDecimals);
}

void ReportCountProblem(const loan::LoanRecord& loan, CountProblem problem) {
    if (problem == CountProblem::TooManyPayments) {
        ReportNoSolution(TooManyPaymentsHint);
        return;
    }
    Extended interest = (ToExtended(loan.AmountFinanced) - ToExtended(loan.DeferredPrincipal)) *
                            ToExtended(loan.PeriodicRate) +
                        ToExtended(loan.DeferredInterest);
    ReportNoSolution(std::string(PaymentTooSmallHint) + CurrencyPrefix(loan.CurrencySymbol.Str()) +
                     MoneyText(interest));
}

void SolveDuration(loan::LoanRecord& loan, const CalculationDisplay& display) {
    auto& globals = loan::LoanGlobals;
    int16_t count = loan.PaymentCount;
    CountProblem problem = CountProblem::None;
    SolvePaymentCount(count, loan.AmountFinanced, loan.PeriodicRate, loan.Payment, loan.DeferredPrincipal,
                      loan.DeferredInterest, problem);
    loan.PaymentCount = count;
    int perYear = loan.PaymentsPerYear;
    loan.DurationYears = (count == 0 || perYear == 0) ? 0 : count / perYear;
    if (perYear != 0 && count % perYear != 0) globals.RecheckDurationUnit = 1;
    ShowDuration(globals.RecheckDurationUnit, loan.DurationYears, loan.PaymentCount, loan.PaymentsPerYear,
                 globals.DurationInPayments);
    if (problem != CountProblem::None) {
        ReportCountProblem(loan, problem);
        ShowMarker(display);
    }
}

void SolveRate(loan::LoanRecord& loan, const CalculationDisplay& display) {
    auto& dispatch = core::Dispatch;
    SolveAnnualRate(loan.PeriodicRate, loan.AnnualRate, loan.RateDecimals, loan.Payment, loan.AmountFinanced,
                    loan.DeferredPrincipal, loan.DeferredInterest, loan.PaymentCount, loan.PaymentsPerYear,
                    loan.CurrencySymbol.Str(), dispatch.ScreenStatus, true, display.ShowNoSolution);
    if (dispatch.ScreenStatus == StatusCalcError) dispatch.LastKey = PaymentHotKey;
}

void SolveComputedField(const CalculationDisplay& display) {
    auto& globals = loan::LoanGlobals;
    loan::LoanRecord& loan = globals.Loan;
    switch (globals.ComputedField) {
        case loan::CfPayment:
            SolvePayment(loan);
            break;
        case loan::CfPrincipal:
            ComputePrincipal(loan, true);
            ShowMarker(display);
            break;
        case loan::CfDeferredPrincipal:
            SolveDeferredPrincipal(loan);
            if (display.ShowDeferredPrincipal) display.ShowDeferredPrincipal(loan);
            // The search takes over the principal of its last trial (10,000.02 where the payment
            // supports more than the principal typed): the form shows what the loan now holds.
            ShowPrincipal(loan.LoanPrincipal, loan.PrincipalDecimals);
            ShowAmountFinanced(loan);
            break;
        case loan::CfAnnualRate:
            SolveRate(loan, display);
            break;
        case loan::CfDuration:
            SolveDuration(loan, display);
            break;
        case loan::CfBalance:
            BalanceAt(globals.BalanceAtPayment, globals.BalancePaymentNumber, loan, globals.BalanceMode);
            if (display.ShowBalance) display.ShowBalance(globals.BalanceAtPayment);
            break;
        default:
            break;
    }
}

}  // namespace

void MakeDurationPairConsistent(loan::LoanRecord& loan, uint8_t durationInPayments) {
    int perYear = loan.PaymentsPerYear;
    if (durationInPayments == 0) {
        loan.PaymentCount = static_cast<int16_t>(static_cast<uint16_t>(perYear * loan.DurationYears));
        return;
    }
    int years = perYear == 0 ? 0 : loan.PaymentCount / perYear;
    loan.DurationYears = years < 1 ? 1 : years;
}

void SetPeriodicRate(loan::LoanRecord& loan) {
    Extended product = RoundToReal6(ToExtended(loan.AnnualRate) * HundredthReal6);
    loan.PeriodicRate = loan.PaymentsPerYear == 0 ? Real6{} : ToReal6(product / loan.PaymentsPerYear);
}

void RunCalculationStep(const CalculationDisplay& display) {
    auto& globals = loan::LoanGlobals;
    MakeDurationPairConsistent(globals.Loan, globals.DurationInPayments);
    SetPeriodicRate(globals.Loan);
    ShowMarker(display);
    if (core::Dispatch.NoSolution == 0) SolveComputedField(display);
    globals.BalanceMode = BalanceFromAmount;
    core::Dispatch.MainState = core::Dispatch.AfterCalcState;
}

}  // namespace kestryn::calc
