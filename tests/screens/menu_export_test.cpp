// File > Export schedule as CSV, File > Export report, and the loan-file entries of the File menu.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "screens/schedule_csv.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

// These tests play queued keys through the running program to export the schedule from the File
// menu, then read the resulting file and the message on row 25. Keys only wait in the queue until
// Run() works through them, so everything a test needs is queued first. One test skips the program
// and formats a hand-made schedule directly, and the last one saves and loads a loan through the
// same menu.
class ExportTest : public ProgramTest {
protected:
    void Export() {
        Console.Alt('I');
        Console.Key('E');
    }
    // Binary mode keeps the \r\n line ends for comparison. A missing file gives an empty string.
    std::string FileText(const std::string& name) const {
        std::ifstream in(Dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ExportTest, WritesTheScheduleUnderTheProposedName) {
    EnterFirstLoan();
    Export();
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    std::string text = FileText("SCHEDULE.CSV");
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "Number,Date,Payment,Interest,Principal,Balance\r\n1,2027-01-20,888.49,100.00,788.49,9211.51\r\n");
    EXPECT_NE(text.find("\r\n12,2027-12-20,"), std::string::npos);
    // The Total line adds up the payments' columns, in whole cents.
    long long sums[3] = {0, 0, 0};
    std::stringstream lines(text);
    std::string line, last;
    for (std::getline(lines, line); std::getline(lines, line); last = line) {
        if (line.starts_with("Total,")) break;
        long long number = 0, cents[4] = {0, 0, 0, 0};
        int date[3], whole[4], part[4];
        ASSERT_EQ(std::sscanf(line.c_str(), "%lld,%d-%d-%d,%d.%d,%d.%d,%d.%d,%d.%d", &number, &date[0], &date[1], &date[2],
                              &whole[0], &part[0], &whole[1], &part[1], &whole[2], &part[2], &whole[3], &part[3]),
                  12)
            << line;
        for (int i = 0; i < 3; ++i) cents[i] = whole[i] * 100LL + part[i];
        for (int i = 0; i < 3; ++i) sums[i] += cents[i];
    }
    char total[96];
    std::snprintf(total, sizeof total, "Total,,%lld.%02lld,%lld.%02lld,%lld.%02lld,\r", sums[0] / 100, sums[0] % 100,
                  sums[1] / 100, sums[1] % 100, sums[2] / 100, sums[2] % 100);
    EXPECT_EQ(line, total);
    EXPECT_TRUE(last.ends_with(",0.00\r")) << last;
    EXPECT_TRUE(text.ends_with(",\r\n"));
    EXPECT_NE(Row(25).find("The schedule (12 payments) is in SCHEDULE.CSV"), std::string::npos);
}

TEST_F(ExportTest, AddsTheExtensionAndAsksBeforeReplacing) {
    EnterFirstLoan();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program runs.
    std::ofstream(Dir / "PLAN.CSV") << "keep me";
    Export();
    Console.Key(Ctrl('Y'));   // clears the proposed name
    Console.Type("PLAN");
    Console.Key(Enter);
    Console.Key('N');  // do not replace: the box opens again
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(FileText("PLAN.CSV"), "keep me");
}

TEST_F(ExportTest, AFailedWriteIsReportedAndNothingIsLeftBehind) {
    EnterFirstLoan();
    Export();
    Console.Key(Ctrl('Y'));
    Console.Type("missing/dir/OUT.CSV");
    Console.Key(Enter);
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("Not saved: Path not found! missing/dir/OUT.CSV"), std::string::npos) << Row(25);
    // Neither a partial file nor the missing directories may have been created.
    EXPECT_TRUE(std::filesystem::is_empty(Dir));
}

// The export box refuses what the save box refuses, in the same words; nothing is written.
TEST_F(ExportTest, NamesThatCannotBeSavedUnderAreRefusedAsForLoans) {
    std::filesystem::create_directory(Dir / "sub");
    const struct {
        const char* Typed;
        const char* Message;
    } cases[] = {
        {"sub/", "sub/ is a directory: enter a file name."},
        {"sub", "sub.CSV"},   // a name beside the directory is a file of its own
        {"*.CSV", "A name to save under cannot hold * or ?."},
        {"", "Enter a name for the CSV file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Each name gets a freshly started program, so no message or open box carries over from
        // the case before.
        StartLikeTheProgram();
        EnterFirstLoan();
        Export();
        Console.Key(Ctrl('Y'));
        Console.Type(c.Typed);
        Console.Key(Enter);
        // The script ends right after Enter, so a refusal is read while its box is still open.
        EXPECT_FALSE(Run());
        EXPECT_NE(Row(25).find(c.Message), std::string::npos) << Row(25);
    }
    EXPECT_TRUE(std::filesystem::is_empty(Dir / "sub"));
    EXPECT_FALSE(std::filesystem::exists(Dir / "*.CSV"));
}

// The export writes only regular files, as F2 does: through a link to a file the file is updated.
TEST_F(ExportTest, WritesOnlyRegularFiles) {
    EnterFirstLoan();
    ExpectEveryRefusedTargetRefused([&] { Export(); }, ".CSV");
    std::filesystem::create_directory(Dir / "real");
    std::ofstream(Dir / "real/OUT.CSV") << "older version";
    std::filesystem::create_symlink("real/OUT.CSV", Dir / "link.CSV");
    Export();
    Console.Key(Ctrl('Y'));
    TypeEnter("link.CSV");
    Console.Key('Y');     // the file exists: replace it
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("The schedule (12 payments) is in link.CSV"), std::string::npos) << Row(25);
    EXPECT_TRUE(std::filesystem::is_symlink(Dir / "link.CSV"));
    EXPECT_EQ(FileText("real/OUT.CSV").substr(0, 48), "Number,Date,Payment,Interest,Principal,Balance\r\n");
}

// File > Export report: the same name box, .html proposed and added; the page is the report of
// the loan on the form, with its file's name.
TEST_F(ExportTest, ExportsTheReportUnderTheLoanFilesName) {
    EnterFirstLoan();
    auto exportReport = [&] {
        Console.Alt('I');
        Console.Key('R');
    };
    exportReport();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Export report"));
    EXPECT_TRUE(ScreenShows("REPORT.html"));
    exportReport();
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("The report (12 payments) is in REPORT.html"), std::string::npos) << Row(25);
    const std::string page = FileText("REPORT.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<span>Monthly payment</span><b>$888.49</b>"), std::string::npos);
    EXPECT_EQ(page.find("Loan file:"), std::string::npos);

    Console.Alt('I');
    Console.Key('A');        // Save loan as...
    TypeEnter("FIRST");
    exportReport();
    Console.Key(Ctrl('Y'));
    TypeEnter("mine");       // the extension is added
    EXPECT_FALSE(Run());
    EXPECT_NE(FileText("mine.html").find("Loan file: FIRST.KLD"), std::string::npos);
    exportReport();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("FIRST.html"));
    EXPECT_FALSE(std::filesystem::exists(Dir / "FIRST.html"));
    ExpectEveryRefusedTargetRefused(exportReport, ".html");
}

// Control characters typed into the export box are refused with a word and the beep, and never
// enter the name: the file is PLAN.CSV.
TEST_F(ExportTest, ControlCharactersNeverEnterTheName) {
    EnterFirstLoan();
    Export();
    Console.Key(Ctrl('Y'));
    Console.Type("PL");
    for (uint8_t control : {'\n', '\x0b', '\x1c'}) Console.Key(control, platform::CtrlBit);
    Console.Key(0x7f);
    Console.Type("AN");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"PLAN.CSV"});
    EXPECT_EQ(Console.Beeps, 4);
    // The word, while the box is still open.
    StartLikeTheProgram();
    EnterFirstLoan();
    Export();
    Console.Key('\n', platform::CtrlBit);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("A file name cannot hold a control character (a Ctrl+letter key)."), std::string::npos)
        << Row(25);
    EXPECT_TRUE(ScreenShows("SCHEDULE.CSV"));   // the proposed name, as it was
}

// The program's export and kestryn-calc --schedule csv write the same bytes for the same loan:
// ISO dates under the default date format, and the format chosen in Settings otherwise.
TEST_F(ExportTest, TheExportIsKestrynCalcsCsv) {
    EnterFirstLoan();
    for (const char* name : {"FIRST", "SECOND"}) {
        if (std::string(name) == "SECOND") {
            Console.Alt('G');
            Console.Key('F');
            Console.Key('3');    // DD.MM.YY
        }
        Console.Alt('I');
        Console.Key('A');        // Save loan as...
        Console.Type(name);
        Console.Key(Enter);
        Export();
        Console.Key(Enter);      // under the loan's name, .CSV
    }
    EXPECT_FALSE(Run());
    for (const char* name : {"FIRST", "SECOND"}) {
        const std::string csv = FileText(std::string(name) + ".CSV");
        ASSERT_FALSE(csv.empty()) << name;
        const std::string command = std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc --solve payment --schedule csv --load " +
                                    (Dir / name).string() + ".KLD > " + (Dir / name).string() + ".OUT";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(FileText(std::string(name) + ".OUT"), csv) << name;
    }
    EXPECT_NE(FileText("FIRST.CSV").find("\r\n1,2027-01-20,"), std::string::npos);
    EXPECT_NE(FileText("SECOND.CSV").find("\r\n1,20.01.2027,"), std::string::npos);
}

TEST_F(ExportTest, SaveAndLoadFromTheFileMenu) {
    EnterFirstLoan();
    Console.Alt('I');
    Console.Key('A');        // Save loan as...
    Console.Type("FIRST");
    Console.Key(Enter);
    Console.Alt('P');
    Console.Key(Ctrl('Y'));
    // This gives the loan an unsaved change, so loading has to ask, and a principal of 10000 at
    // the end can only come from the file.
    TypeEnter("5000");
    Console.Alt('I');
    Console.Key('L');        // Load loan...: the loan has changes
    Console.Key('Y');        // discard them
    // The box now proposes the name saved earlier, so it is cleared before typing.
    Console.Key(Ctrl('Y'));
    Console.Type("FIRST.KLD");
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(std::filesystem::exists(Dir / "FIRST.KLD"));
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 10000.0);
    EXPECT_EQ(loan::LoanGlobals.LoanFileName.Str().find("FIRST.KLD") != std::string::npos, true);
}

}  // namespace
}  // namespace kestryn::screenstest
