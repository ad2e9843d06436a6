#pragma once
// Extra payments: the schedule with a plan of extras (a fixed extra with a range of payments and
// lump sums, all to principal), what the plan saves against the loan's own schedule, and the
// smallest extra that pays the loan off within a number of payments.
#include <cstdint>
#include <string>

#include "calc/schedule.h"
#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::calc {

// What the plan pays on top of payment number.
int64_t PlannedExtraCents(const loan::ExtraPaymentPlan& plan, int32_t number);

// Each of these walks the loan's schedule under its conventions; the schedule and the summary
// with the loan's rate changes, the others on its initial terms.

// The schedule of the loan with the plan's extras.
void BuildScheduleWithExtras(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                             const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan,
                             Schedule& schedule);

// The plan against the loan's own schedule.
struct ExtraPlanSummary {
    int32_t ScheduledCount = 0;   // payments without the plan
    int32_t PayoffCount = 0;      // payments with it: the number of the last one
    uint16_t PayoffMonth = 0, PayoffDay = 0, PayoffYear = 0;
    ScheduleTotals Scheduled;     // totals without the plan
    ScheduleTotals Planned;       // totals with it
    // Not None when a schedule stopped early (StoppedAt: the payment), the loan's own because it
    // never amortizes or the plan's also because a payment falls after the calendar's last year:
    // the figures are then not whole.
    ScheduleStop Stopped = ScheduleStop::None;
    int32_t StoppedAt = 0;
    int32_t PaymentsSaved() const { return ScheduledCount - PayoffCount; }
    int64_t InterestSavedCents() const { return Scheduled.InterestCents - Planned.InterestCents; }
};
ExtraPlanSummary SummarizeExtraPlan(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                    const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan);

// The smallest ExtraCents that, with the rest of the plan as it is, pays the loan off within
// targetCount payments. Problem is empty when one was found.
struct ExtraSolution {
    int64_t ExtraCents = 0;
    int32_t PayoffCount = 0;
    std::string Problem;
};
ExtraSolution SolveExtraPayment(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                const loan::ExtraPaymentPlan& plan, int32_t targetCount);

// The balance still owed after payment number of the schedule with the plan's extras: the
// amount financed before the first, 0 once the plan has paid the loan off.
int64_t BalanceWithExtrasCents(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                               const loan::ExtraPaymentPlan& plan, int32_t number);

// With a plan, balance := the schedule's balance after payment number (BalanceAt gives the
// present value of the level payments, which the extras do not change); without one it stays.
void TakeBalanceWithExtras(Real6& balance, const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                           const loan::ExtraPaymentPlan& plan, int32_t number);

// What of the plan falls after the last of count payments, as "the lump sum with payment 400
// comes after the last payment (360)"; "" when nothing does.
std::string PlanPastLastPayment(const loan::ExtraPaymentPlan& plan, int32_t count);

// The number of payments due on or before the date (0 when the first comes later).
int32_t PaymentsDueBy(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions, uint16_t month,
                      uint16_t day, uint16_t year);

}  // namespace kestryn::calc
