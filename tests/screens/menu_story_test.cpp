// A new user's first loan, worked through the form and the menu with keys, as the program runs.
#include "screens/field_screens.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class MenuStory : public ProgramTest {
protected:
    // Settings > Computed field, then the quantity's digit in the list.
    void ComputeQuantity(char digit) {
        Console.ExtKey(F10);
        Console.Key('C');
        Console.Key(uint8_t(digit));
    }
};

TEST_F(MenuStory, FirstLoanShowsItsPayment) {
    EnterFirstLoan();
    EXPECT_FALSE(Run());
    EXPECT_NEAR(Value(Loan().Payment), 888.49, 1e-6);
    EXPECT_EQ(Cells(13, 17, 6), "888.49");
}

TEST_F(MenuStory, ComputingTheRateFromAPayment) {
    EnterFirstLoan();
    ComputeQuantity('4');
    Console.Alt('T');
    TypeEnter("900.00");
    EXPECT_FALSE(Run());
    EXPECT_EQ(loan::LoanGlobals.ComputedField, loan::CfAnnualRate);
    EXPECT_EQ(Cells(19, 5, 14), "Annual % Rate ");
    EXPECT_EQ(Cells(31, 14, 6), "14.453");
    // The rate's label is the computed one now; the payment's is an input label again.
    EXPECT_EQ(Attr(3, 14), loan::FormColours.AttrComputed);
    EXPECT_EQ(Attr(9, 17), screen::Palette.AttrHotKey);
}

TEST_F(MenuStory, ComputingTheDurationShowsPayments) {
    EnterFirstLoan();
    ComputeQuantity('3');
    Console.Alt('T');
    TypeEnter("500.00");
    EXPECT_FALSE(Run());
    EXPECT_EQ(int16_t(Loan().PaymentCount), 23);
    EXPECT_EQ(Cells(23, 15, 9), "payments:");
    EXPECT_EQ(Cells(33, 15, 3), "23 ");
}

TEST_F(MenuStory, ComputingTheDeferredPrincipal) {
    EnterFirstLoan();
    ComputeQuantity('5');
    // Solving with the old payment first lets 888.49 carry its 10,000.02; the principal is
    // typed again after the new payment.
    Console.Alt('T');
    TypeEnter("494.24");
    Console.Alt('P');
    Console.Key(Ctrl('Y'));   // the field holds 10000.02
    TypeEnter("10000");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(62, 13, 7), "5000.04");
}

TEST_F(MenuStory, ComputingTheBalanceAtAPayment) {
    EnterFirstLoan();
    ComputeQuantity('6');
    Console.Alt('N');
    TypeEnter("6");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(58, 17, 7), "5149.22");
    EXPECT_NE(Row(15).find(screens::BalanceNumberLabel), std::string::npos);
}

TEST_F(MenuStory, EscapeExitAndYesEndTheProgram) {
    Console.Key(Esc);
    Console.Key(Enter);
    Console.Key('Y');
    EXPECT_TRUE(Run());
    EXPECT_EQ(core::Dispatch.MainState, core::StateEnd);
}

// The terminal goes away while a field waits: the console hands out Escape keys, and the main
// loop leaves at once instead of going round the Exit menu.
TEST_F(MenuStory, TheProgramEndsWhenTheInputEnds) {
    Console.Alt('P');
    Console.Type("777");
    Console.EndInput();
    EXPECT_TRUE(Run());
    EXPECT_EQ(core::Dispatch.MainState, core::StateEnd);
}

TEST_F(MenuStory, EscapeAndNoReturnToTheField) {
    Console.Key(Esc);
    Console.Key(Enter);
    Console.Key('N');
    EXPECT_FALSE(Run());
    EXPECT_EQ(core::Dispatch.MainState, core::StateCompany);
    EXPECT_EQ(core::Dispatch.LastKey, 0);
}

}  // namespace
}  // namespace kestryn::screenstest
