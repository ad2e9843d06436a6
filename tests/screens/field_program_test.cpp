// The field screens in the running program: after a rate that cannot be solved the user lands on
// the payment again; a change left for the hint is not lost to the calculation.
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

using FieldsInTheProgram = ProgramTest;

TEST_F(FieldsInTheProgram, ImpossibleRateSendsTheUserBackToThePayment) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('R');
    TypeEnter("12");
    TypeEnter("12");
    Console.ExtKey(F10);   // Settings > Computed field > the rate
    Console.Key('C');
    Console.Key('4');
    Console.Alt('T');
    Console.Key(Ctrl('Y'));
    TypeEnter("833.32");   // less than 10,000 / 12: no rate gives it
    EXPECT_FALSE(Run());
    EXPECT_EQ(core::Dispatch.MainState, core::StatePayment);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_EQ(Cells(31, 14, 13), " NO SOLUTION ");
    EXPECT_EQ(Attr(3, 17), loan::FormColours.AttrLabelCurrent);
}

// A payment of 0 on a loan with an amount never repays it: the count and the rate have no solution.
TEST_F(FieldsInTheProgram, ZeroPaymentHasNoRateAndNoCount) {
    struct Case {
        char Choice;          // in Settings > Computed field
        int Column, Row;      // where the value and its NO SOLUTION stand
        const char* Hint;
    };
    const Case cases[] = {
        {'4', 31, 14, "Payment too small  Enter payment greater than  $833.32"},
        {'3', 33, 15, "Payment too small  Enter payment greater than  $100.00"},
    };
    for (const Case& c : cases) {
        StartLikeTheProgram();
        Console.Alt('P');
        TypeEnter("10000");
        Console.Alt('R');
        TypeEnter("12");
        TypeEnter("12");
        Console.ExtKey(F10);
        Console.Key('C');
        Console.Key(uint8_t(c.Choice));
        Console.Alt('T');
        Console.Key(25);
        TypeEnter("0");
        Console.ExtKey(F4);   // the hint
        EXPECT_FALSE(Run());
        EXPECT_EQ(core::Dispatch.NoSolution, 1) << c.Choice;
        EXPECT_EQ(Cells(c.Column, c.Row, 13), " NO SOLUTION ") << c.Choice;
        EXPECT_TRUE(ScreenShows(c.Hint)) << c.Choice;
    }
}

// A value changed and left with F1 (the hint) is still calculated when the field is left later.
TEST_F(FieldsInTheProgram, ChangeLeftForTheHintIsCalculated) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('R');
    TypeEnter("12");
    TypeEnter("12");
    Console.Alt('P');
    Console.Key(Ctrl('Y'));
    Console.Type("20000");
    Console.ExtKey(F1);
    Console.Key(Esc);     // closes the hint
    Console.Key(Enter);   // the principal again: nothing changed in this pass
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(13, 17, 8), "1776.98 ");
}

}  // namespace
}  // namespace kestryn::screenstest
