// The line on what a loan carries beyond its fields: full words, then short ones, then without the
// pointer to the schedule, as the room allows; never cut.
#include <gtest/gtest.h>

#include "screens/loan_terms_note.h"

namespace kestryn::screenstest {
namespace {

using loan::OddPeriodTreatment;
using loan::PaymentTiming;

loan::LoanExtension Terms(bool extra, bool advance, uint8_t compounding, OddPeriodTreatment odd) {
    loan::LoanExtension e;
    if (extra) e.Extras.ExtraCents = 5000;
    if (advance) e.Conventions.Due = PaymentTiming::StartOfPeriod;
    e.Conventions.CompoundingPerYear = compounding;
    e.Conventions.OddPeriod = odd;
    return e;
}

loan::LoanExtension WithRateChanges(loan::LoanExtension e, int count) {
    for (int i = 0; i < count; ++i) e.RateChanges.Changes.push_back({13 + 12 * i, uint32_t(7000 + 250 * i)});
    return e;
}

// Adjustable-rate terms, 24 interest-only payments, a holiday and a recast.
loan::LoanExtension Changing() {
    loan::LoanExtension e;
    e.RateChanges.Adjustable = {60, 12, 2000, 5000, 0};
    e.RateChanges.InterestOnlyPayments = 24;
    e.RateChanges.Holidays = {{30, 32}};
    e.RateChanges.Recast = true;
    return e;
}

TEST(LoanTermsNote, FitsTheRoomWithTheLongestWordsThatFit) {
    const struct {
        loan::LoanExtension Extension;
        size_t Width;
        const char* Note;
    } cases[] = {
        {Terms(false, false, 0, OddPeriodTreatment::None), 80, ""},
        {Terms(false, true, 2, OddPeriodTreatment::None), 80,
         "Paid in advance; compounded half-yearly - Alt+L for the schedule"},
        {Terms(false, true, 2, OddPeriodTreatment::None), 60, "In advance; compounded half-yearly - Alt+L for the schedule"},
        {Terms(false, true, 2, OddPeriodTreatment::None), 52, "Paid in advance; compounded half-yearly"},
        {Terms(false, true, 2, OddPeriodTreatment::None), 38, "In advance; compounded half-yearly"},
        {Terms(false, true, 2, OddPeriodTreatment::None), 33, ""},
        {Terms(true, false, 0, OddPeriodTreatment::Capitalised), 80,
         "Extra payments; odd first period capitalised - Alt+L for the schedule"},
        {Terms(false, false, 0, OddPeriodTreatment::AddedToFirstPayment), 80,
         "Odd first period paid with the first payment - Alt+L for the schedule"},
        // everything at once still fits the 60 columns of a hint
        {Terms(true, true, 24, OddPeriodTreatment::Capitalised), 60,
         "Extras; in advance; compounded semimonthly; odd first period"},
        {WithRateChanges(Terms(false, false, 0, OddPeriodTreatment::None), 2), 80,
         "Rate changes: 2 - Alt+L for the schedule"},
        // too many terms for the room: the first ones and how many more
        {WithRateChanges(Terms(true, true, 24, OddPeriodTreatment::Capitalised), 3), 60,
         "Rate changes: 3; extras; in advance; 2 more"},
        {WithRateChanges(Terms(true, true, 24, OddPeriodTreatment::Capitalised), 3), 30, "Rate changes: 3; 4 more"},
        {WithRateChanges(Terms(true, false, 0, OddPeriodTreatment::None), 1), 14, ""},
        {Changing(), 101,
         "Adjustable rate; interest only: 24; payment holidays: 1; recast after extras - Alt+L for the schedule"},
        {Changing(), 80, "Adjustable; interest only; holidays; recast - Alt+L for the schedule"},
        {Changing(), 60, "Adjustable; interest only; holidays; recast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        EXPECT_EQ(screens::LoanTermsNote(c.Extension, c.Width), c.Note);
    }
}

}  // namespace
}  // namespace kestryn::screenstest
