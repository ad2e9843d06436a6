// Table > Home costs..., as a user works it: the costs typed field by field, the whole monthly
// payment and the end of the mortgage insurance shown in the dialog, kept with the loan, and bad
// input refused with the reason.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "calc/schedule.h"
#include "screens/home_costs_dialog.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class HomeCostsTest : public ProgramTest {
protected:
    // 360,000.00 at 6.5 % over 360 payments (the duration follows the rate): payment 2,275.44.
    void EnterHomeLoan() {
        Retype('P', "360000");
        Retype('R', "6.5");
        Console.Key(Ctrl('Y'));
        TypeEnter("360");
    }
    void OpenDialog() {
        Console.Alt('L');
        Console.Key('H');
    }
    // A field of the dialog chosen by its hot key, typed over and left with Tab.
    void Fill(char hotKey, const std::string& text) {
        Console.Alt(hotKey);
        Console.Key(Ctrl('Y'));
        Console.Type(text);
        Console.Key(Tab);
    }
    // 400,000 home, 10 % down, tax 4,800, insurance 1,200, dues 50, mortgage insurance 0.5 %.
    void FillExample() {
        Fill('V', "400000");
        Fill('D', "10%");
        Fill('T', "4800");
        Fill('I', "1200");
        Fill('A', "50");
        Fill('M', "0.5");
    }
    loan::HomeCosts& Home() { return loan::LoanGlobals.Extension.Home; }
};

// The balance of 360,000.00 at 6.5 % paid down by 2,275.44 first at most share % of 400,000.00
// after this payment (interest to the cent, halves up).
int PaymentAtShare(int64_t share) {
    int64_t balance = 36'000'000;
    for (int n = 1; n <= 180; ++n) {
        balance -= 227'544 - (balance * 130 + 12'000) / 24'000;
        if (balance * 100 <= 40'000'000 * share) return n;
    }
    return 180;
}

// (A run that ends mid-dialog leaves it: each look at the dialog opens it again.)
TEST_F(HomeCostsTest, TheDialogShowsTheMonthlyTotalAndKeepsTheCosts) {
    EnterHomeLoan();
    OpenDialog();
    FillExample();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Home costs ")) << Row(5);
    EXPECT_TRUE(ScreenShows("Escrow 500.00 + dues 50.00 + mortgage insurance 150.00"));
    EXPECT_TRUE(ScreenShows("Total a month: 2,975.44 (principal and interest 2,275.44)"));
    const int end = PaymentAtShare(78);
    EXPECT_TRUE(ScreenShows("Mortgage insurance ends after payment " + std::to_string(end) + " ("));
    EXPECT_TRUE(ScreenShows("  " + calc::CentsText(15'000LL * end, true) + " of it in all"));
    // On request at 80 %: sooner.
    OpenDialog();
    FillExample();
    Fill('W', "request80");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Mortgage insurance ends after payment " + std::to_string(PaymentAtShare(80)) + " ("));
    EXPECT_TRUE(loan::LoanGlobals.Extension.Home.IsDefault());
    OpenDialog();
    FillExample();
    Fill('W', "request80");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Amortization schedule")) << Row(25);
    // The schedule gains Escrow, MI and Total: 360,000.00 x 6.5 % / 12 = 1,950.00 of interest first.
    EXPECT_EQ(Row(3).substr(0, 78), "   No.        Date Payment Interest Principal   Balance Escrow     MI    Total");
    EXPECT_EQ(Row(4).substr(0, 78), "     1  01/20/2027 2275.44  1950.00    325.44 359674.56 500.00 150.00  2975.44");
    EXPECT_EQ(Home().HomeValueCents, 40'000'000);
    EXPECT_TRUE(Home().DownInPercent);
    EXPECT_EQ(Home().DownPayment, 10'000);
    EXPECT_EQ(Home().InsuranceRateMilli, 500);
    EXPECT_EQ(Home().InsuranceEnds, loan::MortgageInsuranceEnd::Requested80);
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
    // Opened again, the dialog holds what was kept; Esc changes nothing.
    Console.Key(Esc);
    OpenDialog();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(54, 7, 4), "10% ");
    EXPECT_EQ(Cells(54, 12, 9), "request80");
    OpenDialog();
    Fill('T', "9600");
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Home().PropertyTaxCents, 480'000);
}

TEST_F(HomeCostsTest, BadInputIsRefusedWithTheReasonAndNothingIsKept) {
    EnterHomeLoan();
    const struct {
        char HotKey;
        const char* Text;
        const char* Problem;
    } cases[] = {
        {'D', "400001", "The down payment is more than the home's value."},
        {'D', "101%", "The down payment must be an amount, or a percentage from 0 to 100 (10%)."},
        {'T', "-5", "The property tax must be an amount from 0 to 10,000,000.00."},
        {'A', "1.005", "The association dues must be an amount from 0 to 10,000,000.00."},
        {'M', "11", "The mortgage insurance must be a percentage from 0 to 10, 3 decimals at most."},
        {'W', "someday", "Mortgage insurance ends: type auto78, request80, life or 1 to 32767."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        OpenDialog();
        FillExample();
        Fill(c.HotKey, c.Text);
        Console.Key(Enter);
        EXPECT_FALSE(Run());
        EXPECT_NE(Row(25).find(c.Problem), std::string::npos) << Row(25);
        EXPECT_TRUE(ScreenShows(" Home costs "));
        EXPECT_TRUE(Home().IsDefault());
    }
    // Mortgage insurance at 78 % of no value: the dialog says so.
    OpenDialog();
    Fill('M', "0.5");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("mortgage insurance ending at 78 % or 80 % needs a home value"));
}

// The totals of the schedule add the escrow, the mortgage insurance to its end and the whole
// payments with the dues; from the payment after its end the insurance is 0.
TEST_F(HomeCostsTest, TheScheduleTotalsAddTheHomeCosts) {
    EnterHomeLoan();
    OpenDialog();
    FillExample();
    Console.Key(Enter);
    Console.ExtKey(End);
    EXPECT_FALSE(Run());
    int totals = 0;
    for (int row = 4; row <= 22; ++row)
        if (Row(row).starts_with(" Totals")) totals = row;
    ASSERT_GT(totals, 0);
    // Totals too wide for one line go on the next, each under its column.
    const std::string lines = Row(totals) + Row(totals + 1);
    const int end = PaymentAtShare(78);
    EXPECT_NE(lines.find(" 180,000.00 "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" " + calc::CentsText(15'000LL * end, true) + " "), std::string::npos) << lines;
    // The whole: the payments' total + 360 x (500.00 + 50.00) + the insurance.
    std::string paidText = Row(totals).substr(Row(totals).find_first_of("0123456789"));
    paidText = paidText.substr(0, paidText.find(' '));
    std::erase(paidText, ',');
    const long long paid = std::llround(std::stold(paidText) * 100);
    EXPECT_NE(lines.find(" " + calc::CentsText(paid + 19'800'000 + 15'000LL * end, true)), std::string::npos) << lines;
}

// A text right-aligned in width cells.
std::string Right(const std::string& text, size_t width) { return std::string(width - text.size(), ' ') + text; }

// The yearly totals add the escrow (taxes and home insurance) and the mortgage insurance paid in
// each year: 12 payments a year from 01/20/2027, 500.00 of escrow with each, 150.00 of insurance
// with each up to its end; the totals under their columns. With a rate change as well the rate
// of each year stands beside its payments and the line still holds every column.
TEST_F(HomeCostsTest, TheYearlyTotalsAddTheEscrowAndTheMortgageInsurancePaid) {
    EnterHomeLoan();
    OpenDialog();
    FillExample();
    Console.Key(Enter);
    Console.Key('Y');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(3).substr(0, 78), " Year  Pmts       Paid   Interest  Principal     Balance    Escrow        MI  ");
    const int end = PaymentAtShare(78);
    for (int year = 0; year < 12; ++year) {
        const std::string line = Row(4 + year);
        const int insured = std::clamp(end - 12 * year, 0, 12);
        EXPECT_EQ(line.substr(0, 11), " " + std::to_string(2027 + year) + "    12") << line;
        EXPECT_EQ(line.substr(56, 20), Right(calc::CentsText(50'000 * 12, true), 10) +
                                           Right(calc::CentsText(15'000LL * insured, true), 10))
            << line;
    }
    OpenDialog();
    FillExample();
    Console.Key(Enter);
    Console.Key('Y');
    Console.ExtKey(End);
    EXPECT_FALSE(Run());
    int totals = 0;
    for (int row = 4; row <= 22; ++row)
        if (Row(row).starts_with(" Totals 360")) totals = row;
    ASSERT_GT(totals, 0);
    EXPECT_TRUE(Row(totals).substr(0, 76).ends_with("180,000.00" + Right(calc::CentsText(15'000LL * end, true), 10)))
        << Row(totals);

    StartLikeTheProgram();
    EnterHomeLoan();
    loan::LoanGlobals.Extension.RateChanges.Changes = {{61, 7250}};
    core::Dispatch.SkipCalculation = 0;
    Retype('R', "6.5");
    OpenDialog();
    FillExample();
    Console.Key(Enter);
    Console.Key('Y');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(3).substr(0, 79), " Year  Pmts  Rate %      Paid  Interest Principal    Balance   Escrow       MI ");
    EXPECT_TRUE(Row(4).starts_with(" 2027    12   6.500 ")) << Row(4);
    EXPECT_TRUE(Row(4).substr(0, 79).ends_with(" 6,000.00 1,800.00 ")) << Row(4);
    EXPECT_TRUE(ScreenShows(" From payment 61: 7.250 %, payment 2,435.86"));
}

// With an extra-payment plan as well the columns leave the principal out to fit the line.
TEST_F(HomeCostsTest, WithExtrasTheScheduleStillFitsTheLine) {
    EnterHomeLoan();
    Console.Alt('L');
    Console.Key('E');
    TypeEnter("200");
    Console.Key(Esc);   // the table
    OpenDialog();
    FillExample();
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(3).substr(0, 78), "   No.        Date  Payment  Extra Interest    Balance Escrow     MI     Total");
    EXPECT_EQ(Row(4).substr(0, 78), "     1  01/20/2027 2,475.44 200.00 1,950.00 359,474.56 500.00 150.00  3,175.44");
}

// File > Export schedule as CSV... gains the columns of the kept costs.
TEST_F(HomeCostsTest, TheExportGainsEscrowMortgageInsuranceAndTotal) {
    EnterHomeLoan();
    OpenDialog();
    FillExample();
    Console.Key(Enter);
    Console.Key(Esc);   // the table
    Console.Alt('I');
    Console.Key('E');
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    std::ifstream in(Dir / "SCHEDULE.CSV", std::ios::binary);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    EXPECT_EQ(header, "Number,Date,Payment,Interest,Principal,Balance,Escrow,Mortgage insurance,Total\r");
    EXPECT_TRUE(first.ends_with(",2275.44,1950.00,325.44,359674.56,500.00,150.00,2975.44\r")) << first;
}

TEST_F(HomeCostsTest, TheHelpPageTellsWhenMortgageInsuranceEnds) {
    EnterHomeLoan();
    OpenDialog();
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Homeowners"));
    EXPECT_TRUE(ScreenShows("request80 at 80 %"));
}

// ---- Comparisons > What can I afford... ----------------------------------------------------

// The whole monthly payment of a principal with the example's costs, worked out here: the level
// payment at 6.5 % over 360 months to the cent, escrow 500.00, dues 50.00 and mortgage insurance
// of 0.5 % a year on the principal / 12 (halves up; with 10 % down always insured).
int64_t TotalWithPrincipal(int64_t cents) {
    const long double r = 0.065L / 12;
    const int64_t level = std::llround(static_cast<long double>(cents) * r / (1 - std::pow(1 + r, -360.0L)));
    return level + 50'000 + 5'000 + (cents * 500 * 2 + 1'200'000) / 2'400'000;
}

class AffordabilityTest : public HomeCostsTest {
protected:
    // The loan with the example's costs kept, back on the form.
    void EnterHomeLoanWithCosts() {
        EnterHomeLoan();
        OpenDialog();
        FillExample();
        Console.Key(Enter);
        Console.Key(Esc);
    }
    void OpenAffordability() {
        Console.Alt('A');
        Console.Key('W');
    }
    // The amount after a label of the dialog, in cents; -1 when the label is not shown.
    int64_t CentsAfter(const std::string& label) const {
        for (int row = 1; row <= 25; ++row) {
            const size_t at = Row(row).find(label);
            if (at == std::string::npos) continue;
            std::string text = Row(row).substr(at + label.size());
            text = text.substr(text.find_first_not_of(' '));
            text = text.substr(0, text.find(' '));
            std::erase(text, ',');
            return std::llround(std::stold(text) * 100);
        }
        return -1;
    }
    // The lines under the fields, joined where they break.
    std::string FiguresText() const {
        std::string text;
        for (int row = 11; row <= 17; ++row) {
            std::string line = Cells(11, row, 60);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }
    // The largest principal shown is within the limit, and one cent more is not; the price is
    // the principal / 0.9 to the cent below; the total is the payment at that principal.
    void ExpectLargestWithin(int64_t limitCents) {
        const int64_t principal = CentsAfter("Largest principal:");
        ASSERT_GT(principal, 0) << Row(13);
        EXPECT_LE(TotalWithPrincipal(principal), limitCents);
        EXPECT_GT(TotalWithPrincipal(principal + 1), limitCents);
        EXPECT_TRUE(ScreenShows("Highest price:       " + calc::CentsText(principal * 10 / 9, true) + " with 10 % down"));
        EXPECT_TRUE(ScreenShows("Total a month:       " + calc::CentsText(TotalWithPrincipal(principal), true) +
                                " of at most " + calc::CentsText(limitCents, true)));
    }
};

// A budget of 3,000 a month; then an income of 10,000 with 500 of other debts (28 % of it,
// 2,800, binds before 36 % less the debts, 3,100); then ratios of 31/36 with debts of 1,000 (the
// total ratio's 2,600 binds). The field of the income is chosen with a click. The loan is kept.
TEST_F(AffordabilityTest, ABudgetOrAnIncomeBuysTheLargestPrincipalOneCentMorePassesTheLimit) {
    EnterHomeLoanWithCosts();
    OpenAffordability();
    Fill('B', "3000");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" What can I afford ")) << Row(5);
    EXPECT_TRUE(ScreenShows("At 6.5 % over 360 payments, with the home costs:"));
    EXPECT_EQ(Cells(54, 9, 5), "28/36");
    ExpectLargestWithin(300'000);
    EXPECT_TRUE(ScreenShows("Limit that binds:    the budget"));

    OpenAffordability();
    Console.Click(14, 7);   // the income's label
    Console.Key(Ctrl('Y'));
    Console.Type("10000");
    Console.Key(Enter);
    Console.Type("500");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    ExpectLargestWithin(280'000);
    EXPECT_TRUE(ScreenShows("Limit that binds:    the housing ratio, 28 % of the income"));

    OpenAffordability();
    Fill('I', "10000");
    Fill('D', "1000");
    Fill('R', "31/36");
    EXPECT_FALSE(Run());
    ExpectLargestWithin(260'000);
    EXPECT_TRUE(ScreenShows("Limit that binds:    the total ratio, 36 % less the debts"));
    // Both a budget and an income: the smaller limit.
    OpenAffordability();
    Fill('B', "2700");
    Fill('I', "10000");
    EXPECT_FALSE(Run());
    ExpectLargestWithin(270'000);
    EXPECT_TRUE(ScreenShows("Limit that binds:    the budget"));
    EXPECT_EQ(Value(Loan().LoanPrincipal), 360000);
    // Esc closes it.
    StartLikeTheProgram();
    EnterHomeLoan();
    OpenAffordability();
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows(" What can I afford "));
    EXPECT_TRUE(ScreenShows("Loan Company:"));
}

TEST_F(AffordabilityTest, BadLimitsSayWhatIsWrong) {
    EnterHomeLoanWithCosts();
    const struct {
        char HotKey;
        const char* Text;
        const char* Problem;
    } refused[] = {
        {'B', "3,000x", "The budget must be an amount from 0 to 10,000,000.00."},
        {'I', "-1", "The income must be an amount from 0 to 10,000,000.00."},
        {'D', "1.001", "The other debts must be an amount from 0 to 10,000,000.00."},
        {'R', "28", "The ratios are two percentages above 0 and at most 100: housing/total, 28/36."},
        {'R', "28/101", "The ratios are two percentages above 0 and at most 100: housing/total, 28/36."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Text);
        OpenAffordability();
        Fill(c.HotKey, c.Text);
        Console.Alt(c.HotKey);
        Console.Key(Enter);   // refused: the field stays, the message says why
        EXPECT_FALSE(Run());
        EXPECT_NE(Row(25).find(c.Problem), std::string::npos) << Row(25);
        EXPECT_NE(FiguresText().find(c.Problem), std::string::npos) << FiguresText();
    }
    // Sound fields that allow nothing, said in the dialog.
    const struct {
        const char* Budget;
        const char* Income;
        const char* Debts;
        const char* Problem;
    } unanswered[] = {
        {"", "", "", "Affordability needs a monthly housing budget or a gross monthly income."},
        {"500", "", "", "The budget's limit (500.00) is below the taxes, insurance and dues alone (550.00)."},
        {"", "", "400", "The other debts count with an income: type the gross monthly income too."},
        {"", "1000", "400", "The other debts (400.00) take more than the total ratio allows (360.00)."},
    };
    for (const auto& c : unanswered) {
        SCOPED_TRACE(c.Problem);
        OpenAffordability();
        Fill('B', c.Budget);
        Fill('I', c.Income);
        Fill('D', c.Debts);
        EXPECT_FALSE(Run());
        EXPECT_NE(FiguresText().find(c.Problem), std::string::npos) << FiguresText();
        EXPECT_EQ(CentsAfter("Largest principal:"), -1);
    }
    // Without home costs the principal alone buys the price.
    StartLikeTheProgram();
    EnterHomeLoan();
    OpenAffordability();
    Fill('B', "2275.44");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("At 6.5 % over 360 payments, without home costs:"));
    EXPECT_EQ(CentsAfter("Largest principal:"), CentsAfter("Highest price:"));
    EXPECT_GE(CentsAfter("Largest principal:"), 36'000'000);
}

TEST_F(AffordabilityTest, TheHelpPageSaysHowTheLimitIsSet) {
    EnterHomeLoan();
    OpenAffordability();
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("How much home a budget buys"));
    EXPECT_TRUE(ScreenShows("(28 % for housing, 36 % with the other debts"));
}

}  // namespace
}  // namespace kestryn::screenstest
