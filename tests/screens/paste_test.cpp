// Pasted text in the running program: typed into the current field as characters only. The line
// breaks, tabs and control characters of a paste move nowhere and run nothing, and a paste into a
// pick list chooses nothing.
#include <functional>
#include <string>

#include "core/navigation.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class PasteTest : public ProgramTest {
protected:
    struct Outcome {
        double Principal;
        uint8_t State;
        std::string PrincipalRow;
        bool operator==(const Outcome&) const = default;
    };
    // The principal field opened and emptied, then the keys, then one Enter.
    Outcome EnterPrincipal(const std::function<void()>& keys) {
        Console.Alt('P');
        Console.Key(Ctrl('Y'));
        keys();
        Console.Key(Enter);
        EXPECT_FALSE(Run());   // waiting in the next field
        return {Value(Loan().LoanPrincipal), core::Dispatch.MainState, Row(11)};
    }
};

TEST_F(PasteTest, APasteTypesItsTextAndNothingElse) {
    Outcome typed = EnterPrincipal([&] { Console.Type("25000"); });
    EXPECT_EQ(typed.Principal, 25000);
    StartLikeTheProgram();
    Outcome pasted = EnterPrincipal([&] { Console.Paste("25\r\n0\t\x1b" "00\x19\x0f\x05"); });
    EXPECT_EQ(pasted, typed) << pasted.PrincipalRow;
}

TEST_F(PasteTest, APasteIntoThePickListChoosesNothing) {
    const uint8_t before = Loan().PaymentsPerYear;
    Console.Alt('S');
    Console.Paste("XYZ");   // Yearly, were they typed
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Loan().PaymentsPerYear, before);
    Console.Alt('S');
    Console.Key('Y');        // typed, the letter still chooses
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Loan().PaymentsPerYear, 1);
}

TEST_F(PasteTest, APasteIntoAMenuChoosesNothing) {
    Console.ExtKey(F10);     // the Settings menu
    Console.Paste("c");      // its Computed field entry, were it typed
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows(" Computed field "));
    Console.Key('c');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Computed field "));
}

}  // namespace
}  // namespace kestryn::screenstest
