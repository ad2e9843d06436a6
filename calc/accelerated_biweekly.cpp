#include "calc/accelerated_biweekly.h"

#include <tuple>

#include "calc/payment_conventions.h"
#include "calc/real_support.h"

namespace kestryn::calc {

void StartAcceleratedBiweekly(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                              ScheduleCursor& cursor) {
    loan::LoanRecord biweekly = loan;
    biweekly.PaymentsPerYear = 26;
    // The monthly loan's first period is a regular one (the problem below): so is the first
    // biweekly one.
    loan::PaymentConventions regular = conventions;
    regular.OddPeriod = loan::OddPeriodTreatment::None;
    StartSchedule(biweekly, regular, {}, cursor);
    cursor.PaymentCents = (WholeCents(ToExtended(loan.Payment)) + 1) / 2;
    // Runs until the half payments have repaid the loan.
    cursor.Count = loan::MaxPlanPaymentNumber;
}

BiweeklySummary SummarizeAcceleratedBiweekly(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions) {
    BiweeklySummary summary;
    ScheduleCursor monthly;
    StartSchedule(loan, conventions, {}, monthly);
    ScheduleRow row;
    while (NextScheduleRow(monthly, row)) summary.MonthlyCount = row.Number;
    summary.MonthlyInterestCents = monthly.Totals.InterestCents;
    ScheduleCursor biweekly;
    StartAcceleratedBiweekly(loan, conventions, biweekly);
    summary.PaymentCents = biweekly.PaymentCents;
    while (NextScheduleRow(biweekly, row)) {
        summary.PayoffCount = row.Number;
        std::tie(summary.PayoffMonth, summary.PayoffDay, summary.PayoffYear) = std::tie(row.Month, row.Day, row.Year);
    }
    summary.TotalInterestCents = biweekly.Totals.InterestCents;
    const ScheduleCursor& stopped = monthly.Stopped != ScheduleStop::None ? monthly : biweekly;
    summary.Stopped = stopped.Stopped;
    summary.StoppedAt = stopped.Next;
    return summary;
}

std::string AcceleratedBiweeklyProblem(const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const std::string what = "accelerated biweekly payments ";
    if (loan.PaymentsPerYear != 12) return what + "halve a monthly payment: the loan is not paid monthly";
    if (Cents(ToExtended(loan.DeferredPrincipal)) != 0) return what + "do not go with a deferred principal";
    if (extension.Conventions.OddPeriod != loan::OddPeriodTreatment::None &&
        OddPeriodFraction(loan, extension.Conventions) != 0) {
        return what + "do not go with an odd first period";
    }
    if (extension.Extras.PaysExtra()) return what + "do not go with an extra-payment plan";
    if (extension.RateChanges.Varies()) {
        return what + "do not go with rate changes, adjustable rates, interest-only payments, holidays or recasts";
    }
    return "";
}

}  // namespace kestryn::calc
