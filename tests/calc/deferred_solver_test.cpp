#include "calc/deferred_solver.h"

#include "calc/apr_solver.h"
#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

using DeferredTest = EngineTest;

TEST_F(DeferredTest, DeferredPrincipalThatLetsThePaymentSupportThePrincipal) {
    struct Case {
        Extended Payment, Deferred, Principal;
    };
    const Case cases[] = {
        {494.24L, 5000.04L, 10000},
        {600, 3658.78L, 10000},
        {100, 10000, 10000},     // interest only: the first trial
        {888.49L, 0, 10000.02L},  // more than enough: runs down to nothing deferred
        {50, 10000, 9437.25L},    // too little even with everything deferred
    };
    for (const Case& c : cases) {
        loan::LoanRecord loan = MonthlyLoan(10000, c.Payment);
        SolveDeferredPrincipal(loan, {}, Context);
        EXPECT_EQ(loan.DeferredPrincipal, R(c.Deferred)) << (double)c.Payment;
        EXPECT_NEAR((double)X(loan.LoanPrincipal), (double)c.Principal, 0.005) << (double)c.Payment;
        EXPECT_EQ(loan.DeferredDecimals, 2);
    }
}

// 10,000,000 repaid in one payment of 21,474,836.47 at 99.999 %: every trial principal is beyond
// the limit. NO SOLUTION, and the loan keeps its own amounts, not those of the last trial.
TEST_F(DeferredTest, FailedSearchKeepsTheLoansOwnAmounts) {
    loan::LoanRecord loan = MonthlyLoan(10000000, 21474836.47L);
    loan.AnnualRate = R(99.999L);
    loan.PeriodicRate = R(99.999L * 0.01L / 12);
    loan.PaymentCount = 1;
    const loan::LoanRecord entered = loan;
    SolveDeferredPrincipal(loan, {}, Context);
    EXPECT_EQ(Context.NoSolution, 1);
    EXPECT_NE(Hint().find("Computed principal >"), std::string::npos) << Hint();
    EXPECT_EQ(loan.LoanPrincipal, entered.LoanPrincipal);
    EXPECT_EQ(loan.AmountFinanced, entered.AmountFinanced);
    EXPECT_EQ(loan.DeferredPrincipal, entered.DeferredPrincipal);
    EXPECT_EQ(loan.Payment, entered.Payment);
}

TEST_F(DeferredTest, InterestOnlyPaymentNeedsNoFurtherTrial) {
    loan::LoanRecord loan = MonthlyLoan(10000, 100);
    EXPECT_EQ(SolveDeferredPrincipal(loan, {}, Context), 0);
    EXPECT_EQ(loan.DeferredInterest, R(100));
}

TEST_F(DeferredTest, SearchEndsWhenTheBoundsStopMoving) {
    // An amount financed with fractions of a cent, and a principal above the one supported with
    // nothing deferred: the rounded midpoint settles on the lower bound.
    loan::LoanRecord loan = MonthlyLoan(10000.0241L, 888.49L);
    loan.LoanPrincipal = R(10000.0241L);
    EXPECT_LT(SolveDeferredPrincipal(loan, {}, Context), MaxBisectionSteps);
    EXPECT_NEAR((double)X(loan.LoanPrincipal), 10000.02, 0.006);
}

TEST_F(DeferredTest, ShowsItsProgressMessage) {
    loan::LoanRecord loan = MonthlyLoan(10000, 600);
    SolveDeferredPrincipal(loan, {}, Context);
    EXPECT_EQ(Seen.Progress, std::vector<std::string>{ComputingDeferredMessage});

    Seen = Shown{};
    Context.KeepMessage = 1;
    loan = MonthlyLoan(10000, 600);
    SolveDeferredPrincipal(loan, {}, Context);
    EXPECT_TRUE(Seen.Progress.empty());
}

}  // namespace
}  // namespace kestryn::calc
