#pragma once
// The amortization schedule of a loan: for each payment its date, the payment, its interest, its
// principal part and the balance still owed, with totals. Shared by the table screen and
// kestryn-calc.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "base/real6.h"

namespace kestryn::calc {

// What a row is: a payment of the level payment in force, an interest-only payment, or a payment
// of a holiday (nothing paid, the period's interest added to the balance).
enum class RowKind : uint8_t { Regular, InterestOnly, Holiday };
// Why the payment in force changes with a row, the first that applies: a rate change of the list,
// an adjustment of the adjustable-rate terms, the end of the interest-only payments or of a
// holiday, or a recast after an extra payment.
enum class PaymentChange : uint8_t { None, RateChange, Adjustment, InterestOnlyEnd, HolidayEnd, Recast };

// Amounts in whole cents, so that columns add up exactly.
struct ScheduleRow {
    int32_t Number = 0;
    uint16_t Month = 0, Day = 0, Year = 0;
    int64_t PaymentCents = 0;    // includes the balloon on the last payment and any extra
    int64_t InterestCents = 0;   // on the amortizing balance, plus the deferred interest
    int64_t PrincipalCents = 0;  // PaymentCents - InterestCents
    int64_t BalanceCents = 0;    // still owed after this payment, deferred principal included
    int64_t ExtraCents = 0;      // paid beyond the scheduled payment, all to principal
    uint32_t RateThousandths = 0;  // the annual rate in force, in thousandths of a percent
    bool RateChanged = false;    // a rate change takes effect with this payment
    RowKind Kind = RowKind::Regular;
    PaymentChange Change = PaymentChange::None;
};

struct ScheduleTotals {
    int64_t PaymentCents = 0;
    int64_t InterestCents = 0;
    int64_t PrincipalCents = 0;
    int64_t ExtraCents = 0;
};

// Why a schedule stopped before its last payment: the balance grew past what the schedule
// carries (the loan never amortizes), or a payment would fall after the last year of the
// calendar, or after a rate change the payment kept no longer covers the interest, or after the
// interest-only payments or a holiday.
enum class ScheduleStop : uint8_t { None, NeverAmortizes, PastLastYear, InterestNotCovered, KeptPaymentShort };
// The largest balance a schedule carries, in cents: 100,000,000,000.00. Its rows and totals then
// stay far inside 64 bits.
inline constexpr int64_t LargestScheduleBalanceCents = 10'000'000'000'000;

// Walks the schedule one payment at a time (no storage, any length).
struct ScheduleCursor {
    int32_t Count = 0;            // payments in the schedule
    int32_t Next = 1;             // number of the next row
    int64_t AmortizingCents = 0;  // balance still to be amortized
    int64_t DeferredCents = 0;    // the balloon, due with the last payment
    int64_t PaymentCents = 0;     // the level payment
    int64_t DeferredInterestCents = 0;
    Extended Rate = 0;
    bool InAdvance = false;            // payments at the start of each period: the first carries no interest
    int64_t OddInterestCents = 0;      // interest of an odd first period, with the first payment
    bool OddCapitalised = false;       // ... added to the balance (else paid on top of the first payment)
    uint16_t Month = 0, Day = 0, Year = 0, PaymentDay = 0;
    uint8_t PaymentsPerYear = 12;
    ScheduleTotals Totals;
    ScheduleStop Stopped = ScheduleStop::None;   // set when NextScheduleRow stops early
    bool PastLastYear = false;    // walks on past LastCalendarYear, for figures that need no date
    // The rate changes still to come (a view of the caller's plan, which outlives the walk).
    std::span<const loan::RateChange> Changes;
    loan::RateChangeRule ChangeRule = loan::RateChangeRule::NewPayment;
    loan::PaymentConventions Conventions;
    uint32_t RateThousandths = 0;
    // The rest of the loan's changing terms (the holidays a view of the caller's plan, from the
    // one in force or next on).
    bool Varies = false;                  // the payment can change: the terms below are looked at
    loan::AdjustableRateTerms Adjustable;
    uint32_t StartThousandths = 0;        // the loan's own rate, the base of the lifetime cap
    int32_t InterestOnly = 0;
    std::span<const loan::PaymentHoliday> Holidays;
    bool Recast = false;
    bool ChangeDue = false;               // the terms changed since the last regular payment
    bool RecastDue = false;               // an extra was paid since the last regular payment
};

// Starts at payment 1 on the first payment date, with the record's payment and count and the
// periodic rate of its annual rate, under the loan's conventions, the rate changing as the plan
// says.
void StartSchedule(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                   const loan::RateChangePlan& changes, ScheduleCursor& cursor);
// The next row, with extraCents paid on top of the payment (to principal, no more than is owed);
// false when the schedule has ended (the balance is then 0) or stopped (Stopped says why, and Next
// is the payment it stopped at).
bool NextScheduleRow(ScheduleCursor& cursor, ScheduleRow& row, int64_t extraCents = 0);

// The rate of the adjustable-rate terms' adjustment from the rate in force, at its worst: up by
// the periodic cap, to the start rate plus the lifetime cap at most (and 99.999 %), the floor at
// least.
uint32_t WorstCaseRate(const loan::AdjustableRateTerms& terms, uint32_t startThousandths, uint32_t inForce);

// What to tell the user about a stopped schedule; "" when it did not stop.
std::string ScheduleStopText(ScheduleStop stop, int32_t payment);

struct Schedule {
    std::vector<ScheduleRow> Rows;   // up to the stop, when it stopped
    ScheduleTotals Totals;
    int64_t BalloonCents = 0;
    ScheduleStop Stopped = ScheduleStop::None;
    int32_t StoppedAt = 0;           // the payment it stopped at
};
void BuildSchedule(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                   const loan::RateChangePlan& changes, Schedule& schedule);
// An amount of cents as text with two decimals ("-1234.56"); grouped puts "," between thousands.
std::string CentsText(int64_t cents, bool grouped = false);

// The balloon, totals and stop of a schedule whose rows the cursor has walked.
void TakeScheduleEnd(const ScheduleCursor& cursor, Schedule& schedule);

}  // namespace kestryn::calc
