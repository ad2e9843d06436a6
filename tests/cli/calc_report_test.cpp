// kestryn-calc --report html [--output FILE]: the loan report on standard output or in a file
// written only when it is a regular one, and the arguments it refuses.
#include "tests/cli/calc_runner.h"

#include "tests/support/save_targets.h"

namespace {

const std::string Loan = "--solve payment --principal 10000 --apr 12 --payments 12 --first-payment 2027-01-20 ";

TEST_F(KestrynCalcTest, TheReportGoesToStandardOutputOrToTheOutputFile) {
    CalcRun run = Calc(Loan + "--report html");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_EQ(run.Out.substr(run.Out.size() - 8), "</html>\n");
    EXPECT_NE(run.Out.find("<span>Monthly payment</span><b>$888.49</b>"), std::string::npos);
    EXPECT_NE(run.Out.find("<tr><td>12<td>12/20/2027<td>"), std::string::npos);
    EXPECT_EQ(run.Err, "");
    // The same page in the file, nothing on standard output; a file there is replaced whole.
    std::ofstream(Dir / "loan.html") << std::string(200000, 'x');
    CalcRun written = Calc(Loan + "--report html --output " + PathOf("loan.html"));
    ASSERT_EQ(written.Status, 0) << written.Err;
    EXPECT_EQ(written.Out, "");
    EXPECT_EQ(ReadAll(Dir / "loan.html"), run.Out);
}

// --output writes only a regular file, as --save does: anything else is refused and left as it is.
TEST_F(KestrynCalcTest, TheReportIsWrittenOnlyToRegularFiles) {
    const fs::path targets = Dir / "targets";
    fs::create_directory(targets);
    for (const kestryn::testsupport::RefusedTarget& target : kestryn::testsupport::MakeRefusedTargets(targets, ".html")) {
        SCOPED_TRACE(target.Name);
        const std::string before = kestryn::testsupport::FolderState(targets);
        const std::string path = (targets / target.Name).string();
        CalcRun run = Calc(Loan + "--report html --output " + path);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "kestryn-calc: " + path + target.Refusal + "\n");
        EXPECT_EQ(kestryn::testsupport::FolderState(targets), before);
    }
}

TEST_F(KestrynCalcTest, ReportArgumentsThatCannotStand) {
    const struct {
        std::string Arguments;
        int Status;
        std::string Error;
    } cases[] = {
        {Loan + "--report pdf", 2, "kestryn-calc: --report takes html; try --help\n"},
        {Loan + "--output x.html", 2, "kestryn-calc: --output goes with --report html; try --help\n"},
        {Loan + "--report html --schedule csv", 2, "kestryn-calc: give --schedule or --report, not both; try --help\n"},
        {Loan + "--report html --output ''", 2, "kestryn-calc: --output needs a file name; try --help\n"},
        {"--solve principal --costs 63 --payment 0.01 --apr 50 --per-year 2 --payments 28045 --report html --output " +
             PathOf("never.html"),
         1, "kestryn-calc: NO SCHEDULE: The loan never amortizes: the balance passes 100,000,000,000.00 at payment "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        CalcRun run = Calc(c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Err.substr(0, c.Error.size()), c.Error);
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_FALSE(fs::exists(Dir / "never.html"));
    CalcRun batch = Calc("--batch", "{\"solve\":\"payment\",\"principal\":1000,\"report\":\"html\"}\n");
    EXPECT_EQ(batch.Out, "{\"error\":\"\\\"report\\\" is not available in --batch\"}\n");
}

}  // namespace
