#include "calc/calculation_step.h"

#include <cstring>
#include <vector>

#include "calc/apr_solver.h"
#include "calc/hint_text.h"

#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

constexpr char TooManyPayments[] = "CALC ERROR==Computed # payments > 32767  Enter larger payment";

class CalculationStepTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        State = loan::LoanState{};
        Loan() = MonthlyLoan(10000, 888.49L);
        Loan().PeriodicRate = Real6{};  // the step computes it
    }
    loan::LoanRecord& Loan() { return State.Loan; }
    // One step with the context's inputs; the outcome's flag and hint become the next inputs.
    void Step(uint8_t computedField) {
        State.ComputedField = computedField;
        Outcome = RunCalculationStep(State, Context);
        Context.NoSolution = Outcome.NoSolution;
        Context.HintText = Outcome.HintText;
    }
    loan::LoanState State;
    CalculationOutcome Outcome;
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

// 700 weekly years wrap the 16-bit count: no payment exists for that, whatever is computed.
TEST_F(CalculationStepTest, NegativeCountIsNoSolution) {
    for (uint8_t field : {loan::CfPayment, loan::CfPrincipal, loan::CfAnnualRate, loan::CfDeferredPrincipal}) {
        SetUp();
        Loan().PaymentsPerYear = 52;
        Loan().DurationYears = 700;
        State.DurationInPayments = 0;
        const Real6 payment = Loan().Payment;
        Step(field);
        EXPECT_LT(Loan().PaymentCount, 0);
        EXPECT_EQ(Outcome.NoSolution, 1) << int(field);
        EXPECT_EQ(Outcome.HintText.Str(), TooManyPayments) << int(field);
        ASSERT_FALSE(Seen.Markers.empty());
        EXPECT_EQ(Seen.Markers.back(), (ShownMarker{field, 1}));
        EXPECT_EQ(Loan().Payment, payment) << int(field);
    }
}

// The principal lowered below a deferred principal set before: no payment, not a negative one.
TEST_F(CalculationStepTest, DeferredAboveTheAmountFinancedIsNoSolution) {
    for (uint8_t field : {loan::CfPayment, loan::CfBalance}) {
        SetUp();
        Context = Shows();
        Loan().DeferredPrincipal = R(10000.01L);
        const Real6 payment = Loan().Payment;
        Step(field);
        EXPECT_EQ(Outcome.NoSolution, 1) << int(field);
        EXPECT_EQ(Outcome.HintText.Str(), DeferredAboveFinancedHint) << int(field);
        EXPECT_EQ(Loan().Payment, payment) << int(field);
    }
    SetUp();
    Context = Shows();
    Loan().DeferredPrincipal = R(10000);
    Step(loan::CfPayment);
    EXPECT_EQ(Outcome.NoSolution, 0);
    EXPECT_EQ(Loan().Payment, R(100));   // interest only
}

TEST_F(CalculationStepTest, PeriodicRateInTheRecordsArithmetic) {
    loan::LoanRecord loan = MonthlyLoan(0);
    loan.AnnualRate = R(0);
    SetPeriodicRate(loan, {});
    EXPECT_EQ(loan.PeriodicRate.Bytes[0], 0);
    loan.AnnualRate = R(12);
    SetPeriodicRate(loan, {});
    EXPECT_EQ(loan.PeriodicRate, R(0.01L));
    loan.AnnualRate = R(8.5L);
    SetPeriodicRate(loan, {});
    EXPECT_EQ(loan.PeriodicRate, R(RoundToReal6(8.5L * RoundToReal6(0.01L)) / 12));
}

TEST_F(CalculationStepTest, SolvesThePaymentAndMovesOn) {
    Loan().Payment = R(1);
    Step(loan::CfPayment);
    EXPECT_EQ(Loan().Payment, R(888.49L));
    EXPECT_EQ(Loan().PeriodicRate, R(0.01L));
    EXPECT_EQ(Seen.Payments, (std::vector<ShownValue>{{R(888.49L), 2}}));
    EXPECT_EQ(State.BalanceMode, 3);
    EXPECT_EQ(Seen.Markers, (std::vector<ShownMarker>{{loan::CfPayment, 0}}));
    EXPECT_FALSE(Outcome.RateSolved);
    EXPECT_EQ(Outcome.LastKey, 0);
    EXPECT_EQ(Outcome.NoSolution, 0);
}

TEST_F(CalculationStepTest, ComputesNothingWhileNoSolutionIsSet) {
    Context.NoSolution = 1;
    Context.HintText.Set("an earlier hint");
    Loan().Payment = R(1);
    Step(loan::CfPayment);
    EXPECT_EQ(Loan().Payment, R(1));
    EXPECT_EQ(Seen.Markers, (std::vector<ShownMarker>{{loan::CfPayment, 1}}));
    EXPECT_TRUE(Seen.Payments.empty());
    EXPECT_EQ(Outcome.NoSolution, 1);
    EXPECT_EQ(Outcome.HintText.Str(), "an earlier hint");
    EXPECT_EQ(State.BalanceMode, 3);
}

TEST_F(CalculationStepTest, PrincipalShowsTheMarkerAgain) {
    Step(loan::CfPrincipal);
    EXPECT_EQ(Loan().LoanPrincipal, R(10000.02L));
    EXPECT_EQ(Seen.Markers.size(), 2u);
}

TEST_F(CalculationStepTest, DurationIsDerivedFromTheCountAndShown) {
    State.DurationInPayments = 0;
    Loan().Payment = R(500);
    Step(loan::CfDuration);
    EXPECT_EQ(Loan().PaymentCount, 23);
    EXPECT_EQ(Loan().DurationYears, 1);
    EXPECT_EQ(State.DurationInPayments, 1);  // 23 is no whole number of years
    ASSERT_EQ(Seen.Durations.size(), 1u);
    EXPECT_EQ(Seen.Durations[0].Count, 23);
    EXPECT_EQ(Seen.Durations[0].Unit, 1);
}

TEST_F(CalculationStepTest, PaymentTooSmallForTheCountIsNoSolution) {
    Loan().Payment = R(100);
    Step(loan::CfDuration);
    EXPECT_EQ(Outcome.NoSolution, 1);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $100.00");
    EXPECT_EQ(Loan().PaymentCount, 0);
    EXPECT_EQ(Loan().DurationYears, 0);
    EXPECT_EQ(Seen.Markers.back(), (ShownMarker{loan::CfDuration, 1}));

    Context = Shows();
    Loan().DeferredPrincipal = R(5000);
    Loan().Payment = R(80);
    Step(loan::CfDuration);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $100.00");
}

TEST_F(CalculationStepTest, ZeroPaymentIsNoSolutionForTheCountAndTheRate) {
    Loan().Payment = R(0);
    Step(loan::CfDuration);
    EXPECT_EQ(Outcome.NoSolution, 1);
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $100.00");
    EXPECT_EQ(Loan().PaymentCount, 0);
    EXPECT_EQ(Seen.Markers.back(), (ShownMarker{loan::CfDuration, 1}));

    Context = Shows();
    Loan() = MonthlyLoan(10000, 0);
    Step(loan::CfAnnualRate);
    EXPECT_EQ(Outcome.NoSolution, 1);
    EXPECT_EQ(Outcome.RateStatus, AprStatus::CalcError);
    EXPECT_EQ(Outcome.LastKey, 'T');  // the payment field's hot key
    EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $833.32");

    // No amount, no payment: nothing to repay, as before.
    Context = Shows();
    Loan() = MonthlyLoan(0, 0);
    Step(loan::CfDuration);
    EXPECT_EQ(Outcome.NoSolution, 0);
    EXPECT_EQ(Loan().PaymentCount, 0);
}

TEST_F(CalculationStepTest, TooManyPaymentsIsNoSolution) {
    Loan().AnnualRate = R(0);
    Loan().LoanPrincipal = Loan().AmountFinanced = R(1000000);
    Loan().Payment = R(1);
    Step(loan::CfDuration);
    EXPECT_EQ(Outcome.NoSolution, 1);
    EXPECT_EQ(Hint(), TooManyPayments);
}

TEST_F(CalculationStepTest, FailedRateLeavesStatusAndThePaymentHotKey) {
    Loan().Payment = R(833.32L);
    Step(loan::CfAnnualRate);
    EXPECT_TRUE(Outcome.RateSolved);
    EXPECT_EQ(Outcome.RateStatus, AprStatus::CalcError);
    EXPECT_EQ(Outcome.LastKey, 'T');
    EXPECT_EQ(Outcome.NoSolution, 1);

    Context = Shows();
    Loan().Payment = R(888.49L);
    Step(loan::CfAnnualRate);
    EXPECT_EQ(Loan().AnnualRate, R(11.999L));
    EXPECT_TRUE(Outcome.RateSolved);
    EXPECT_EQ(Outcome.RateStatus, AprStatus::Solved);
    EXPECT_EQ(Outcome.LastKey, 0);
}

TEST_F(CalculationStepTest, DeferredPrincipalAndBalanceUseTheDisplaysGiven) {
    Loan().Payment = R(600);
    Step(loan::CfDeferredPrincipal);
    EXPECT_EQ(Loan().DeferredPrincipal, R(3658.78L));
    EXPECT_EQ(Seen.DeferredLines, 1);

    Loan() = MonthlyLoan(10000, 777);
    State.BalancePaymentNumber = 6;
    State.BalanceMode = 3;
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
    EXPECT_EQ(Seen.Principals, (std::vector<ShownValue>{{R(10000.02L), 2}}));
    EXPECT_EQ(Seen.Totals, std::vector<Real6>{R(10000.02L)});
}

// The step computes the loan it is given: the program's own loan, with conventions that change
// every figure (payments in advance, half-yearly compounding, a capitalised long first period), has
// no say in it.
TEST_F(CalculationStepTest, TheProgramsOwnLoanHasNoSayInTheStep) {
    const uint8_t fields[] = {loan::CfPayment, loan::CfPrincipal, loan::CfAnnualRate, loan::CfDuration,
                              loan::CfDeferredPrincipal, loan::CfBalance};
    for (uint8_t field : fields) {
        SetUp();
        Loan().Payment = R(600);
        Step(field);
        const loan::LoanState alone = State;
        const Real6 balance = State.BalanceAtPayment;

        SetUp();
        Loan().Payment = R(600);
        loan::LoanGlobalsState& program = loan::LoanGlobals;
        program.Loan = testsupport::LoanBuilder().Principal(10000).AnnualRate(12).Count(12, 1).LoanDate(1, 1, 2026)
                           .FirstPayment(3, 16, 2026);
        program.Extension.Conventions = {PaymentTiming::StartOfPeriod, 2, OddPeriodTreatment::Capitalised,
                                         DayCountBasis::Thirty360};
        program.ComputedField = loan::CfDuration;
        program.DurationInPayments = 1;
        Step(field);
        loan::ResetLoanGlobals();
        EXPECT_EQ(std::memcmp(&State.Loan, &alone.Loan, sizeof State.Loan), 0) << int(field);
        EXPECT_EQ(State.DurationInPayments, alone.DurationInPayments) << int(field);
        EXPECT_EQ(State.BalanceAtPayment, balance) << int(field);
    }
}

TEST_F(CalculationStepTest, NullDisplaysShowNothing) {
    Loan().Payment = R(600);
    State.ComputedField = loan::CfDeferredPrincipal;
    Context.Display = nullptr;
    RunCalculationStep(State, Context);
    EXPECT_EQ(Loan().DeferredPrincipal, R(3658.78L));
    EXPECT_EQ(Seen.DeferredLines, 0);
    EXPECT_TRUE(Seen.Progress.empty());
}

}  // namespace
}  // namespace kestryn::calc
