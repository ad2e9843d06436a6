#include "calc/loan_comparison.h"

#include <algorithm>
#include <vector>

#include "calc/calculation_step.h"
#include "calc/extra_payments.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"
#include "calc/schedule.h"

namespace kestryn::calc {

namespace {

std::vector<int64_t> PaymentsOf(const loan::LoanRecord& loan, int32_t skip) {
    Schedule schedule;
    BuildSchedule(loan, schedule);
    std::vector<int64_t> payments;
    for (const ScheduleRow& row : schedule.Rows) {
        if (row.Number > skip) payments.push_back(row.PaymentCents);
    }
    return payments;
}

// The refinance computes under the second loan's conventions, without an odd first period.
loan::PaymentConventions RefinanceConventions(const loan::PaymentConventions& second) {
    loan::PaymentConventions conventions = second;
    conventions.OddPeriod = loan::OddPeriodTreatment::None;
    return conventions;
}

}  // namespace

LoanFigures FiguresOf(const loan::LoanRecord& loan, const loan::ExtraPaymentPlan& plan) {
    const ExtraPlanSummary summary = SummarizeExtraPlan(loan, plan);
    LoanFigures figures;
    figures.PaymentCents = Cents(ToExtended(loan.Payment));
    figures.PaymentCount = summary.PayoffCount;
    figures.PayoffMonth = summary.PayoffMonth;
    figures.PayoffDay = summary.PayoffDay;
    figures.PayoffYear = summary.PayoffYear;
    figures.TotalPaidCents = summary.Planned.PaymentCents;
    figures.TotalInterestCents = summary.Planned.InterestCents;
    figures.Apr = AprWithCosts(loan);
    return figures;
}

LoanFigures FiguresOf(const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const ComputingForLoan forLoan(loan, extension.Conventions);
    return FiguresOf(loan, extension.Extras);
}

loan::LoanRecord RefinanceLoan(const loan::LoanRecord& first, const loan::LoanRecord& second,
                               const loan::PaymentConventions& secondConventions, int32_t afterPayment) {
    Schedule schedule;
    BuildSchedule(first, schedule);
    loan::LoanRecord refinance = second;
    int64_t balance = 0;
    for (const ScheduleRow& row : schedule.Rows) {
        if (row.Number == afterPayment) balance = row.BalanceCents;
        if (row.Number == afterPayment + 1) {
            refinance.FirstPaymentMonth = row.Month;
            refinance.FirstPaymentDay = row.Day;
            refinance.FirstPaymentYear = row.Year;
            refinance.PaymentDay = first.PaymentDay;
        }
    }
    if (afterPayment <= 0) balance = Cents(ToExtended(first.AmountFinanced));
    refinance.LoanPrincipal = ToReal6(static_cast<Extended>(balance) / 100);
    refinance.PrincipalDecimals = 2;
    const ComputingForLoan forRefinance(refinance, RefinanceConventions(secondConventions));
    SumAmountFinanced(refinance);
    SetPeriodicRate(refinance);
    refinance.Payment = PaymentOnly(refinance.PeriodicRate, refinance.AmountFinanced, refinance.DeferredPrincipal,
                                    refinance.PaymentCount);
    refinance.PaymentDecimals = 2;
    return refinance;
}

BreakEven RefinanceBreakEven(const loan::LoanRecord& first, const loan::LoanRecord& second,
                             const loan::PaymentConventions& secondConventions, int32_t afterPayment) {
    const loan::LoanRecord refinance = RefinanceLoan(first, second, secondConventions, afterPayment);
    BreakEven result;
    result.CostsCents = Cents(ToExtended(refinance.AdditionalCosts)) + Cents(ToExtended(refinance.PointsAmount));
    result.BalanceCents = Cents(ToExtended(refinance.LoanPrincipal));
    result.NewPaymentCents = Cents(ToExtended(refinance.Payment));
    const std::vector<int64_t> kept = PaymentsOf(first, afterPayment);
    std::vector<int64_t> refinanced;
    {
        const ComputingForLoan forRefinance(refinance, RefinanceConventions(secondConventions));
        refinanced = PaymentsOf(refinance, 0);
    }
    const size_t months = std::max(kept.size(), refinanced.size());
    int64_t saved = 0;
    for (size_t m = 0; m < months; ++m) {
        saved += (m < kept.size() ? kept[m] : 0) - (m < refinanced.size() ? refinanced[m] : 0);
        if (saved > result.CostsCents) {
            result.Month = int32_t(m + 1);
            break;
        }
    }
    result.SavedByThenCents = saved;
    return result;
}

}  // namespace kestryn::calc
