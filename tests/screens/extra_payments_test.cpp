// Table > Extra payments..., the table with the plan and its summary lines, the APR with costs, the
// export with extras, and Comparisons > Compare with a loan file..., as a user works them.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loan/loan_file.h"
#include "screens/amortization_table.h"
#include "screens/extra_payments_dialog.h"
#include "screens/loan_comparison_screen.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

// Works the program through queued keys. The helpers only fill the queue; the screen and the plan
// change when Run() works it off, so checks come after it. A later Run() in the same test goes on
// from the state the earlier one left.
class ExtraPaymentsTest : public ProgramTest {
protected:
    // Alt with the letter goes to the field and Ctrl+Y empties it, so the value replaces what
    // stood there instead of being added to it.
    void EnterField(char field, const std::string& value) {
        Console.Alt(uint8_t(field));
        Console.Key(Ctrl('Y'));
        TypeEnter(value);
    }
    // 200,000.00 at 6.5 % over 360 payments (the duration follows the rate): payment 1,264.14.
    void EnterMortgage() {
        EnterField('P', "200000");
        EnterField('R', "6.5");
        Console.Key(Ctrl('Y'));
        TypeEnter("360");
    }
    void OpenDialog() {
        Console.Alt('L');
        Console.Key('E');
    }
    // Gives the first matching row, counted from 1. The result 0 is no row, so a caller must check
    // it before using it with Row().
    int FindRow(const std::string& text) const {
        for (int row = 1; row <= 25; ++row)
            if (Row(row).find(text) != std::string::npos) return row;
        return 0;
    }
    // A reference to the running program's own plan, not a copy: it shows the changes of each
    // further Run().
    loan::ExtraPaymentPlan& Plan() { return loan::LoanGlobals.Extension.Extras; }
    // A plan of 100.00 with every payment, then the dialog again with "5000" as a lump sum.
    void PlanOf100ThenALumpSumWithoutItsPayment() {
        EnterMortgage();
        OpenDialog();
        TypeEnter("100");
        // Accepting the plan shows the table; Esc leaves it for the form, where the menu can be
        // opened again.
        Console.Key(Esc);
        OpenDialog();
        // Inside the dialog Alt+L goes to the lump sums, while on the form the same key opens the
        // Table menu. The entry lacks its "@payment", so Enter does not accept it.
        Console.Alt('L');
        TypeEnter("5000");
    }
};

TEST_F(ExtraPaymentsTest, AnExtraShowsInTheTableWithWhatItSaves) {
    EnterMortgage();
    OpenDialog();
    TypeEnter("200");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Plan().ExtraCents, 20000);
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
    EXPECT_NE(Row(2).find("Amortization schedule"), std::string::npos);
    EXPECT_EQ(Row(3).substr(0, std::string("   No.        Date     Payment     Extra    Interest ").size()), "   No.        Date     Payment     Extra    Interest ");
    // The payment column includes the extra: 1,264.14 + 200.00 = 1,464.14. The interest is one
    // month on the full principal, 200,000.00 * 6.5 % / 12 = 1,083.33.
    EXPECT_EQ(Row(4).substr(0, std::string("     1  01/20/2027    1,464.14    200.00    1,083.33").size()), "     1  01/20/2027    1,464.14    200.00    1,083.33");
    // Of 360 payments 110 fall away, which leaves 250. The last is 249 months after 01/20/2027, on
    // 10/20/2047.
    EXPECT_EQ(Row(22), " Extras: paid off 10/20/2047, 110 payments and 90,074.66 interest saved         ");
    EXPECT_NE(Row(23).find("250 payments, total interest 165,011.16"), std::string::npos) << Row(23);
}

// The mortgage's balance after payment number with an extra every payment, by hand: a running
// balance in cents, interest rounded half to even.
int64_t MortgageBalanceByHand(int64_t extraCents, int number) {
    int64_t balance = 20000000;
    for (int n = 1; n <= number && balance > 0; ++n) {
        const int64_t interest = int64_t(std::nearbyint(static_cast<long double>(balance) * 0.065L / 12));
        balance -= std::min(balance, 126414 - interest + extraCents);
    }
    return balance;
}

// With the balance computed, the form's balance is the schedule's under the plan, from when the
// plan is accepted.
TEST_F(ExtraPaymentsTest, TheComputedBalanceFollowsThePlan) {
    EnterMortgage();
    Console.Alt('G');
    Console.Key('C');
    Console.Key('6');   // the balance
    Console.Alt('N');
    Console.Key(Ctrl('Y'));
    TypeEnter("60");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(58, 17, 9), "187222.54");   // the value of the payments still to come
    OpenDialog();
    TypeEnter("200");
    Console.Key(Esc);   // the table
    EXPECT_FALSE(Run());
    const int64_t balance = MortgageBalanceByHand(20000, 60);
    EXPECT_EQ(balance, 17308693);
    EXPECT_EQ(Cells(58, 17, 9), screens::CentsText(balance, false));
    // The help of the field says so.
    Console.Alt('N');
    Console.ExtKey(F1);
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("With extra payments (Table > Extra payments...) the balance is the"));
}

TEST_F(ExtraPaymentsTest, TheTotalsAddTheExtras) {
    EnterMortgage();
    OpenDialog();
    TypeEnter("200");
    // The totals follow the last payment, so the table has to be moved to its end.
    Console.ExtKey(End);
    EXPECT_FALSE(Run());
    const int totals = FindRow(" Totals ");
    ASSERT_EQ(totals, 21);
    // Payment 250 clears what is left of the balance and carries no extra of its own.
    EXPECT_NE(Row(totals).find("49,800.00"), std::string::npos) << Row(totals);   // 249 extras of 200.00
    EXPECT_EQ(Row(totals - 1).substr(0, std::string("   250").size()), "   250");
}

// The solved extra is the one the engine finds; the dialog opens again on the plan.
TEST_F(ExtraPaymentsTest, PayOffWithinAPaymentCount) {
    EnterMortgage();
    OpenDialog();
    Console.Alt('W');
    TypeEnter("240");
    Console.Key(Esc);   // the table
    OpenDialog();
    EXPECT_FALSE(Run());
    // The count of 240 was turned into an amount in cents, the same 227.01 that the reopened
    // dialog shows.
    EXPECT_EQ(Plan().ExtraCents, 22701);
    EXPECT_EQ(Cells(50, 7, 6), "227.01");
    EXPECT_EQ(Cells(50, 13, 6), "      ");   // the count is not kept: the plan is the extra
}

TEST_F(ExtraPaymentsTest, PayOffByADate) {
    EnterMortgage();
    OpenDialog();
    Console.Alt('D');
    // January 2046 is 19 years, or 228 months, after payment 1, which makes it payment 229.
    TypeEnter("01/20/2046");   // payment 229
    EXPECT_FALSE(Run());
    // The same goal given as a payment count, solved by a direct call. Both ways must come to the
    // same extra, so no amount has to be written into the test.
    const screens::ExtraPaymentsForm form{"", "1", "0", "", "229", ""};
    loan::ExtraPaymentPlan expected;
    std::string note;
    ASSERT_EQ(screens::PlanOfForm(form, Loan(), expected, note), "");
    EXPECT_EQ(note, "The smallest extra that pays off within 229 payments: " +
                        screens::CentsText(expected.ExtraCents, true) + ".");
    EXPECT_EQ(Plan().ExtraCents, expected.ExtraCents);
    EXPECT_NE(Row(22).find("paid off 01/20/2046"), std::string::npos) << Row(22);
}

// One payment is counted in the singular, in the solved extra's note and in the summary line.
TEST_F(ExtraPaymentsTest, OnePaymentIsCountedInTheSingular) {
    EnterMortgage();
    // The direct calls below need the mortgage in Loan(), and the keys take effect only through
    // Run().
    EXPECT_FALSE(Run());
    // The two ends of the range: paying off within 1 payment saves 359, within 359 saves 1. So the
    // singular falls in the note in one case and in the summary in the other.
    const struct {
        const char* Within;
        const char* Note;     // the start of the solved extra's note
        const char* Saved;    // in the summary line
    } cases[] = {
        {"1", "The smallest extra that pays off within 1 payment: ", ", 359 payments and "},
        {"359", "The smallest extra that pays off within 359 payments: ", ", 1 payment and "},
    };
    for (const auto& c : cases) {
        const screens::ExtraPaymentsForm form{"", "1", "0", "", c.Within, ""};
        loan::ExtraPaymentPlan plan;
        std::string note;
        ASSERT_EQ(screens::PlanOfForm(form, Loan(), plan, note), "");
        EXPECT_EQ(note.substr(0, std::string(c.Note).size()), c.Note) << note;
        const std::vector<std::string> lines = screens::TableSummaryLines(Loan(), plan);
        // A plan alone gives one line; a loan with costs would have another for its APR.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.Saved), std::string::npos) << lines[0];
    }
}

// The summary line under the table fits the 80 columns with the largest figures: 32,766 payments
// and tens of billions of interest saved, in the longest date format.
TEST_F(ExtraPaymentsTest, TheSummaryLineFitsWithTheLargestFigures) {
    EnterField('P', "10000000");
    EnterField('R', "99.999");
    Console.Key(Ctrl('Y'));
    TypeEnter("32767");
    EXPECT_FALSE(Run());
    loan::LoanRecord loan = Loan();
    loan.DateFormat = 2;
    loan::ExtraPaymentPlan plan;
    plan.Lumps = {{1000000000, 1}};
    const std::vector<std::string> lines = screens::TableSummaryLines(loan, plan);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" 32766 payments and "), std::string::npos) << lines[0];
    EXPECT_LE(lines[0].size(), 80u) << lines[0];
}

// Large extras and lump sums: every amount of a payment line stands apart from its neighbours
// and ends under its heading, grouped while the line holds that.
struct LargePlan {
    const char* Name;
    const char* Principal;
    char Field;         // the dialog's field: Within or Lump sums
    const char* Entry;
    int Payment;        // the payment whose line is checked
    const char* Extra;  // as it shows in that line
};

// GoogleTest finds this by its name and prints the case's name in messages; without it the struct
// would be shown as raw bytes.
void PrintTo(const LargePlan& plan, std::ostream* out) { *out << plan.Name; }

// WithParamInterface adds just the parameter. TestWithParam would bring a second Test base beside
// the one the fixture already has.
class LargePlanTest : public ExtraPaymentsTest, public ::testing::WithParamInterface<LargePlan> {};

TEST_P(LargePlanTest, AmountsStayApartUnderTheirHeadings) {
    const LargePlan& c = GetParam();
    // Collects the position of the last character of each word: "ab  c" gives 1 and 4. Headings
    // and amounts are aligned on the right, so equal lists mean that each amount ends under its
    // heading, and two amounts run together would make the list shorter.
    auto ends = [](const std::string& line) {
        std::vector<size_t> result;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) result.push_back(i);
        return result;
    };
    EnterField('P', c.Principal);
    EnterField('R', "6.5");
    Console.Key(Ctrl('Y'));
    TypeEnter("360");
    OpenDialog();
    Console.Alt(uint8_t(c.Field));
    TypeEnter(c.Entry);
    EXPECT_FALSE(Run());
    const std::string heading = Row(3).substr(0, 79);
    // Payment 1 is on row 4, so payment n is on row 3 + n. This holds only while the table is on
    // its first page, so the cases must use early payments.
    const std::string line = Row(3 + c.Payment).substr(0, 79);
    EXPECT_NE(line.find(" " + std::string(c.Extra) + " "), std::string::npos) << line;
    EXPECT_EQ(ends(line), ends(heading)) << heading << "\n" << line;
}

// Paying off with payment 1 takes an extra of the principal less what that payment repays:
// 200,000.00 - (1,264.14 - 1,083.33) = 199,819.19. The last case has an amount too wide for
// separators, which is then written without them. The names become parts of test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(ExtraPaymentsTest, LargePlanTest,
                         ::testing::Values(LargePlan{"PaidOffWithTheFirst", "200000", 'W', "1", 1, "199,819.19"},
                                           LargePlan{"ALumpSumOf150000", "200000", 'L', "150000@12", 12, "150,000.00"},
                                           LargePlan{"TooWideToGroup", "9000000", 'L', "8000000@2", 2,
                                                     "8000000.00"}),
                         [](const ::testing::TestParamInfo<LargePlan>& info) { return std::string(info.param.Name); });

TEST_F(ExtraPaymentsTest, WrongEntriesAreRefused) {
    PlanOf100ThenALumpSumWithoutItsPayment();
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("Type each lump sum as amount@payment number"), std::string::npos) << Row(25);
    EXPECT_EQ(Cells(11, 6, 1), "\xda");   // the dialog is still open
}

TEST_F(ExtraPaymentsTest, EscapeKeepsThePlan) {
    PlanOf100ThenALumpSumWithoutItsPayment();
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Plan().ExtraCents, 10000);
    EXPECT_TRUE(Plan().Lumps.empty());
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);

    struct Case {
        screens::ExtraPaymentsForm Form;
        const char* Problem;
    } cases[] = {
        {{"12.345", "1", "0", "", "", ""}, "The extra must be an amount"},
        {{"1e3", "1", "0", "", "", ""}, "The extra must be an amount"},
        {{"100", "0", "0", "", "", ""}, "The first payment with the extra"},
        {{"100", "5", "4", "", "", ""}, "The last payment with the extra"},
        {{"", "1", "0", "5000@0", "", ""}, "Type each lump sum"},
        {{"", "1", "0", "", "360", ""}, "The loan is paid off in 360 payments"},
        {{"", "1", "0", "", "", "31/31/2040"}, "Not a date"},
        {{"", "1", "0", "", "", "01/01/2020"}, "The first payment falls after that date."},
    };
    for (const Case& c : cases) {
        loan::ExtraPaymentPlan plan = Plan();
        std::string note;
        EXPECT_EQ(screens::PlanOfForm(c.Form, Loan(), plan, note).find(c.Problem), 0u) << c.Problem;
        EXPECT_EQ(plan, Plan()) << c.Problem;
    }
}

// What cannot apply to the loan is refused where it is typed, and the message is whole on its line.
TEST_F(ExtraPaymentsTest, WhatFallsAfterTheLastPaymentIsRefused) {
    const struct {
        char Field;
        const char* Entry;
        const char* Message;
    } cases[] = {
        {'L', "100@999", "The lump sum with payment 999 comes after the last payment (360)."},
        {'L', "100@12 100@361", "The lump sum with payment 361 comes after the last payment (360)."},
        {'F', "361", "The extra from payment 361 comes after the last payment (360)."},
        {'T', "400", "The extra to payment 400 comes after the last payment (360)."},
        {'W', "360", "The loan is paid off in 360 payments without an extra: enter fewer payments."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        StartLikeTheProgram();
        EnterMortgage();
        OpenDialog();
        TypeEnter("100");   // the extra; Enter shows the table
        Console.Key(Esc);
        OpenDialog();
        Console.Alt(uint8_t(c.Field));
        Console.Key(Ctrl('Y'));
        TypeEnter(c.Entry);
        EXPECT_FALSE(Run());
        const std::string error = Row(25);
        const size_t first = error.find_first_not_of(' ');
        EXPECT_EQ(error.substr(first, error.find_last_not_of(' ') - first + 1), c.Message);
        EXPECT_EQ(Cells(11, 6, 1), "\xda");   // the dialog is still open
        EXPECT_EQ(Plan().ExtraCents, 10000);
        EXPECT_TRUE(Plan().Lumps.empty());
        EXPECT_EQ(Plan().FromPayment, 1);
        EXPECT_EQ(Plan().ToPayment, 0);
    }
}

// The longest messages of the dialog, with the largest numbers, fit the 80 columns of the line.
TEST_F(ExtraPaymentsTest, EveryMessageFitsTheLine) {
    loan::LoanRecord loan = Loan();
    loan.LoanPrincipal = loan.AmountFinanced = calc::ToReal6(10000);
    loan.AnnualRate = calc::ToReal6(12);
    loan.PaymentsPerYear = 12;
    loan.PaymentCount = 32766;
    loan.Payment = calc::ToReal6(100);   // the interest, in cents: the loan hardly amortizes
    const screens::ExtraPaymentsForm forms[] = {
        {"10000000.001", "1", "0", "", "", ""},
        {"1", "32767", "0", "", "", ""},
        {"1", "32767", "32766", "", "", ""},
        {"1", "1", "32767", "", "", ""},
        {"", "1", "0", "10000000.00@32767", "", ""},
        {"", "1", "0", "5000", "", ""},
        {"", "1", "0", "", "32767", ""},
        {"", "1", "0", "", "32766", ""},
        {"", "32766", "0", "", "32765", ""},
        {"", "1", "0", "", "", "12/31/9999"},
        {"", "1", "0", "", "", "02/30/2030"},
        {"", "1", "0", "", "", "01/01/2000"},
        {"", "1", "0", "", "32000", ""},
    };
    for (const auto& form : forms) {
        loan::ExtraPaymentPlan plan;
        std::string note;
        const std::string problem = screens::PlanOfForm(form, loan, plan, note);
        EXPECT_FALSE(problem.empty() && note.empty()) << form.From << " " << form.Within;
        EXPECT_LE(problem.size(), 80u) << problem;
        EXPECT_LE(note.size(), 80u) << note;
    }
}

TEST_F(ExtraPaymentsTest, FormAndPlanGoBothWays) {
    Loan().PaymentCount = 360;
    loan::ExtraPaymentPlan plan;
    plan.ExtraCents = 12345;
    plan.FromPayment = 3;
    plan.ToPayment = 40;
    plan.Lumps = {{500000, 12}, {25050, 24}};
    const screens::ExtraPaymentsForm form = screens::FormOfPlan(plan);
    EXPECT_EQ(form.Extra, "123.45");
    EXPECT_EQ(form.Lumps, "5000.00@12 250.50@24");
    loan::ExtraPaymentPlan read;
    std::string note;
    ASSERT_EQ(screens::PlanOfForm(form, Loan(), read, note), "");
    EXPECT_EQ(read, plan);
    EXPECT_EQ(note, "");
    // Nothing typed: no plan.
    ASSERT_EQ(screens::PlanOfForm({"", "", "", "", "", ""}, Loan(), read, note), "");
    EXPECT_TRUE(read.IsDefault());
}

// A plan of more lump sums than one line holds, loaded from a file: the dialog shows them in lines
// within its border, and visiting the field, accepting and saving keep every one of them.
TEST_F(ExtraPaymentsTest, ALongListOfLumpSumsIsKeptWhole) {
    EnterMortgage();
    Console.ExtKey(F2);
    TypeEnter("MINE");   // stored: loading another asks nothing
    EXPECT_FALSE(Run());
    loan::LoanExtension extension;
    for (int32_t number = 110; number <= 121; ++number) extension.Extras.Lumps.push_back({10000, number});
    loan::LoanFileReport report;
    loan::WriteLoanRecordFile((Dir / "LONG.KLD").string(), Loan(), extension, report);
    ASSERT_EQ(report.Status, loan::LoanFileStatus::Ok) << report.Problem;
    Console.ExtKey(F3);
    Console.Key(Ctrl('Y'));
    TypeEnter("LONG.KLD");
    OpenDialog();
    for (int i = 0; i < 3; ++i) Console.Key(Tab);   // the lump sums
    EXPECT_FALSE(Run());   // (the dialog is left where the script ends)
    EXPECT_EQ(Row(11).substr(10, 60), "\xb3   100.00@110 100.00@111 100.00@112 100.00@113 100.00@114 \xb3");
    EXPECT_EQ(Row(12).substr(10, 60), "\xb3   100.00@115 100.00@116 100.00@117 100.00@118 100.00@119 \xb3");
    EXPECT_NE(Row(10).find("line 1 of 3 \xb3"), std::string::npos) << Row(10);
    OpenDialog();
    for (int i = 0; i < 3; ++i) Console.Key(Tab);
    Console.ExtKey(Down);
    Console.ExtKey(Down);   // the third line scrolls into view
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(11).substr(10, 60), "\xb3   100.00@115 100.00@116 100.00@117 100.00@118 100.00@119 \xb3");
    EXPECT_EQ(Row(12).substr(10, 60), "\xb3   100.00@120 100.00@121                                  \xb3");
    EXPECT_NE(Row(10).find("line 3 of 3 \xb3"), std::string::npos) << Row(10);
    OpenDialog();
    for (int i = 0; i < 6; ++i) Console.Key(Tab);   // through the lump sums and on
    Console.Key(Enter);   // the table with the plan
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Plan(), extension.Extras);
    Console.ExtKey(F2);
    Console.Key(Ctrl('Y'));
    TypeEnter("SAVED");
    EXPECT_FALSE(Run());
    loan::LoanRecord saved{};
    loan::LoanExtension savedExtension;
    loan::ReadLoanRecordFile((Dir / "SAVED.KLD").string(), saved, savedExtension, report);
    ASSERT_EQ(report.Status, loan::LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(savedExtension.Extras, extension.Extras);
}

// Down on the last line of lump sums opens another; Up goes back to the one above, and a click
// picks the line clicked.
TEST_F(ExtraPaymentsTest, LumpSumsAreTypedLineByLine) {
    EnterMortgage();
    OpenDialog();
    Console.Alt('L');
    Console.Type("5000@12 2500@24");
    Console.ExtKey(Down);
    Console.Type("1000@36");
    Console.ExtKey(Down);
    Console.Type("1000@48");
    Console.ExtKey(Up);
    Console.Key(Ctrl('Y'));   // the second line emptied again
    Console.ExtKey(Down);
    Console.Click(20, 11);    // the first line of the two shown: the second
    Console.Type("700@60 ");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    const std::vector<loan::LumpSum> expected = {{500000, 12}, {250000, 24}, {70000, 60}, {100000, 48}};
    EXPECT_EQ(Plan().Lumps, expected);
}

TEST_F(ExtraPaymentsTest, CostsShowTheAprWithCostsBesideTheRate) {
    EnterMortgage();
    EnterField('C', "3500");
    Console.Alt('L');
    Console.Key('A');
    EXPECT_FALSE(Run());
    // The costs are financed with the principal: 203,500.00 at 6.5 % over 360 payments gives
    // 1,286.26 instead of 1,264.14.
    EXPECT_NEAR(Value(Loan().Payment), 1286.26, 1e-9);
    EXPECT_EQ(Row(22).substr(0, std::string(" Annual rate 6.5 %   APR with costs 6.668 %").size()), " Annual rate 6.5 %   APR with costs 6.668 %");
    EXPECT_EQ(Row(21).substr(0, std::string("    18 ").size()), "    18 ") << Row(21);   // one line less of payments
}

TEST_F(ExtraPaymentsTest, CostsAndAPlanHaveASummaryLineEach) {
    EnterMortgage();
    EnterField('C', "3500");
    OpenDialog();
    TypeEnter("200");
    EXPECT_FALSE(Run());
    // The line for the costs comes first and the one for the extras below it. Together they take
    // two rows, so the payments end with number 17 on row 20.
    EXPECT_EQ(Row(21).substr(0, std::string(" Annual rate 6.5 %   APR with costs 6.668 %").size()), " Annual rate 6.5 %   APR with costs 6.668 %");
    EXPECT_EQ(Row(22).substr(0, std::string(" Extras: paid off").size()), " Extras: paid off");
    EXPECT_EQ(Row(20).substr(0, std::string("    17 ").size()), "    17 ");
}

TEST_F(ExtraPaymentsTest, TheExportHasTheExtrasColumn) {
    EnterMortgage();
    OpenDialog();
    Console.Key(Tab);
    Console.Key(Tab);
    Console.Key(Tab);
    TypeEnter("5000@12");
    Console.Key(Esc);
    Console.Alt('I');
    Console.Key('E');
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    std::ifstream in(Dir / "SCHEDULE.CSV", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string csv = text.str();
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "Number,Date,Payment,Extra,Interest,Principal,Balance");
    EXPECT_NE(csv.find("\r\n11,2027-11-20,1264.14,0.00,"), std::string::npos);
    EXPECT_NE(csv.find("\r\n12,2027-12-20,6264.14,5000.00,"), std::string::npos);
    EXPECT_NE(csv.find("\r\nTotal,,"), std::string::npos);
}

TEST_F(ExtraPaymentsTest, ThePlanIsSavedAndLoadedWithTheLoan) {
    EnterMortgage();
    OpenDialog();
    TypeEnter("200");
    Console.Key(Esc);
    Console.ExtKey(F2);
    TypeEnter("plan");
    Console.Alt('I');
    Console.Key('N');      // a new loan: no plan
    EXPECT_FALSE(Run());
    // The plan has to be gone from memory first; otherwise finding it after the load would prove
    // nothing.
    EXPECT_TRUE(Plan().IsDefault());
    // The sum is 378 bytes, so a change in how the plan is stored shows up here.
    EXPECT_EQ(std::filesystem::file_size(Dir / "plan.KLD"), 355u + 4 + 2 + 3 + 10 + 4);
    Console.ExtKey(F3);
    Console.Key(Ctrl('Y'));
    TypeEnter("plan.KLD");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Plan().ExtraCents, 20000);
    // Loading puts the plan in place without marking the loan as changed.
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

// 200,000.00 at 6.5 % beside a loan file at 5.5 % over 300 payments with 3,000.00 of costs: after
// payment 60 the balance is 187,221.64, the new payment 1,149.70 (the costs paid up front), 114.44
// less: 27 months save 3,089.88, 26 only 2,975.44.
// The list of files for the comparison says what it is for: the loan is not replaced.
TEST_F(ExtraPaymentsTest, TheComparisonsFileListSaysWhatItIsFor) {
    EnterMortgage();
    // Saving first gives the list a file to show.
    Console.ExtKey(F2);
    TypeEnter("mine");
    Console.Alt('A');
    Console.Key('C');
    Console.Key(Ctrl('Y'));
    Console.Key(Enter);    // no name: the list of loan files
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Compare with a loan file ")) << Row(4);
    EXPECT_FALSE(ScreenShows(" Load loan "));
    EXPECT_TRUE(ScreenShows("mine.KLD"));
}

TEST_F(ExtraPaymentsTest, ComparisonWithALoanFileAndTheBreakEven) {
    EnterField('P', "150000");
    EnterField('C', "3000");
    EnterField('R', "5.5");
    Console.Key(Ctrl('Y'));
    TypeEnter("300");
    Console.ExtKey(F2);
    TypeEnter("new");
    EnterField('C', "0");
    EnterMortgage();
    Console.Alt('A');
    Console.Key('C');
    Console.Key(Enter);    // the box proposes the loan's own file, new.KLD
    for (int i = 0; i < 5; ++i) Console.ExtKey(PgDn);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(2).find("Compare with a loan file"), std::string::npos);
    EXPECT_EQ(Row(4).substr(0, std::string("                               This loan           new.KLD        Difference").size()), "                               This loan           new.KLD        Difference");
    EXPECT_EQ(Row(6).substr(0, std::string(" Payment                        1,264.14            939.55           -324.59").size()), " Payment                        1,264.14            939.55           -324.59");
    EXPECT_EQ(Row(7).substr(0, std::string(" Number of payments                  360               300               -60").size()), " Number of payments                  360               300               -60");
    EXPECT_EQ(Row(12).substr(0, std::string(" APR with costs                  6.500 %           5.705 %            -0.795").size()), " APR with costs                  6.500 %           5.705 %            -0.795");
    EXPECT_EQ(Row(14).substr(0, std::string(" Refinance: new.KLD takes over the balance after payment 60").size()), " Refinance: new.KLD takes over the balance after payment 60");
    EXPECT_EQ(Row(15).substr(0, std::string("   balance 187,221.64, new payment 1,149.70 from 01/20/2032").size()), "   balance 187,221.64, new payment 1,149.70 from 01/20/2032");
    EXPECT_EQ(Row(17).substr(0, 62), "   break-even after month 27 (03/2034): 3,089.88 saved by then");
}

TEST_F(ExtraPaymentsTest, TheComparisonClosesBackToTheLoan) {
    EnterMortgage();
    Console.ExtKey(F2);
    TypeEnter("own");
    Console.Alt('A');
    Console.Key('C');
    Console.Key(Enter);
    Console.ExtKey(PgUp);   // never before payment 0
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);
}

// A monthly loan from 01/01/2027 with its payment as given.
loan::LoanRecord MonthlyLoan(long double principal, long double rate, int16_t count, long double payment) {
    // The braces zero the fields not set below, among them the additional costs. That is why the
    // principal and the amount financed can be the same.
    loan::LoanRecord loan{};
    loan.Signature.Set("KESTRYN");
    loan.LoanPrincipal = loan.AmountFinanced = calc::ToReal6(principal);
    loan.Payment = calc::ToReal6(payment);
    loan.AnnualRate = calc::ToReal6(rate);
    loan.PaymentsPerYear = 12;
    loan.PaymentCount = count;
    loan.FirstPaymentMonth = loan.FirstPaymentDay = 1;
    loan.FirstPaymentYear = 2027;
    loan.PaymentDay = 1;
    loan.DateFormat = 1;
    return loan;
}

TEST(ComparisonLines, ARefinanceThatCostsMoreNeverBreaksEven) {
    const loan::LoanRecord loan = MonthlyLoan(10000, 12, 12, 888.49L);
    loan::LoanRecord dearer = loan;
    dearer.AnnualRate = calc::ToReal6(15);
    dearer.PaymentCount = 9;
    const std::vector<std::string> lines = screens::ComparisonLines(loan, {}, dearer, {}, "DEAR.KLD", 3);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[13].substr(0, 37), "   break-even never: -97.96 saved by ");
}

// Every line of the comparison fits in the 80 columns, with the largest amounts and a long name.
TEST(ComparisonLines, LargeAmountsStayWithinTheLine) {
    const loan::LoanRecord loan = MonthlyLoan(10000000, 6.5L, 360, 63206.90L);
    loan::LoanRecord dearer = loan;
    dearer.AnnualRate = calc::ToReal6(9);
    dearer.AdditionalCosts = calc::ToReal6(3000000);
    const std::vector<std::string> lines =
        screens::ComparisonLines(loan, {}, dearer, {}, "A-LONG-NAME12.KLD", 0);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[12], "   costs 3,000,000.00");
    EXPECT_NE(lines[14].find("break-even never: -"), std::string::npos) << lines[13];
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace kestryn::screenstest
