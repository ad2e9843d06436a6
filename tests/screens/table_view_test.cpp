// The amortization table, its yearly totals and its chart, opened from the Table menu and worked
// with keys, the wheel (arrow keys) and clicks.
#include <string>

#include "screens/amortization_table.h"
#include "screens/schedule_chart.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

TEST(CentsText, FormatsWholeAndGroupedAmounts) {
    struct Case {
        int64_t Cents;
        bool Grouped;
        const char* Text;
    } cases[] = {
        {0, true, "0.00"},          {5, true, "0.05"},           {-5, true, "-0.05"},
        {100, false, "1.00"},       {123456789, true, "1,234,567.89"}, {123456789, false, "1234567.89"},
        {-100000, true, "-1,000.00"}, {99999, true, "999.99"},
    };
    for (const Case& c : cases) EXPECT_EQ(screens::CentsText(c.Cents, c.Grouped), c.Text) << c.Cents;
}

TEST(BarCells, ScalesToTheLargestYearAndShowsAnyAmount) {
    EXPECT_EQ(screens::BarCells(0, 1000, 56), 0);
    EXPECT_EQ(screens::BarCells(1000, 1000, 56), 56);
    EXPECT_EQ(screens::BarCells(500, 1000, 56), 28);
    EXPECT_EQ(screens::BarCells(1, 1000000, 56), 1);
    EXPECT_EQ(screens::BarCells(-5, 1000, 56), 0);
}

class TableTest : public ProgramTest {
protected:
    // Principal 10000 at 12 % over the given number of payments; the payment is computed.
    void EnterLoan(const std::string& payments, const std::string& deferred = "") {
        Console.Alt('P');
        TypeEnter("10000");
        if (!deferred.empty()) {
            Console.Alt('E');
            TypeEnter(deferred);
        }
        Console.Alt('R');
        TypeEnter("12");
        TypeEnter(payments);
    }
    // Alt+L opens the Table menu; the letter picks the view.
    void OpenTable(char entry) {
        Console.Alt('L');
        Console.Key(uint8_t(entry));
    }
    int FindRow(const std::string& text) const {
        for (int row = 1; row <= 25; ++row)
            if (Row(row).find(text) != std::string::npos) return row;
        return 0;
    }
};

TEST_F(TableTest, ShowsEveryPaymentAndTheTotals) {
    EnterLoan("12");
    OpenTable('A');
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(2).find("Amortization schedule"), std::string::npos);
    // Payment 1: 100.00 interest of 888.49, 9,211.51 still owed.
    EXPECT_EQ(Row(4).substr(0, 20), "     1   01/20/2027 ");
    EXPECT_NE(Row(4).find("888.49"), std::string::npos);
    EXPECT_NE(Row(4).find("100.00"), std::string::npos);
    EXPECT_NE(Row(4).find("9,211.51"), std::string::npos);
    int totals = FindRow(" Totals ");
    ASSERT_EQ(totals, 16);
    EXPECT_NE(Row(15).find("0.00"), std::string::npos);
    EXPECT_NE(Row(totals).find("10,000.00"), std::string::npos);
    EXPECT_EQ(Attr(2, totals), screen::Palette.AttrBright);
}

// The largest sums the limits allow (10,000,000 over 32,767 payments) still stand under their
// headings: a total without room left of it moves to a line of its own, ending in its column.
TEST_F(TableTest, LargeTotalsStayUnderTheirHeadings) {
    for (const char* rate : {"4.5", "99.999"}) {
        for (char view : {'A', 'Y'}) {
            SCOPED_TRACE(std::string(rate) + " " + view);
            StartLikeTheProgram();
            Console.Alt('P');
            TypeEnter("10000000");
            Console.Alt('R');
            TypeEnter(rate);
            TypeEnter("32767");
            OpenTable(view);
            Console.ExtKey(End);
            EXPECT_FALSE(Run());
            const int first = FindRow(" Totals ");
            ASSERT_GT(first, 0);
            // Every amount on the totals lines ends in column 33, 48 or 63, each column once.
            std::string ends;
            for (int row = first; row <= 22 && Attr(2, row) == screen::Palette.AttrBright; ++row) {
                const std::string text = Row(row);
                for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1))
                    ends += std::to_string(at + 3) + " ";
            }
            EXPECT_EQ(ends.size(), 9u) << ends;
            for (const char* end : {"33 ", "48 ", "63 "}) EXPECT_NE(ends.find(end), std::string::npos) << ends;
        }
    }
}

// 9,000 yearly payments from 2027 reach past the year 9999: no table, and the reason on the
// error line.
TEST_F(TableTest, PaymentsAfterTheYear9999AreRefused) {
    Loan().LoanPrincipal = Loan().AmountFinanced = calc::ToReal6(10000);
    Loan().AnnualRate = calc::ToReal6(12);
    Loan().PaymentsPerYear = 1;
    Loan().DurationYears = 9000;
    loan::LoanGlobals.DurationInPayments = 0;
    OpenTable('A');
    EXPECT_FALSE(Run());
    EXPECT_EQ(FindRow("Amortization schedule"), 0);
    EXPECT_NE(Row(25).find("Payment 7974 would fall after the year 9999: no schedule."), std::string::npos) << Row(25);
}

// With the balance computed, the form's figure (the value of the payments still to come) stands
// under its payment, beside the table's own running balance with interest rounded to the cent.
TEST_F(TableTest, TheFormsBalanceStandsUnderItsPayment) {
    EnterLoan("12");
    Console.Alt('G');
    Console.Key('C');
    Console.Key('6');          // the balance
    Console.Alt('N');
    Console.Key(Ctrl('Y'));
    TypeEnter("6");
    OpenTable('A');
    EXPECT_FALSE(Run());
    const int payment6 = FindRow("     6   06/20/2027");
    ASSERT_GT(payment6, 0);
    EXPECT_EQ(Cells(64, payment6, 15), "       5,149.20");
    EXPECT_NE(Row(payment6 + 1).find("Balance after payment 6 on the form"), std::string::npos) << Row(payment6 + 1);
    EXPECT_EQ(Cells(64, payment6 + 1, 15), "       5,149.22");
    EXPECT_EQ(Attr(70, payment6 + 1), screen::Palette.AttrBright);
    EXPECT_EQ(Row(payment6 + 2).substr(0, 6), "     7");
    // The totals still come after the last payment.
    EXPECT_NE(Row(FindRow("    12   12/20/2027") + 1).find(" Totals "), std::string::npos);
}

// A loan with rate changes (as a loan file brings them): a line before the payment each takes
// effect with, the payment worked out again after it, and the rates under the table.
TEST_F(TableTest, RateChangesStandBeforeTheirPayments) {
    EnterLoan("12");
    Console.Alt('G');
    Console.Key('C');
    Console.Key('6');          // the balance after payment 4 is on the form
    Console.Alt('N');
    Console.Key(Ctrl('Y'));
    TypeEnter("4");
    loan::LoanGlobals.Extension.RateChanges = {{{5, 18000}, {9, 6000}}, loan::RateChangeRule::NewPayment};
    OpenTable('A');
    EXPECT_FALSE(Run());
    // 10,000.00 at 1 % a month for 4 payments of 888.49: 10,000 x 1.01^4 - 888.49 x 4.060401 =
    // 6,798.42 owed; at 1.5 % a month over the 8 payments left the payment is
    // 6,798.42 x 0.015 / (1 - 1.015^-8) = 908.16.
    const int payment4 = FindRow("     4   04/20/2027");
    ASSERT_GT(payment4, 0);
    EXPECT_NE(Row(payment4 + 1).find("Balance after payment 4 on the form"), std::string::npos) << Row(payment4 + 1);
    EXPECT_EQ(Row(payment4 + 2).substr(0, 50), "       From payment 5: 18.000 %, payment 908.16   ")
        << Row(payment4 + 2);
    EXPECT_EQ(Attr(10, payment4 + 2), screen::Palette.AttrBright);
    EXPECT_EQ(Row(payment4 + 3).substr(0, 20), "     5   05/20/2027 ");
    EXPECT_NE(Row(payment4 + 3).find("908.16"), std::string::npos) << Row(payment4 + 3);
    EXPECT_NE(Row(payment4 + 3).find("101.98"), std::string::npos) << Row(payment4 + 3);   // 6,798.42 x 1.5 %
    const int payment8 = FindRow("     8   08/20/2027");
    ASSERT_GT(payment8, 0);
    EXPECT_NE(Row(payment8 + 1).find("From payment 9: 6.000 %, payment "), std::string::npos) << Row(payment8 + 1);
    EXPECT_EQ(Row(payment8 + 2).substr(0, 6), "     9");
    EXPECT_NE(Row(FindRow("    12   12/20/2027") + 1).find(" Totals "), std::string::npos);
    EXPECT_GT(FindRow(" Rate 12.000 %, 18.000 % from 5, 6.000 % from 9 (payment worked out again)"), 0);
}

TEST_F(TableTest, EscapeRestoresTheForm) {
    EnterLoan("12");
    OpenTable('A');
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);
    EXPECT_EQ(Cells(13, 17, 6), "888.49");
}

TEST_F(TableTest, PagesThroughALongSchedule) {
    EnterLoan("360");
    OpenTable('A');
    Console.ExtKey(PgDn);
    Console.Wheel(2);
    Console.Wheel(-1);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(4).substr(0, 6), "    21");
    EXPECT_NE(Row(23).find("lines 21-39 of 361"), std::string::npos);
}

TEST_F(TableTest, EndShowsTheTotalsAndHomeTheStart) {
    EnterLoan("360");
    OpenTable('A');
    Console.ExtKey(End);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(22).find(" Totals "), std::string::npos);
    EXPECT_EQ(Row(21).substr(0, 6), "   360");
}

TEST_F(TableTest, ClicksOnTheScrollBarAndTheKeyLine) {
    EnterLoan("360");
    OpenTable('A');
    Console.Click(80, 22);   // the down arrow: one line
    Console.Click(80, 21);   // the bar below the thumb: one page
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(4).substr(0, 6), "    21");
    EXPECT_EQ(Console.Text(80, 22, 1), "\x1f");
}

TEST_F(TableTest, AClickOnCloseReturnsToTheForm) {
    EnterLoan("12");
    OpenTable('A');
    Console.Click(3, 24);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);
}

TEST_F(TableTest, TheBalloonOfADeferredPrincipal) {
    EnterLoan("12", "5000");
    OpenTable('A');
    EXPECT_FALSE(Run());
    EXPECT_NEAR(Value(Loan().Payment), 494.24, 1e-6);
    int balloon = FindRow("of which deferred principal");
    ASSERT_NE(balloon, 0);
    EXPECT_NE(Row(balloon).find("5,000.00"), std::string::npos);
    EXPECT_NE(Row(balloon - 1).find("5,"), std::string::npos);   // the last payment carries it
}

TEST_F(TableTest, YearlyTotalsSumTheCalendarYears) {
    EnterLoan("24");
    OpenTable('Y');
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(2).find("Yearly totals"), std::string::npos);
    // First payment in January 2027: two full years.
    EXPECT_EQ(Row(4).substr(0, 5), " 2027");
    EXPECT_EQ(Row(4).substr(5, 14), std::string(12, ' ') + "12");
    EXPECT_EQ(Row(5).substr(0, 5), " 2028");
    EXPECT_NE(Row(6).find("Totals"), std::string::npos);
    EXPECT_NE(Row(6).find("10,000.00"), std::string::npos);
}

TEST_F(TableTest, TheChartDrawsBarsPerYear) {
    EnterLoan("24");
    OpenTable('C');
    EXPECT_FALSE(Run());
    std::string first = Row(4), second = Row(5);
    EXPECT_EQ(first.substr(1, 4), "2027");
    // Principal in full blocks, then interest in shade; the second year pays less interest.
    EXPECT_EQ(first[7], '\xdb');
    size_t interestFirst = first.find('\xb1'), interestSecond = second.find('\xb1');
    ASSERT_NE(interestFirst, std::string::npos);
    ASSERT_NE(interestSecond, std::string::npos);
    EXPECT_GT(interestSecond, interestFirst);
    // The paid amounts and their heading end in column 78, one blank column before the scroll bar.
    EXPECT_EQ(Cells(75, 3, 5), "Paid ");
    EXPECT_EQ(Cells(73, 4, 7), "648.76 ");
}

TEST_F(TableTest, ViewsSwitchWithLettersAndTab) {
    EnterLoan("24");
    OpenTable('A');
    Console.Key('Y');
    Console.Key(Tab);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(2).find("per year"), std::string::npos);
}

TEST_F(TableTest, NoTableWithoutASolution) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('R');
    TypeEnter("12");
    TypeEnter("12");
    Console.ExtKey(F10);
    Console.Key('C');
    Console.Key('4');   // compute the rate
    Console.Alt('T');
    TypeEnter("833.32");    // less than the principal alone: no rate can do it
    OpenTable('A');
    EXPECT_FALSE(Run());
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_NE(Row(25).find("NO SOLUTION"), std::string::npos);
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);
}

}  // namespace
}  // namespace kestryn::screenstest
