#pragma once
// A loan whose payment changes as it runs (rate changes, adjustable-rate terms at their worst,
// interest-only payments, payment holidays, recasts after extras): the payment in force after each
// change, the highest payment, what the loan then costs and when it is paid off, and the words
// that tell of it.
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
        PaymentChange Why = PaymentChange::RateChange;
    };
    std::vector<Step> Steps;      // one a change
    // The highest payment scheduled (interest-only payments included, extras and the last payment
    // left out) and the first payment that is that high.
    int64_t HighestPaymentCents = 0;
    int32_t HighestPaymentFrom = 0;
    int64_t TotalInterestCents = 0;
    int32_t PayoffCount = 0;      // the number of the last payment
    // Not None when the schedule stopped (StoppedAt: the payment): the figures are then not whole.
    ScheduleStop Stopped = ScheduleStop::None;
    int32_t StoppedAt = 0;
};
// Walks the schedule with the changes and the plan's extras.
RateChangeSummary SummarizeRateChanges(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                       const loan::RateChangePlan& changes, const loan::ExtraPaymentPlan& plan);

// Why the changes do not go with the loan: a change, an adjustment, the end of the interest-only
// payments or a holiday at or after its last payment, a floor above the highest rate the
// adjustable terms reach, a lump sum in a holiday, a recast with payments kept at the changes, or
// a deferred principal (whose balloon and interest are worked out on the loan's own rate); ""
// when they do.
std::string RateChangesLoanProblem(const loan::RateChangePlan& changes, const loan::LoanRecord& loan,
                                   const loan::ExtraPaymentPlan& plan = {});

// Why a step's payment changed when its rate did not, in brackets ("(after the payment holiday)");
// "(adjusted at the worst)" for an adjustment, "" for a change of the list.
const char* PaymentChangeReason(PaymentChange why);
// The first of the terms that change the payment the plan has, as a text names them: "rate
// changes", "adjustable-rate terms", "interest-only payments", "payment holidays" or "a recast"
// ("" when it has none).
const char* ChangingTermsName(const loan::RateChangePlan& changes);
// A rate in thousandths of a percent with its three decimals: "7.250".
std::string RateThousandthsText(uint32_t thousandths);
// "From payment 61: 7.250 %, payment 1,398.21", with why the payment changed when no rate change
// did ("From payment 25: payment 1,432.25 (after the interest-only payments)").
// Its numbers in the number format.
std::string RateChangeLine(const RateChangeSummary::Step& step,
                           base::NumberFormat numbers = base::NumberFormat::PointDecimal);

}  // namespace kestryn::calc
