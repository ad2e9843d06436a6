#include "calc/rate_changes.h"

#include <algorithm>

#include "calc/extra_payments.h"
#include "calc/real_support.h"

namespace kestryn::calc {

RateChangeSummary SummarizeRateChanges(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                       const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan) {
    RateChangeSummary summary;
    ScheduleCursor cursor;
    StartSchedule(loan, conventions, changes, cursor);
    ScheduleRow row;
    while (NextScheduleRow(cursor, row, PlannedExtraCents(plan, cursor.Next))) {
        const int64_t scheduled = row.Kind == RowKind::InterestOnly ? row.InterestCents
                                  : row.Kind == RowKind::Holiday    ? 0
                                                                    : cursor.PaymentCents;
        if (row.Change != PaymentChange::None) {
            summary.Steps.push_back({row.Number, row.RateThousandths, scheduled, row.Change});
        }
        if (scheduled > summary.HighestPaymentCents && row.BalanceCents > 0) {
            summary.HighestPaymentCents = scheduled;
            summary.HighestPaymentFrom = row.Number;
        }
        summary.PayoffCount = row.Number;
    }
    summary.TotalInterestCents = cursor.Totals.InterestCents;
    summary.Stopped = cursor.Stopped;
    summary.StoppedAt = cursor.Next;
    return summary;
}

std::string RateChangesLoanProblem(const loan::RateChangePlan& changes, const loan::LoanRecord& loan,
                                   const loan::ExtraPaymentPlan& plan) {
    if (!changes.Varies()) return "";
    loan::RateChangePlan others = changes;
    others.Recast = false;
    if (Cents(ToExtended(loan.DeferredPrincipal)) != 0) {
        return std::string(ChangingTermsName(changes)) + (changes.Recast && !others.Varies() ? " does" : " do") +
               " not go with a deferred principal";
    }
    const int32_t count = loan.PaymentCount;
    const std::string last = " (" + std::to_string(count) + ")";
    if (!changes.Changes.empty() && changes.Changes.back().FromPayment > count) {
        return "the rate change from payment " + std::to_string(changes.Changes.back().FromPayment) +
               " comes after the last payment" + last;
    }
    const loan::AdjustableRateTerms& arm = changes.Adjustable;
    if (arm.InForce() && arm.FixedPayments >= count) {
        return "the adjustable rate's first adjustment (payment " + std::to_string(arm.FixedPayments + 1) +
               ") comes after the last payment" + last;
    }
    const uint32_t start = uint32_t(std::max(0, Round(ToExtended(loan.AnnualRate) * 1000)));
    if (arm.InForce() && arm.FloorThousandths > start + arm.LifetimeCapThousandths) {
        return "the adjustable rate's floor (" + RateThousandthsText(arm.FloorThousandths) +
               " %) is above the start rate plus the lifetime cap (" +
               RateThousandthsText(start + arm.LifetimeCapThousandths) + " %)";
    }
    if (changes.InterestOnlyPayments >= count) {
        return "the interest-only payments (" + std::to_string(changes.InterestOnlyPayments) +
               ") leave no payment to repay the loan" + last;
    }
    for (const loan::PaymentHoliday& holiday : changes.Holidays) {
        const std::string span = std::to_string(holiday.FromPayment) + "-" + std::to_string(holiday.ToPayment);
        if (holiday.ToPayment >= count) return "the payment holiday " + span + " reaches the last payment" + last;
        for (const loan::LumpSum& lump : plan.Lumps) {
            if (lump.PaymentNumber >= holiday.FromPayment && lump.PaymentNumber <= holiday.ToPayment) {
                return "the lump sum with payment " + std::to_string(lump.PaymentNumber) +
                       " falls in the payment holiday " + span;
            }
        }
    }
    if (changes.Recast && changes.Rule == loan::RateChangeRule::KeepPayment && others.Varies()) {
        return "a recast works the payment out again, which the payment kept at each change does not";
    }
    return "";
}

std::string RateThousandthsText(uint32_t thousandths) {
    std::string decimals = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + "." + std::string(3 - decimals.size(), '0') + decimals;
}

const char* ChangingTermsName(const loan::RateChangePlan& changes) {
    if (!changes.Changes.empty()) return "rate changes";
    if (changes.Adjustable.InForce()) return "adjustable-rate terms";
    if (changes.InterestOnlyPayments > 0) return "interest-only payments";
    if (!changes.Holidays.empty()) return "payment holidays";
    return changes.Recast ? "a recast" : "";
}

const char* PaymentChangeReason(PaymentChange why) {
    switch (why) {
        case PaymentChange::Adjustment: return "(adjusted at the worst)";
        case PaymentChange::InterestOnlyEnd: return "(after the interest-only payments)";
        case PaymentChange::HolidayEnd: return "(after the payment holiday)";
        case PaymentChange::Recast: return "(recast after an extra payment)";
        default: return "";
    }
}

std::string RateChangeLine(const RateChangeSummary::Step& step, base::NumberFormat numbers) {
    std::string line = "From payment " + std::to_string(step.FromPayment) + ": ";
    if (step.Why == PaymentChange::RateChange || step.Why == PaymentChange::Adjustment) {
        line += base::InFormat(numbers, RateThousandthsText(step.RateThousandths)) + " %, ";
    }
    line += "payment " + base::InFormat(numbers, CentsText(step.PaymentCents, true));
    const std::string reason = PaymentChangeReason(step.Why);
    return reason.empty() ? line : line + " " + reason;
}

}  // namespace kestryn::calc
