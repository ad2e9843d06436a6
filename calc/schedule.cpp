#include "calc/schedule.h"

#include <algorithm>
#include <cmath>

#include "base/string_warnings.h"
#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"
#include "screen/conversions.h"

namespace kestryn::calc {

namespace {

// Far beyond any loan, yet safe to add and multiply in 64 bits.
constexpr Extended LargestCents = 1e15L;

// x in whole cents, halves to even, held within LargestCents.
int64_t CentsOf(Extended x) {
    Extended cents = NearestWhole(x * 100);
    // NaN would pass through std::clamp unchanged, so it is caught first. The clamp bound lies
    // below 2^53, where WholeToInt64 converts exactly through a double.
    if (std::isnan(cents)) return 0;
    return WholeToInt64(std::clamp(cents, -LargestCents, LargestCents));
}

// The extra is already inside the row's payment and principal; its own total must not be added to
// theirs.
void AddToTotals(ScheduleTotals& totals, const ScheduleRow& row) {
    totals.PaymentCents += row.PaymentCents;
    totals.ExtraCents += row.ExtraCents;
    totals.InterestCents += row.InterestCents;
    totals.PrincipalCents += row.PrincipalCents;
}

// The level payment that repays amortizingCents over count payments at the periodic rate, to the
// nearest cent (halves up).
int64_t LevelPaymentCents(int64_t amortizingCents, Extended rate, int32_t count) {
    const Extended balance = static_cast<Extended>(amortizingCents);
    if (count <= 0) return amortizingCents;
    const Extended payment = rate > 0 ? balance * rate / DiscountComplement(rate, int16_t(std::min(count, 32767)))
                                      : balance / count;
    return WholeToInt64(std::clamp(std::floor(payment + 0.5L), -LargestCents, LargestCents));
}

void SetRate(ScheduleCursor& cursor, uint32_t thousandths) {
    cursor.RateThousandths = thousandths;
    cursor.Rate = PeriodicRateOf(static_cast<Extended>(thousandths) / 1000, cursor.PaymentsPerYear, cursor.Conventions);
}

bool AdjustsAt(const loan::AdjustableRateTerms& terms, int32_t number) {
    return terms.InForce() && number > terms.FixedPayments && (number - terms.FixedPayments - 1) % terms.AdjustEvery == 0;
}

// The rate of the next payment: the list's change there, else the worst-case adjustment there
// when it moves the rate.
PaymentChange TakeRate(ScheduleCursor& cursor) {
    if (!cursor.Changes.empty() && cursor.Changes.front().FromPayment == cursor.Next) {
        SetRate(cursor, cursor.Changes.front().RateThousandths);
        cursor.Changes = cursor.Changes.subspan(1);
        return PaymentChange::RateChange;
    }
    if (!AdjustsAt(cursor.Adjustable, cursor.Next)) return PaymentChange::None;
    const uint32_t rate = WorstCaseRate(cursor.Adjustable, cursor.StartThousandths, cursor.RateThousandths);
    if (rate == cursor.RateThousandths) return PaymentChange::None;
    SetRate(cursor, rate);
    return PaymentChange::Adjustment;
}

// What the next payment is; holidayEnded: a holiday ended with the payment before it.
RowKind KindOfNext(ScheduleCursor& cursor, bool& holidayEnded) {
    while (!cursor.Holidays.empty() && cursor.Holidays.front().ToPayment < cursor.Next) {
        holidayEnded = cursor.Holidays.front().ToPayment == cursor.Next - 1;
        cursor.Holidays = cursor.Holidays.subspan(1);
    }
    if (!cursor.Holidays.empty() && cursor.Holidays.front().FromPayment <= cursor.Next) return RowKind::Holiday;
    return cursor.Next <= cursor.InterestOnly ? RowKind::InterestOnly : RowKind::Regular;
}

// The changes that take effect with the next payment. The payment in force is settled at the
// first regular payment after a change: worked out again over the payments left, or kept (the
// loan then runs on until it is repaid). False when the payment kept no longer covers the
// interest (the schedule then stops).
bool TakeChanges(ScheduleCursor& cursor, RowKind& kind, PaymentChange& change) {
    change = TakeRate(cursor);
    bool holidayEnded = false;
    kind = KindOfNext(cursor, holidayEnded);
    if (change == PaymentChange::None && cursor.InterestOnly > 0 && cursor.Next == cursor.InterestOnly + 1) {
        change = PaymentChange::InterestOnlyEnd;
    }
    if (change == PaymentChange::None && holidayEnded) change = PaymentChange::HolidayEnd;
    cursor.ChangeDue = cursor.ChangeDue || change != PaymentChange::None;
    if (kind != RowKind::Regular) return true;
    if (change == PaymentChange::None && cursor.RecastDue) change = PaymentChange::Recast;
    const bool kept = cursor.ChangeRule == loan::RateChangeRule::KeepPayment;
    if (cursor.RecastDue || (cursor.ChangeDue && !kept)) {
        cursor.PaymentCents = LevelPaymentCents(cursor.AmortizingCents, cursor.Rate, cursor.Count - cursor.Next + 1);
    } else if (cursor.ChangeDue) {
        cursor.Count = loan::MaxPlanPaymentNumber;
        const int64_t interest = CentsOf(static_cast<Extended>(cursor.AmortizingCents) * cursor.Rate / 100);
        if (cursor.AmortizingCents > 0 && cursor.PaymentCents <= interest + cursor.DeferredInterestCents) {
            const bool rate = change == PaymentChange::RateChange || change == PaymentChange::Adjustment;
            cursor.Stopped = rate ? ScheduleStop::InterestNotCovered : ScheduleStop::KeptPaymentShort;
            return false;
        }
    }
    cursor.ChangeDue = cursor.RecastDue = false;
    return true;
}

}  // namespace

void StartSchedule(const loan::LoanRecord& loan, const PaymentConventions& conventions,
                   const loan::RateChangePlan& changes, ScheduleCursor& cursor) {
    cursor = ScheduleCursor{};
    cursor.Changes = changes.Changes;
    cursor.ChangeRule = changes.Rule;
    cursor.Conventions = conventions;
    cursor.RateThousandths = uint32_t(std::max<int64_t>(0, WholeToInt64(NearestWhole(ToExtended(loan.AnnualRate) * 1000))));
    cursor.Varies = changes.Varies();
    cursor.Adjustable = changes.Adjustable;
    cursor.StartThousandths = cursor.RateThousandths;
    cursor.InterestOnly = changes.InterestOnlyPayments;
    cursor.Holidays = changes.Holidays;
    cursor.Recast = changes.Recast;
    cursor.Count = loan.PaymentCount < 0 ? 0 : int32_t(loan.PaymentCount);
    Extended deferred = ToExtended(loan.DeferredPrincipal);
    cursor.AmortizingCents = CentsOf(ToExtended(loan.AmountFinanced) - deferred);
    cursor.DeferredCents = CentsOf(deferred);
    cursor.PaymentCents = CentsOf(ToExtended(loan.Payment));
    // The rate of the stated annual rate, as the next calculation step sets it: after a rate
    // search the record still holds the rate of its last trial.
    loan::LoanRecord terms = loan;
    SetPeriodicRate(terms, conventions);
    Extended rate = ToExtended(terms.PeriodicRate);
    cursor.Rate = rate > 0 ? rate : 0;
    Real6 deferredInterest;
    DeferredInterestFor(deferredInterest, terms.PeriodicRate, loan.DeferredPrincipal, loan.PaymentCount,
                        TermsOf(loan, conventions));
    cursor.DeferredInterestCents = CentsOf(ToExtended(deferredInterest));
    if (!conventions.IsDefault()) {
        cursor.InAdvance = conventions.Due == PaymentTiming::StartOfPeriod;
        cursor.OddCapitalised = conventions.OddPeriod == OddPeriodTreatment::Capitalised;
        cursor.OddInterestCents = CentsOf(OddInterestOf(loan, conventions, cursor.Rate));
    }
    cursor.Month = loan.FirstPaymentMonth;
    cursor.Day = loan.FirstPaymentDay;
    cursor.Year = loan.FirstPaymentYear;
    cursor.PaymentDay = loan.PaymentDay;
    cursor.PaymentsPerYear = loan.PaymentsPerYear;
}

bool NextScheduleRow(ScheduleCursor& cursor, ScheduleRow& row, int64_t extraCents) {
    if (cursor.Next > cursor.Count) return false;
    if (cursor.Year > LastCalendarYear && !cursor.PastLastYear) {
        cursor.Stopped = ScheduleStop::PastLastYear;
        return false;
    }
    RowKind kind = RowKind::Regular;
    PaymentChange change = PaymentChange::None;
    if (cursor.Varies && !TakeChanges(cursor, kind, change)) return false;
    row = ScheduleRow{};
    row.Number = cursor.Next;
    row.RateThousandths = cursor.RateThousandths;
    row.RateChanged = change == PaymentChange::RateChange || change == PaymentChange::Adjustment;
    row.Kind = kind;
    row.Change = change;
    row.Month = cursor.Month;
    row.Day = cursor.Day;
    row.Year = cursor.Year;
    bool first = cursor.Next == 1;
    int64_t odd = first ? cursor.OddInterestCents : 0;
    int64_t interestBase = cursor.AmortizingCents + (cursor.OddCapitalised ? odd : 0);
    int64_t periodInterest =
        first && cursor.InAdvance ? 0 : CentsOf(static_cast<Extended>(interestBase) * cursor.Rate / 100);
    row.InterestCents = periodInterest + cursor.DeferredInterestCents + odd;
    // A holiday pays nothing, no extra either: its interest is added to the balance.
    if (kind == RowKind::Holiday) extraCents = 0;
    int64_t payment = kind == RowKind::InterestOnly ? row.InterestCents
                      : kind == RowKind::Holiday    ? 0
                                                    : cursor.PaymentCents + (cursor.OddCapitalised ? 0 : odd);
    int64_t principalPart = payment - row.InterestCents + extraCents;
    // A payment that repays what is left ends the schedule early, the balloon with it; an
    // interest-only payment (nothing to amortize, nothing repaid) runs on to the last payment. With
    // a balloon as large as the amount financed or larger there is nothing to amortize (the balance
    // grows towards the balloon): only the whole balance owed is repaid.
    const int64_t toRepay =
        cursor.AmortizingCents > 0 ? cursor.AmortizingCents : cursor.AmortizingCents + cursor.DeferredCents;
    bool repaid = principalPart > 0 && principalPart >= toRepay;
    bool last = cursor.Next == cursor.Count || repaid;
    if (!last && cursor.AmortizingCents - principalPart > LargestScheduleBalanceCents) {
        cursor.Stopped = ScheduleStop::NeverAmortizes;
        return false;
    }
    if (last) {
        // The last payment clears the amortizing balance exactly and carries the balloon; of an
        // extra only what the scheduled payment leaves owing is paid.
        row.ExtraCents = std::clamp(toRepay - (principalPart - extraCents), int64_t(0), extraCents);
        row.PrincipalCents = cursor.AmortizingCents + cursor.DeferredCents;
        row.PaymentCents = row.PrincipalCents + row.InterestCents;
        row.BalanceCents = 0;
        cursor.AmortizingCents = 0;
        cursor.Count = cursor.Next;
    } else {
        row.ExtraCents = extraCents;
        row.PrincipalCents = principalPart;
        row.PaymentCents = payment + extraCents;
        cursor.AmortizingCents -= principalPart;
        row.BalanceCents = cursor.AmortizingCents + cursor.DeferredCents;
        cursor.RecastDue = cursor.RecastDue || (cursor.Recast && extraCents > 0);
    }
    AddToTotals(cursor.Totals, row);
    NextPaymentDate(cursor.Month, cursor.Day, cursor.Year, cursor.PaymentDay, cursor.PaymentsPerYear);
    ++cursor.Next;
    return true;
}

void BuildSchedule(const loan::LoanRecord& loan, const PaymentConventions& conventions,
                   const loan::RateChangePlan& changes, Schedule& schedule) {
    ScheduleCursor cursor;
    StartSchedule(loan, conventions, changes, cursor);
    schedule.Rows.clear();
    schedule.Rows.reserve(static_cast<size_t>(cursor.Count));
    ScheduleRow row;
    while (NextScheduleRow(cursor, row)) schedule.Rows.push_back(row);
    TakeScheduleEnd(cursor, schedule);
}

uint32_t WorstCaseRate(const loan::AdjustableRateTerms& terms, uint32_t startThousandths, uint32_t inForce) {
    const uint32_t ceiling = std::min(startThousandths + terms.LifetimeCapThousandths, loan::MaxRateThousandths);
    return std::max(std::min(inForce + terms.PeriodicCapThousandths, ceiling), terms.FloorThousandths);
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string CentsText(int64_t cents, bool grouped) {
    bool negative = cents < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    unsigned fraction = unsigned(magnitude % 100);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + char('0' + fraction / 10) +
                       char('0' + fraction % 10);
    return grouped ? screen::GroupedThousands(std::move(text)) : text;
}
KESTRYN_STRING_INSERT_WARNING_ON

void TakeScheduleEnd(const ScheduleCursor& cursor, Schedule& schedule) {
    schedule.BalloonCents = cursor.DeferredCents;
    schedule.Totals = cursor.Totals;
    schedule.Stopped = cursor.Stopped;
    // After a stop this is the payment that could not be made; after a normal end it is one past
    // the last row.
    schedule.StoppedAt = cursor.Next;
}

std::string ScheduleStopText(ScheduleStop stop, int32_t payment) {
    const std::string at = std::to_string(payment);
    switch (stop) {
        case ScheduleStop::NeverAmortizes:
            return "The loan never amortizes: the balance passes 100,000,000,000.00 at payment " + at + ".";
        case ScheduleStop::InterestNotCovered:
            return "After the rate change the payment no longer covers the interest at payment " + at + ".";
        case ScheduleStop::KeptPaymentShort:
            return "The payment kept no longer covers the interest at payment " + at + ".";
        case ScheduleStop::PastLastYear:
            return "Payment " + at + " would fall after the year " + std::to_string(LastCalendarYear) + ": no schedule.";
        default:
            return "";
    }
}

}  // namespace kestryn::calc
