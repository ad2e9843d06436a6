// Saving with F2 and loading with F3 (by name and from the list) as the running program does.
#include "loan/loan_file.h"
#include "screen/video.h"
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

// The init file starts the program whole: its conventions and its plan come with its loan, and the
// loan saved over it again is the same file, block and all.
TEST_F(LoanFilesInTheProgram, TheInitFileBringsItsSettingsAndSavesBackTheSame) {
    EnterFirstLoan();
    Console.ExtKey(F10);
    Console.Key('P');
    Console.Key('2');     // payments due at the start of each period
    Console.Alt('L');
    Console.Key('E');     // Extra payments...
    Console.Alt('F');
    Console.Key(Ctrl('Y'));
    Console.Type("3");
    Console.Alt('E');
    TypeEnter("50");      // 50.00 from payment 3: the table opens
    Console.Key(Esc);
    Console.ExtKey(F2);
    TypeEnter("KSTNINIT");
    EXPECT_FALSE(Run());
    const std::string saved = testsupport::TempDir::Read(Dir / "KSTNINIT.KLD");
    ASSERT_GT(saved.size(), loan::LoanFileSize);
    const loan::LoanExtension kept = loan::LoanGlobals.Extension;
    ASSERT_EQ(kept.Extras.FromPayment, 3);

    StartLikeTheProgram();
    EXPECT_EQ(loan::LoanGlobals.Extension, kept);
    EXPECT_EQ(Cells(13, 17, 7), "879.69 ");
    Console.Alt('L');
    Console.Key('A');     // the schedule follows the conventions and the plan
    EXPECT_FALSE(Run());
    // Due at the start: the first payment falls on the loan date, today.
    EXPECT_EQ(Row(4).substr(0, 52), "     1  12/20/2026      879.69      0.00        0.00");
    EXPECT_EQ(Row(6).substr(0, 40), "     3  02/20/2027      929.69     50.00");   // the extra from 3
    Console.Key(Esc);
    Console.ExtKey(F2);
    TypeEnter("KSTNINIT");
    Console.Key('Y');     // replace it
    EXPECT_FALSE(Run());
    EXPECT_EQ(testsupport::TempDir::Read(Dir / "KSTNINIT.KLD"), saved);
}

// A range typed in the Extra payments dialog before its amount is kept with the loan: saved, and
// back after a new loan and F3. It pays nothing, so the table has no Extra column.
TEST_F(LoanFilesInTheProgram, APlanOfARangeWithoutAnExtraIsSaved) {
    EnterFirstLoan();
    Console.Alt('L');
    Console.Key('E');
    Console.Alt('F');
    Console.Key(Ctrl('Y'));
    Console.Type("3");
    Console.Alt('T');
    Console.Key(Ctrl('Y'));
    TypeEnter("9");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(3), "   No.         Date       Payment       Interest      Principal        Balance  ");
    Console.Key(Esc);
    Console.ExtKey(F2);
    TypeEnter("range");
    Console.ExtKey(F10);
    Console.Alt('I');
    Console.Key('N');     // New loan: the plan is the default one
    EXPECT_FALSE(Run());
    EXPECT_TRUE(loan::LoanGlobals.Extension.IsDefault());
    Console.ExtKey(F3);
    TypeEnter("range");
    EXPECT_FALSE(Run());
    const loan::ExtraPaymentPlan& plan = loan::LoanGlobals.Extension.Extras;
    EXPECT_EQ(plan.FromPayment, 3);
    EXPECT_EQ(plan.ToPayment, 9);
    EXPECT_EQ(plan.ExtraCents, 0);
}

// F2 writes only regular files: a named pipe, a directory or a link to either or to nothing is
// refused in the box; through a link to a file, the file is updated and the link stays a link.
TEST_F(LoanFilesInTheProgram, F2WritesOnlyRegularFiles) {
    EnterPrincipal("10000");
    ExpectEveryRefusedTargetRefused([&] { Console.ExtKey(F2); }, ".KLD");
    std::filesystem::create_directory(Dir / "real");
    testsupport::TempDir::Write(Dir / "real/LOAN.KLD", "older version");
    std::filesystem::create_symlink("real/LOAN.KLD", Dir / "link.KLD");
    Console.ExtKey(F2);
    TypeEnter("link.KLD");
    Console.Key('Y');     // the file exists: replace it
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Loan saved in link.KLD"));
    EXPECT_TRUE(std::filesystem::is_symlink(Dir / "link.KLD"));
    loan::LoanBytes bytes;
    loan::EncodeLoanRecord(Loan(), bytes);
    EXPECT_EQ(testsupport::TempDir::Read(Dir / "real/LOAN.KLD"), std::string(bytes.begin(), bytes.end()));
}

// A loan file that carries payments in advance and compounding of its own says so after F3 on
// the message line, and the payment's hint ends with it; a plain loan's hint has no such line.
TEST_F(LoanFilesInTheProgram, ALoadedLoanSaysWhatItCarriesBeyondTheForm) {
    EnterFirstLoan();
    Console.ExtKey(F10);
    Console.Key('P');
    Console.Key('2');   // payments due at the start of each period
    Console.Alt('G');
    Console.Key('R');
    Console.Key('3');   // interest compounded half-yearly
    Console.ExtKey(F2);
    TypeEnter("terms");
    Console.ExtKey(F10);
    Console.Alt('I');
    Console.Key('N');   // New loan: the defaults again
    Console.Alt('F');
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Payment / date of first payment "));
    EXPECT_FALSE(ScreenShows("compounded"));
    Console.Key(Esc);
    Console.ExtKey(F3);
    TypeEnter("terms");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(25), screen::CentreText("Loan loaded from terms.KLD: Paid in advance; compounded half-yearly", 80));
    Console.Alt('F');
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(10, 15, 60), "In advance; compounded half-yearly - Alt+L for the schedule ");
    EXPECT_EQ(Cells(10, 14, 60), std::string(60, ' '));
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

// A control character never enters a file name: typed into the box (a raw line feed, Ctrl+B,
// Ctrl+_, or the glyph of DEL) it is dropped, and the file list leaves out the names that hold one.
TEST_F(LoanFilesInTheProgram, ControlCharactersNeverEnterAFileName) {
    Console.ExtKey(F2);
    Console.Type("go");
    for (uint8_t control : {'\n', '\x02', '\x1f'}) Console.Key(control, platform::CtrlBit);
    Console.Key(0x7f);
    Console.Type("od");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(loan::LoanGlobals.LoanFileName.Str(), "good.KLD");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"good.KLD"});

    std::filesystem::copy_file(Dir / "good.KLD", Dir / "\nbad.KLD");
    Console.ExtKey(F3);
    Console.Key(Ctrl('Y'));
    Console.Key(Enter);   // the list, its first file marked
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("bad.KLD"));
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(loan::LoanGlobals.LoanFileName.Str(), "good.KLD");
}

}  // namespace
}  // namespace kestryn::screenstest
