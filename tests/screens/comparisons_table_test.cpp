// The comparison table: payments for principals stepped by the principal increment and rates
// stepped by the APR increment, the loan in the centre.
#include <string>

#include "base/real6.h"
#include "screen/conversions.h"
#include "screens/comparisons.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class ComparisonsTest : public ProgramTest {
protected:
    // Alt+A opens the Comparisons menu; T shows the table with the increments as they are.
    void OpenTable() {
        Console.Alt('A');
        Console.Key('T');
    }
    static constexpr int CentreRow = 6 + screens::ComparisonRows / 2;
    static constexpr int CentreColumn = 16 + 2 * 13;
    static constexpr int LoanLineRow = 6 + screens::ComparisonRows + 1;
};

TEST_F(ComparisonsTest, TheLoanIsInTheCentreAndHighlighted) {
    EnterFirstLoan();
    OpenTable();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(1, CentreRow, 14), "     10,000.00");
    EXPECT_EQ(Cells(CentreColumn, CentreRow, 13), "       888.49");
    EXPECT_EQ(Attr(CentreColumn + 8, CentreRow), screen::Palette.AttrSelect);
    EXPECT_NE(Cells(CentreColumn, 4, 13).find("12.000 %"), std::string::npos);
    // One principal increment (1,000.00) above and one APR increment (0.125) to the right.
    EXPECT_EQ(Cells(1, CentreRow + 1, 14), "     11,000.00");
    EXPECT_NE(Cells(CentreColumn + 13, 4, 13).find("12.125 %"), std::string::npos);
}

// Every amount of the table is written one way, with thousands separators, and one payment is
// not "1 payments".
TEST_F(ComparisonsTest, AmountsAreGroupedAlike) {
    Console.Alt('P');
    TypeEnter("100000");
    Console.Alt('R');
    TypeEnter("12");
    TypeEnter("1");
    OpenTable();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(1, CentreRow, 14), "    100,000.00");
    EXPECT_EQ(Cells(CentreColumn, CentreRow, 13), "   101,000.00");
    EXPECT_NE(Row(3).find(" 1 payment, Monthly"), std::string::npos) << Row(3);
    EXPECT_NE(Row(LoanLineRow).find("payment 101,000.00"), std::string::npos) << Row(LoanLineRow);
}

// The line above the table names the steps, the number of payments and the schedule in full,
// also with the widest values.
TEST_F(ComparisonsTest, TheStepsLineFitsTheScreen) {
    settings::ComparisonSettingsRecord& c = core::Dispatch.ComparisonSettings;
    c.PrincipalIncrement = calc::ToReal6(1000000.0L);
    c.AprIncrement = calc::ToReal6(10.0L);
    Console.Alt('D');
    Console.Key(Ctrl('Y'));
    TypeEnter("32767");
    Console.Alt('S');
    Console.ExtKey(Down);   // Semimonthly, after Monthly
    Console.Key(Enter);
    OpenTable();
    EXPECT_FALSE(Run());
    const std::string line = Row(3);
    for (const char* part : {"1,000,000.00", "10.000 %", "32767 payments", "Semimonthly"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
}

TEST_F(ComparisonsTest, CellsArePaymentsOfTheLoanWithThatPrincipalAndRate) {
    EnterFirstLoan();
    OpenTable();
    EXPECT_FALSE(Run());
    calc::Real6 expected = screens::ComparisonPayment(Loan(), 11000.0L, 12.125L);
    EXPECT_EQ(Cells(CentreColumn + 13, CentreRow + 1, 13),
              std::string(13 - screen::RealToText(expected, 1, 2).size(), ' ') + screen::RealToText(expected, 1, 2));
    // 11,000.00 at 12.125 % over 12 months.
    EXPECT_NEAR(Value(expected), 977.98, 0.005);
}

TEST_F(ComparisonsTest, KeysMoveTheTableAndHomeBringsTheLoanBack) {
    EnterFirstLoan();
    OpenTable();
    Console.ExtKey(Down);
    Console.ExtKey(Right);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(1, CentreRow, 14), "     11,000.00");
    EXPECT_NE(Cells(CentreColumn, 4, 13).find("12.125 %"), std::string::npos);
}

TEST_F(ComparisonsTest, HomeCentresTheLoanAgain) {
    EnterFirstLoan();
    OpenTable();
    Console.ExtKey(PgDn);
    Console.ExtKey(Home);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(CentreColumn, CentreRow, 13), "       888.49");
}

TEST_F(ComparisonsTest, NoNegativePrincipals) {
    Console.Alt('P');
    TypeEnter("2000");
    Console.Alt('R');
    TypeEnter("12");
    TypeEnter("12");
    OpenTable();
    Console.ExtKey(Up);
    EXPECT_FALSE(Run());
    // The loan stays centred; the rows above a principal of 0 are empty, and Up goes no further.
    EXPECT_EQ(Cells(1, CentreRow, 14), "      2,000.00");
    EXPECT_EQ(Cells(1, CentreRow - 2, 14), "          0.00");
    EXPECT_EQ(Cells(1, CentreRow - 3, 80), std::string(80, ' '));
}

// Without a solution the rate (or whatever is computed) is not the user's: no table of payments
// around it, but the reason on the message line.
TEST_F(ComparisonsTest, NoTableForALoanWithoutSolution) {
    EnterFirstLoan();
    Compute('4');            // compute the rate
    Retype('T', "833.32");   // less than 12 payments of 10,000 without interest
    OpenTable();
    EXPECT_FALSE(Run());
    ASSERT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_FALSE(ScreenShows("Your loan:"));
    EXPECT_TRUE(ScreenShows("Loan Company:"));
    EXPECT_NE(Row(25).find("NO SOLUTION"), std::string::npos) << Row(25);
}

TEST_F(ComparisonsTest, EnterInTheIncrementsDialogShowsTheTable) {
    EnterFirstLoan();
    Console.Alt('A');
    Console.Key('P');            // Payment by principal and APR...
    Console.Key(Ctrl('Y'));             // Ctrl+Y clears the field
    Console.Type("500");         // principal increment 500
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(1, CentreRow + 1, 14), "     10,500.00");
}

TEST_F(ComparisonsTest, EscapeReturnsToTheForm) {
    EnterFirstLoan();
    OpenTable();
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);
}

}  // namespace
}  // namespace kestryn::screenstest
