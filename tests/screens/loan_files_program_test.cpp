// Saving with F2 and loading with F3 (by name and from the list) as the running program does.
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class LoanFilesInTheProgram : public ProgramTest {
protected:
    void EnterPrincipal(const std::string& amount) {
        Console.Alt('P');
        Console.Key(25);   // Ctrl+Y empties the field
        TypeEnter(amount);
    }
};

TEST_F(LoanFilesInTheProgram, SavedLoanComesBackWithF3) {
    EnterPrincipal("10000");
    Console.ExtKey(F2);
    TypeEnter("first");
    EnterPrincipal("2000");
    Console.ExtKey(F3);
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
    Console.Key(25);      // empty the name: the list of loan files opens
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

}  // namespace
}  // namespace kestryn::screenstest
