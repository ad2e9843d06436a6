#include "loan/loan_file.h"
#include "tests/support/loan_builder.h"
#include "tests/support/save_targets.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace kestryn::loan {
namespace {

namespace fs = std::filesystem;

// A record the loader accepts as it stands, so a test that changes one value knows which check
// refused it. 29 February is valid because 2000 is a leap year; the damage test turns the day into
// 30 to get a date that does not exist.
LoanRecord SampleLoan() {
    LoanRecord loan = testsupport::LoanBuilder()
                          .Version(2.1L)
                          .Principal(10000)
                          .AmountFinanced(10550)
                          .Payment(888.49L, 2)
                          .AnnualRate(12)
                          .Count(12, 1)
                          .Borrower("J. Doe")
                          .Comment(std::string(80, 'c'))
                          .LoanDate(2, 29, 2000)
                          .FirstPayment(3, 29, 2000)
                          .DateFormat(2);
    // The reserved bytes are carried through unchanged.
    loan.ReservedA[1] = 0xAB;
    loan.ReservedB[5] = 0xCD;
    return loan;
}

// GoogleTest builds a new fixture for each test, so each has its own TempDir. The tests that count
// directory entries rely on that: a file left by another test would make the count wrong.
class LoanFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Goes straight to the encoder, without the writer's range checks, so tests can produce files
    // that a save would refuse. Comparing two encodings also covers the reserved bytes without
    // listing fields.
    static std::vector<uint8_t> Bytes(const LoanRecord& loan) {
        LoanBytes bytes;
        EncodeLoanRecord(loan, bytes);
        return {bytes.begin(), bytes.end()};
    }
    testsupport::TempDir Dir;
    LoanExtension Extension;
};

TEST_F(LoanFileTest, FieldsLieAtTheirOffsets) {
    std::vector<uint8_t> b = Bytes(SampleLoan());
    // Stops here on a wrong size, since the indexes below reach byte 353 and would run past a
    // shorter vector.
    ASSERT_EQ(b.size(), 355u);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 8), "KESTRYN");
    // 2.1 is 1.05 * 2. The first byte, 0x82 or 130, is the exponent 1 plus a bias of 129. The
    // fraction 0.05 follows with its lowest byte first, so it begins in the last byte: 0.05 * 128
    // = 6.4 gives 0x06, and the remaining 0.4 * 256 = 102.4 gives the repeating 0x66.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 8, b.begin() + 14)),
              (std::vector<uint8_t>{0x82, 0x66, 0x66, 0x66, 0x66, 0x06}));  // version 2.1
    EXPECT_EQ(b[74], 2);    // PaymentDecimals
    EXPECT_EQ(b[80], 12);   // PaymentsPerYear
    EXPECT_EQ(b[82], 0xAB);  // ReservedA, carried along
    EXPECT_EQ(b[85], 12);   // PaymentCount, little-endian
    EXPECT_EQ(b[86], 0);
    EXPECT_EQ(b[87 + 81], 6);  // Borrower length
    EXPECT_EQ(b[334], 0xD0);   // LoanYear 2000 = 0x07D0
    EXPECT_EQ(b[335], 0x07);
    EXPECT_EQ(b[349], 0xCD);   // ReservedB
    EXPECT_EQ(b[350], 2);      // CurrencySymbol length
    EXPECT_EQ(b[353], 2);      // DateFormat
}

TEST_F(LoanFileTest, WrittenRecordReadsBackIdentical) {
    LoanRecord original = SampleLoan();
    LoanFileReport report;
    WriteLoanRecordFile(PathOf("LOAN.KLD"), original, Extension, report);
    ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(fs::file_size(PathOf("LOAN.KLD")), 355u);
    LoanRecord read{};
    ReadLoanRecordFile(PathOf("LOAN.KLD"), read, Extension, report);
    ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(Bytes(read), Bytes(original));
    // Only the saved file is left: no temporary behind it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path), fs::directory_iterator{}), 1);
}

TEST_F(LoanFileTest, DamagedFilesAreRefusedAndTheLoanIsKept) {
    struct Case {
        const char* What;
        size_t Offset;  // byte to change, or the size to cut/grow to when Resize
        uint8_t Value;
        bool Resize;
        LoanFileStatus Status;
        const char* Problem;
    };
    // Each row spoils one thing in a valid file, so the expected text names the check that fired.
    // Setting byte 86, the high byte of the little-endian PaymentCount, to 0x80 makes 0x800C,
    // which is -32756 as a signed 16-bit number. Currency length 3 is too long because just bytes
    // 351 and 352 lie between the length and DateFormat at 353.
    const Case cases[] = {
        {"short", 354, 0, true, LoanFileStatus::WrongSize, "355 bytes"},
        {"long", 356, 0, true, LoanFileStatus::WrongSize, "356"},
        {"empty", 0, 0, true, LoanFileStatus::WrongSize, "has 0"},
        {"signature", 1, 'X', false, LoanFileStatus::Damaged, "not a KESTRYN loan file"},
        {"signature length", 0, 8, false, LoanFileStatus::Damaged, "not a KESTRYN loan file"},
        {"borrower length", 87 + 81, 81, false, LoanFileStatus::Damaged, "borrower"},
        {"currency length", 350, 3, false, LoanFileStatus::Damaged, "currency"},
        {"schedule code", 80, 13, false, LoanFileStatus::Damaged, "schedule"},
        {"decimals", 75, 12, false, LoanFileStatus::Damaged, "decimals"},
        {"month", 330, 13, false, LoanFileStatus::Damaged, "loan date"},
        {"day", 332, 30, false, LoanFileStatus::Damaged, "loan date"},  // 30 February
        {"first payment day", 338, 0, false, LoanFileStatus::Damaged, "first payment date"},
        {"count", 86, 0x80, false, LoanFileStatus::Damaged, "negative"},
        {"date format", 353, 7, false, LoanFileStatus::Damaged, "date format"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes(SampleLoan());
        if (c.Resize) {
            bytes.resize(c.Offset, 0);
        } else {
            bytes[c.Offset] = c.Value;
        }
        WriteBytes("BAD.KLD", bytes);
        LoanRecord current{};
        // A marker the file does not contain: its borrower is J. Doe, so a loader that filled the
        // record before finishing its checks would overwrite this.
        current.Borrower.Set("kept");
        LoanFileReport report;
        ReadLoanRecordFile(PathOf("BAD.KLD"), current, Extension, report);
        EXPECT_EQ(report.Status, c.Status) << c.What;
        EXPECT_NE(report.Problem.find(c.Problem), std::string::npos) << c.What << ": " << report.Problem;
        EXPECT_EQ(current.Borrower.Str(), "kept") << c.What;
    }
}

// Amounts and durations beyond what the field screens accept (or the engine computes from such
// entries) make a file damaged: nothing outside the form's limits ever reaches it.
TEST_F(LoanFileTest, AmountsAndDurationsOutsideTheFormsLimitsAreDamaged) {
    using Change = void (*)(LoanRecord&);
    // Apply edits the record instead of a byte, because one amount spans six bytes. The lambdas
    // capture nothing, so they convert to plain function pointers. An empty Problem marks a row
    // that must load.
    struct Case {
        const char* What;
        Change Apply;
        const char* Problem;
    };
    // Some rows sit just past a limit, such as 10,000,000.02, and others far beyond it. The
    // duration rows test a product: 700 years of 52 payments is 36,400, above 32,767, while 32,767
    // years of one payment is exactly 32,767 and is accepted.
    const Case cases[] = {
        {"negative principal", [](LoanRecord& l) { l.LoanPrincipal = calc::ToReal6(-1701411834600000000.0L); }, "loan principal"},
        {"principal near 1.7e38", [](LoanRecord& l) { l.LoanPrincipal = calc::ToReal6(calc::MaxReal6); }, "loan principal"},
        {"principal above 10,000,000", [](LoanRecord& l) { l.LoanPrincipal = calc::ToReal6(10000000.02L); }, "loan principal"},
        {"costs above 99,999.99", [](LoanRecord& l) { l.AdditionalCosts = calc::ToReal6(100000); }, "additional costs"},
        {"points above 99.999", [](LoanRecord& l) { l.LoanPoints = calc::ToReal6(100); }, "loan points"},
        {"negative rate", [](LoanRecord& l) { l.AnnualRate = calc::ToReal6(-5); }, "annual percentage rate"},
        {"rate above 99.999", [](LoanRecord& l) { l.AnnualRate = calc::ToReal6(1e30L); }, "annual percentage rate"},
        {"periodic rate", [](LoanRecord& l) { l.PeriodicRate = calc::ToReal6(2); }, "periodic rate"},
        {"payment", [](LoanRecord& l) { l.Payment = calc::ToReal6(1e9L); }, "payment"},
        {"negative payment", [](LoanRecord& l) { l.Payment = calc::ToReal6(-0.01L); }, "payment"},
        {"amount financed", [](LoanRecord& l) { l.AmountFinanced = calc::ToReal6(1.7e38L); }, "amount financed"},
        {"deferred principal", [](LoanRecord& l) { l.DeferredPrincipal = calc::ToReal6(-1); }, "deferred principal"},
        {"700 years weekly", [](LoanRecord& l) { l.PaymentsPerYear = 52; l.DurationYears = 700; }, "32,767 payments"},
        {"32,768 yearly", [](LoanRecord& l) { l.PaymentsPerYear = 1; l.DurationYears = 32767; l.LoanPoints = calc::ToReal6(0); }, ""},
    };
    for (const Case& c : cases) {
        LoanRecord changed = SampleLoan();
        c.Apply(changed);
        WriteBytes("BAD.KLD", Bytes(changed));
        LoanRecord current{};
        current.Borrower.Set("kept");
        LoanFileReport report;
        ReadLoanRecordFile(PathOf("BAD.KLD"), current, Extension, report);
        if (*c.Problem == 0) {  // the largest duration the form allows still loads
            EXPECT_EQ(report.Status, LoanFileStatus::Ok) << c.What << ": " << report.Problem;
            continue;
        }
        EXPECT_EQ(report.Status, LoanFileStatus::Damaged) << c.What;
        EXPECT_NE(report.Problem.find(c.Problem), std::string::npos) << c.What << ": " << report.Problem;
        EXPECT_EQ(current.Borrower.Str(), "kept") << c.What;
        // A loan that would load as damaged is never written either.
        WriteLoanRecordFile(PathOf("OUT.KLD"), changed, Extension, report);
        // The same fault gives WriteFailed here and Damaged on reading: the status tells which
        // operation failed, while the text still names the field.
        EXPECT_EQ(report.Status, LoanFileStatus::WriteFailed) << c.What;
        EXPECT_NE(report.Problem.find(c.Problem), std::string::npos) << c.What << ": " << report.Problem;
        EXPECT_FALSE(fs::exists(Dir / "OUT.KLD")) << c.What;
    }
}

TEST_F(LoanFileTest, MissingFileAndFailedSaveAreReported) {
    LoanRecord loan = SampleLoan();
    LoanFileReport report;
    ReadLoanRecordFile(PathOf("NONE.KLD"), loan, Extension, report);
    EXPECT_EQ(report.Status, LoanFileStatus::NotFound);
    EXPECT_EQ(report.SystemError, ENOENT);
    EXPECT_NE(report.Problem.find("NONE.KLD"), std::string::npos);

    WriteLoanRecordFile(PathOf("no-such-dir/LOAN.KLD"), loan, Extension, report);
    EXPECT_EQ(report.Status, LoanFileStatus::WriteFailed);
    EXPECT_NE(report.SystemError, 0);
}

TEST_F(LoanFileTest, OnlyRegularFilesAreRead) {
    // A pipe named like a loan file would block the read until a writer comes: refused at once.
    ASSERT_EQ(mkfifo(PathOf("PIPE.KLD").c_str(), 0600), 0);
    fs::create_directories(Dir / "DIR.KLD");
    for (const char* name : {"PIPE.KLD", "DIR.KLD"}) {
        LoanRecord current{};
        current.Borrower.Set("kept");
        LoanFileReport report;
        ReadLoanRecordFile(PathOf(name), current, Extension, report);
        EXPECT_EQ(report.Status, LoanFileStatus::ReadFailed) << name;
        EXPECT_NE(report.Problem.find("not a regular file"), std::string::npos) << report.Problem;
        EXPECT_EQ(current.Borrower.Str(), "kept");
    }
}

// Only a regular file is written: a save to anything else, which the rename would replace, is
// refused with what it is, and the folder is as it was, with no temporary left behind.
TEST_F(LoanFileTest, FailedSaveLeavesWhatWasThereAndNoTemporary) {
    for (const testsupport::RefusedTarget& target : testsupport::MakeRefusedTargets(Dir.Path, ".KLD")) {
        SCOPED_TRACE(target.Name);
        const std::string before = testsupport::FolderState(Dir.Path);
        LoanFileReport report;
        WriteLoanRecordFile(PathOf(target.Name), SampleLoan(), Extension, report);
        EXPECT_EQ(report.Status, LoanFileStatus::WriteFailed);
        EXPECT_EQ(report.SystemError, 0);
        EXPECT_EQ(report.Problem, PathOf(target.Name) + target.Refusal);
        EXPECT_EQ(testsupport::FolderState(Dir.Path), before);
    }
    // A loop of links is no file either: the system says so.
    fs::create_symlink("loop.KLD", Dir / "loop.KLD");
    const std::string before = testsupport::FolderState(Dir.Path);
    LoanFileReport report;
    WriteLoanRecordFile(PathOf("loop.KLD"), SampleLoan(), Extension, report);
    EXPECT_EQ(report.SystemError, ELOOP);
    EXPECT_EQ(testsupport::FolderState(Dir.Path), before);
}

// Through a link, or a chain of them, the file at the end is updated in its own folder: the links
// stay links, the file keeps its permissions, and no temporary is left on either side.
TEST_F(LoanFileTest, ALinkedFileIsUpdatedAndTheLinkStays) {
    fs::create_directory(Dir / "real");
    WriteBytes("real/LOAN.KLD", {1, 2, 3});
    chmod(PathOf("real/LOAN.KLD").c_str(), 0640);
    fs::create_symlink("real/LOAN.KLD", Dir / "link.KLD");
    fs::create_symlink("link.KLD", Dir / "chain.KLD");
    const std::vector<uint8_t> saved = EncodeLoanFile(SampleLoan(), Extension);
    for (const char* name : {"link.KLD", "chain.KLD"}) {
        SCOPED_TRACE(name);
        fs::remove(Dir / "real/LOAN.KLD");
        WriteBytes("real/LOAN.KLD", {1, 2, 3});
        chmod(PathOf("real/LOAN.KLD").c_str(), 0640);
        LoanFileReport report;
        WriteLoanRecordFile(PathOf(name), SampleLoan(), Extension, report);
        ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
        EXPECT_EQ(testsupport::FolderState(Dir.Path),
                  "chain.KLD -> link.KLD\nlink.KLD -> real/LOAN.KLD\nreal/\nreal/LOAN.KLD: " +
                      std::string(saved.begin(), saved.end()) + "\n");
        struct stat st {};
        ASSERT_EQ(stat(PathOf("real/LOAN.KLD").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

TEST_F(LoanFileTest, SavedFileKeepsThePermissionsOfTheOneItReplaces) {
    LoanRecord loan = SampleLoan();
    LoanFileReport report;
    WriteLoanRecordFile(PathOf("LOAN.KLD"), loan, Extension, report);
    // A save renames a new file over the old one, so the old mode is lost unless the writer
    // carries it over.
    chmod(PathOf("LOAN.KLD").c_str(), 0640);
    WriteLoanRecordFile(PathOf("LOAN.KLD"), loan, Extension, report);
    struct stat st {};
    ASSERT_EQ(stat(PathOf("LOAN.KLD").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A save killed before its rename leaves its temporary behind: the next save in that folder
// removes ours once they are old, and leaves a fresh one (a save in progress) and other files.
TEST_F(LoanFileTest, StaleTemporariesOfKilledSavesAreRemoved) {
    for (const char* name : {".kestryn-save-OLD123", ".kestryn-save-NEW123", ".kestryn-save-OLD12", "OLD.KLD"})
        WriteBytes(name, {1, 2, 3});
    // Every time is set from the clock the save reads, which need not be the file system's.
    const time_t now = time(nullptr);
    const timespec old[2] = {{now - 3600, 0}, {now - 3600, 0}}, recent[2] = {{now - 60, 0}, {now - 60, 0}};
    for (const char* name : {".kestryn-save-OLD123", ".kestryn-save-OLD12", "OLD.KLD"})
        ASSERT_EQ(utimensat(AT_FDCWD, PathOf(name).c_str(), old, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf(".kestryn-save-NEW123").c_str(), recent, 0), 0);
    LoanFileReport report;
    WriteLoanRecordFile(PathOf("LOAN.KLD"), SampleLoan(), Extension, report);
    ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
    EXPECT_FALSE(fs::exists(Dir / ".kestryn-save-OLD123"));
    EXPECT_TRUE(fs::exists(Dir / ".kestryn-save-NEW123"));
    EXPECT_TRUE(fs::exists(Dir / ".kestryn-save-OLD12"));   // not a name a save gives
    EXPECT_TRUE(fs::exists(Dir / "OLD.KLD"));
}

}  // namespace
}  // namespace kestryn::loan
