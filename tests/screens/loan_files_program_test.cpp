// Saving with F2 and loading with F3 (by name and from the list) as the running program does.
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class LoanFilesInTheProgram : public ProgramTest {
protected:
    void EnterPrincipal(const std::string& amount) {
        Console.Alt('P');
        Console.Key(Ctrl('Y'));   // empties the field
        TypeEnter(amount);
    }
};

TEST_F(LoanFilesInTheProgram, SavedLoanComesBackWithF3) {
    EnterPrincipal("10000");
    Console.ExtKey(F2);
    TypeEnter("first");
    EnterPrincipal("2000");
    Console.ExtKey(F3);
    Console.Key('Y');     // discard the unsaved 2000
    Console.Key(Enter);   // the box holds first.KLD
    EXPECT_FALSE(Run());
    EXPECT_TRUE(std::filesystem::exists(Dir / "first.KLD"));
    EXPECT_EQ(Value(Loan().LoanPrincipal), 10000.0);
    EXPECT_EQ(Cells(20, 11, 8), "10000   ");
    EXPECT_EQ(loan::LoanGlobals.LoanFileName.Str(), "first.KLD");
    EXPECT_TRUE(ScreenShows("Loan loaded from first.KLD"));
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

TEST_F(LoanFilesInTheProgram, LoadFromTheListOfFiles) {
    EnterPrincipal("7500");
    Console.ExtKey(F2);
    TypeEnter("list");
    EnterPrincipal("1");
    Console.ExtKey(F3);
    Console.Key('Y');     // discard the unsaved 1
    Console.Key(Ctrl('Y'));      // empty the name: the list of loan files opens
    Console.Key(Enter);
    Console.Key(Enter);   // list.KLD, the only file
    EXPECT_FALSE(Run());
    EXPECT_EQ(Value(Loan().LoanPrincipal), 7500.0);
}

TEST_F(LoanFilesInTheProgram, CancelledLoadKeepsTheLoan) {
    EnterPrincipal("3000");
    Console.ExtKey(F3);
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Value(Loan().LoanPrincipal), 3000.0);
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
}

// F3 over a loan with unsaved changes asks first: No keeps the changes, Yes goes on to the file.
TEST_F(LoanFilesInTheProgram, F3AsksBeforeUnsavedChangesAreLost) {
    EnterPrincipal("3000");
    Console.ExtKey(F2);
    TypeEnter("kept");
    EnterPrincipal("4000");
    Console.ExtKey(F3);
    Console.Key('N');
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("Load loan"));
    EXPECT_EQ(Value(Loan().LoanPrincipal), 4000.0);
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
    Console.ExtKey(F3);
    Console.Key('Y');
    Console.Key(Enter);   // the box holds kept.KLD
    EXPECT_FALSE(Run());
    EXPECT_EQ(Value(Loan().LoanPrincipal), 3000.0);
}

// Leaving the file list goes back to the name box with the box's own prompt.
TEST_F(LoanFilesInTheProgram, LeavingTheListShowsTheNamePromptAgain) {
    Console.ExtKey(F3);
    Console.Key(Ctrl('Y'));
    Console.Key(Enter);   // the list
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Load loan"));
    EXPECT_NE(Row(25).find("or wildcards for menu"), std::string::npos) << Row(25);
}

}  // namespace
}  // namespace kestryn::screenstest
