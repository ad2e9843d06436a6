#pragma once
// Accelerated biweekly payments: half the monthly payment every two weeks, 26 a year, so that a
// thirteenth monthly payment is paid each year and the loan ends sooner. Against the monthly
// loan: when it is paid off and the interest it saves.
#include <cstdint>
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/schedule.h"

namespace kestryn::calc {

// Starts the biweekly schedule: the first half payment on the loan's first payment date, every
// 14 days after it, the interest of each period at the annual rate over 26 periods (under the
// loan's compounding; the first period a regular one), until the loan is repaid.
void StartAcceleratedBiweekly(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                              ScheduleCursor& cursor);

struct BiweeklySummary {
    int64_t PaymentCents = 0;     // half the monthly payment, to the cent (halves up)
    int32_t PayoffCount = 0;      // the number of the last biweekly payment
    uint16_t PayoffMonth = 0, PayoffDay = 0, PayoffYear = 0;
    int64_t TotalInterestCents = 0;
    int32_t MonthlyCount = 0;     // the monthly loan: its payments and its interest
    int64_t MonthlyInterestCents = 0;
    // Not None when a schedule stopped early (StoppedAt: the payment): the figures are then not whole.
    ScheduleStop Stopped = ScheduleStop::None;
    int32_t StoppedAt = 0;
    int64_t InterestSavedCents() const { return MonthlyInterestCents - TotalInterestCents; }
};
BiweeklySummary SummarizeAcceleratedBiweekly(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions);

// Why the loan cannot be paid biweekly: it is not monthly, it has a deferred principal or a first
// period longer or shorter than the others, an extra-payment plan or terms that change its payment; "" when it can.
std::string AcceleratedBiweeklyProblem(const loan::LoanRecord& loan, const loan::LoanExtension& extension);

}  // namespace kestryn::calc
