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

// A calendar month as one number: year x 12 + month - 1.
int32_t MonthNumber(uint16_t month, uint16_t year) { return int32_t(year) * 12 + int32_t(month) - 1; }

// Adds sign x each payment after payment skip to the month it falls in: element m - 1 for the m-th
// month after the month numbered from (a payment in that month itself counts with the first).
void AddByMonth(const Schedule& schedule, int32_t skip, int32_t from, int64_t sign, std::vector<int64_t>& months) {
    for (const ScheduleRow& row : schedule.Rows) {
        if (row.Number <= skip) continue;
        const size_t m = size_t(std::max(1, MonthNumber(row.Month, row.Year) - from));
        if (months.size() < m) months.resize(m, 0);
        months[m - 1] += sign * row.PaymentCents;
    }
}

// The refinance computes under the second loan's conventions, without an odd first period.
loan::PaymentConventions RefinanceConventions(const loan::PaymentConventions& second) {
    loan::PaymentConventions conventions = second;
    conventions.OddPeriod = loan::OddPeriodTreatment::None;
    return conventions;
}

// The refinance of the first loan, whose schedule is given; refinanceMonth: the month number of
// the refinance.
loan::LoanRecord RefinanceFrom(const loan::LoanRecord& first, const Schedule& schedule, const loan::LoanRecord& second,
                               const loan::PaymentConventions& secondConventions, int32_t afterPayment,
                               int32_t& refinanceMonth) {
    loan::LoanRecord refinance = second;
    int64_t balance = 0;
    refinanceMonth = MonthNumber(first.LoanMonth, first.LoanYear);
    for (const ScheduleRow& row : schedule.Rows) {
        if (row.Number == afterPayment) {
            balance = row.BalanceCents;
            refinanceMonth = MonthNumber(row.Month, row.Year);
        }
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
    const loan::PaymentConventions conventions = RefinanceConventions(secondConventions);
    SumAmountFinanced(refinance);  // the points on the balance
    refinance.AmountFinanced = refinance.LoanPrincipal;
    SetPeriodicRate(refinance, conventions);
    refinance.Payment = PaymentOnly(refinance.PeriodicRate, refinance.AmountFinanced, refinance.DeferredPrincipal,
                                    refinance.PaymentCount, TermsOf(refinance, conventions));
    refinance.PaymentDecimals = 2;
    return refinance;
}

}  // namespace

std::string ComparisonProblem(const loan::LoanRecord& other) {
    if (other.PaymentCount < 1) return "it has no payments";
    if (Cents(ToExtended(other.Payment)) <= 0) return "its payment is 0.00";
    return "";
}

LoanFigures FiguresOf(const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const ExtraPlanSummary summary =
        SummarizeExtraPlan(loan, extension.Conventions, extension.RateChanges, extension.Extras);
    LoanFigures figures;
    figures.PaymentCents = WholeCents(ToExtended(loan.Payment));
    figures.PaymentsPerYear = loan.PaymentsPerYear;
    figures.PaymentCount = summary.PayoffCount;
    figures.PayoffMonth = summary.PayoffMonth;
    figures.PayoffDay = summary.PayoffDay;
    figures.PayoffYear = summary.PayoffYear;
    figures.TotalPaidCents = summary.Planned.PaymentCents;
    figures.TotalInterestCents = summary.Planned.InterestCents;
    figures.Apr = AprWithCosts(loan, extension.Conventions);
    return figures;
}

loan::LoanRecord RefinanceLoan(const loan::LoanRecord& first, const loan::PaymentConventions& firstConventions,
                               const loan::LoanRecord& second, const loan::PaymentConventions& secondConventions,
                               int32_t afterPayment) {
    Schedule schedule;
    BuildSchedule(first, firstConventions, {}, schedule);
    int32_t refinanceMonth = 0;
    return RefinanceFrom(first, schedule, second, secondConventions, afterPayment, refinanceMonth);
}

BreakEven RefinanceBreakEven(const loan::LoanRecord& first, const loan::PaymentConventions& firstConventions,
                             const loan::LoanRecord& second, const loan::PaymentConventions& secondConventions,
                             int32_t afterPayment) {
    Schedule kept, refinanced;
    BuildSchedule(first, firstConventions, {}, kept);
    int32_t from = 0;
    const loan::LoanRecord refinance = RefinanceFrom(first, kept, second, secondConventions, afterPayment, from);
    BreakEven result;
    result.CostsCents = Cents(ToExtended(refinance.AdditionalCosts)) + Cents(ToExtended(refinance.PointsAmount));
    result.BalanceCents = Cents(ToExtended(refinance.LoanPrincipal));
    result.NewPaymentCents = WholeCents(ToExtended(refinance.Payment));
    BuildSchedule(refinance, RefinanceConventions(secondConventions), {}, refinanced);
    std::vector<int64_t> savings;
    AddByMonth(kept, afterPayment, from, 1, savings);
    AddByMonth(refinanced, 0, from, -1, savings);
    int64_t saved = 0;
    for (size_t m = 0; m < savings.size(); ++m) {
        saved += savings[m];
        if (saved > result.CostsCents) {
            result.Month = int32_t(m + 1);
            const int32_t month = from + result.Month;
            result.CalendarMonth = uint16_t(month % 12 + 1);
            result.CalendarYear = uint16_t(month / 12);
            break;
        }
    }
    result.SavedByThenCents = saved;
    return result;
}

}  // namespace kestryn::calc
