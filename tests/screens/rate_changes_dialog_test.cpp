// Table > Rate changes..., as a user works it: changes typed line by line, added with F5 and
// deleted with F8 (or a click on those keys), the payment after each change shown as typed, the
// rule at a change chosen, the table after Enter, bad input refused with the reason, and the
// changes kept in the loan file through F2 and F3.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "calc/schedule.h"
#include "screen/conversions.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::loan {
void PrintTo(const RateChangePlan& plan, std::ostream* out) {
    for (const RateChange& change : plan.Changes) *out << change.RateThousandths << "@" << change.FromPayment << " ";
    *out << (plan.Rule == RateChangeRule::KeepPayment ? "term" : "payment");
}
}  // namespace kestryn::loan

namespace kestryn::screenstest {
namespace {

// The schedule of a loan by hand: a running balance in cents, each period's interest rounded to
// the cent. A change of the rate, the end of the interest-only payments or of a holiday (whose
// interest is added to the balance) works the payment out again at the next regular payment over
// the payments left (to the cent, halves up), or keeps it while the loan runs on until repaid.
struct Terms {
    std::vector<std::pair<int, long double>> Changes;   // from payment, annual rate %
    int InterestOnly = 0;
    std::vector<std::pair<int, int>> Holidays;          // first, last payment
    bool Keep = false;
};
struct ByHand {
    std::vector<int64_t> PaymentAfter;    // the payment from each change on
    std::vector<int64_t> Paid, Interest;  // of each payment
    int64_t InterestCents = 0;
    int LastPayment = 0;
    // The sums of payments first..last (1-based).
    int64_t PaidIn(int first, int last) const { return Sum(Paid, first, last); }
    int64_t InterestIn(int first, int last) const { return Sum(Interest, first, last); }
    static int64_t Sum(const std::vector<int64_t>& v, int first, int last) {
        int64_t sum = 0;
        for (int n = first; n <= last; ++n) sum += v[size_t(n - 1)];
        return sum;
    }
};
ByHand ScheduleByHand(int64_t balance, long double annual, int count, const Terms& terms) {
    long double rate = annual / 1200;
    auto level = [&](int left) {
        return int64_t(std::floor(static_cast<long double>(balance) * rate / (1 - std::pow(1 + rate, -left)) + 0.5L));
    };
    ByHand hand;
    int64_t payment = level(count);
    int last = count;
    bool changeDue = false;
    for (int n = 1;; ++n) {
        for (const auto& [from, newRate] : terms.Changes) {
            if (from != n) continue;
            rate = newRate / 1200;
            changeDue = true;
        }
        const int64_t interest = std::llround(static_cast<long double>(balance) * rate);
        hand.InterestCents += interest;
        hand.Interest.push_back(interest);
        const bool holiday = std::any_of(terms.Holidays.begin(), terms.Holidays.end(),
                                         [&](const auto& h) { return n >= h.first && n <= h.second; });
        if (holiday || n <= terms.InterestOnly) {
            hand.Paid.push_back(holiday ? 0 : interest);
            if (holiday) balance += interest;
            changeDue = changeDue || holiday || n == terms.InterestOnly;
            continue;
        }
        if (changeDue && !terms.Keep) payment = level(count - n + 1);
        if (changeDue && terms.Keep) last = 32767;
        if (changeDue) hand.PaymentAfter.push_back(payment);
        changeDue = false;
        if (n == last || payment - interest >= balance) {
            hand.Paid.push_back(balance + interest);
            hand.LastPayment = n;
            return hand;
        }
        hand.Paid.push_back(payment);
        balance -= payment - interest;
    }
}

class RateChangesTest : public ProgramTest {
protected:
    static constexpr int FirstListRow = 8, FromColumn = 18, PaymentColumn = 51, KeysRow = 21;
    // 10,000.00 at 12 % over 24 payments: the payment 470.73 is computed.
    void EnterLoan() {
        Retype('P', "10000");
        Retype('R', "12");
        Console.Key(Ctrl('Y'));
        TypeEnter("24");
    }
    void OpenDialog() {
        Console.Alt('L');
        Console.Key('R');
    }
    // Types a change on the line at hand: its payment, Tab, its rate.
    void TypeChange(const std::string& from, const std::string& rate) {
        Console.Type(from);
        Console.Key(Tab);
        Console.Type(rate);
    }
    // The change from 13 at 9 %, then with F5 a new line, from 7 at 15 %.
    void TypeTwoChanges() {
        TypeChange("13", "9");
        Console.ExtKey(F5);
        TypeChange("7", "15");
    }
    // The rule at a change, typed over: "payment" or "term".
    void ChooseRule(const std::string& word) {
        Console.Alt('W');
        Console.Key(Ctrl('Y'));
        Console.Type(word);
    }
    // A click on a key of the dialog's key line, found by its text.
    void ClickKey(const std::string& key) {
        const size_t at = Row(KeysRow).find(key);
        ASSERT_NE(at, std::string::npos) << Row(KeysRow);
        Console.Click(int(at) + 1, KeysRow);
    }
    int FindRow(const std::string& text) const {
        for (int row = 1; row <= 25; ++row)
            if (Row(row).find(text) != std::string::npos) return row;
        return 0;
    }
    // Table > Amortization schedule, paged down until the line shows (each look opens it again).
    bool ScheduleShows(const std::string& line) {
        for (int pages = 0; pages < 30; ++pages) {
            Console.Key(Esc);
            Console.Alt('L');
            Console.Key('A');
            for (int k = 0; k < pages; ++k) Console.ExtKey(PgDn);
            EXPECT_FALSE(Run());
            if (FindRow(line) > 0) return true;
        }
        return false;
    }
    loan::RateChangePlan& Changes() { return loan::LoanGlobals.Extension.RateChanges; }
};

const Terms TwoChanges{{{7, 15}, {13, 9}}, 0, {}, false};
const Terms TwoChangesKept{{{7, 15}, {13, 9}}, 0, {}, true};

// (A run that ends mid-dialog leaves it: each look at the dialog opens it again.)
TEST_F(RateChangesTest, TheListShowsThePaymentAfterEachChangeAndTheTableFollows) {
    EnterLoan();
    const ByHand hand = ScheduleByHand(1'000'000, 12, 24, TwoChanges);
    OpenDialog();
    TypeTwoChanges();
    Console.Key(Tab);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Rate changes ")) << Row(4);
    EXPECT_TRUE(ScreenShows("Rate 12.000 % from payment 1, payment 470.73"));
    // The lines stay as typed; beside each the payment from its change on.
    EXPECT_EQ(Cells(FromColumn, FirstListRow, 6), "13    ");
    EXPECT_EQ(Cells(PaymentColumn, FirstListRow, 14), screen::RightAligned(calc::CentsText(hand.PaymentAfter[1], true), 14));
    EXPECT_EQ(Cells(FromColumn, FirstListRow + 1, 6), "7     ");
    EXPECT_EQ(Cells(PaymentColumn, FirstListRow + 1, 14), screen::RightAligned(calc::CentsText(hand.PaymentAfter[0], true), 14));
    EXPECT_TRUE(ScreenShows("Total interest " + calc::CentsText(hand.InterestCents, true) + ", the last payment number 24."));
    EXPECT_TRUE(Changes().IsDefault());

    OpenDialog();
    TypeTwoChanges();
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(2).find("Amortization schedule"), std::string::npos);
    const loan::RateChangePlan expected{{{7, 15000}, {13, 9000}}, loan::RateChangeRule::NewPayment};
    EXPECT_EQ(Changes(), expected);
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
    const int before7 = FindRow("From payment 7: 15.000 %, payment " + calc::CentsText(hand.PaymentAfter[0], true));
    ASSERT_GT(before7, 0);
    EXPECT_EQ(Row(before7 + 1).substr(0, 6), "     7");
    EXPECT_NE(Row(23).find("total interest " + calc::CentsText(hand.InterestCents, true)), std::string::npos) << Row(23);

    // Opened again, the dialog holds the changes in the order of their payments; Esc keeps them.
    Console.Key(Esc);
    OpenDialog();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(FromColumn, FirstListRow, 6), "7     ");
    EXPECT_EQ(Cells(FromColumn + 15, FirstListRow, 7), "15     ");
    OpenDialog();
    Console.Key(Ctrl('Y'));
    Console.Type("20");
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes(), expected);
}

TEST_F(RateChangesTest, AKeptPaymentChangesTheNumberOfPayments) {
    EnterLoan();
    const ByHand hand = ScheduleByHand(1'000'000, 12, 24, TwoChangesKept);
    OpenDialog();
    TypeTwoChanges();
    ChooseRule("term");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes().Rule, loan::RateChangeRule::KeepPayment);
    ASSERT_NE(hand.LastPayment, 24);
    EXPECT_TRUE(ScreenShows("From payment 7: 15.000 %, payment 470.73"));
    EXPECT_NE(Row(23).find(std::to_string(hand.LastPayment) + " payments, total interest " +
                           calc::CentsText(hand.InterestCents, true)),
              std::string::npos)
        << Row(23);
}

// F8 and a click on it delete the line at hand; F5 and a click on it open a new one; a line
// left empty is dropped.
TEST_F(RateChangesTest, LinesAreAddedAndDeletedWithTheKeysOrClicks) {
    EnterLoan();
    OpenDialog();
    TypeTwoChanges();
    Console.ExtKey(F5);
    TypeChange("19", "5");
    Console.ExtKey(Up);         // to line 2, the change from 7
    Console.ExtKey(F8);
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes(), (loan::RateChangePlan{{{13, 9000}, {19, 5000}}, loan::RateChangeRule::NewPayment}));

    Console.Key(Esc);
    OpenDialog();
    EXPECT_FALSE(Run());        // the dialog on the screen, for the keys to click
    OpenDialog();               // on the change from 13
    ClickKey("F8: delete");
    ClickKey("F5: new");
    TypeChange("3", "10.5");
    ClickKey("F5: new");        // left empty
    ClickKey("Enter: show the table");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes(), (loan::RateChangePlan{{{3, 10500}, {19, 5000}}, loan::RateChangeRule::NewPayment}));

    // Every line deleted: no changes.
    Console.Key(Esc);
    OpenDialog();
    Console.ExtKey(F8);
    Console.ExtKey(F8);
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Changes().IsDefault());
}

// More lines than the list shows: it scrolls with the selection and says which it shows.
TEST_F(RateChangesTest, TheListScrollsWithTheSelection) {
    EnterLoan();
    OpenDialog();
    for (int from = 2; from <= 9; ++from) {
        if (from > 2) Console.ExtKey(F5);
        TypeChange(std::to_string(from), std::to_string(from));
    }
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("changes 3-8 of 8"));
    EXPECT_EQ(Cells(FromColumn, FirstListRow + 5, 6), "9     ");
    EXPECT_EQ(Cells(FromColumn, FirstListRow, 6), "4     ");
}

TEST_F(RateChangesTest, BadInputIsRefusedWithTheReasonAndNothingIsKept) {
    EnterLoan();
    const struct {
        const char* From;
        const char* Rate;
        const char* Rule;
        const char* Problem;
    } cases[] = {
        {"1", "9", "", "A change starts from a payment number from 2 to 32767, not 1."},
        {"x7", "9", "", "A change starts from a payment number from 2 to 32767, not x7."},
        {"7", "100", "", "The rate from payment 7: a percentage from 0 to 99.999, 3 decimals at most."},
        {"7", "7.2505", "", "The rate from payment 7: a percentage from 0 to 99.999, 3 decimals at most."},
        {"7", "", "", "The change from payment 7 needs its annual rate."},
        {"", "7", "", "The rate 7 % needs the payment it starts from."},
        {"13", "8", "", "Two changes from payment 13: keep one."},
        {"30", "8", "", "The rate change from payment 30 comes after the last payment (24)."},
        {"7", "8", "later", "When the rate changes: type payment or term."},
        // the payment kept no longer covers the interest: about 9,629 owed at 8.25 % a month
        {"2", "99", "term", "After the rate change the payment no longer covers the interest at payment 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Problem);
        OpenDialog();
        TypeChange("13", "9");
        Console.ExtKey(F5);
        TypeChange(c.From, c.Rate);
        if (*c.Rule != '\0') {
            ChooseRule(c.Rule);
        }
        Console.Key(Enter);
        EXPECT_FALSE(Run());
        EXPECT_NE(Row(25).find(c.Problem), std::string::npos) << Row(25);
        EXPECT_TRUE(ScreenShows(" Rate changes "));
        EXPECT_TRUE(Changes().IsDefault());
    }
}

// The changes go into the loan file with F2 and come back with F3, the message line saying so; a
// second save writes the same bytes.
TEST_F(RateChangesTest, TheChangesAreSavedAndLoadedWithTheLoan) {
    EnterLoan();
    OpenDialog();
    TypeTwoChanges();
    ChooseRule("term");
    Console.Key(Enter);
    Console.Key(Esc);
    Console.ExtKey(F2);
    TypeEnter("rates");
    EXPECT_FALSE(Run());
    const loan::RateChangePlan saved = Changes();
    ASSERT_EQ(saved.Changes.size(), 2u);
    Console.Alt('I');
    Console.Key('N');           // File > New loan: no changes
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Changes().IsDefault());
    Console.ExtKey(F3);
    Console.Key(Ctrl('Y'));
    TypeEnter("rates.KLD");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes(), saved);
    EXPECT_NE(Row(25).find("Loan loaded from rates.KLD: Rate changes: 2 - Alt+L for the schedule"), std::string::npos)
        << Row(25);
    Console.ExtKey(F2);
    Console.Key(Ctrl('Y'));
    TypeEnter("again");
    EXPECT_FALSE(Run());
    auto bytes = [&](const char* name) {
        std::ifstream in(Dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_GT(bytes("rates.KLD").size(), 355u);
    EXPECT_EQ(bytes("again.KLD"), bytes("rates.KLD"));
}

// The yearly totals and the chart show the rate at each year's end, and a line before the year of
// each change; their sums are the running balance's.
TEST_F(RateChangesTest, TheYearlyTotalsAndTheChartShowTheRateOfEachYear) {
    Retype('P', "10000");
    Retype('R', "12");
    Console.Key(Ctrl('Y'));
    TypeEnter("36");
    Retype('F', "01/20/2027");   // payments 1-12 in 2027, 13-24 in 2028, 25-36 in 2029
    const ByHand hand = ScheduleByHand(1'000'000, 12, 36, {{{7, 15}, {25, 9}}, 0, {}, false});
    OpenDialog();
    TypeChange("7", "15");
    Console.ExtKey(F5);
    TypeChange("25", "9");
    Console.Key(Enter);
    Console.Key('Y');
    EXPECT_FALSE(Run());
    ASSERT_NE(Row(2).find("Yearly totals"), std::string::npos) << Row(2);
    EXPECT_EQ(Row(3).substr(0, 34), " Year  Pmts  Rate %          Paid ");
    const std::string change7 = " From payment 7: 15.000 %, payment " + calc::CentsText(hand.PaymentAfter[0], true);
    const std::string change25 = " From payment 25: 9.000 %, payment " + calc::CentsText(hand.PaymentAfter[1], true);
    auto year = [&](int y, const char* rate, int first) {
        return " " + std::to_string(y) + "    12" + screen::RightAligned(rate, 8) +
               screen::RightAligned(calc::CentsText(hand.PaidIn(first, first + 11), true), 14) + " " +
               screen::RightAligned(calc::CentsText(hand.InterestIn(first, first + 11), true), 14);
    };
    EXPECT_EQ(Row(4).substr(0, change7.size() + 1), change7 + " ");
    EXPECT_EQ(Attr(2, 4), screen::Palette.AttrBright);
    EXPECT_EQ(Row(5).substr(0, 48), year(2027, "15.000", 1));
    EXPECT_EQ(Row(6).substr(0, 48), year(2028, "15.000", 13));
    EXPECT_EQ(Row(7).substr(0, change25.size() + 1), change25 + " ");
    EXPECT_EQ(Row(8).substr(0, 48), year(2029, "9.000", 25));
    EXPECT_EQ(Row(9).substr(0, 11), " Totals  36");

    // The chart: the rate after the year, the bar after it, the same lines between the years.
    Console.Key('C');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(3).substr(0, 30), " Year   Rate   \xDB principal   \xB1");
    EXPECT_EQ(Row(3).substr(74, 4), "Paid");
    EXPECT_EQ(Row(4).substr(0, change7.size()), change7);
    EXPECT_EQ(Row(5).substr(0, 13), " 2027 15.000 ");
    EXPECT_EQ(uint8_t(Row(5)[13]), 219);   // the bar from column 14
    EXPECT_EQ(Row(5).substr(64, 14), screen::RightAligned(calc::CentsText(hand.PaidIn(1, 12), true), 14));
    EXPECT_EQ(Row(7).substr(0, change25.size()), change25);
    EXPECT_EQ(Row(8).substr(0, 14), " 2029  9.000 \xDB");
}

// Adjustable-rate terms at their worst, a 5/1 with caps 2/2/5 on 300,000.00 at 4 % over 360
// payments: 6 % from payment 61, 8 % from 73, 9 % (the lifetime cap) from 85 on.
TEST_F(RateChangesTest, AdjustableTermsShowTheWorstCaseAndItsHighestPayment) {
    Retype('P', "300000");
    Retype('R', "4");
    Console.Key(Ctrl('Y'));
    TypeEnter("360");
    const ByHand hand = ScheduleByHand(30'000'000, 4, 360, {{{61, 6}, {73, 8}, {85, 9}}, 0, {}, false});
    auto fillTerms = [&] {
        OpenDialog();
        Console.Alt('I');
        for (const char* value : {"60", "12", "2", "5"}) {
            Console.Type(value);
            Console.Key(Tab);
        }
    };
    fillTerms();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Rate 4.000 % from payment 1, payment 1,432.25"));
    EXPECT_TRUE(ScreenShows("Highest payment " + calc::CentsText(hand.PaymentAfter[2], true) + " from payment 85"));
    fillTerms();
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes().Adjustable, (loan::AdjustableRateTerms{60, 12, 2000, 5000, 0}));
    const char* rates[] = {"6.000", "8.000", "9.000"};
    for (int i = 0; i < 3; ++i) {
        const std::string line = "From payment " + std::to_string(61 + 12 * i) + ": " + rates[i] + " %, payment " +
                                 calc::CentsText(hand.PaymentAfter[size_t(i)], true) + " (adjusted at the worst)";
        EXPECT_TRUE(ScheduleShows(line)) << line;
    }
    // Opened again, the dialog holds the terms.
    Console.Key(Esc);
    OpenDialog();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(35, 18, 5), "60   ");
    EXPECT_EQ(Cells(48, 19, 6), "5     ");
}

// Table > Interest-only and holidays...: the payments that follow worked out as typed, the table
// with a line before each run and each change, the totals the running balance's.
TEST_F(RateChangesTest, InterestOnlyPaymentsAndAHolidayShowInTheTable) {
    Retype('P', "10000");
    Retype('R', "12");
    Console.Key(Ctrl('Y'));
    TypeEnter("36");
    const ByHand hand = ScheduleByHand(1'000'000, 12, 36, {{}, 6, {{13, 15}}, false});
    auto fill = [&](const char* rule) {
        Console.Alt('L');
        Console.Key('I');
        Console.Type("6");
        Console.Key(Tab);
        Console.Type("13-15");
        Console.Key(Tab);
        Console.Key(Ctrl('Y'));
        Console.Type(rule);
        Console.Key(Tab);
    };
    const std::string afterInterestOnly =
        "From payment 7: payment " + calc::CentsText(hand.PaymentAfter[0], true) + " (after the interest-only payments)";
    const std::string afterHoliday =
        "From payment 16: payment " + calc::CentsText(hand.PaymentAfter[1], true) + " (after the payment holiday)";
    fill("payment");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Interest-only and holidays "));
    EXPECT_TRUE(ScreenShows("From payment 7: payment " + calc::CentsText(hand.PaymentAfter[0], true) + "  "));
    EXPECT_TRUE(ScreenShows("From payment 16: payment " + calc::CentsText(hand.PaymentAfter[1], true) + "  "));
    EXPECT_TRUE(ScreenShows("Total interest " + calc::CentsText(hand.InterestCents, true) + ", the last payment number 36."));
    fill("payment");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes().InterestOnlyPayments, 6);
    EXPECT_EQ(Changes().Holidays, (std::vector<loan::PaymentHoliday>{{13, 15}}));
    EXPECT_EQ(Row(4).substr(0, 35), "       Payments 1-6: interest only ");
    EXPECT_NE(Row(5).find(calc::CentsText(hand.Interest[0], true)), std::string::npos) << Row(5);
    EXPECT_GT(FindRow(afterInterestOnly), 0);
    const int holiday = FindRow("Payments 13-15: a payment holiday, the interest added to the balance");
    ASSERT_GT(holiday, 0);
    EXPECT_EQ(Row(holiday + 1).substr(0, 33), "    13   01/20/2028          0.00");
    EXPECT_NE(Row(23).find("36 payments, total interest " + calc::CentsText(hand.InterestCents, true)), std::string::npos)
        << Row(23);
    EXPECT_TRUE(ScheduleShows(afterHoliday));

    // The payment kept after them: the loan runs longer.
    const ByHand kept = ScheduleByHand(1'000'000, 12, 36, {{}, 6, {{13, 15}}, true});
    ASSERT_GT(kept.LastPayment, 36);
    Console.Key(Esc);
    fill("term");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Changes().Rule, loan::RateChangeRule::KeepPayment);
    EXPECT_NE(Row(23).find(std::to_string(kept.LastPayment) + " payments, total interest " +
                           calc::CentsText(kept.InterestCents, true)),
              std::string::npos)
        << Row(23);
}

TEST_F(RateChangesTest, BadInterestOnlyOrHolidaysAreRefusedWithTheReason) {
    EnterLoan();
    const struct {
        const char* InterestOnly;
        const char* Holidays;
        const char* Rule;
        const char* Problem;
    } cases[] = {
        {"24", "", "", "The interest-only payments (24) leave no payment to repay the loan (24)."},
        {"x", "", "", "The interest-only payments: a number from 0 to 32767."},
        {"", "15-13", "", "Type each holiday as first-last payment, for example 13-15, or one payment."},
        {"", "13-", "", "Type each holiday as first-last payment, for example 13-15, or one payment."},
        {"", "13-15 14-16", "", "The payment holiday 14-16 does not come after the one before (to payment 15)."},
        {"", "20-24", "", "The payment holiday 20-24 reaches the last payment (24)."},
        {"", "13", "later", "When they end: type payment or term."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Problem);
        Console.Alt('L');
        Console.Key('I');
        Console.Type(c.InterestOnly);
        Console.Key(Tab);
        Console.Type(c.Holidays);
        Console.Key(Tab);
        if (*c.Rule != '\0') {
            Console.Key(Ctrl('Y'));
            Console.Type(c.Rule);
        }
        Console.Key(Enter);
        EXPECT_FALSE(Run());
        EXPECT_NE(Row(25).find(c.Problem), std::string::npos) << Row(25);
        EXPECT_TRUE(ScreenShows(" Interest-only and holidays "));
        EXPECT_TRUE(Changes().IsDefault());
    }
}

// The recast choice of Table > Extra payments...: a lump sum of 20,000.00 with payment 12 of
// 200,000.00 at 6.5 % over 360 lowers the payment from payment 13 on, worked out over the 348
// payments left from the balance then owed.
TEST_F(RateChangesTest, ALumpSumWithARecastLowersThePayment) {
    Retype('P', "200000");
    Retype('R', "6.5");
    Console.Key(Ctrl('Y'));
    TypeEnter("360");
    int64_t balance = 20'000'000;
    const long double rate = 6.5L / 1200;
    for (int n = 1; n <= 12; ++n)
        balance -= 126'414 - std::llround(static_cast<long double>(balance) * rate) + (n == 12 ? 2'000'000 : 0);
    const int64_t lowered =
        int64_t(std::floor(static_cast<long double>(balance) * rate / (1 - std::pow(1 + rate, -348)) + 0.5L));
    Console.Alt('L');
    Console.Key('E');
    Console.Alt('L');
    Console.Type("20000@12");
    Console.Alt('A');
    Console.Key(Ctrl('Y'));
    Console.Type("lower");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Changes().Recast);
    EXPECT_EQ(loan::LoanGlobals.Extension.Extras.Lumps, (std::vector<loan::LumpSum>{{2'000'000, 12}}));
    EXPECT_TRUE(ScheduleShows("From payment 13: payment " + calc::CentsText(lowered, true) +
                              " (recast after an extra payment)"));
    // Opened again, the dialog says lower; shorten puts the loan back as it was.
    Console.Key(Esc);
    Console.Alt('L');
    Console.Key('E');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("After an extra: shorten or lower     lower"));
    Console.Alt('L');
    Console.Key('E');
    Console.Alt('A');
    Console.Key(Ctrl('Y'));
    Console.Type("shorten");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(Changes().Recast);
    // A word it does not know is refused.
    Console.Key(Esc);
    Console.Alt('L');
    Console.Key('E');
    Console.Alt('A');
    Console.Key(Ctrl('Y'));
    Console.Type("later");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("After an extra: type shorten (the loan ends sooner) or lower (the payment)."),
              std::string::npos)
        << Row(25);
}

// F1 in the dialog opens its help page.
TEST_F(RateChangesTest, F1OpensTheHelpPage) {
    EnterLoan();
    OpenDialog();
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Rate changes"));
    EXPECT_TRUE(ScreenShows("order; F5 opens a new line, F8 deletes the line you are on"));
}

}  // namespace
}  // namespace kestryn::screenstest
