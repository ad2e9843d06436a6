// The payment conventions in Settings, as the running program shows and keeps them: the form is
// drawn as always, the payment follows the setting, the message line says what changed, and the
// settings are saved and loaded with the loan.
#include <fstream>

#include "loan/loan_file.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class ConventionsInTheProgram : public ProgramTest {
protected:
    // Settings > an entry by its letter > a choice by its digit.
    void Choose(char entry, char digit) {
        Console.ExtKey(F10);
        Console.Key(uint8_t(entry));
        Console.Key(uint8_t(digit));
    }
    static loan::PaymentConventions& Conventions() { return loan::LoanGlobals.Extension.Conventions; }
};

TEST_F(ConventionsInTheProgram, PaymentsInAdvanceChangeThePaymentAndSaySo) {
    EnterFirstLoan();
    Choose('P', '2');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().Due, loan::PaymentTiming::StartOfPeriod);
    EXPECT_EQ(Cells(13, 17, 7), "879.69 ");
    EXPECT_TRUE(ScreenShows("Payments are now due at the start of each period."));
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());

    Choose('P', '1');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().Due, loan::PaymentTiming::EndOfPeriod);
    EXPECT_EQ(Cells(13, 17, 7), "888.49 ");
}

// The form stays as drawn; the schedule's summary says which conventions the figures follow.
TEST_F(ConventionsInTheProgram, TheScheduleSaysWhatDiffersFromTheDefaults) {
    EnterFirstLoan();
    Choose('P', '2');
    Choose('R', '5');   // monthly: the same as the payments, yet said
    Console.Alt('L');
    Console.Key('A');
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(4).find("879.69"), std::string::npos);
    EXPECT_NE(Row(4).find("0.00"), std::string::npos);   // the first payment carries no interest
    EXPECT_NE(Row(17).find(" Payments due at the start of each period; interest compounded monthly."),
              std::string::npos)
        << Row(17);
    EXPECT_EQ(Attr(2, 17), screen::Palette.AttrBright);
}

TEST_F(ConventionsInTheProgram, CompoundingOfItsOwn) {
    EnterFirstLoan();
    Choose('R', '3');   // half-yearly
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().CompoundingPerYear, 2);
    EXPECT_TRUE(ScreenShows("Interest now compounds half-yearly."));
    // 12 % compounded half-yearly is (1.06)^(1/6) - 1 = 0.9759 % a month: 887.13 a month.
    EXPECT_NEAR(Value(Loan().PeriodicRate), 0.00975879, 1e-8);
    EXPECT_EQ(Cells(13, 17, 7), "887.13 ");
}

TEST_F(ConventionsInTheProgram, AListClosedWithEscapeChangesNothing) {
    EnterFirstLoan();
    Console.ExtKey(F10);
    Console.Key('O');
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Conventions().IsDefault());
    EXPECT_EQ(Cells(13, 17, 7), "888.49 ");
}

TEST_F(ConventionsInTheProgram, OddFirstPeriodFromTheFirstPaymentDate) {
    EnterFirstLoan();
    Choose('O', '3');   // interest with the first payment, 30/360
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().OddPeriod, loan::OddPeriodTreatment::AddedToFirstPayment);
    EXPECT_EQ(Conventions().DayCount, loan::DayCountBasis::Thirty360);
    EXPECT_TRUE(ScreenShows("Odd first period: its interest (30/360) is paid with the first payment."));
    EXPECT_EQ(Cells(13, 17, 7), "888.49 ");   // the level payment stays
    Choose('O', '4');   // capitalised: the payments repay the odd days' interest too
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().OddPeriod, loan::OddPeriodTreatment::Capitalised);
}

TEST_F(ConventionsInTheProgram, SavedAndLoadedWithTheLoan) {
    EnterFirstLoan();
    Choose('P', '2');
    Choose('R', '2');   // yearly
    Console.ExtKey(F2);
    TypeEnter("due");
    EXPECT_FALSE(Run());
    ASSERT_TRUE(std::filesystem::exists(Dir / "due.KLD"));
    EXPECT_GT(std::filesystem::file_size(Dir / "due.KLD"), loan::LoanFileSize);

    Console.ExtKey(F10);
    Console.Alt('I');   // the File menu
    Console.Key('N');   // New loan: the settings are the defaults again
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Conventions().IsDefault());

    Console.ExtKey(F3);
    TypeEnter("due");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().Due, loan::PaymentTiming::StartOfPeriod);
    EXPECT_EQ(Conventions().CompoundingPerYear, 1);
}

TEST_F(ConventionsInTheProgram, AtTheDefaultsTheLoanFileIsTodays) {
    EnterFirstLoan();
    Choose('P', '2');
    Choose('P', '1');   // and back
    Console.ExtKey(F2);
    TypeEnter("plain");
    EXPECT_FALSE(Run());
    EXPECT_EQ(std::filesystem::file_size(Dir / "plain.KLD"), loan::LoanFileSize);
}

// A payment in advance falls on the loan date (today, 12/20/2026): the form, the schedule and its
// first row say so, and the payments due at the end again move it back one period later.
TEST_F(ConventionsInTheProgram, APaymentInAdvanceFallsOnTheLoanDate) {
    EnterFirstLoan();
    Choose('P', '2');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(38, 18, 10), "12/20/2026");
    EXPECT_EQ(Loan().FirstPaymentMonth, 12);
    EXPECT_EQ(Loan().FirstPaymentDay, 20);
    EXPECT_EQ(Loan().FirstPaymentYear, 2026);
    Choose('P', '1');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(38, 18, 10), "01/20/2027");
    Choose('P', '2');
    Console.Alt('L');
    Console.Key('A');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(4).substr(0, 20), "     1   12/20/2026 ") << Row(4);
    EXPECT_NE(Row(4).find("879.69"), std::string::npos) << Row(4);
    EXPECT_EQ(Row(5).substr(0, 20), "     2   01/20/2027 ") << Row(5);
}

// With an odd first period the first payment must come after the loan date (today, 12/20/2026),
// as kestryn-calc says.
TEST_F(ConventionsInTheProgram, AFirstPaymentBeforeTheLoanDateIsRefusedWithAnOddPeriod) {
    EnterFirstLoan();
    Choose('O', '2');
    Console.Alt('F');
    Console.Key(Ctrl('Y'));
    TypeEnter("12/15/2026");
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("The first payment must fall after the loan date.")) << Row(25);
    EXPECT_EQ(Loan().FirstPaymentYear, 2027);
    EXPECT_EQ(Loan().FirstPaymentMonth, 1);
}

// Without an odd period the date is kept as typed; an odd period is then refused, with the reason.
TEST_F(ConventionsInTheProgram, AnOddPeriodIsRefusedForAFirstPaymentBeforeTheLoanDate) {
    EnterFirstLoan();
    Console.Alt('F');
    Console.Key(Ctrl('Y'));
    TypeEnter("12/15/2026");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Loan().FirstPaymentYear, 2026);
    Choose('O', '2');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().OddPeriod, loan::OddPeriodTreatment::None);
    EXPECT_TRUE(ScreenShows("The first payment must fall after the loan date.")) << Row(25);
}

// 30E/360 is a choice of its own beside 30/360, kept with the loan, and its entries fit the list's box.
TEST_F(ConventionsInTheProgram, TheEuropeanDayCount) {
    EnterFirstLoan();
    Choose('O', '6');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().OddPeriod, loan::OddPeriodTreatment::AddedToFirstPayment);
    EXPECT_EQ(Conventions().DayCount, loan::DayCountBasis::Thirty360European);
    EXPECT_TRUE(ScreenShows("Odd first period: its interest (30E/360) is paid with the first payment."));
    Console.ExtKey(F2);
    TypeEnter("euro");
    Console.ExtKey(F10);
    Console.Alt('I');
    Console.Key('N');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Conventions().IsDefault());
    Console.ExtKey(F3);
    TypeEnter("euro");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Conventions().DayCount, loan::DayCountBasis::Thirty360European);
}

TEST_F(ConventionsInTheProgram, TheDayCountsFitTheListsBox) {
    EnterFirstLoan();
    Console.ExtKey(F10);
    Console.Key('O');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" 6) Interest with the first payment, 30E/360  "));
    EXPECT_TRUE(ScreenShows(" 7) Interest capitalised, 30E/360  "));
}

}  // namespace
}  // namespace kestryn::screenstest
