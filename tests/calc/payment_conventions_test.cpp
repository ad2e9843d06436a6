#include "calc/payment_conventions.h"

#include <cmath>
#include <string>

#include "calc/apr_solver.h"
#include "calc/balance.h"
#include "calc/calculation_step.h"
#include "calc/payment.h"
#include "calc/principal_solver.h"
#include "calc/real_support.h"
#include "calc/schedule.h"
#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

class ConventionsTest : public EngineTest {
protected:
    // The conventions the engine is given, and the loan whose dates their odd period takes.
    PaymentConventions& Conventions() { return Given; }
    ConventionTerms Terms() const { return TermsOf(DatedLoan, Given); }
    void PayInAdvance() { Conventions().Due = PaymentTiming::StartOfPeriod; }
    // A monthly loan made on 1 January 2026 whose first payment falls on 16 February: half a
    // month longer than a regular first period.
    static loan::LoanRecord LongFirstPeriod(Extended amount) {
        loan::LoanRecord loan = MonthlyLoan(amount);
        loan.LoanMonth = 1;
        loan.LoanDay = 1;
        loan.LoanYear = 2026;
        loan.FirstPaymentMonth = 2;
        loan.FirstPaymentDay = 16;
        loan.FirstPaymentYear = 2026;
        loan.PaymentDay = 16;
        return loan;
    }

    PaymentConventions Given;
    loan::LoanRecord DatedLoan{};
};

TEST_F(ConventionsTest, CompoundedRateOfACanadianMortgage) {
    // 5 % compounded half-yearly, paid monthly: (1 + 0.05 / 2)^(1 / 6) - 1 = 0.4123915 % a month.
    EXPECT_NEAR(double(CompoundedPeriodicRate(5, 12, 2)), 0.004123915, 5e-10);
    loan::LoanRecord loan = MonthlyLoan(100000);
    loan.AnnualRate = R(5);
    Conventions().CompoundingPerYear = 2;
    SetPeriodicRate(loan, Given);
    EXPECT_NEAR(double(X(loan.PeriodicRate)), 0.0041239155, 1e-10);
    loan.PaymentCount = 300;
    Real6 payment = PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, Real6{}, 300, Terms());
    EXPECT_EQ(payment, R(581.60L));  // the textbook 25-year payment on 100,000
    // The rate solved back is the nominal rate compounded half-yearly.
    Real6 rate, annual, interest;
    uint8_t decimals = 0;
    AprStatus status = AprStatus::Solved;
    SolveAnnualRate(rate, annual, decimals, R(581.60L), R(100000), Real6{}, interest, 300, 12, " $", status, false,
                    Terms(), Context);
    EXPECT_NEAR(double(X(annual)), 5.0, 0.001);
}

TEST_F(ConventionsTest, CompoundingWithThePaymentsKeepsTheRecordsArithmetic) {
    loan::LoanRecord plain = MonthlyLoan(10000);
    plain.AnnualRate = R(8.5L);
    SetPeriodicRate(plain, Given);
    for (uint8_t m : {uint8_t(0), uint8_t(12)}) {
        Conventions().CompoundingPerYear = m;
        loan::LoanRecord loan = MonthlyLoan(10000);
        loan.AnnualRate = R(8.5L);
        SetPeriodicRate(loan, Given);
        EXPECT_EQ(loan.PeriodicRate, plain.PeriodicRate) << int(m);
        EXPECT_EQ(PeriodicRateInExtended(8.5L, 12, Given), R(8.5L * 0.01L / 12)) << int(m);
    }
}

TEST_F(ConventionsTest, PaymentsInAdvanceInEverySolver) {
    PayInAdvance();
    // 888.49 at the end of each month is 879.69 at the start.
    EXPECT_EQ(PaymentOnly(R(0.01L), R(10000), Real6{}, 12, Terms()), R(879.69L));
    EXPECT_EQ(PaymentOnly(R(0), R(10000), Real6{}, 12, Terms()), R(833.33L));  // no rate, no difference
    // Interest on a deferred principal is paid a period ahead: 5,000 x 0.01 / 1.01.
    Real6 interest;
    DeferredInterestFor(interest, R(0.01L), R(5000), 12, Terms());
    EXPECT_EQ(interest, R(49.50L));

    loan::LoanRecord loan = MonthlyLoan(0, 879.69L);
    ComputePrincipal(loan, Terms(), false, Context);
    EXPECT_NEAR(double(X(loan.LoanPrincipal)), 10000.0, 0.011);

    int16_t count = 0;
    CountProblem problem = CountProblem::None;
    SolvePaymentCount(count, R(10000), R(0.01L), R(879.69L), Real6{}, interest, problem, Terms());
    EXPECT_EQ(count, 12);
    SolvePaymentCount(count, R(10000), R(0.01L), R(800), Real6{}, interest, problem, Terms());
    EXPECT_EQ(count, 14);  // 13 payments in advance would need 805.20
    // Interest alone, paid in advance, is 100 / 1.01 = 99.0099: 99.00 never repays the loan.
    SolvePaymentCount(count, R(10000), R(0.01L), R(99), Real6{}, interest, problem, Terms());
    EXPECT_EQ(problem, CountProblem::PaymentTooSmall);

    Real6 rate, annual;
    uint8_t decimals = 0;
    AprStatus status = AprStatus::Solved;
    SolveAnnualRate(rate, annual, decimals, R(879.69L), R(10000), Real6{}, interest, 12, 12, " $", status, false,
                    Terms(), Context);
    EXPECT_EQ(annual, R(11.999L));  // the first rate whose payment has 879.69's cents, as at the end

    // The balance after the first payment: 10,000 less the payment, no interest yet.
    loan::LoanRecord balanced = MonthlyLoan(10000, 879.69L);
    Real6 balance;
    BalanceAt(balance, 1, balanced, BalanceFromAmount, Terms(), Context);
    EXPECT_NEAR(double(X(balance)), 9120.31, 0.02);
}

TEST_F(ConventionsTest, TheFirstPaymentInAdvanceCarriesNoInterest) {
    PayInAdvance();
    loan::LoanRecord loan = MonthlyLoan(10000, 879.69L);
    loan.FirstPaymentMonth = 1;
    loan.FirstPaymentDay = 1;
    loan.FirstPaymentYear = 2026;
    loan.PaymentDay = 1;
    Schedule s;
    BuildSchedule(loan, Given, {}, s);
    ASSERT_EQ(s.Rows.size(), 12u);
    EXPECT_EQ(s.Rows[0].InterestCents, 0);
    EXPECT_EQ(s.Rows[0].PrincipalCents, 87969);
    EXPECT_EQ(s.Rows[1].InterestCents, 9120);  // 1 % of 9,120.31
    EXPECT_EQ(s.Rows.back().BalanceCents, 0);
    EXPECT_EQ(s.Totals.PrincipalCents, 1000000);
}

// 30/360 (US) moves a start on the 31st to the 30th, and an end on the 31st only after a start on
// the 30th or 31st; 30E/360 moves every 31st. Counted by hand from the rules.
TEST_F(ConventionsTest, DaysBetweenDatesOnEitherBasis) {
    struct Case {
        uint16_t FromMonth, FromDay, FromYear, ToMonth, ToDay, ToYear;
        int32_t Actual, Thirty360, European;
    };
    const Case cases[] = {
        {1, 1, 2026, 2, 16, 2026, 46, 45, 45},     {1, 31, 2026, 3, 1, 2026, 29, 31, 31},
        {1, 30, 2026, 3, 31, 2026, 60, 60, 60},    {2, 28, 2024, 3, 1, 2024, 2, 3, 3},
        {12, 31, 1999, 1, 1, 2000, 1, 1, 1},       {3, 1, 2026, 1, 1, 2026, -59, -60, -60},
        {1, 31, 2026, 3, 31, 2026, 59, 60, 60},    {1, 1, 2026, 3, 31, 2026, 89, 90, 89},
        {2, 28, 2026, 3, 31, 2026, 31, 33, 32},    {1, 15, 2026, 8, 31, 2026, 228, 226, 225},
        {12, 31, 1999, 1, 31, 2000, 31, 30, 30},   {1, 30, 2026, 5, 31, 2026, 121, 120, 120},
        {3, 31, 2026, 1, 1, 2026, -89, -89, -89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.FromMonth) + "/" + std::to_string(c.FromDay) + " to " +
                     std::to_string(c.ToMonth) + "/" + std::to_string(c.ToDay));
        auto days = [&c](DayCountBasis basis) {
            return DaysBetween(c.FromMonth, c.FromDay, c.FromYear, c.ToMonth, c.ToDay, c.ToYear, basis);
        };
        EXPECT_EQ(days(DayCountBasis::Actual365), c.Actual);
        EXPECT_EQ(days(DayCountBasis::Thirty360), c.Thirty360);
        EXPECT_EQ(days(DayCountBasis::Thirty360European), c.European);
    }
}

TEST_F(ConventionsTest, OddFirstPeriodFollowsTheDaysBeyondARegularOne) {
    loan::LoanRecord loan = LongFirstPeriod(10000);
    PaymentConventions c;
    EXPECT_EQ(OddPeriodFraction(loan, c), 0);  // no odd period unless asked for
    c.OddPeriod = OddPeriodTreatment::AddedToFirstPayment;
    EXPECT_NEAR(double(OddPeriodFraction(loan, c)), 15.0 * 12 / 365, 1e-12);  // 1 Feb to 16 Feb
    c.DayCount = DayCountBasis::Thirty360;
    EXPECT_NEAR(double(OddPeriodFraction(loan, c)), 0.5, 1e-12);
    loan.FirstPaymentMonth = 1;
    loan.FirstPaymentDay = 21;  // 10 days short of a regular period
    EXPECT_NEAR(double(OddPeriodFraction(loan, c)), -10.0 / 30, 1e-12);
    loan.FirstPaymentYear = 2025;  // before the loan date: no odd period
    EXPECT_EQ(OddPeriodFraction(loan, c), 0);
    // In advance, a regular first payment falls on the loan date itself.
    c.Due = PaymentTiming::StartOfPeriod;
    loan.FirstPaymentMonth = 1;
    loan.FirstPaymentDay = 1;
    loan.FirstPaymentYear = 2026;
    EXPECT_EQ(OddPeriodFraction(loan, c), 0);
}

TEST_F(ConventionsTest, OddPeriodInterestPaidWithTheFirstPayment) {
    Conventions().OddPeriod = OddPeriodTreatment::AddedToFirstPayment;
    Conventions().DayCount = DayCountBasis::Thirty360;
    DatedLoan = LongFirstPeriod(10000);
    // The level payment is that of a regular loan; only the first payment grows, by half a month's
    // interest on 10,000: 50.00.
    EXPECT_EQ(PaymentOnly(R(0.01L), R(10000), Real6{}, 12, Terms()), R(888.49L));
    loan::LoanRecord loan = LongFirstPeriod(10000);
    loan.Payment = R(888.49L);
    Schedule s;
    BuildSchedule(loan, Given, {}, s);
    EXPECT_EQ(s.Rows[0].PaymentCents, 88849 + 5000);
    EXPECT_EQ(s.Rows[0].InterestCents, 10000 + 5000);
    EXPECT_EQ(s.Rows[0].PrincipalCents, 78849);
    EXPECT_EQ(s.Rows.back().BalanceCents, 0);
}

TEST_F(ConventionsTest, OddPeriodInterestCapitalised) {
    Conventions().OddPeriod = OddPeriodTreatment::Capitalised;
    Conventions().DayCount = DayCountBasis::Thirty360;
    DatedLoan = LongFirstPeriod(10000);
    // The payments repay 10,050.00: the amount and half a month's interest.
    Real6 payment = PaymentOnly(R(0.01L), R(10000), Real6{}, 12, Terms());
    Conventions() = PaymentConventions{};
    EXPECT_EQ(payment, PaymentOnly(R(0.01L), R(10050), Real6{}, 12, Terms()));
    Conventions().OddPeriod = OddPeriodTreatment::Capitalised;
    Conventions().DayCount = DayCountBasis::Thirty360;
    // The principal that payment supports is 10,000 again, and it takes 12 payments.
    loan::LoanRecord loan = LongFirstPeriod(0);
    loan.Payment = payment;
    ComputePrincipal(loan, Terms(), false, Context);
    EXPECT_NEAR(double(X(loan.LoanPrincipal)), 10000.0, 0.011);
    int16_t count = 0;
    Real6 interest;
    ComputePaymentCount(count, R(10000), R(0.01L), payment, Real6{}, interest, Terms());
    EXPECT_EQ(count, 12);
    loan = LongFirstPeriod(10000);
    loan.Payment = payment;
    Schedule s;
    BuildSchedule(loan, Given, {}, s);
    EXPECT_EQ(s.Rows[0].PaymentCents, Cents(X(payment)));
    EXPECT_EQ(s.Rows[0].InterestCents, 10050 + 5000);  // 1 % of 10,050 and the odd days' 50.00
    EXPECT_EQ(s.Rows.back().BalanceCents, 0);
    EXPECT_LE(std::abs(s.Rows.back().PaymentCents - s.Rows[1].PaymentCents), 5);
}

// The odd days of a first period on the European rule.
TEST_F(ConventionsTest, OddFirstPeriodByTheEuropeanRule) {
    // A loan of 15 January paid first on 31 March: 46 days (US) or 45 (European) beyond 15 February.
    loan::LoanRecord loan = testsupport::LoanBuilder().Principal(10000).AnnualRate(12).Count(12, 1)
                                .LoanDate(1, 15, 2026).FirstPayment(3, 31, 2026);
    PaymentConventions c;
    c.OddPeriod = OddPeriodTreatment::AddedToFirstPayment;
    c.DayCount = DayCountBasis::Thirty360;
    EXPECT_NEAR(double(OddPeriodFraction(loan, c)), 46.0 / 30, 1e-12);
    c.DayCount = DayCountBasis::Thirty360European;
    EXPECT_NEAR(double(OddPeriodFraction(loan, c)), 45.0 / 30, 1e-12);
    EXPECT_STREQ(DayCountName(c.DayCount), "30E/360");
}

// Paid in advance, the level payment is the closed form A i / (1 - (1 + i)^-n) / (1 + i) to the
// cent even at tiny rates (the rates below are exact in a Real6, the closed form is in long
// double); one payment in advance is the amount itself.
TEST_F(ConventionsTest, PaymentsInAdvanceAtTinyRatesAreTheClosedFormToTheCent) {
    PayInAdvance();
    EXPECT_EQ(PaymentOnly(R(0.001L / 100 / 52), R(10000000), Real6{}, 1, Terms()), R(10000000));
    const long double amount = 10000000;
    for (long double rate : {0x1p-18L, 0x1p-21L, 3 * 0x1p-25L, 0x1p-27L}) {
        for (int16_t n : {1, 2, 7, 52, 360, 3000}) {
            const long double closed = amount * rate / (1 - std::pow(1 + rate, -static_cast<long double>(n))) / (1 + rate);
            const long double payment = X(PaymentOnly(R(rate), R(10000000), Real6{}, n, Terms()));
            EXPECT_NEAR(double(payment), double(closed), 0.0051) << double(rate) << " x " << n;
        }
    }
}

// The balance after a payment in advance is what the payments left are worth, P (1 - (1 + i)^-m) / i
// for m payments left (the next falls a period later), to the cent at a tiny rate too.
TEST_F(ConventionsTest, TheBalanceInAdvanceAtATinyRateIsTheClosedFormToTheCent) {
    PayInAdvance();
    loan::LoanRecord loan = testsupport::LoanBuilder().Principal(10000000).AnnualRate(0.001L).PerYear(52).Count(3, 1);
    SetPeriodicRate(loan, Given);
    Real6 balance;
    BalanceAt(balance, 1, loan, BalanceFromAmount, Terms(), Context);
    const long double i = X(loan.PeriodicRate);
    const long double closed = X(loan.Payment) * (1 - std::pow(1 + i, -2.0L)) / i;
    EXPECT_NEAR(double(X(balance)), double(closed), 0.006);
    // The first payment carries no interest: the amount less it, but for the payment's rounding to
    // the cent in each of the three payments.
    EXPECT_NEAR(double(X(balance)), 10000000 - double(X(loan.Payment)), 0.016);
}

// A capitalised first period shorter than a regular one takes off the interest of the days it
// lacks discounted by one period: the first period then bears simple interest for its own days,
// and the payment stays positive at any rate. By hand: 99.999 % compounded quarterly is
// i = (1 + 0.99999 / 4)^4 - 1 a year; 12 April to 6 May is 24 days, 24/365 of a year; the amount
// repaid a year before the first payment is A (1 + i 24/365) / (1 + i).
TEST_F(ConventionsTest, AShortCapitalisedFirstPeriodBearsInterestForItsOwnDays) {
    Conventions().OddPeriod = OddPeriodTreatment::Capitalised;
    Conventions().CompoundingPerYear = 4;
    loan::LoanRecord loan = testsupport::LoanBuilder().Principal(25000).AnnualRate(99.999L).PerYear(1)
                                .Count(60, 60).LoanDate(4, 12, 2028).FirstPayment(5, 6, 2028);
    SetPeriodicRate(loan, Given);
    DatedLoan = loan;
    const long double i = std::pow(1 + 0.99999L / 4, 4) - 1;
    const long double own = 24.0L / 365;
    const long double repaid = 25000 * (1 + i * own) / (1 + i);
    const long double closed = repaid * i / (1 - std::pow(1 + i, -60.0L));
    loan.Payment = PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, Real6{}, 60, Terms());
    EXPECT_NEAR(double(X(loan.Payment)), double(closed), 0.01);

    Schedule s;
    BuildSchedule(loan, Given, {}, s);
    ASSERT_FALSE(s.Rows.empty());
    EXPECT_NEAR(double(s.Rows[0].InterestCents), double(25000 * i * own * 100), 1.0);   // the 24 days' interest
    EXPECT_NEAR(double(s.Rows[0].BalanceCents), double((repaid * (1 + i) - X(loan.Payment)) * 100), 1.0);
}

}  // namespace
}  // namespace kestryn::calc
