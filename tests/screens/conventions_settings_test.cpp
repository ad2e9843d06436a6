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

}  // namespace
}  // namespace kestryn::screenstest
