// Table > Disclosure through the test console: the page of the loan as it really runs, its loan
// date changed there.
#include <cmath>
#include <cstdio>
#include <functional>

#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class DisclosureTest : public ProgramTest {
protected:
    void OpenDisclosure() {
        Console.Alt('L');   // the Table menu
        Console.Key('D');
    }
    // Settings > an entry by its letter > a choice by its digit.
    void Choose(char entry, char digit) {
        Console.ExtKey(F10);
        Console.Key(uint8_t(entry));
        Console.Key(uint8_t(digit));
    }
    // The US APR of payments whose first falls `whole` months and `fraction` x 30 days after the
    // advance, one a month after that (Appendix J's general equation, solved by halving).
    static double AprOf(double advance, const std::vector<double>& payments, int whole, double fraction) {
        long double low = 0, high = 1;
        for (int step = 0; step < 200; ++step) {
            const long double i = (low + high) / 2;
            long double value = -advance;
            for (size_t k = 0; k < payments.size(); ++k)
                value += payments[k] / ((1 + fraction * i) * std::pow(1 + i, whole + int(k)));
            (value > 0 ? low : high) = i;
        }
        return double(low * 1200);
    }
    // A line of the page: its label in the label column, then the value.
    static std::string Line(std::string label, const std::string& value) {
        label.insert(0, " ");
        label.resize(27, ' ');
        return label + value;
    }
    static std::string TwoPlaces(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
};

// The loan of a new user, made today (12/20/2026): a regular first period, the last payment two
// cents short; the US APR is the rate of those payments, and the form's 12 % is within 1/8 point.
TEST_F(DisclosureTest, ARegularLoan) {
    EnterFirstLoan();
    OpenDisclosure();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Disclosure")) << Row(2);
    EXPECT_TRUE(ScreenShows(Line("Loan date", "12/20/2026   (L changes it)")));
    EXPECT_TRUE(ScreenShows(Line("Amount financed", "10,000.00")));
    std::vector<double> payments(11, 888.49);
    payments.push_back(888.47);
    EXPECT_TRUE(ScreenShows(Line("Total of payments", "10,661.86")));
    EXPECT_TRUE(ScreenShows(Line("Finance charge", "661.86")));
    EXPECT_TRUE(ScreenShows(Line("APR (US, Regulation Z)", "") + TwoPlaces(AprOf(10000, payments, 1, 0)) + " %"));
    EXPECT_TRUE(ScreenShows("   11 payments of 888.49 monthly from 01/20/2027,"));
    EXPECT_TRUE(ScreenShows("   1 payment of 888.47 on 12/20/2027"));
    EXPECT_TRUE(ScreenShows("Why: The payment is rounded to the cent:"));
    EXPECT_TRUE(ScreenShows("The form's APR, 12 %, is within the US tolerance of 1/8 point"));
    // Esc returns to the form.
    StartLikeTheProgram();
    EnterFirstLoan();
    OpenDisclosure();
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("(L changes it)"));
    EXPECT_TRUE(ScreenShows("888.49"));
}

// A first payment on 02/25/2027, 36 days after the regular one, with the odd days' interest
// (10,000 x 12 % x 36 / 365 = 118.36) paid with it: Appendix J counts two whole months back from
// 02/25 and 5 days (12/20 to 12/25) as 5 / 30 of a month. Then L moves the loan date to
// 01/25/2027 and the first period is a regular one.
TEST_F(DisclosureTest, AnOddFirstPeriodAndTheLoanDateChangedOnThePage) {
    const auto open = [this] {
        StartLikeTheProgram();
        EnterFirstLoan();
        Retype('F', "02/25/2027");
        Console.Alt('G');
        Console.Key('O');
        Console.Key('2');   // the odd period's interest with the first payment
        OpenDisclosure();
    };
    open();
    EXPECT_FALSE(Run());
    const double odd = std::round(10000 * 0.12 * 36 / 365 * 100) / 100;
    EXPECT_TRUE(ScreenShows("   1 payment of " + TwoPlaces(888.49 + odd) + " on 02/25/2027,"));
    EXPECT_TRUE(ScreenShows("   10 payments of 888.49 monthly from 03/25/2027,"));
    // The last payment from the page, the APR from the payments.
    int last = 0;
    for (int row = 1; row <= 25; ++row)
        if (Row(row).find("   1 payment of ") == 0 && Row(row).find(" on 01/25/2028") != std::string::npos) last = row;
    ASSERT_NE(last, 0);
    const double lastPayment = std::stod(Row(last).substr(16));
    std::vector<double> payments{888.49 + odd};
    for (int k = 0; k < 10; ++k) payments.push_back(888.49);
    payments.push_back(lastPayment);
    EXPECT_TRUE(ScreenShows(Line("APR (US, Regulation Z)", "") + TwoPlaces(AprOf(10000, payments, 2, 5.0 / 30)) + " %"))
        << Row(9);
    EXPECT_TRUE(ScreenShows("Why: The first period is not a regular one: the APR counts its odd days."));

    open();
    Console.Key('L');
    Retype(0, "01/25/2027");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(Line("Loan date", "01/25/2027   (L changes it)")));
    EXPECT_TRUE(ScreenShows("   11 payments of 888.49 monthly from 02/25/2027,"));
    EXPECT_TRUE(ScreenShows("   1 payment of 888.47 on 01/25/2028"));
    EXPECT_FALSE(ScreenShows("not a regular one"));
    open();
    Console.Key('L');
    Retype(0, "01/25/2027");
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(std::vector<int>({Loan().LoanMonth, Loan().LoanDay, Loan().LoanYear}), std::vector<int>({1, 25, 2027}));
}

// Costs and points are finance charges: the amount financed is the principal, and the form's
// rate is outside the tolerance of the APR that counts them.
TEST_F(DisclosureTest, CostsAndPointsMakeTheFormsRateDiffer) {
    EnterFirstLoan();
    loan::LoanGlobals.Loan.AdditionalCosts = calc::ToReal6(300);
    core::Dispatch.SkipCalculation = 0;
    Retype('R', "12");
    OpenDisclosure();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(Line("Amount financed", "10,000.00")));
    EXPECT_TRUE(ScreenShows("is outside the US tolerance of 1/8 point"));
    EXPECT_TRUE(ScreenShows("Why: Costs and points are finance charges: the APR counts them, the note rate"));
}

// Terms that make the form's rate differ from the APR are named on the page: interest compounded
// quarterly, payments in advance whose first falls a month after the loan date (due at the start
// of each period, the first is on the loan date unless moved), and a rate change.
TEST_F(DisclosureTest, TheWhyLineNamesCompoundingPaymentsInAdvanceAndRateChanges) {
    struct Case {
        std::function<void()> SetTerms;
        const char* Schedule;
        const char* Why;
    };
    const Case cases[] = {
        {[&] { Choose('R', '4'); },   // quarterly
         "   11 payments of 887.94 monthly from 01/20/2027,",
         "Why: Interest compounds quarterly, apart from the payments: the APR is the"},
        {[&] {
             Choose('P', '2');   // at the start of each period
             Retype('F', "01/20/2027");
         },
         "   11 payments of 879.69 monthly from 01/20/2027,",
         "Why: The payments are in advance, so a regular first one falls on the loan"},
        // A rate of 15 % from the 6th payment on, as a loan file brings it.
        {[&] {
             loan::LoanGlobals.Extension.RateChanges.Changes = {{6, 15000}};
             core::Dispatch.SkipCalculation = 0;
             Retype('R', "12");
         },
         "   5 payments of 888.49 monthly from 01/20/2027,",
         "Why: The rate changes during the loan: the form shows the first rate, the APR"},
    };
    for (const Case& c : cases) {
        StartLikeTheProgram();
        EnterFirstLoan();
        c.SetTerms();
        OpenDisclosure();
        EXPECT_FALSE(Run());
        EXPECT_TRUE(ScreenShows(c.Schedule)) << c.Why;
        EXPECT_TRUE(ScreenShows(c.Why));
        EXPECT_FALSE(ScreenShows("rounded to the cent")) << c.Why;
    }
}

// No solution: no schedule, so no page.
TEST_F(DisclosureTest, NoPageWithoutASolution) {
    EnterFirstLoan();
    Choose('C', '4');   // compute the rate
    Console.Alt('T');
    TypeEnter("833.32");
    OpenDisclosure();
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("(L changes it)"));
    EXPECT_TRUE(ScreenShows("there is no schedule to show"));
}

// A 30-year loan whose APR equals the form's rate to 4 places: the difference reads 0.0000, with no
// sign.
TEST_F(DisclosureTest, AZeroDifferenceHasNoSign) {
    Console.Alt('P');
    TypeEnter("250000");
    Console.Alt('R');
    TypeEnter("6.5");
    TypeEnter("360");
    OpenDisclosure();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("it differs by"));
    EXPECT_TRUE(ScreenShows(" 0.0000."));
    EXPECT_FALSE(ScreenShows("-0.0000"));
}

}  // namespace
}  // namespace kestryn::screenstest
