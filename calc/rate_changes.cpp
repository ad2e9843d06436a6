#include "calc/rate_changes.h"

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
        if (row.RateChanged) summary.Steps.push_back({row.Number, row.RateThousandths, cursor.PaymentCents});
        summary.PayoffCount = row.Number;
    }
    summary.TotalInterestCents = cursor.Totals.InterestCents;
    summary.Stopped = cursor.Stopped;
    summary.StoppedAt = cursor.Next;
    return summary;
}

std::string RateChangesLoanProblem(const loan::RateChangePlan& changes, const loan::LoanRecord& loan) {
    if (changes.Changes.empty()) return "";
    if (Cents(ToExtended(loan.DeferredPrincipal)) != 0) return "rate changes do not go with a deferred principal";
    const int32_t last = changes.Changes.back().FromPayment;
    if (last > loan.PaymentCount) {
        return "the rate change from payment " + std::to_string(last) + " comes after the last payment (" +
               std::to_string(int(loan.PaymentCount)) + ")";
    }
    return "";
}

std::string RateThousandthsText(uint32_t thousandths) {
    std::string decimals = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + "." + std::string(3 - decimals.size(), '0') + decimals;
}

std::string RateChangeLine(const RateChangeSummary::Step& step) {
    return "From payment " + std::to_string(step.FromPayment) + ": " + RateThousandthsText(step.RateThousandths) +
           " %, payment " + CentsText(step.PaymentCents, true);
}

}  // namespace kestryn::calc
