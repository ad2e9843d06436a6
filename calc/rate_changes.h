#pragma once
// A loan whose annual rate changes: the payment in force after each change, what the loan then
// costs and when it is paid off, and the words that tell of it.
#include <cstdint>
#include <string>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/schedule.h"

namespace kestryn::calc {

struct RateChangeSummary {
    struct Step {
        int32_t FromPayment = 0;
        uint32_t RateThousandths = 0;
        int64_t PaymentCents = 0;  // the scheduled payment from then on
    };
    std::vector<Step> Steps;      // one a change
    int64_t TotalInterestCents = 0;
    int32_t PayoffCount = 0;      // the number of the last payment
    // Not None when the schedule stopped (StoppedAt: the payment): the figures are then not whole.
    ScheduleStop Stopped = ScheduleStop::None;
    int32_t StoppedAt = 0;
};
// Walks the schedule with the changes and the plan's extras.
RateChangeSummary SummarizeRateChanges(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                       const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan);

// Why the changes do not go with the loan: a change after its last payment, or a deferred
// principal (whose balloon and interest are worked out on the loan's own rate); "" when they do.
std::string RateChangesLoanProblem(const loan::RateChangePlan& changes, const loan::LoanRecord& loan);

// A rate in thousandths of a percent with its three decimals: "7.250".
std::string RateThousandthsText(uint32_t thousandths);
// "From payment 61: 7.250 %, payment 1,398.21".
std::string RateChangeLine(const RateChangeSummary::Step& step);

}  // namespace kestryn::calc
