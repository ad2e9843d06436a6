#include "calc/extra_payments.h"

#include <limits>
#include <tuple>

#include "screen/conversions.h"

namespace kestryn::calc {

namespace {

// Walks the schedule with the plan's extras to its end, handing each row to onRow; with
// pastLastYear on past the calendar's last year too (for figures that need no date).
template <typename OnRow>
void WalkWithExtras(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                    const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan, ScheduleCursor& cursor,
                    OnRow onRow, bool pastLastYear = false) {
    StartSchedule(loan, conventions, changes, cursor);
    cursor.PastLastYear = pastLastYear;
    ScheduleRow row;
    while (NextScheduleRow(cursor, row, PlannedExtraCents(plan, cursor.Next))) onRow(row);
}

// The number of the payment that pays the loan off with the plan; beyond every count when it
// never amortizes.
int32_t PayoffCount(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                    const loan::ExtraPaymentPlan& plan) {
    ScheduleCursor cursor;
    int32_t count = 0;
    WalkWithExtras(loan, conventions, {}, plan, cursor, [&](const ScheduleRow& row) { count = row.Number; }, true);
    return cursor.Stopped == ScheduleStop::None ? count : std::numeric_limits<int32_t>::max();
}

}  // namespace

int64_t PlannedExtraCents(const loan::ExtraPaymentPlan& plan, int32_t number) {
    int64_t extra = 0;
    if (number >= plan.FromPayment && (plan.ToPayment == 0 || number <= plan.ToPayment)) extra = plan.ExtraCents;
    for (const loan::LumpSum& lump : plan.Lumps) {
        if (lump.PaymentNumber == number) extra += lump.AmountCents;
    }
    return extra;
}

void BuildScheduleWithExtras(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                             const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan,
                             Schedule& schedule) {
    ScheduleCursor cursor;
    schedule.Rows.clear();
    WalkWithExtras(loan, conventions, changes, plan, cursor,
                   [&](const ScheduleRow& row) { schedule.Rows.push_back(row); });
    TakeScheduleEnd(cursor, schedule);
}

ExtraPlanSummary SummarizeExtraPlan(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                    const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan) {
    ExtraPlanSummary summary;
    ScheduleCursor scheduled;
    WalkWithExtras(loan, conventions, changes, loan::ExtraPaymentPlan{}, scheduled,
                   [&](const ScheduleRow& row) { summary.ScheduledCount = row.Number; }, true);
    summary.Scheduled = scheduled.Totals;
    ScheduleCursor planned;
    WalkWithExtras(loan, conventions, changes, plan, planned, [&](const ScheduleRow& row) {
        summary.PayoffCount = row.Number;
        std::tie(summary.PayoffMonth, summary.PayoffDay, summary.PayoffYear) = std::tie(row.Month, row.Day, row.Year);
    });
    summary.Planned = planned.Totals;
    const ScheduleCursor& stopped = scheduled.Stopped != ScheduleStop::None ? scheduled : planned;
    summary.Stopped = stopped.Stopped;
    summary.StoppedAt = stopped.Next;
    return summary;
}

ExtraSolution SolveExtraPayment(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                const loan::ExtraPaymentPlan& plan, int32_t targetCount) {
    ExtraSolution solution;
    const int32_t scheduled = PayoffCount(loan, conventions, loan::ExtraPaymentPlan{});
    if (targetCount < 1) {
        solution.Problem = "the number of payments to pay off within must be at least 1";
        return solution;
    }
    if (targetCount >= scheduled) {
        solution.Problem = "the loan is paid off in " + screen::CountText(scheduled, "payment") +
                           " without an extra: enter fewer payments";
        return solution;
    }
    // Bisection on whole cents between an extra that is too small and one that is enough; the
    // payoff count falls as the extra grows, so the interval always narrows to the smallest.
    loan::ExtraPaymentPlan trial = plan;
    auto paysOff = [&](int64_t cents) {
        trial.ExtraCents = cents;
        return PayoffCount(loan, conventions, trial) <= targetCount;
    };
    int64_t enough = loan::MaxPlanAmountCents;
    if (!paysOff(enough)) {
        constexpr auto largest = loan::GroupedText(loan::PrincipalLimit);
        solution.Problem = std::string("no extra up to ") + largest.Chars + " from payment " +
                           std::to_string(plan.FromPayment) + " pays off within " +
                           screen::CountText(targetCount, "payment");
        return solution;
    }
    int64_t tooSmall = -1;
    if (paysOff(0)) enough = 0;
    while (enough - tooSmall > 1) {
        const int64_t middle = tooSmall + (enough - tooSmall) / 2;
        (paysOff(middle) ? enough : tooSmall) = middle;
    }
    trial.ExtraCents = enough;
    solution.ExtraCents = enough;
    solution.PayoffCount = PayoffCount(loan, conventions, trial);
    return solution;
}

int64_t BalanceWithExtrasCents(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                               const loan::ExtraPaymentPlan& plan, int32_t number) {
    ScheduleCursor cursor;
    StartSchedule(loan, conventions, {}, cursor);
    cursor.PastLastYear = true;
    int64_t balance = cursor.AmortizingCents + cursor.DeferredCents;
    ScheduleRow row;
    while (cursor.Next <= number && NextScheduleRow(cursor, row, PlannedExtraCents(plan, cursor.Next))) {
        balance = row.BalanceCents;
    }
    return balance;
}

void TakeBalanceWithExtras(Real6& balance, const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                           const loan::ExtraPaymentPlan& plan, int32_t number) {
    if (!plan.PaysExtra()) return;
    balance = ToReal6(static_cast<Extended>(BalanceWithExtrasCents(loan, conventions, plan, number)) / 100);
}

std::string PlanPastLastPayment(const loan::ExtraPaymentPlan& plan, int32_t count) {
    if (plan.IsDefault()) return "";
    const std::string last = " comes after the last payment (" + std::to_string(count) + ")";
    if (plan.FromPayment > count) {
        return "the extra from payment " + std::to_string(plan.FromPayment) + last;
    }
    if (plan.ToPayment > count) {
        return "the extra to payment " + std::to_string(plan.ToPayment) + last;
    }
    for (const loan::LumpSum& lump : plan.Lumps) {
        if (lump.PaymentNumber > count) return "the lump sum with payment " + std::to_string(lump.PaymentNumber) + last;
    }
    return "";
}

int32_t PaymentsDueBy(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions, uint16_t month,
                      uint16_t day, uint16_t year) {
    const auto key = [](uint16_t m, uint16_t d, uint16_t y) { return (uint32_t(y) * 13 + m) * 32 + d; };
    ScheduleCursor cursor;
    StartSchedule(loan, conventions, {}, cursor);
    int32_t due = 0;
    ScheduleRow row;
    while (NextScheduleRow(cursor, row) && key(row.Month, row.Day, row.Year) <= key(month, day, year)) due = row.Number;
    return due;
}

}  // namespace kestryn::calc
