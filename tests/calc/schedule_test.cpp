#include "calc/schedule.h"

#include "calc/dates.h"
#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

class ScheduleTest : public EngineTest {
protected:
    static loan::LoanRecord Dated(loan::LoanRecord loan) {
        loan.FirstPaymentMonth = 1;
        loan.FirstPaymentDay = 31;
        loan.FirstPaymentYear = 2000;
        loan.PaymentDay = 31;
        return loan;
    }
};

TEST_F(ScheduleTest, RowsAddUpAndTheLastPaymentClearsTheBalance) {
    Schedule s;
    BuildSchedule(Dated(MonthlyLoan(10000, 888.49L)), {}, {}, s);
    ASSERT_EQ(s.Rows.size(), 12u);
    const ScheduleRow& first = s.Rows.front();
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(first.InterestCents, 10000);
    EXPECT_EQ(first.PrincipalCents, 78849);
    EXPECT_EQ(first.BalanceCents, 921151);
    EXPECT_EQ((std::array<uint16_t, 3>{s.Rows[1].Month, s.Rows[1].Day, s.Rows[1].Year}),
              (std::array<uint16_t, 3>{2, 29, 2000}));
    const ScheduleRow& last = s.Rows.back();
    EXPECT_EQ(last.BalanceCents, 0);
    EXPECT_EQ(s.Totals.PrincipalCents, 1000000);
    EXPECT_EQ(s.Totals.PaymentCents, s.Totals.PrincipalCents + s.Totals.InterestCents);
    EXPECT_EQ(s.Totals.PaymentCents, 11 * 88849 + last.PaymentCents);
    EXPECT_NE(last.PaymentCents, 88849);  // adjusted
    int64_t balance = 1000000;
    for (const ScheduleRow& row : s.Rows) {
        EXPECT_EQ(row.PaymentCents, row.InterestCents + row.PrincipalCents);
        balance -= row.PrincipalCents;
        EXPECT_EQ(row.BalanceCents, balance);
    }
}

TEST_F(ScheduleTest, DeferredPrincipalIsABalloonWithTheLastPayment) {
    Schedule s;
    BuildSchedule(Dated(MonthlyLoan(10000, 494.24L, 5000)), {}, {}, s);
    ASSERT_EQ(s.Rows.size(), 12u);
    EXPECT_EQ(s.BalloonCents, 500000);
    EXPECT_EQ(s.Rows[0].InterestCents, 5000 + 5000);  // amortizing half plus the deferred interest
    EXPECT_EQ(s.Rows[0].BalanceCents, 500000 + 500000 - (49424 - 10000));
    EXPECT_GT(s.Rows.back().PaymentCents, 500000);
    EXPECT_EQ(s.Rows.back().BalanceCents, 0);
    EXPECT_EQ(s.Totals.PrincipalCents, 1000000);
}

TEST_F(ScheduleTest, InterestOnlyLoanRunsToTheLastPaymentWithTheBalloon) {
    // Everything deferred: each payment is the interest, the whole amount is due with payment 12.
    Schedule s;
    BuildSchedule(Dated(MonthlyLoan(10000, 100, 10000)), {}, {}, s);
    ASSERT_EQ(s.Rows.size(), 12u);
    EXPECT_EQ(s.Rows[0].PaymentCents, 10000);
    EXPECT_EQ(s.Rows[0].PrincipalCents, 0);
    EXPECT_EQ(s.Rows[10].BalanceCents, 1000000);
    EXPECT_EQ(s.Rows.back().PaymentCents, 1000000 + 10000);
    EXPECT_EQ(s.Rows.back().BalanceCents, 0);
    EXPECT_EQ(s.Totals.InterestCents, 12 * 10000);
    EXPECT_EQ(s.Totals.PrincipalCents, 1000000);
}

TEST_F(ScheduleTest, WithoutRateTheLastPaymentTakesTheRemainder) {
    loan::LoanRecord loan = Dated(MonthlyLoan(10000, 833.33L));
    loan.AnnualRate = R(0);
    Schedule s;
    BuildSchedule(loan, {}, {}, s);
    EXPECT_EQ(s.Totals.InterestCents, 0);
    EXPECT_EQ(s.Rows.back().PaymentCents, 83337);
    EXPECT_EQ(s.Totals.PaymentCents, 1000000);
}

TEST_F(ScheduleTest, InterestFollowsTheStatedAnnualRate) {
    // After a rate search the record holds the periodic rate of the last trial, not of 11.999 %.
    loan::LoanRecord loan = Dated(MonthlyLoan(10000, 888.49L));
    loan.AnnualRate = R(11.999L);
    loan.PeriodicRate = R(0.0099994931L);
    Schedule s;
    BuildSchedule(loan, {}, {}, s);
    EXPECT_EQ(s.Rows[0].InterestCents, 9999);
}

TEST_F(ScheduleTest, APaymentTooLargeEndsTheScheduleEarly) {
    Schedule s;
    BuildSchedule(Dated(MonthlyLoan(10000, 5000)), {}, {}, s);
    ASSERT_EQ(s.Rows.size(), 3u);
    EXPECT_EQ(s.Rows.back().BalanceCents, 0);
    EXPECT_EQ(s.Totals.PrincipalCents, 1000000);
}

TEST_F(ScheduleTest, LongestScheduleEnds) {
    loan::LoanRecord loan = Dated(MonthlyLoan(10000, 0));
    loan.PaymentsPerYear = 52;
    loan.PaymentCount = 32767;
    loan.AnnualRate = R(0.52L);
    loan.Payment = R(1.02L);
    ScheduleCursor cursor;
    StartSchedule(loan, {}, {}, cursor);
    ScheduleRow row;
    int rows = 0;
    while (NextScheduleRow(cursor, row)) ++rows;
    EXPECT_EQ(rows, 32767);
    EXPECT_EQ(row.BalanceCents, 0);
    EXPECT_EQ(cursor.Totals.PrincipalCents, 1000000);
}

// A payment of 0.01 on 63.04 at 50 % twice a year: the balance grows by a quarter every period
// and would pass 64 bits of cents. The schedule stops once it passes the largest balance it
// carries, every row before is sound, and it never ends looking like a repaid loan.
TEST_F(ScheduleTest, NegativeAmortizationStopsInsteadOfWrapping) {
    loan::LoanRecord loan = Dated(MonthlyLoan(63.04L, 0.01L));
    loan.AnnualRate = R(50);
    loan.PaymentsPerYear = 2;
    loan.PaymentCount = 28045;
    ScheduleCursor cursor;
    StartSchedule(loan, {}, {}, cursor);
    ScheduleRow row;
    int64_t previous = 6304;
    while (NextScheduleRow(cursor, row)) {
        ASSERT_GT(row.BalanceCents, previous) << row.Number;
        ASSERT_LE(row.BalanceCents, LargestScheduleBalanceCents) << row.Number;
        previous = row.BalanceCents;
    }
    EXPECT_EQ(cursor.Stopped, ScheduleStop::NeverAmortizes);
    EXPECT_LT(cursor.Next, 28045);
    EXPECT_EQ(ScheduleStopText(cursor.Stopped, cursor.Next),
              "The loan never amortizes: the balance passes 100,000,000,000.00 at payment " +
                  std::to_string(cursor.Next) + ".");
    Schedule s;
    BuildSchedule(loan, {}, {}, s);
    EXPECT_EQ(s.Stopped, ScheduleStop::NeverAmortizes);
    EXPECT_EQ(s.StoppedAt, cursor.Next);
    EXPECT_EQ(int(s.Rows.size()), cursor.Next - 1);
}

// Monthly from 31 December 9999: the second payment would be in the year 10000.
TEST_F(ScheduleTest, StopsBeforeTheYear10000) {
    loan::LoanRecord loan = MonthlyLoan(1000, 5.37L);
    loan.PaymentCount = 360;
    loan.FirstPaymentMonth = 12;
    loan.FirstPaymentDay = 31;
    loan.FirstPaymentYear = 9999;
    loan.PaymentDay = 31;
    EXPECT_EQ(LastPaymentYear(loan), 10000);
    Schedule s;
    BuildSchedule(loan, {}, {}, s);
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].Year, 9999);
    EXPECT_EQ(s.Stopped, ScheduleStop::PastLastYear);
    EXPECT_EQ(ScheduleStopText(s.Stopped, s.StoppedAt), "Payment 2 would fall after the year 9999: no schedule.");
    loan.PaymentCount = 1;
    EXPECT_EQ(LastPaymentYear(loan), 9999);
    BuildSchedule(loan, {}, {}, s);
    EXPECT_EQ(s.Stopped, ScheduleStop::None);
}

}  // namespace
}  // namespace kestryn::calc
