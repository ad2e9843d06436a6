#include "calc/principal_solver.h"
#include "engine_fixture.h"


namespace kestryn::calc {
namespace {

using PrincipalTest = EngineTest;

// The field state of the additional costs: a field after which the hint names neither the payment
// nor the number of payments.
constexpr uint8_t CostsField = 5;

TEST_F(PrincipalTest, PrincipalThatAPaymentSupports) {
    loan::LoanRecord loan = MonthlyLoan(0, 888.49L);
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(loan.LoanPrincipal, R(10000.02L));
    EXPECT_EQ(loan.AmountFinanced, R(10000.02L));
    EXPECT_EQ(loan.PrincipalDecimals, 2);
    EXPECT_EQ(Context.NoSolution, 0);

    loan = MonthlyLoan(0, 833.33L);
    loan.PeriodicRate = R(0);
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(loan.LoanPrincipal, R(9999.96L));
}

TEST_F(PrincipalTest, CostsAndPointsComeOffThePrincipalAndTheTotalIsShown) {
    loan::LoanRecord loan = MonthlyLoan(0, 888.49L);
    loan.AdditionalCosts = R(300);
    loan.LoanPoints = R(2.5L);
    ComputePrincipal(loan, {}, true, Context);
    EXPECT_NEAR((double)X(loan.LoanPrincipal), 9463.4341, 1e-4);
    EXPECT_EQ(loan.PrincipalDecimals, 2);
    EXPECT_EQ(loan.PointsAmount, R(236.59L));
    EXPECT_NEAR((double)X(loan.AmountFinanced), 10000.0241, 1e-4);
    ASSERT_EQ(Seen.Principals.size(), 1u);
    EXPECT_EQ(Seen.Principals[0], (ShownValue{loan.LoanPrincipal, 2}));
    EXPECT_EQ(Seen.Totals, std::vector<Real6>{loan.AmountFinanced});
}

TEST_F(PrincipalTest, NegativeResultBecomesZero) {
    loan::LoanRecord loan = MonthlyLoan(0, 10);
    loan.AdditionalCosts = R(5000);
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(loan.LoanPrincipal, Real6{});
    EXPECT_EQ(loan.PrincipalDecimals, 0);
}

// No payment, and a deferred principal of 0.57 whose interest rounds up to a cent: the payments
// repay nothing, and the amount financed is not negative.
TEST_F(PrincipalTest, PaymentsBelowTheDeferredInterestRepayNothing) {
    loan::LoanRecord loan = MonthlyLoan(10000, 0, 0.57L);
    loan.PaymentCount = 25170;
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(Context.NoSolution, 0);
    EXPECT_EQ(loan.LoanPrincipal, Real6{});
    EXPECT_EQ(loan.AmountFinanced, Real6{});
}

TEST_F(PrincipalTest, LimitIsInclusiveAtTenMillion) {
    loan::LoanRecord loan = MonthlyLoan(0, 1000000);
    loan.PeriodicRate = R(0);
    loan.PaymentCount = 10;
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(loan.LoanPrincipal, R(10000000));
    EXPECT_EQ(Context.NoSolution, 0);

    loan.Payment = R(1000000.001L);  // one cent more of principal
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(Context.NoSolution, 1);
}

TEST_F(PrincipalTest, LimitErrorHintNamesThePaymentOrTheCountToEnter) {
    loan::LoanRecord loan = MonthlyLoan(5000, 900000);
    loan.PrincipalDecimals = 0;
    Context.PreviousField = loan::CfPayment;
    ComputePrincipal(loan, {}, true, Context);
    EXPECT_EQ(Context.NoSolution, 1);
    const std::string expected =
        "CALC ERROR==Computed principal >  $10,000,000.00!  Enter Payment <  $888487.89";
    EXPECT_EQ(Hint(), expected);
    EXPECT_EQ(Hint().size(), 78u);
    EXPECT_EQ(loan.LoanPrincipal, R(5000));
    EXPECT_EQ(loan.AmountFinanced, R(5000));   // its own, not the 10,129,569.73 the payments repay
    EXPECT_EQ(loan.PrincipalDecimals, 0);
    EXPECT_TRUE(Seen.Principals.empty());  // nothing shown
    EXPECT_TRUE(Seen.Totals.empty());

    Context = Shows();
    Context.PreviousField = loan::CfDuration;
    loan.Payment = R(200000);
    loan.PaymentCount = 120;
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(Hint(), "CALC ERROR==Computed principal >  $10,000,000.00!  Enter # Payments < 70");

    Context = Shows();
    Context.PreviousField = CostsField;
    ComputePrincipal(loan, {}, false, Context);
    EXPECT_EQ(Hint(), "CALC ERROR==Computed principal >  $10,000,000.00!");
}

struct CountCase {
    Extended Amount, Rate, Payment, Deferred;
    int16_t Count;
    CountProblem Problem;
};

TEST_F(PrincipalTest, NumberOfPaymentsAPaymentNeeds) {
    const CountCase cases[] = {
        {10000, 0.01L, 888.49L, 0, 12, CountProblem::None},
        {10000, 0.01L, 888.48L, 0, 13, CountProblem::None},
        {10000, 0.01L, 1000, 0, 11, CountProblem::None},
        {10000, 0.01L, 500, 0, 23, CountProblem::None},
        {10000, 0.01L, 494.24L, 5000, 12, CountProblem::None},
        {10000, 0.01L, 50, 5000, 1, CountProblem::None},  // the deferred interest, in cents
        {10000, 0, 700, 0, 14, CountProblem::None},
        {10000, 0, 650, 0, 15, CountProblem::None},
        {10000, 0.01L, 10000, 0, 1, CountProblem::None},
        // More than the amount: one payment repays it (the rounded logarithm alone would give 0).
        {100, 0.01L, 300, 0, 1, CountProblem::None},
        {100, 0, 300, 0, 1, CountProblem::None},
        {100, 0.01L, 200, 0, 1, CountProblem::None},
        // No amount: no payments. An amount and no payment: never repaid, at any rate.
        {0, 0.01L, 100, 0, 0, CountProblem::None},
        {0, 0.01L, 0, 0, 0, CountProblem::None},
        {10000, 0.01L, 0, 0, 0, CountProblem::PaymentTooSmall},
        {10000, 0, 0, 0, 0, CountProblem::PaymentTooSmall},
        {10000, 0.01L, 0.004L, 5000, 0, CountProblem::PaymentTooSmall},
        // A payment that never repays the loan, and counts that do not fit.
        {10000, 0.01L, 100, 0, 0, CountProblem::PaymentTooSmall},
        {10000, 0.01L, 99, 0, 0, CountProblem::PaymentTooSmall},
        {10000, 0.01L, 60, 5000, 0, CountProblem::PaymentTooSmall},
        {10000, 0.01L, 40, 5000, 0, CountProblem::PaymentTooSmall},
        {1000000, 0, 0.01L, 0, 0, CountProblem::TooManyPayments},
        {10000, 0.00001L, 0.11L, 0, 0, CountProblem::TooManyPayments},
    };
    for (const CountCase& c : cases) {
        int16_t count = 7;
        Real6 interest;
        CountProblem problem = CountProblem::None;
        SolvePaymentCount(count, R(c.Amount), R(c.Rate), R(c.Payment), R(c.Deferred), interest, problem, {});
        EXPECT_EQ(count, c.Count) << (double)c.Payment << " on " << (double)c.Amount;
        EXPECT_EQ(problem, c.Problem) << (double)c.Payment << " on " << (double)c.Amount;
    }
}

TEST_F(PrincipalTest, PaymentCountReturnsTheDeferredInterest) {
    int16_t count = 0;
    Real6 interest;
    ComputePaymentCount(count, R(10000), R(0.01L), R(494.24L), R(5000), interest, {});
    EXPECT_EQ(count, 12);
    EXPECT_EQ(interest, R(50));
}

}  // namespace
}  // namespace kestryn::calc
