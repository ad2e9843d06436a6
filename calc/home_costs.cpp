#include "calc/home_costs.h"

#include <algorithm>
#include <tuple>

#include "calc/calculation_step.h"
#include "calc/extra_payments.h"
#include "calc/hint_text.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/principal_solver.h"
#include "calc/real_support.h"
#include "calc/schedule.h"

namespace kestryn::calc {

namespace {

using loan::MortgageInsuranceEnd;

// a / b to the nearest whole, halves up, for a >= 0 and b > 0.
int64_t DivideHalfUp(int64_t a, int64_t b) { return (2 * a + b) / (2 * b); }

// The share of the home's value, in percent, at which the insurance ends; 0 when it ends otherwise.
int64_t EndingShare(MortgageInsuranceEnd end) {
    switch (end) {
        case MortgageInsuranceEnd::Automatic78: return 78;
        case MortgageInsuranceEnd::Requested80: return 80;
        default: return 0;
    }
}

bool AtOrBelowShare(int64_t balanceCents, int64_t valueCents, int64_t share) {
    return balanceCents * 100 <= valueCents * share;
}

Extended MoneyOf(int64_t cents) { return static_cast<Extended>(cents) / 100; }

// The last payment that carries mortgage insurance, walking the schedule with the plan; its date
// in figures. Problem is set when the schedule stops before the end is known.
void FindInsuranceEnd(const loan::LoanRecord& loan, const loan::LoanExtension& extension, HomeCostFigures& figures) {
    const loan::HomeCosts& home = extension.Home;
    ScheduleCursor cursor;
    StartSchedule(loan, extension.Conventions, extension.RateChanges, cursor);
    const int64_t share = EndingShare(home.InsuranceEnds);
    // The midpoint of the term ends insurance that ends at a share of the value at the latest.
    int32_t last = share != 0 ? (int32_t(loan.PaymentCount) + 1) / 2 : int32_t(loan.PaymentCount);
    if (home.InsuranceEnds == MortgageInsuranceEnd::AfterPayments) last = std::min(last, home.InsurancePayments);
    if (share != 0 && AtOrBelowShare(cursor.AmortizingCents + cursor.DeferredCents, home.HomeValueCents, share)) {
        return;  // the loan starts at or below the share: no insurance
    }
    ScheduleRow row;
    while (cursor.Next <= last && NextScheduleRow(cursor, row, PlannedExtraCents(extension.Extras, cursor.Next))) {
        figures.InsuranceEndsAfter = row.Number;
        std::tie(figures.EndMonth, figures.EndDay, figures.EndYear) = std::tie(row.Month, row.Day, row.Year);
        if (share != 0 && AtOrBelowShare(row.BalanceCents, home.HomeValueCents, share)) return;
    }
    if (cursor.Stopped != ScheduleStop::None) figures.Problem = ScheduleStopText(cursor.Stopped, cursor.Next);
}

// The loan with another principal, its amount financed and payment computed under its terms.
loan::LoanRecord LoanWithPrincipal(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                   int64_t principalCents) {
    loan::LoanRecord trial = loan;
    trial.LoanPrincipal = ToReal6(MoneyOf(principalCents));
    trial.PrincipalDecimals = 2;
    SumAmountFinanced(trial);
    SetPeriodicRate(trial, conventions);
    PaymentFor(trial.Payment, trial.DeferredInterest, trial.PeriodicRate, trial.AmountFinanced, trial.DeferredPrincipal,
               trial.PaymentCount, trial.PaymentDecimals, TermsOf(trial, conventions));
    return trial;
}

// The price a principal buys with the down payment (rounded down, so that it needs no more than
// the principal).
int64_t PriceOf(const loan::HomeCosts& home, int64_t principalCents) {
    if (!home.DownInPercent) return principalCents + home.DownPayment;
    return principalCents * loan::MaxDownPaymentMilli / (loan::MaxDownPaymentMilli - home.DownPayment);
}

// The total monthly payment of the loan with a principal, the home bought with it and the down
// payment.
int64_t TotalWithPrincipal(const loan::LoanRecord& loan, const loan::LoanExtension& extension, int64_t principalCents) {
    const loan::LoanRecord trial = LoanWithPrincipal(loan, extension.Conventions, principalCents);
    const loan::HomeCosts& home = extension.Home;
    const int64_t financed = WholeCents(ToExtended(trial.AmountFinanced));
    int64_t total = WholeCents(ToExtended(trial.Payment)) + EscrowCents(home) + home.DuesCents;
    const int64_t share = EndingShare(home.InsuranceEnds);
    const bool insured = share != 0 ? !AtOrBelowShare(financed, PriceOf(home, principalCents), share)
                                    : home.InsuranceEnds == MortgageInsuranceEnd::Life || home.InsurancePayments > 0;
    if (insured) total += InsurancePremiumCents(financed, home.InsuranceRateMilli);
    return total;
}

// HomeCostsLoanProblem but for the home's value, which affordability finds.
std::string CostsProblem(const loan::LoanRecord& loan, const loan::HomeCosts& home) {
    std::string problem = loan::HomeCostsProblem(home);
    if (!problem.empty()) return problem;
    if (home.HasMonthlyCosts() && loan.PaymentsPerYear != 12) {
        return "home costs are monthly: the loan needs 12 payments a year";
    }
    return "";
}

int64_t RatioOf(int64_t cents, int32_t ratioMilli) { return cents * ratioMilli / 100'000; }

// The most the total monthly payment may be, and which limit sets it; Problem when there is none.
void TakeLimit(const AffordabilityLimits& limits, Affordability& answer) {
    if (limits.BudgetCents < 0 && limits.IncomeCents < 0) {
        answer.Problem = "affordability needs a monthly housing budget or a gross monthly income";
        return;
    }
    answer.LimitCents = INT64_MAX;
    if (limits.BudgetCents >= 0) {
        answer.LimitCents = limits.BudgetCents;
        answer.Binding = BindingLimit::Budget;
    }
    if (limits.IncomeCents < 0) return;
    if (limits.HousingRatioMilli <= 0 || limits.TotalRatioMilli <= 0 || limits.HousingRatioMilli > 100'000 ||
        limits.TotalRatioMilli > 100'000) {
        answer.Problem = "the lender's ratios must lie above 0 and at most 100 %";
        return;
    }
    const int64_t housing = RatioOf(limits.IncomeCents, limits.HousingRatioMilli);
    const int64_t total = RatioOf(limits.IncomeCents, limits.TotalRatioMilli) - limits.DebtsCents;
    if (total < 0) {
        answer.Problem = "the other debts (" + MoneyText(MoneyOf(limits.DebtsCents)) +
                         ") take more than the total ratio allows (" +
                         MoneyText(MoneyOf(RatioOf(limits.IncomeCents, limits.TotalRatioMilli))) + ")";
        return;
    }
    if (housing < answer.LimitCents) {
        answer.LimitCents = housing;
        answer.Binding = BindingLimit::HousingRatio;
    }
    if (total < answer.LimitCents) {
        answer.LimitCents = total;
        answer.Binding = BindingLimit::TotalRatio;
    }
}

}  // namespace

int64_t InsuranceWithPayment(const HomeCostFigures& figures, int32_t number) {
    return number <= figures.InsuranceEndsAfter ? figures.InsuranceCents : 0;
}

int64_t CostsWithPayment(const HomeCostFigures& figures, int32_t number) {
    return figures.EscrowCents + figures.DuesCents + InsuranceWithPayment(figures, number);
}

int64_t InsurancePremiumCents(int64_t principalCents, int32_t rateMilli) {
    // rate / 1,000 % a year is principal x rate / 100,000 a year, / 12 a month.
    return DivideHalfUp(principalCents * rateMilli, 1'200'000);
}

int64_t EscrowCents(const loan::HomeCosts& home) {
    return DivideHalfUp(home.PropertyTaxCents + home.InsuranceCents, 12);
}

std::string HomeCostsLoanProblem(const loan::LoanRecord& loan, const loan::HomeCosts& home) {
    std::string problem = CostsProblem(loan, home);
    if (!problem.empty()) return problem;
    if (home.InsuranceRateMilli != 0 && EndingShare(home.InsuranceEnds) != 0 && home.HomeValueCents == 0) {
        return "mortgage insurance ending at 78 % or 80 % needs a home value";
    }
    return "";
}

HomeCostFigures ComputeHomeCosts(const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    HomeCostFigures figures;
    const loan::HomeCosts& home = extension.Home;
    figures.Problem = HomeCostsLoanProblem(loan, home);
    if (!figures.Problem.empty()) return figures;
    figures.PrincipalInterestCents = WholeCents(ToExtended(loan.Payment));
    figures.EscrowCents = EscrowCents(home);
    figures.DuesCents = home.DuesCents;
    if (home.InsuranceRateMilli != 0) {
        figures.InsuranceCents = InsurancePremiumCents(WholeCents(ToExtended(loan.AmountFinanced)), home.InsuranceRateMilli);
        FindInsuranceEnd(loan, extension, figures);
        if (!figures.Problem.empty()) return figures;
        figures.InsuranceTotalCents = figures.InsuranceCents * figures.InsuranceEndsAfter;
    }
    figures.TotalCents = figures.PrincipalInterestCents + figures.EscrowCents + figures.DuesCents +
                         (figures.InsuranceEndsAfter > 0 ? figures.InsuranceCents : 0);
    return figures;
}

const char* BindingLimitName(BindingLimit limit) {
    switch (limit) {
        case BindingLimit::Budget: return "budget";
        case BindingLimit::HousingRatio: return "housing ratio";
        case BindingLimit::TotalRatio: return "total ratio";
        case BindingLimit::LargestPrincipal: return "largest principal";
    }
    return "";
}

Affordability SolveAffordable(const loan::LoanRecord& loan, const loan::LoanExtension& extension,
                              const AffordabilityLimits& limits) {
    Affordability answer;
    const loan::HomeCosts& home = extension.Home;
    answer.Problem = CostsProblem(loan, home);
    if (answer.Problem.empty() && home.DownInPercent && home.DownPayment == loan::MaxDownPaymentMilli) {
        answer.Problem = "a down payment of 100 % leaves nothing to borrow";
    }
    if (answer.Problem.empty() && loan.PaymentCount <= 0) answer.Problem = "affordability needs a number of payments";
    if (answer.Problem.empty()) TakeLimit(limits, answer);
    if (!answer.Problem.empty()) return answer;
    const int64_t costsAlone = TotalWithPrincipal(loan, extension, 0);
    if (costsAlone > answer.LimitCents) {
        answer.Problem = "the " + std::string(BindingLimitName(answer.Binding)) + "'s limit (" +
                         MoneyText(MoneyOf(answer.LimitCents)) + ") is below the taxes, insurance and dues alone (" +
                         MoneyText(MoneyOf(costsAlone)) + ")";
        return answer;
    }
    // Bisection on whole cents: the total grows with the principal, so the interval narrows to the
    // largest principal within the limit.
    auto within = [&](int64_t cents) { return TotalWithPrincipal(loan, extension, cents) <= answer.LimitCents; };
    int64_t enough = 0;
    int64_t tooMuch = WholeCents(PrincipalLimit) + 1;
    if (within(tooMuch - 1)) {
        enough = tooMuch - 1;
        answer.Binding = BindingLimit::LargestPrincipal;
    }
    while (tooMuch - enough > 1) {
        const int64_t middle = enough + (tooMuch - enough) / 2;
        (within(middle) ? enough : tooMuch) = middle;
    }
    answer.MaxPrincipalCents = enough;
    answer.MaxPriceCents = PriceOf(home, enough);
    answer.TotalCents = TotalWithPrincipal(loan, extension, enough);
    return answer;
}

}  // namespace kestryn::calc
