#include "calc/payment.h"

#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

using PaymentTest = EngineTest;

TEST_F(PaymentTest, LevelPaymentWithAndWithoutDeferredPrincipalAndRate) {
    struct Case {
        Extended Rate, Amount, Deferred;
        int16_t Count;
        Extended Payment, Interest;
    };
    const Case cases[] = {
        {0.01L, 10000, 0, 12, 888.49L, 0},
        {0.01L, 10000, 5000, 12, 494.24L, 50},
        {0, 10000, 0, 12, 833.33L, 0},
        {0, 10000, 5000, 12, 416.67L, 0},
        {0.01L, 10000, 5000, 0, 0, 0},
        {0.01L, 10000, 10000, 12, 100, 100},  // interest only
        {0, 1, 0, 8, 0.12L, 0},               // 0.125 lies half-way: to the even cent
        {0, 3, 0, 8, 0.38L, 0},
    };
    for (const Case& c : cases) {
        Real6 payment = R(-1), interest = R(-1);
        uint8_t decimals = 0;
        PaymentFor(payment, interest, R(c.Rate), R(c.Amount), R(c.Deferred), c.Count, decimals, {});
        EXPECT_EQ(payment, R(c.Payment)) << (double)c.Amount << " " << (double)c.Deferred << " " << c.Count;
        EXPECT_EQ(interest, R(c.Interest));
        EXPECT_EQ(decimals, 2);
        // The searches' form on working values gives the same payment and interest, as stored.
        Extended workingInterest = -1;
        EXPECT_EQ(PaymentOf(X(R(c.Rate)), X(R(c.Amount)), X(R(c.Deferred)), c.Count, workingInterest, {}),
                  X(R(c.Payment)))
            << (double)c.Amount << " " << (double)c.Deferred << " " << c.Count;
        EXPECT_EQ(workingInterest, X(R(c.Interest)));
    }
}

TEST_F(PaymentTest, AmountFinancedAddsCostsAndPointsAndShowsTheTotal) {
    loan::LoanRecord loan = MonthlyLoan(0);
    loan.LoanPrincipal = R(10000);
    loan.LoanPoints = R(2.5L);
    loan.AdditionalCosts = R(300);
    ComputeAmountFinanced(loan, &RecordingDisplay);
    EXPECT_EQ(loan.PointsAmount, R(250));
    EXPECT_EQ(loan.AmountFinanced, R(10550));
    EXPECT_EQ(Seen.Totals, std::vector<Real6>{R(10550)});
}

TEST_F(PaymentTest, SummingAloneLeavesTheScreen) {
    loan::LoanRecord loan = MonthlyLoan(0);
    loan.LoanPrincipal = R(10000);
    loan.AdditionalCosts = R(300);
    SumAmountFinanced(loan);
    EXPECT_EQ(loan.AmountFinanced, R(10300));
    EXPECT_TRUE(Seen.Totals.empty());
}

TEST_F(PaymentTest, AmountFinancedKeepsFractionsOfACentOfASolvedPrincipal) {
    loan::LoanRecord loan = MonthlyLoan(0);
    loan.LoanPrincipal = R(9463.4341L);
    loan.LoanPoints = R(2.5L);
    loan.AdditionalCosts = R(300);
    ComputeAmountFinanced(loan, &RecordingDisplay);
    EXPECT_EQ(loan.PointsAmount, R(236.59L));
    EXPECT_NEAR((double)X(loan.AmountFinanced), 10000.0241, 1e-6);
}

}  // namespace
}  // namespace kestryn::calc
