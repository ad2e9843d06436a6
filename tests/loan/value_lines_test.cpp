// The value lines of the main form and the NO SOLUTION marker, drawn directly and as the engine
// display that the engine's solvers and calculation step show their results through.
#include "calc/apr_solver.h"
#include "calc/calculation_step.h"
#include "calc/deferred_solver.h"
#include "calc/payment.h"
#include "calc/principal_solver.h"
#include "loan/form_colours.h"
#include "loan/main_form.h"
#include "loan/value_lines.h"
#include "platform/test_console.h"
#include "screen/video.h"
#include "tests/support/loan_builder.h"

#include <gtest/gtest.h>

#include <string>


namespace kestryn::loan {
namespace {

using calc::Extended;
using calc::Real6;

Real6 R(Extended x) { return calc::ToReal6(x); }

class ValueLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLoanGlobals();
        screen::ResetVideoState();
        screen::InitVideo();
        SetFormColours();
        Context.Display = &MainFormDisplay();
    }
    // A monthly loan of 10,000.00 at 12 % a year over 12 payments.
    static LoanRecord MonthlyLoan(Extended payment) {
        return testsupport::LoanBuilder().Principal(10000).Payment(payment).AnnualRate(12).PeriodicRate(0.01L).Count(12, 1);
    }
    const screen::PaletteSet& P() const { return screen::Palette; }

    platform::TestConsole Console;
    calc::SolveContext Context;
};

TEST_F(ValueLinesTest, DurationLineRechecksItsUnitOnlyWhenAsked) {
    uint8_t recheck = 1, unit = 0;
    ShowDuration(recheck, 1, 18, 12, unit);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(recheck, 0);
    EXPECT_EQ(Console.Text(23, 15, 13), "payments: 18 ");
    ShowDuration(recheck, 2, 24, 12, unit);
    EXPECT_EQ(unit, 1);  // recheck clear: left as it was
    recheck = 1;
    ShowDuration(recheck, 2, 24, 12, unit);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(Console.Text(23, 15, 14), "years:    2   ");
}

TEST_F(ValueLinesTest, ValueLinesBlankTheOldValueFirst) {
    ShowPayment(R(123456.78L), 2);
    ShowPayment(R(5), 0);
    EXPECT_EQ(Console.Text(13, 17, 14), "5             ");
    ShowAnnualRate(R(11.999L), 3);
    EXPECT_EQ(Console.Text(31, 14, 7), "11.999 ");
    ShowPrincipal(R(10000.02L), 2);
    EXPECT_EQ(Console.Text(20, 11, 9), "10000.02 ");
}

TEST_F(ValueLinesTest, TheEngineShowsTheTotalLineOnTheForm) {
    LoanRecord loan = MonthlyLoan(0);
    loan.LoanPoints = R(2.5L);
    loan.AdditionalCosts = R(300);
    calc::ComputeAmountFinanced(loan, &MainFormDisplay());
    EXPECT_EQ(Console.Text(41, 11, 22), TotalFinancedLabel);
    EXPECT_EQ(Console.Text(63, 11, 13), " $10550.00   ");

    loan.AdditionalCosts = R(0);   // summing alone leaves the screen
    calc::SumAmountFinanced(loan);
    EXPECT_EQ(Console.Text(63, 11, 13), " $10550.00   ");
}

TEST_F(ValueLinesTest, TheEngineShowsASolvedPrincipalOrNothingBeyondTheLimit) {
    LoanRecord loan = MonthlyLoan(888.49L);
    loan.AdditionalCosts = R(300);
    loan.LoanPoints = R(2.5L);
    calc::ComputePrincipal(loan, {}, true, Context);
    EXPECT_EQ(Console.Text(20, 11, 8), "9463.43 ");
    EXPECT_EQ(Console.Text(65, 11, 9), "10000.02 ");

    loan = MonthlyLoan(900000);
    screen::WriteAt(1, 11, P().AttrNormal, std::string(80, ' '));
    calc::ComputePrincipal(loan, {}, true, Context);
    EXPECT_EQ(Context.NoSolution, 1);
    EXPECT_EQ(Console.RowText(11), std::string(80, ' '));
}

TEST_F(ValueLinesTest, SearchesShowTheirProgressUnlessAMessageMustStay) {
    Real6 rate, annualRate, interest;
    uint8_t decimals = 0;
    calc::AprStatus status = calc::AprStatus::Solved;
    calc::SolveAnnualRate(rate, annualRate, decimals, R(888.49L), R(10000), R(0), interest, 12, 12, " $", status,
                          true, {}, Context);
    EXPECT_EQ(Console.Text(31, 14, 7), "11.999 ");
    EXPECT_NE(Console.RowText(25).find(calc::ComputingAprMessage), std::string::npos);

    LoanRecord loan = MonthlyLoan(600);
    calc::SolveDeferredPrincipal(loan, {}, Context);
    EXPECT_NE(Console.RowText(25).find(calc::ComputingDeferredMessage), std::string::npos);

    screen::WriteAt(1, 25, P().AttrNormal, std::string(80, ' '));
    Context.KeepMessage = 1;
    calc::SolveAnnualRate(rate, annualRate, decimals, R(888.49L), R(10000), R(0), interest, 12, 12, " $", status,
                          true, {}, Context);
    loan = MonthlyLoan(600);
    calc::SolveDeferredPrincipal(loan, {}, Context);
    EXPECT_EQ(Console.RowText(25), std::string(80, ' '));
}

TEST_F(ValueLinesTest, TheCalculationStepShowsItsResultsOnTheForm) {
    LoanGlobals.Loan = MonthlyLoan(1);
    LoanGlobals.ComputedField = CfPayment;
    calc::RunCalculationStep(LoanGlobals, Context);
    EXPECT_EQ(Console.Text(13, 17, 6), "888.49");

    LoanGlobals.Loan = MonthlyLoan(500);
    LoanGlobals.ComputedField = CfDuration;
    LoanGlobals.DurationInPayments = 0;
    calc::RunCalculationStep(LoanGlobals, Context);
    EXPECT_EQ(Console.Text(23, 15, 13), "payments: 23 ");

    // 888.49 over 12 payments supports 10,000.02 with nothing deferred, and the search takes it.
    LoanGlobals.Loan = MonthlyLoan(888.49L);
    LoanGlobals.ComputedField = CfDeferredPrincipal;
    calc::RunCalculationStep(LoanGlobals, Context);
    EXPECT_EQ(Console.Text(20, 11, 8), "10000.02");
    EXPECT_EQ(Console.Text(65, 11, 8), "10000.02");
    EXPECT_EQ(Console.Text(62, 13, 4), "0.00");

    LoanGlobals.Loan = MonthlyLoan(833.32L);
    LoanGlobals.ComputedField = CfAnnualRate;
    const calc::CalculationOutcome outcome = calc::RunCalculationStep(LoanGlobals, Context);
    EXPECT_EQ(outcome.NoSolution, 1);
    EXPECT_EQ(Console.Text(31, 14, 13), " NO SOLUTION ");
    EXPECT_EQ(Console.Text(45, 23, 21), "F4=\"NO SOLUTION\" Hint");
}

TEST_F(ValueLinesTest, NoSolutionMarkerAndHint) {
    const std::pair<uint8_t, std::pair<int, int>> places[] = {
        {4, {20, 11}}, {7, {62, 13}}, {8, {31, 14}}, {9, {33, 15}}, {11, {13, 17}}, {14, {58, 17}}};
    for (auto [code, at] : places) {
        ShowNoSolution(code, 1);
        EXPECT_EQ(Console.Text(at.first, at.second, 13), " NO SOLUTION ") << int(code);
        EXPECT_EQ(Console.AttrAt(at.first, at.second), P().AttrError) << int(code);
    }
    EXPECT_EQ(Console.Text(45, 23, 21), "F4=\"NO SOLUTION\" Hint");
    EXPECT_EQ(Console.AttrAt(45, 23), P().AttrHotKey);
    EXPECT_EQ(Console.AttrAt(46, 23), P().AttrHotKey);
    EXPECT_EQ(Console.AttrAt(47, 23), P().AttrBright);

    ShowNoSolution(11, 0);
    EXPECT_EQ(Console.Text(45, 23, 21), std::string(21, ' '));
    EXPECT_EQ(Console.AttrAt(45, 23), P().AttrNormal);
    EXPECT_EQ(Console.Text(13, 17, 13), " NO SOLUTION ");   // the next value display overwrites it
}

}  // namespace
}  // namespace kestryn::loan
