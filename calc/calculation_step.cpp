#include "calc/calculation_step.h"

#include <string>

#include "base/status_codes.h"
#include "calc/apr_solver.h"
#include "calc/balance.h"
#include "calc/deferred_solver.h"
#include "calc/engine_display.h"
#include "calc/extra_payments.h"
#include "calc/hint_text.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/principal_solver.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

// The Real6 constant 0.01 of the record's own arithmetic.
const Extended HundredthReal6 = RoundToReal6(0.01L);

void ShowMarker(const SolveContext& context) {
    if (auto show = Display().ShowNoSolution) show(loan::LoanGlobals.ComputedField, context.NoSolution);
}

// A principal lowered after the deferred principal was set can leave more deferred than is
// financed: no payment (it would be negative) repays that.
bool DeferredAboveFinanced(const loan::LoanRecord& loan) {
    return Cents(ToExtended(loan.DeferredPrincipal)) > Cents(ToExtended(loan.AmountFinanced));
}

// An odd first period the engine cannot compute (the dates of a loaded loan, an interest beyond
// what it computes in cents) gives no solution, never figures without it or with it clamped.
void ReportOddPeriodProblem(const loan::LoanRecord& loan, SolveContext& context) {
    if (context.NoSolution != 0) return;
    const std::string problem = OddPeriodProblem(loan, ActiveConventions());
    if (problem.empty()) return;
    ReportNoSolution(context, "CALC ERROR==" + Capitalised(problem));
    ShowMarker(context);
}

void SolvePayment(loan::LoanRecord& loan) {
    PaymentFor(loan.Payment, loan.DeferredInterest, loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal,
               loan.PaymentCount, loan.PaymentDecimals);
    if (auto show = Display().ShowPayment) show(loan.Payment, loan.PaymentDecimals);
}

void ReportCountProblem(const loan::LoanRecord& loan, CountProblem problem, SolveContext& context) {
    if (problem == CountProblem::TooManyPayments) {
        ReportNoSolution(context, TooManyPaymentsHint);
        return;
    }
    Extended interest = InterestOnlyPayment(loan.AmountFinanced, loan.DeferredPrincipal, loan.PeriodicRate,
                                            loan.DeferredInterest);
    ReportNoSolution(context, std::string(PaymentTooSmallHint) + CurrencyPrefix(loan.CurrencySymbol.Str()) +
                                  MoneyText(interest));
}

void SolveDuration(loan::LoanRecord& loan, SolveContext& context) {
    auto& globals = loan::LoanGlobals;
    int16_t count = loan.PaymentCount;
    CountProblem problem = CountProblem::None;
    SolvePaymentCount(count, loan.AmountFinanced, loan.PeriodicRate, loan.Payment, loan.DeferredPrincipal,
                      loan.DeferredInterest, problem);
    loan.PaymentCount = count;
    int perYear = loan.PaymentsPerYear;
    loan.DurationYears = (count == 0 || perYear == 0) ? 0 : count / perYear;
    if (perYear != 0 && count % perYear != 0) globals.RecheckDurationUnit = 1;
    RecheckDuration(globals.RecheckDurationUnit, loan.PaymentCount, loan.PaymentsPerYear, globals.DurationInPayments);
    if (auto show = Display().ShowDuration)
        show(globals.RecheckDurationUnit, loan.DurationYears, loan.PaymentCount, loan.PaymentsPerYear,
             globals.DurationInPayments);
    if (problem != CountProblem::None) {
        ReportCountProblem(loan, problem, context);
        ShowMarker(context);
    }
}

void SolveRate(loan::LoanRecord& loan, SolveContext& context, CalculationOutcome& outcome) {
    outcome.RateSolved = true;
    SolveAnnualRate(loan.PeriodicRate, loan.AnnualRate, loan.RateDecimals, loan.Payment, loan.AmountFinanced,
                    loan.DeferredPrincipal, loan.DeferredInterest, loan.PaymentCount, loan.PaymentsPerYear,
                    loan.CurrencySymbol.Str(), outcome.RateStatus, true, context);
    if (outcome.RateStatus == core::StatusCalcError) outcome.LastKey = PaymentHotKey;
}

void SolveComputedField(SolveContext& context, CalculationOutcome& outcome) {
    auto& globals = loan::LoanGlobals;
    loan::LoanRecord& loan = globals.Loan;
    const EngineDisplay& display = Display();
    // A count beyond 16 bits (years x payments per year) has no payment to compute.
    if (loan.PaymentCount < 0) {
        ReportNoSolution(context, TooManyPaymentsHint);
        ShowMarker(context);
        return;
    }
    const uint8_t field = globals.ComputedField;
    if ((field == loan::CfPayment || field == loan::CfBalance) && DeferredAboveFinanced(loan)) {
        ReportNoSolution(context, DeferredAboveFinancedHint);
        ShowMarker(context);
        return;
    }
    switch (globals.ComputedField) {
        case loan::CfPayment:
            SolvePayment(loan);
            break;
        case loan::CfPrincipal:
            ComputePrincipal(loan, true, context);
            ShowMarker(context);
            break;
        case loan::CfDeferredPrincipal:
            SolveDeferredPrincipal(loan, context);
            if (display.ShowDeferredPrincipal) display.ShowDeferredPrincipal(loan);
            // The search takes over the principal of its last trial (10,000.02 where the payment
            // supports more than the principal typed): the form shows what the loan now holds.
            if (display.ShowPrincipal) display.ShowPrincipal(loan.LoanPrincipal, loan.PrincipalDecimals);
            if (display.ShowAmountFinanced) display.ShowAmountFinanced(loan);
            break;
        case loan::CfAnnualRate:
            SolveRate(loan, context, outcome);
            break;
        case loan::CfDuration:
            SolveDuration(loan, context);
            break;
        case loan::CfBalance:
            BalanceAt(globals.BalanceAtPayment, globals.BalancePaymentNumber, loan, globals.BalanceMode, context);
            TakeBalanceWithExtras(globals.BalanceAtPayment, loan, globals.Extension.Extras, globals.BalancePaymentNumber);
            if (display.ShowBalance) display.ShowBalance(globals.BalanceAtPayment);
            break;
        default:
            break;
    }
    ReportOddPeriodProblem(loan, context);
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
    const PaymentConventions& conventions = ActiveConventions();
    if (CompoundsApart(conventions, loan.PaymentsPerYear)) {
        loan.PeriodicRate = ToReal6(CompoundedPeriodicRate(ToExtended(loan.AnnualRate), loan.PaymentsPerYear,
                                                           conventions.CompoundingPerYear));
        return;
    }
    Extended product = RoundToReal6(ToExtended(loan.AnnualRate) * HundredthReal6);
    loan.PeriodicRate = loan.PaymentsPerYear == 0 ? Real6{} : ToReal6(product / loan.PaymentsPerYear);
}

void RecheckDuration(uint8_t& recheck, int16_t count, uint8_t paymentsPerYear, uint8_t& unit) {
    if (recheck != 0) unit = (paymentsPerYear != 0 && count % paymentsPerYear != 0) ? 1 : 0;
    recheck = 0;
}

CalculationOutcome RunCalculationStep(const SolveContext& inputs) {
    auto& globals = loan::LoanGlobals;
    SolveContext context = inputs;
    CalculationOutcome outcome;
    MakeDurationPairConsistent(globals.Loan, globals.DurationInPayments);
    SetPeriodicRate(globals.Loan);
    ShowMarker(context);
    if (context.NoSolution == 0) SolveComputedField(context, outcome);
    globals.BalanceMode = BalanceFromAmount;
    outcome.NoSolution = context.NoSolution;
    outcome.HintText = context.HintText;
    return outcome;
}

}  // namespace kestryn::calc
