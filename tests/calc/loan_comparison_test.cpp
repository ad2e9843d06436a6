#include "calc/loan_comparison.h"

#include <array>
#include <chrono>
#include <cmath>

#include "mortgage_fixture.h"
#include "tests/support/refinance_model.h"

namespace kestryn::calc {
namespace {

// 5.5 % over 300 payments with 3,000.00 of costs; its principal is what it refinances.
loan::LoanRecord NewLoan() {
    loan::LoanRecord loan = Mortgage();
    loan.AnnualRate = R(5.5L);
    loan.PaymentCount = 300;
    loan.DurationYears = 25;
    loan.AdditionalCosts = R(3000);
    loan.CostsDecimals = 2;
    return loan;
}

TEST(LoanComparison, FiguresOfALoanWithAndWithoutAPlan) {
    const LoanFigures plain = FiguresOf(Mortgage(), loan::LoanExtension{});
    EXPECT_EQ(plain.PaymentCents, 126414);
    EXPECT_EQ(plain.PaymentCount, 360);
    EXPECT_EQ((std::array<uint16_t, 3>{plain.PayoffMonth, plain.PayoffDay, plain.PayoffYear}),
              (std::array<uint16_t, 3>{1, 15, 2057}));
    EXPECT_EQ(plain.TotalInterestCents, 25508582);
    EXPECT_EQ(plain.TotalPaidCents, 20000000 + 25508582);
    EXPECT_EQ(X(plain.Apr.AnnualRate), X(R(6.5L)));
    loan::ExtraPaymentPlan plan;
    plan.ExtraCents = 20000;
    const LoanFigures planned = FiguresOf(Mortgage(), loan::LoanExtension{plan, {}, {}, {}, {}});
    EXPECT_EQ(planned.PaymentCount, 250);
    EXPECT_EQ(planned.TotalInterestCents, 16501116);
}

// A loan of the model and its record, with the model's level payment; the first payment's day
// (at most 28) is the payment day.
struct Terms {
    long double Principal, Rate;
    int PerYear, Count;
    uint16_t Month, Day, Year;  // of the first payment
    long double Costs = 0, Points = 0;
};

testsupport::ModelLoan ModelOf(const Terms& t) {
    using namespace std::chrono;
    return {t.Principal, t.Rate, t.PerYear, t.Count, year(t.Year) / month(t.Month) / day(t.Day)};
}

loan::LoanRecord RecordOf(const Terms& t) {
    const int64_t level = testsupport::ModelSchedule(ModelOf(t)).front().Cents;
    return testsupport::LoanBuilder()
        .Principal(t.Principal, 2)
        .Payment(level / 100.0L, 2)
        .AnnualRate(t.Rate, 3)
        .PerYear(uint8_t(t.PerYear))
        .Count(int16_t(t.Count), int16_t(t.Count / t.PerYear))
        .LoanDate(1, 15, 2027)
        .FirstPayment(t.Month, t.Day, t.Year)
        .Costs(t.Costs, 2)
        .Points(t.Points, 2);
}

// The break-even by calendar month against the model, for loans at the same and at other
// frequencies: the months count from the refinance, so four quarterly payments make month 12;
// the costs (and the points on the balance) are paid up front, not financed as well.
TEST(LoanComparison, TheBreakEvenCountsCalendarMonthsFromTheRefinance) {
    struct Case {
        const char* Name;
        Terms First, Second;
        int After;
    } cases[] = {
        {"monthly by monthly", {200000, 6.5L, 12, 360, 2, 15, 2027}, {0, 5.5L, 12, 300, 0, 0, 0, 3000}, 60},
        {"with points", {200000, 6.5L, 12, 360, 2, 15, 2027}, {0, 5.5L, 12, 300, 0, 0, 0, 1000, 1.5L}, 24},
        {"quarterly by quarterly", {200000, 6.5L, 4, 120, 4, 15, 2027}, {0, 4.5L, 4, 120, 0, 0, 0, 3000}, 8},
        {"monthly by biweekly", {200000, 6.5L, 12, 360, 2, 15, 2027}, {0, 6.0L, 26, 780, 0, 0, 0, 2000}, 0},
        {"monthly by weekly", {200000, 6.5L, 12, 360, 2, 15, 2027}, {0, 6.25L, 52, 1560, 0, 0, 0, 1500}, 24},
        {"weekly by monthly", {150000, 7.0L, 52, 1040, 1, 22, 2027}, {0, 5.0L, 12, 240, 0, 0, 0, 2500}, 30},
        {"half-yearly by monthly", {90000, 8.0L, 2, 20, 7, 15, 2027}, {0, 6.0L, 12, 96, 0, 0, 0, 800}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const loan::LoanRecord first = RecordOf(c.First), second = RecordOf(c.Second);
        const BreakEven even = RefinanceBreakEven(first, {}, second, {}, c.After);
        const testsupport::ModelLoan firstModel = ModelOf(c.First);
        testsupport::ModelLoan secondModel = ModelOf(c.Second);
        const int64_t balance = c.After == 0 ? std::llround(c.First.Principal * 100)
                                             : testsupport::ModelSchedule(firstModel)[size_t(c.After - 1)].BalanceCents;
        const int64_t costs = std::llround(c.Second.Costs * 100) + std::llround(balance * c.Second.Points / 100);
        const testsupport::ModelBreakEven model = testsupport::ModelRefinance(
            firstModel, std::chrono::year(2027) / 1 / 15, secondModel, c.After, costs);
        ASSERT_GT(model.Month, 0);
        EXPECT_EQ(even.BalanceCents, model.BalanceCents);
        EXPECT_EQ(even.CostsCents, costs);
        EXPECT_EQ(even.NewPaymentCents, model.NewPaymentCents);
        EXPECT_EQ(even.Month, model.Month);
        EXPECT_EQ(even.CalendarYear, int(model.CalendarMonth.year()));
        EXPECT_EQ(even.CalendarMonth, unsigned(model.CalendarMonth.month()));
        EXPECT_EQ(even.SavedByThenCents, model.SavedCents);
    }
}

TEST(LoanComparison, ARefinanceThatCostsMoreNeverBreaksEven) {
    loan::LoanRecord dearer = NewLoan();
    dearer.AnnualRate = R(7.5L);
    dearer.PaymentCount = 300;
    EXPECT_EQ(RefinanceBreakEven(Mortgage(), {}, dearer, {}, 60).Month, 0);
    // Lower payments over many more months: the savings are eaten up after the old loan ends.
    loan::LoanRecord longer = NewLoan();
    longer.AnnualRate = R(6.5L);
    longer.PaymentCount = 360;
    longer.AdditionalCosts = R(100000);
    EXPECT_EQ(RefinanceBreakEven(Mortgage(), {}, longer, {}, 60).Month, 0);
}

}  // namespace
}  // namespace kestryn::calc
