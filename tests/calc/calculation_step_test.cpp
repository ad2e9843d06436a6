#include "calc/calculation_step.h"

#include <vector>

#include "calc/apr_solver.h"
#include "calc/hint_text.h"

#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

// What the displays of other parts of the program were asked to show.
struct Shown {
    std::vector<uint8_t> Markers;
    int DeferredLines = 0;
    std::vector<Real6> Balances;
};
Shown Seen;

const CalculationDisplay RecordingDisplay{
    [](uint8_t field) { Seen.Markers.push_back(field); },
    [](const loan::LoanRecord&) { ++Seen.DeferredLines; },
    [](const Real6& value) { Seen.Balances.push_back(value); },
};

class CalculationStepTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Seen = Shown{};
        Loan() = MonthlyLoan(10000, 888.49L);
        Loan().PeriodicRate = Real6{};  // the step computes it
        core::Dispatch.AfterCalcState = 5;
    }
    static loan::LoanRecord& Loan() { return loan::LoanGlobals.Loan; }
    void Step(uint8_t computedField) {
        loan::LoanGlobals.ComputedField = computedField;
        RunCalculationStep(RecordingDisplay);
    }
};

TEST_F(CalculationStepTest, DurationPairFollowsTheUnit) {
    struct Case {
        uint8_t InPayments, PerYear;
        int16_t Years, Count, ExpectedYears, ExpectedCount;
    };
    const Case cases[] = {
        {0, 52, 30, 1, 30, 1560}, {0, 52, 20, 1, 20, 1040}, {1, 12, 5, 6, 1, 6},
        {1, 12, 9, 1, 1, 1},      {1, 12, 1, 30, 2, 30},    {0, 52, 700, 1, 700, -29136},  // kept in 16 bits
    };
    for (const Case& c : cases) {
        loan::LoanRecord loan = MonthlyLoan(0);
        loan.PaymentsPerYear = c.PerYear;
        loan.DurationYears = c.Years;
        loan.PaymentCount = c.Count;
        MakeDurationPairConsistent(loan, c.InPayments);
        EXPECT_EQ(loan.DurationYears, c.ExpectedYears);
        EXPECT_EQ(loan.PaymentCount, c.ExpectedCount);
    }
}

TEST_F(CalculationStepTest, PeriodicRateInTheRecordsArithmetic) {
    loan::LoanRecord loan = MonthlyLoan(0);
    loan.AnnualRate = R(0);
    SetPeriodicRate(loan);
    EXPECT_EQ(loan.PeriodicRate.Bytes[0], 0);
    loan.AnnualRate = R(12);
    SetPeriodicRate(loan);
    EXPECT_EQ(loan.PeriodicRate, R(0.01L));
    loan.AnnualRate = R(8.5L);
    SetPeriodicRate(loan);
    EXPECT_EQ(loan.PeriodicRate, R(RoundToReal6(8.5L * RoundToReal6(0.01L)) / 12));
}

TEST_F(CalculationStepTest, SolvesThePaymentAndMovesOn) {
    Loan().Payment = R(1);
    core::Dispatch.NoSolution = 0;
    Step(loan::CfPayment);
    EXPECT_EQ(Loan().Payment, R(888.49L));
    EXPECT_EQ(Loan().PeriodicRate, R(0.01L));
    EXPECT_EQ(Console.Text(13, 17, 6), "888.49");
    EXPECT_EQ(core::Dispatch.MainState, 5);
    EXPECT_EQ(loan::LoanGlobals.BalanceMode, 3);
    EXPECT_EQ(Seen.Markers, std::vector<uint8_t>{loan::CfPayment});
}

TEST_F(CalculationStepTest, ComputesNothingWhileNoSolutionIsSet) {
    core::Dispatch.NoSolution = 1;
    Loan().Payment = R(1);
    Step(loan::CfPayment);
    EXPECT_EQ(Loan().Payment, R(1));
    EXPECT_EQ(core::Dispatch.MainState, 5);
    EXPECT_EQ(Seen.Markers.size(), 1u);
}

TEST_F(CalculationStepTest, PrincipalShowsTheMarkerAgain) {
    Step(loan::CfPrincipal);
    EXPECT_EQ(Loan().LoanPrincipal, R(10000.02L));
    EXPECT_EQ(Seen.Markers.size(), 2u);
}

TEST_F(CalculationStepTest, DurationIsDerivedFromTheCountAndShown) {
    loan::LoanGlobals.DurationInPayments = 0;
    Loan().Payment = R(500);
    Step(loan::CfDuration);
    EXPECT_EQ(Loan().PaymentCount, 23);
    EXPECT_EQ(Loan().DurationYears, 1);
    EXPECT_EQ(loan::LoanGlobals.DurationInPayments, 1);  // 23 is no whole number of years
    EXPECT_EQ(Console.Text(23, 15, 13), "payments: 23 ");
}

TEST_F(CalculationStepTest, PaymentTooSmallForTheCountIsNoSolution) {
    Loan().Payment = R(100);
    Step(loan::CfDuration);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $100.00");
    EXPECT_EQ(Loan().PaymentCount, 0);
    EXPECT_EQ(Loan().DurationYears, 0);
    EXPECT_EQ(Seen.Markers.back(), loan::CfDuration);

    core::ResetDispatch();
    Loan().DeferredPrincipal = R(5000);
    Loan().Payment = R(80);
    Step(loan::CfDuration);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $100.00");
}

TEST_F(CalculationStepTest, ZeroPaymentIsNoSolutionForTheCountAndTheRate) {
    Loan().Payment = R(0);
    Step(loan::CfDuration);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $100.00");
    EXPECT_EQ(Loan().PaymentCount, 0);
    EXPECT_EQ(Seen.Markers.back(), loan::CfDuration);

    core::ResetDispatch();
    Loan() = MonthlyLoan(10000, 0);
    Step(loan::CfAnnualRate);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_EQ(core::Dispatch.ScreenStatus, StatusCalcError);
    EXPECT_EQ(core::Dispatch.LastKey, PaymentHotKey);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $833.32");

    // No amount, no payment: nothing to repay, as before.
    core::ResetDispatch();
    Loan() = MonthlyLoan(0, 0);
    Step(loan::CfDuration);
    EXPECT_EQ(core::Dispatch.NoSolution, 0);
    EXPECT_EQ(Loan().PaymentCount, 0);
}

TEST_F(CalculationStepTest, TooManyPaymentsIsNoSolution) {
    Loan().AnnualRate = R(0);
    Loan().LoanPrincipal = Loan().AmountFinanced = R(1000000);
    Loan().Payment = R(1);
    Step(loan::CfDuration);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_EQ(Hint(), TooManyPaymentsHint);
}

TEST_F(CalculationStepTest, FailedRateLeavesStatusAndThePaymentHotKey) {
    Loan().Payment = R(833.32L);
    Step(loan::CfAnnualRate);
    EXPECT_EQ(core::Dispatch.ScreenStatus, 25);
    EXPECT_EQ(core::Dispatch.LastKey, 'T');
    EXPECT_EQ(core::Dispatch.NoSolution, 1);

    core::ResetDispatch();
    Loan().Payment = R(888.49L);
    Step(loan::CfAnnualRate);
    EXPECT_EQ(Loan().AnnualRate, R(11.999L));
    EXPECT_EQ(core::Dispatch.ScreenStatus, 8);
    EXPECT_EQ(core::Dispatch.LastKey, 0);
}

TEST_F(CalculationStepTest, DeferredPrincipalAndBalanceUseTheDisplaysGiven) {
    Loan().Payment = R(600);
    Step(loan::CfDeferredPrincipal);
    EXPECT_EQ(Loan().DeferredPrincipal, R(3658.78L));
    EXPECT_EQ(Seen.DeferredLines, 1);

    Loan() = MonthlyLoan(10000, 777);
    loan::LoanGlobals.BalancePaymentNumber = 6;
    loan::LoanGlobals.BalanceMode = 3;
    Step(loan::CfBalance);
    ASSERT_EQ(Seen.Balances.size(), 1u);
    EXPECT_NEAR((double)X(Seen.Balances[0]), 5149.222, 0.001);
    EXPECT_EQ(Loan().Payment, R(888.49L));
}

TEST_F(CalculationStepTest, APrincipalTheDeferredSearchChangedIsShown) {
    // 888.49 over 12 payments supports 10,000.02 with nothing deferred, and the search takes it.
    Loan().PrincipalDecimals = 0;
    Step(loan::CfDeferredPrincipal);
    EXPECT_EQ(Loan().LoanPrincipal, R(10000.02L));
    EXPECT_EQ(Console.Text(20, 11, 8), "10000.02");
    EXPECT_EQ(Console.Text(65, 11, 8), "10000.02");
}

TEST_F(CalculationStepTest, NullDisplaysShowNothing) {
    Loan().Payment = R(600);
    loan::LoanGlobals.ComputedField = loan::CfDeferredPrincipal;
    RunCalculationStep(CalculationDisplay{});
    EXPECT_EQ(Loan().DeferredPrincipal, R(3658.78L));
}

}  // namespace
}  // namespace kestryn::calc
