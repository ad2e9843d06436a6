// Saving and loading loan files through the name box, and the init file's three routines.
#include <sys/stat.h>

#include <cerrno>

#include "field_fixture.h"
#include "loan/loan_file.h"
#include "screens/file_name_box.h"

namespace kestryn::screenstest {
namespace {

namespace fs = std::filesystem;

// These tests call the save and load routines with keys queued in advance, then look at the files
// in Dir, the status and the bottom line. A script that ends while the name box is still open
// makes the call throw ScriptExhausted, and several tests use that to inspect the open box.
// Loading fills only LoanGlobals.LoanCopy; MergeLoadedLoan has to follow before the loan on the
// form changes. A second fixture runs the init file's open, read and close on a path, without a
// box.
class LoanFiles : public FieldTest {
protected:
    // Both the name the box proposes and the name it ends with. It keeps its value between calls,
    // so a test that types a different name afterwards must empty it first.
    loan::PString<80> FileName{};

    void Save() { screens::SaveLoanFile(Loan(), FileName, Key, Status); }
    void Load() { screens::LoadLoanFile(loan::LoanGlobals.LoanCopy, FileName, Key, Status); }
    // Encodes the record alone, so a file can be compared byte for byte. A loan with a plan has a
    // further block after these bytes.
    static std::string Bytes(const loan::LoanRecord& loan) {
        loan::LoanBytes bytes;
        loan::EncodeLoanRecord(loan, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(LoanFiles, SaveAddsTheExtensionAndWritesTheRecord) {
    // Sets the unsaved mark first; otherwise the last check would pass even if saving never
    // cleared it.
    screens::NoteLoanChanged();
    TypeEnter("car");
    Save();
    EXPECT_EQ(Status, screens::DoneStatus);
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(FileName.Str(), "car.KLD");
    EXPECT_EQ(Read(Dir / "car.KLD"), Bytes(Loan()));
    EXPECT_EQ(BottomLine(), "Loan saved in car.KLD");
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

// The loan's own file is saved again without the question that guards other files.
TEST_F(LoanFiles, SaveBoxIsPrefilledWithTheLoansName) {
    FileName.Set("house.kld");
    // The file exists with other contents and no answer is queued, so a question about replacing
    // it would exhaust the script and fail the test. The lower-case extension must also count as
    // one, or .KLD would be added a second time.
    Write("house.kld", "older version");
    Console.Key(Enter);
    Save();
    EXPECT_EQ(Read(Dir / "house.kld"), Bytes(Loan()));
    EXPECT_FALSE(fs::exists(Dir / "house.kld.KLD"));
}

// Typing over a proposed name in overwrite mode keeps its tail; the box says how to clear it.
TEST_F(LoanFiles, AProposedNameIsClearedWithCtrlY) {
    FileName.Set("myloan.KLD");
    // Without this key, "bad" would overwrite only the first three characters of "myloan.KLD" and
    // give "badoan.KLD".
    Console.Key(Ctrl('Y'));
    TypeEnter("bad");
    Save();
    EXPECT_EQ(FileName.Str(), "bad.KLD");
    EXPECT_TRUE(fs::exists(Dir / "bad.KLD"));
}

TEST_F(LoanFiles, ExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    Write("old.KLD", "keep me");
    TypeEnter("old");
    Console.Key('n');       // do not replace: the box opens again
    Console.Key(Esc);
    Save();
    EXPECT_EQ(Status, screens::NotSavedStatus);
    EXPECT_EQ(Read(Dir / "old.KLD"), "keep me");
    TypeEnter("old");
    Console.Key('y');
    Save();
    EXPECT_EQ(Status, screens::DoneStatus);
    EXPECT_EQ(Read(Dir / "old.KLD"), Bytes(Loan()));
}

// A save that fails keeps the box open for another name and loses nothing.
TEST_F(LoanFiles, FailedSaveIsReportedAndTheBoxStays) {
    // The first name fails at the disk, after the extension was added, so its message includes
    // .KLD. The other two are refused for the name itself.
    struct Case {
        const char* Typed;
        const char* Message;
    } cases[] = {
        {"nowhere/loan", "Not saved: Path not found! nowhere/loan.KLD"},
        {"*.KLD", "A name to save under cannot hold * or ?."},
        {"", "Enter a name for the loan file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        ClearField();
        TypeEnter(c.Typed);
        // The refused name leaves the box open, and this key closes it, so Save returns instead of
        // throwing. The refused name must not stay in FileName.
        Console.Key(Esc);
        Save();
        EXPECT_EQ(BottomLine(), "");   // Escape blanks the line
        EXPECT_EQ(Status, screens::NotSavedStatus);
        EXPECT_EQ(FileName.Str(), "");
    }
    // The message itself, while the box is still open.
    TypeEnter("nowhere/loan");
    // No Esc is queued here, so the script runs out with the box open and its message not yet
    // blanked.
    EXPECT_THROW(Save(), platform::ScriptExhausted);
    EXPECT_EQ(BottomLine(), "Not saved: Path not found! nowhere/loan.KLD");
    // In code page 437 this byte is the top left corner of a single-line frame, which shows that
    // the box is still drawn.
    EXPECT_EQ(Cells(3, 10, 1), "\xDA");
}

// A name without a file part is refused as a directory is, instead of saving a hidden ".KLD".
TEST_F(LoanFiles, ANameWithoutAFilePartIsRefused) {
    fs::create_directory(Dir / "sub");
    // "nodir/" does not exist and still gets the directory message: the form of the name decides,
    // not what is on the disk.
    for (const char* typed : {"sub/", "sub/.", "sub/..", "nodir/"}) {
        SCOPED_TRACE(typed);
        ClearField();
        TypeEnter(typed);
        EXPECT_THROW(Save(), platform::ScriptExhausted);
        EXPECT_EQ(BottomLine(), std::string(typed) + " is a directory: enter a file name.");
        EXPECT_EQ(Status, screens::NotSavedStatus);
    }
    // Adding the extension blindly would turn "sub/" into "sub/.KLD" and "sub/." into "sub/..KLD".
    EXPECT_FALSE(fs::exists(Dir / "sub" / ".KLD"));
    EXPECT_FALSE(fs::exists(Dir / "sub" / "..KLD"));
    EXPECT_TRUE(fs::is_empty(Dir / "sub"));
}

TEST_F(LoanFiles, SaveInAReadOnlyDirectoryKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    fs::create_directory(Dir / "locked");
    Write("locked/loan.KLD", "old");
    // Only the directory loses its write permission; the old file keeps its own mode. The refusal
    // therefore comes from the directory, and the old contents must survive it.
    chmod((Dir / "locked").c_str(), 0555);
    TypeEnter("locked/loan.KLD");
    Console.Key('y');
    EXPECT_THROW(Save(), platform::ScriptExhausted);
    // Restored before the checks, so that the directory's contents can be deleted again
    // afterwards.
    chmod((Dir / "locked").c_str(), 0755);
    EXPECT_EQ(BottomLine(), "Not saved: File access denied! locked/loan.KLD");
    EXPECT_EQ(Read(Dir / "locked/loan.KLD"), "old");
}

TEST_F(LoanFiles, LoadedLoanKeepsItsOwnDatesAndIsShown) {
    loan::LoanRecord stored = Loan();
    stored.LoanPrincipal = R6(5000);
    stored.PrincipalDecimals = 2;
    stored.LoanYear = 1999;
    stored.FirstPaymentYear = 1999;
    stored.Borrower.Set("Ann Smith");
    Write("ann.KLD", Bytes(stored));
    TypeEnter("ann");
    Load();
    EXPECT_EQ(Status, screens::DoneStatus);
    EXPECT_EQ(FileName.Str(), "ann.KLD");
    EXPECT_EQ(BottomLine(), "Loan loaded from ann.KLD");
    uint8_t unit = 0;
    // Until this call the loaded values are only in the copy. The merge takes them into the loan
    // and redraws the form.
    screens::MergeLoadedLoan(Flag, Status, Loan(), loan::LoanGlobals.LoanCopy, unit);
    EXPECT_EQ(Status, screens::DoneStatus);
    EXPECT_EQ(Value(Loan().LoanPrincipal), 5000.0);
    EXPECT_EQ(Loan().FirstPaymentYear, 1999);
    // The test sets no amount financed in the stored record; it follows from the principal of 5000
    // during the merge.
    EXPECT_EQ(Value(Loan().AmountFinanced), 5000.0);
    EXPECT_EQ(Cells(13, 7, 9), "Ann Smith");
    EXPECT_EQ(Cells(20, 11, 7), "5000.00");
    EXPECT_EQ(Cells(38, 18, 10), "02/10/1999");
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

// A file that is not a valid loan file is refused; the box stays and nothing is taken.
TEST_F(LoanFiles, DamagedFilesAreRefused) {
    loan::LoanRecord badSchedule = Loan();
    // Encoding accepts the bad code, so this file has the right length and must be refused for its
    // contents, while short.KLD is already too short.
    badSchedule.PaymentsPerYear = 13;
    Write("short.KLD", "KESTRYN");
    Write("schedule.KLD", Bytes(badSchedule));
    ASSERT_EQ(mkfifo((Dir / "pipe.KLD").c_str(), 0600), 0);   // reading it would never end
    struct Case {
        const char* Typed;
        const char* Start;   // how the message starts
    } cases[] = {
        {"short", "short.KLD: "},
        {"schedule.KLD", "schedule.KLD: damaged loan file: the payment schedule code is unknown"},
        {"pipe.KLD", "Not loaded: pipe.KLD is not a file."},
        {"missing", "Not loaded: File not found! missing.KLD"},
    };
    // Compared as raw memory after each refusal, so even a partly filled copy would be noticed.
    const loan::LoanRecord copyBefore = loan::LoanGlobals.LoanCopy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        TypeEnter(c.Typed);
        EXPECT_THROW(Load(), platform::ScriptExhausted);
        EXPECT_EQ(BottomLine().substr(0, std::string(c.Start).size()), c.Start);
        EXPECT_EQ(std::memcmp(&copyBefore, &loan::LoanGlobals.LoanCopy, sizeof copyBefore), 0);
        // The exception left the box open, so the saved screens are reset before the next name is
        // tried.
        screen::InitScreenSave();
    }
    Console.Key(Esc);
    Load();
    EXPECT_EQ(Status, screens::CancelledStatus);
}

TEST_F(LoanFiles, EmptyNameOpensTheListOfLoanFiles) {
    // Written before a.KLD, so taking the first entry shows that the list goes by name and not by
    // order of creation. The comment "picked" tells the two records apart.
    Write("b.KLD", Bytes(Loan()));
    loan::LoanRecord other = Loan();
    other.Comment.Set("picked");
    Write("a.KLD", Bytes(other));
    Write("notes.txt", "x");
    Console.Key(Enter);   // empty name
    Console.Key(Enter);   // the first file, a.KLD
    Load();
    EXPECT_EQ(Status, screens::DoneStatus);
    EXPECT_EQ(loan::LoanGlobals.LoanCopy.Comment.Str(), "picked");
    EXPECT_EQ(FileName.Str(), "a.KLD");
}

TEST_F(LoanFiles, SaveThenLoadGivesTheSameRecord) {
    Loan().AnnualRate = R6(7.25);
    TypeEnter("round");
    Save();
    // Emptied so that the box does not start with the name just saved.
    FileName = loan::PString<80>{};
    TypeEnter("round.KLD");
    Load();
    EXPECT_EQ(Bytes(loan::LoanGlobals.LoanCopy), Bytes(Loan()));
}

// The plan travels with the loan: saved after the record, loaded into the copy, taken on merge;
// a file without a plan clears the current one.
TEST_F(LoanFiles, ThePlanIsSavedLoadedAndMerged) {
    loan::LoanGlobals.Extension.Extras.ExtraCents = 20000;
    loan::LoanGlobals.Extension.Extras.Lumps = {{100000, 24}};
    const loan::LoanExtension plan = loan::LoanGlobals.Extension;
    TypeEnter("plan");
    Save();
    EXPECT_EQ(Read(Dir / "plan.KLD"), Bytes(Loan()) + [&] {
        const std::vector<uint8_t> block = loan::EncodeLoanExtension(plan);
        return std::string(block.begin(), block.end());
    }());
    // The current plan is still set from the save, so merging this file, which has no plan block,
    // must clear it. That also gives the later check before the merge an empty plan to start from.
    Write("plain.KLD", Bytes(Loan()));
    FileName = loan::PString<80>{};
    uint8_t unit = 0;
    TypeEnter("plain.KLD");
    Load();
    screens::MergeLoadedLoan(Flag, Status, Loan(), loan::LoanGlobals.LoanCopy, unit);
    EXPECT_TRUE(loan::LoanGlobals.Extension.IsDefault());
    FileName = loan::PString<80>{};
    TypeEnter("plan.KLD");
    Load();
    EXPECT_TRUE(loan::LoanGlobals.Extension.IsDefault());   // not taken before the merge
    screens::MergeLoadedLoan(Flag, Status, Loan(), loan::LoanGlobals.LoanCopy, unit);
    EXPECT_EQ(loan::LoanGlobals.Extension, plan);
}

// Checks how the three routines pass a fault along through the shared Failure and UseDefaults.
class InitFileRoutines : public FieldTest {
protected:
    core::LoanFile File;
    // The flags start at 9, which is neither of the expected results 0 and 1, so a flag that no
    // routine wrote would be noticed.
    uint8_t Byte26 = 26, Failure = 9;
    uint16_t UseDefaults = 9;

    // Reading and closing run even when opening failed. They must cope with a file that is not
    // open and keep the failure already recorded.
    void OpenReadClose(const std::string& path, loan::LoanRecord& loan) {
        screens::OpenLoanFile(path, File, loan, 1, Byte26, UseDefaults, Failure);
        screens::ReadLoanFile(File, loan, Failure, UseDefaults);
        screens::CloseLoanFile(File, Failure);
    }
};

// The whole file is taken: the record, and the settings of its extension block into the handle.
TEST_F(InitFileRoutines, ValidFileIsTaken) {
    loan::LoanRecord stored = Loan();
    stored.Comment.Set("from the init file");
    loan::LoanExtension settings;
    settings.Extras.FromPayment = 13;
    settings.Conventions.CompoundingPerYear = 4;
    const std::vector<uint8_t> bytes = loan::EncodeLoanFile(stored, settings);
    Write("KSTNINIT.KLD", std::string(bytes.begin(), bytes.end()));
    loan::LoanRecord target{};
    OpenReadClose((Dir / "KSTNINIT.KLD").string(), target);
    EXPECT_EQ(Failure, 0);
    EXPECT_EQ(UseDefaults, 0);
    EXPECT_EQ(target.Comment.Str(), "from the init file");
    EXPECT_EQ(File.Extension, settings);
    EXPECT_EQ(File.Descriptor, -1);
    // A damaged block refuses the whole file, and a handle opened again holds no old settings.
    std::string damaged(bytes.begin(), bytes.end());
    damaged.back() ^= 1;
    Write("KSTNINIT.KLD", damaged);
    target.Comment.Set("untouched");
    OpenReadClose((Dir / "KSTNINIT.KLD").string(), target);
    EXPECT_EQ(UseDefaults, 1);
    EXPECT_EQ(target.Comment.Str(), "untouched");
    EXPECT_TRUE(File.Extension.IsDefault());
}

TEST_F(InitFileRoutines, MissingOrDamagedFileGivesTheDefaults) {
    // One byte over the record size is already too long. The directory covers another case: POSIX
    // lets it be opened for reading, but its contents cannot be read as a file.
    std::string tooLong(loan::LoanFileSize + 1, 'x');
    Write("long.KLD", tooLong);
    fs::create_directory(Dir / "dir.KLD");
    for (const char* name : {"missing.KLD", "long.KLD", "dir.KLD"}) {
        SCOPED_TRACE(name);
        loan::LoanRecord target{};
        target.Comment.Set("untouched");
        OpenReadClose((Dir / name).string(), target);
        EXPECT_EQ(Failure, 1);
        EXPECT_EQ(UseDefaults, 1);
        EXPECT_EQ(target.Comment.Str(), "untouched");
    }
}

// A save whose last write (the fsync) fails says so: a write error, not a read error.
TEST(FileErrorText, SaysWhetherReadingOrWritingFailed) {
    // The error number is the same in both calls; only the access argument selects the wording.
    EXPECT_EQ(screens::FileErrorText(EIO, "/tmp/LOAN.KLD", screen::FileAccess::Write), "Disk write error! /tmp/LOAN.KLD");
    EXPECT_EQ(screens::FileErrorText(EIO, "/tmp/LOAN.KLD", screen::FileAccess::Read), "Disk read error! /tmp/LOAN.KLD");
}

}  // namespace
}  // namespace kestryn::screenstest
