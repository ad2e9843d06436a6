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
    Console.Key(25);
    TypeEnter("833.32");   // less than 10,000 / 12: no rate gives it
    EXPECT_FALSE(Run());
    EXPECT_EQ(core::Dispatch.MainState, 11);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_EQ(Cells(31, 14, 13), " NO SOLUTION ");
    EXPECT_EQ(Attr(3, 17), loan::FormColours.AttrLabelCurrent);
}

// A value changed and left with F1 (the hint) is still calculated when the field is left later.
TEST_F(FieldsInTheProgram, ChangeLeftForTheHintIsCalculated) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('R');
    TypeEnter("12");
    TypeEnter("12");
    Console.Alt('P');
    Console.Key(25);
    Console.Type("20000");
    Console.ExtKey(F1);
    Console.Key(Esc);     // closes the hint
    Console.Key(Enter);   // the principal again: nothing changed in this pass
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(13, 17, 8), "1776.98 ");
}

}  // namespace
}  // namespace kestryn::screenstest
