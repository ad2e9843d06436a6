#include "calc/calculation_step.h"

#include <algorithm>
#include <string>

#include "base/loan_fields.h"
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
Extended HundredthReal6() { return RoundToReal6(0.01L); }

void ShowMarker(uint8_t computedField, const SolveContext& context) {
    if (auto show = DisplayOf(context.Display).ShowNoSolution) show(computedField, context.NoSolution);
}

// A principal lowered after the deferred principal was set can leave more deferred than is
// financed: no payment (it would be negative) repays that.
bool DeferredAboveFinanced(const loan::LoanRecord& loan) {
    return Cents(ToExtended(loan.DeferredPrincipal)) > Cents(ToExtended(loan.AmountFinanced));
}

// An odd first period the engine cannot compute (the dates of a loaded loan, an interest beyond
// what it computes in cents) gives no solution, never figures without it or with it clamped.
void ReportOddPeriodProblem(const loan::LoanRecord& loan, const PaymentConventions& conventions,
                            uint8_t computedField, SolveContext& context) {
    if (context.NoSolution != 0) return;
    const std::string problem = OddPeriodProblem(loan, conventions);
    if (problem.empty()) return;
    ReportNoSolution(context, "CALC ERROR==" + Capitalised(problem));
    ShowMarker(computedField, context);
}

void SolvePayment(loan::LoanRecord& loan, const ConventionTerms& terms, const SolveContext& context) {
    PaymentFor(loan.Payment, loan.DeferredInterest, loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal,
               loan.PaymentCount, loan.PaymentDecimals, terms);
    if (auto show = DisplayOf(context.Display).ShowPayment) show(loan.Payment, loan.PaymentDecimals);
}

void ReportCountProblem(const loan::LoanRecord& loan, CountProblem problem, const ConventionTerms& terms,
                        SolveContext& context) {
    if (problem == CountProblem::TooManyPayments) {
        ReportNoSolution(context, TooManyPaymentsHint);
        return;
    }
    Extended interest = InterestOnlyPayment(loan.AmountFinanced, loan.DeferredPrincipal, loan.PeriodicRate,
                                            loan.DeferredInterest, terms);
    ReportNoSolution(context, std::string(PaymentTooSmallHint) + CurrencyPrefix(loan.CurrencySymbol.Str()) +
                                  MoneyText(interest));
}

void SolveDuration(loan::LoanState& state, const ConventionTerms& terms, SolveContext& context) {
    loan::LoanRecord& loan = state.Loan;
    int16_t count = loan.PaymentCount;
    CountProblem problem = CountProblem::None;
    SolvePaymentCount(count, loan.AmountFinanced, loan.PeriodicRate, loan.Payment, loan.DeferredPrincipal,
                      loan.DeferredInterest, problem, terms);
    loan.PaymentCount = count;
    int perYear = loan.PaymentsPerYear;
    loan.DurationYears = (count == 0 || perYear == 0) ? 0 : count / perYear;
    if (perYear != 0 && count % perYear != 0) state.RecheckDurationUnit = 1;
    RecheckDuration(state.RecheckDurationUnit, loan.PaymentCount, loan.PaymentsPerYear, state.DurationInPayments);
    if (auto show = DisplayOf(context.Display).ShowDuration)
        show(state.RecheckDurationUnit, loan.DurationYears, loan.PaymentCount, loan.PaymentsPerYear,
             state.DurationInPayments);
    if (problem != CountProblem::None) {
        ReportCountProblem(loan, problem, terms, context);
        ShowMarker(state.ComputedField, context);
    }
}

void SolveRate(loan::LoanRecord& loan, const ConventionTerms& terms, SolveContext& context,
               CalculationOutcome& outcome) {
    outcome.RateSolved = true;
    SolveAnnualRate(loan.PeriodicRate, loan.AnnualRate, loan.RateDecimals, loan.Payment, loan.AmountFinanced,
                    loan.DeferredPrincipal, loan.DeferredInterest, loan.PaymentCount, loan.PaymentsPerYear,
                    loan.CurrencySymbol.Str(), outcome.RateStatus, true, terms, context);
    if (outcome.RateStatus == AprStatus::CalcError) outcome.LastKey = loan::FieldOf(loan::FieldPayment).HotKey;
}

void SolveComputedField(loan::LoanState& state, SolveContext& context, CalculationOutcome& outcome) {
    loan::LoanRecord& loan = state.Loan;
    const uint8_t field = state.ComputedField;
    const EngineDisplay& display = DisplayOf(context.Display);
    // A count beyond 16 bits (years x payments per year) has no payment to compute.
    if (loan.PaymentCount < 0) {
        ReportNoSolution(context, TooManyPaymentsHint);
        ShowMarker(field, context);
        return;
    }
    if ((field == loan::CfPayment || field == loan::CfBalance) && DeferredAboveFinanced(loan)) {
        ReportNoSolution(context, DeferredAboveFinancedHint);
        ShowMarker(field, context);
        return;
    }
    const ConventionTerms terms = TermsOf(loan, state.Extension.Conventions);
    switch (field) {
        case loan::CfPayment:
            SolvePayment(loan, terms, context);
            break;
        case loan::CfPrincipal:
            ComputePrincipal(loan, terms, true, context);
            ShowMarker(field, context);
            break;
        case loan::CfDeferredPrincipal:
            SolveDeferredPrincipal(loan, terms, context);
            if (display.ShowDeferredPrincipal) display.ShowDeferredPrincipal(loan);
            // The search takes over the principal of its last trial (10,000.02 where the payment
            // supports more than the principal typed): the form shows what the loan now holds.
            if (display.ShowPrincipal) display.ShowPrincipal(loan.LoanPrincipal, loan.PrincipalDecimals);
            if (display.ShowAmountFinanced) display.ShowAmountFinanced(loan);
            break;
        case loan::CfAnnualRate:
            SolveRate(loan, terms, context, outcome);
            break;
        case loan::CfDuration:
            SolveDuration(state, terms, context);
            break;
        case loan::CfBalance:
            BalanceAt(state.BalanceAtPayment, state.BalancePaymentNumber, loan, state.BalanceMode, terms, context);
            TakeBalanceWithExtras(state.BalanceAtPayment, loan, state.Extension.Conventions, state.Extension.Extras,
                                  state.BalancePaymentNumber);
            if (display.ShowBalance) display.ShowBalance(state.BalanceAtPayment);
            break;
        default:
            break;
    }
    ReportOddPeriodProblem(loan, state.Extension.Conventions, field, context);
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

int NearestWholeYears(int count, int paymentsPerYear) {
    const int perYear = paymentsPerYear == 0 ? 1 : paymentsPerYear;
    return std::max(1, (count + perYear / 2) / perYear);
}

void SetPeriodicRate(loan::LoanRecord& loan, const PaymentConventions& conventions) {
    if (CompoundsApart(conventions, loan.PaymentsPerYear)) {
        loan.PeriodicRate = ToReal6(CompoundedPeriodicRate(ToExtended(loan.AnnualRate), loan.PaymentsPerYear,
                                                           conventions.CompoundingPerYear));
        return;
    }
    Extended product = RoundToReal6(ToExtended(loan.AnnualRate) * HundredthReal6());
    loan.PeriodicRate = loan.PaymentsPerYear == 0 ? Real6{} : ToReal6(product / loan.PaymentsPerYear);
}

void RecheckDuration(uint8_t& recheck, int16_t count, uint8_t paymentsPerYear, uint8_t& unit) {
    if (recheck != 0) unit = (paymentsPerYear != 0 && count % paymentsPerYear != 0) ? 1 : 0;
    recheck = 0;
}

CalculationOutcome RunCalculationStep(loan::LoanState& state, const SolveContext& inputs) {
    SolveContext context = inputs;
    CalculationOutcome outcome;
    MakeDurationPairConsistent(state.Loan, state.DurationInPayments);
    SetPeriodicRate(state.Loan, state.Extension.Conventions);
    ShowMarker(state.ComputedField, context);
    if (context.NoSolution == 0) SolveComputedField(state, context, outcome);
    state.BalanceMode = BalanceFromAmount;
    outcome.NoSolution = context.NoSolution;
    outcome.HintText = context.HintText;
    return outcome;
}

}  // namespace kestryn::calc
