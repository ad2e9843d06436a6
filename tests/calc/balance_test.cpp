#include "calc/balance.h"

#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

using BalanceTest = EngineTest;

TEST_F(BalanceTest, BalanceAfterAPayment) {
    struct Case {
        Extended Deferred, Payment;
        int16_t Number;
        Extended Balance;
    };
    const Case cases[] = {
        {0, 888.49L, 0, 10000},        {0, 888.49L, 1, 9211.534L},   {0, 888.49L, 6, 5149.222L},
        {0, 888.49L, 12, 0},           {5000, 494.24L, 6, 7574.5825L}, {5000, 494.24L, 12, 5000},
        {0, 888.49L, 13, 0},  // beyond the last payment: counts as the last
        {0, 888.49L, -2, 10000},
    };
    for (const Case& c : cases) {
        loan::LoanRecord loan = MonthlyLoan(10000, c.Payment, c.Deferred);
        Real6 balance;
        BalanceAt(balance, c.Number, loan, 3, {}, Context);
        EXPECT_NEAR((double)X(balance), (double)c.Balance, 0.001) << c.Number << " " << (double)c.Deferred;
    }
}

TEST_F(BalanceTest, ZeroRateIsAStraightLine) {
    loan::LoanRecord loan = MonthlyLoan(10000, 833.33L);
    loan.AnnualRate = R(0);
    loan.PeriodicRate = R(0);
    Real6 balance;
    BalanceAt(balance, 6, loan, 3, {}, Context);
    EXPECT_NEAR((double)X(balance), 4999.98, 1e-8);
}

TEST_F(BalanceTest, StaleDeferredInterestIsRefreshed) {
    // The record still holds the interest of a loan with nothing deferred.
    loan::LoanRecord loan = MonthlyLoan(10000, 888.49L, 5000);
    loan.DeferredInterest = R(0);
    Real6 balance;
    BalanceAt(balance, 6, loan, 3, {}, Context);
    EXPECT_EQ(loan.DeferredInterest, R(50));
    EXPECT_NEAR((double)X(balance), 7574.58, 0.01);
}

TEST_F(BalanceTest, ModeThreeTakesThePaymentOfTheAmountAndShowsIt) {
    loan::LoanRecord loan = MonthlyLoan(10000, 777);
    loan.PaymentDecimals = 2;
    Real6 balance;
    BalanceAt(balance, 1, loan, 3, {}, Context);
    EXPECT_EQ(loan.Payment, R(888.49L));
    EXPECT_EQ(Seen.Payments, (std::vector<ShownValue>{{R(888.49L), 2}}));
    EXPECT_EQ(loan.LoanPrincipal, R(10000));
}

TEST_F(BalanceTest, ModeZeroSolvesThePrincipalFromATypedPayment) {
    loan::LoanRecord loan = MonthlyLoan(10000, 900);
    Real6 balance;
    BalanceAt(balance, 0, loan, 0, {}, Context);
    EXPECT_EQ(loan.Payment, R(900));
    EXPECT_EQ(loan.LoanPrincipal, R(10129.57L));
    EXPECT_EQ(balance, R(10129.57L));
    EXPECT_EQ(Seen.Principals, (std::vector<ShownValue>{{R(10129.57L), 2}}));
    EXPECT_EQ(Seen.Totals, std::vector<Real6>{R(10129.57L)});

    loan = MonthlyLoan(10000, 777);
    BalanceAt(balance, 0, loan, 1, {}, Context);  // any other mode: neither
    EXPECT_EQ(loan.Payment, R(777));
    EXPECT_EQ(loan.LoanPrincipal, R(10000));
}

}  // namespace
}  // namespace kestryn::calc
