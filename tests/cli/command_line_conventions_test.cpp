// The command line as the GNU tools have taught people to write it: "--" ends the options, "-" is a
// standard stream, long options shortened, a name saved to gets ".KLD", --version and --help in
// their usual layout. Through the built programs.
#include "tests/cli/calc_runner.h"

#include <fstream>

namespace {

// A loan whose bytes do not depend on today's date.
const std::string Loan = "--solve payment --principal 10000 --apr 6 --years 5 --loan-date 2027-01-15 ";

TEST_F(KestrynCalcTest, SaveAddsTheLoanExtensionAsTheProgramDoes) {
    ASSERT_EQ(Calc(Loan + "--save " + PathOf("REF.KLD")).Status, 0);
    const std::string reference = ReadAll(Dir / "REF.KLD");
    fs::create_directory(Dir / "dir.d");
    const struct {
        const char* Given;
        const char* Written;
    } cases[] = {
        {"LOAN", "LOAN.KLD"},            {"dir.d/LOAN", "dir.d/LOAN.KLD"},  // a point in a folder's name is no extension
        {"LOAN.dat", "LOAN.dat"},        {"OTHER.KLD", "OTHER.KLD"},
        {".hidden", ".hidden.KLD"},      // a leading point is part of the name
    };
    for (const auto& c : cases) {
        const CalcRun run = Calc(Loan + "--save " + PathOf(c.Given));
        EXPECT_EQ(run.Status, 0) << c.Given << ": " << run.Err;
        EXPECT_EQ(ReadAll(Dir / c.Written), reference) << c.Given;
        if (std::string(c.Given) != c.Written) {
            EXPECT_FALSE(fs::exists(Dir / c.Given)) << c.Given;
        }
    }
    // What was saved as LOAN loads back under its full name.
    const CalcRun loaded = Calc("--solve payment --json --load " + PathOf("LOAN.KLD"));
    EXPECT_EQ(Member(loaded.Out, "Payment"), "193.33") << loaded.Err;
}

TEST_F(KestrynCalcTest, DashIsStandardInputAndOutput) {
    ASSERT_EQ(Calc(Loan + "--save " + PathOf("LOAN.KLD")).Status, 0);
    const std::string file = ReadAll(Dir / "LOAN.KLD");

    // --save - writes the same bytes to standard output; the answer goes to standard error.
    CalcRun saved = Calc(Loan + "--save -");
    EXPECT_EQ(saved.Status, 0) << saved.Err;
    EXPECT_EQ(saved.Out, file);
    EXPECT_NE(saved.Err.find("Payment:               $193.33\n"), std::string::npos) << saved.Err;
    EXPECT_FALSE(fs::exists(Dir / "-") || fs::exists(Dir / "-.KLD"));

    // --load - and --compare - read the file from standard input, also through a pipe.
    CalcRun loaded = Calc("--solve balance --balance-at 12 --json --load -", file);
    EXPECT_EQ(loaded.Status, 0) << loaded.Err;
    EXPECT_EQ(loaded.Out, Calc("--solve balance --balance-at 12 --json --load " + PathOf("LOAN.KLD")).Out);
    const std::string other = "--solve payment --principal 10000 --apr 5 --years 5 --loan-date 2027-01-15 --json ";
    CalcRun piped = Shell(std::string("(") + KESTRYN_BUILD_DIR + "/kestryn-calc " + Loan + "--save - 2>/dev/null | " +
                          KESTRYN_BUILD_DIR + "/kestryn-calc " + other + "--compare -)");
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    const std::string fromFile = Calc(other + "--compare " + PathOf("LOAN.KLD")).Out;
    const size_t figures = fromFile.find("\"This\":");
    ASSERT_NE(figures, std::string::npos) << fromFile;
    EXPECT_TRUE(piped.Out.ends_with(fromFile.substr(figures))) << piped.Out;
    EXPECT_NE(piped.Out.find("\"File\":\"-\""), std::string::npos) << piped.Out;

    const struct {
        const char* Arguments;
        const char* Input;
        const char* Problem;
    } refused[] = {
        {"--solve payment --load -", "not a loan", "kestryn-calc: standard input: "},
        {"--solve payment --compare -", "", "kestryn-calc: standard input: "},
        {"--solve payment --load - --compare -", "",
         "kestryn-calc: --load and --compare cannot both read standard input; try --help\n"},
    };
    for (const auto& c : refused) {
        const CalcRun run = Calc(c.Arguments, c.Input);
        EXPECT_EQ(run.Status, 2) << c.Arguments;
        EXPECT_TRUE(run.Err.starts_with(c.Problem)) << c.Arguments << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << c.Arguments;
    }
}

TEST_F(KestrynCalcTest, DoubleDashEndsTheOptions) {
    const CalcRun ended = Calc(Loan + "--json --");
    EXPECT_EQ(ended.Status, 0) << ended.Err;
    EXPECT_EQ(Member(ended.Out, "Payment"), "193.33");
    for (const char* after : {"--apr 5", "LOAN.KLD", "--"}) {
        const CalcRun run = Calc(Loan + "-- " + after);
        EXPECT_EQ(run.Status, 2) << after;
        EXPECT_EQ(run.Err, "kestryn-calc: unexpected argument \"" + std::string(after).substr(0, std::string(after).find(' ')) +
                               "\"; try --help\n");
    }
}

TEST_F(KestrynCalcTest, LongOptionsMayBeShortened) {
    const CalcRun full = Calc(Loan + "--json");
    ASSERT_EQ(full.Status, 0) << full.Err;
    const CalcRun shortened = Calc("--sol payment --prin 10000 --ap=6 --ye 5 --loan-d 2027-01-15 --js");
    EXPECT_EQ(shortened.Status, 0) << shortened.Err;
    EXPECT_EQ(shortened.Out, full.Out);
    // A full name wins over the longer names it begins: --payment, --extra.
    EXPECT_EQ(Member(Calc("--solve apr --principal 10000 --payments 12 --payment 900 --json").Out, "PaymentCount"), "12");
    EXPECT_EQ(Calc(Loan + "--extra 100").Status, 0);

    const struct {
        const char* Arguments;
        const char* Problem;
    } refused[] = {
        {"--solve payment --pay 3", "option --pay is ambiguous (--payment, --payments)"},
        {"--solve payment --extra- 3", "option --extra- is ambiguous (--extra-from, --extra-to)"},
        {"--solve payment --p 3", "option --p is ambiguous (--principal, --points, --payment, --per-year, --payments, --property-tax)"},
        {"--solve payment --principals 3", "unknown option --principals"},
        {"--solve payment --j 1", "option --j is ambiguous (--jobs, --json)"},
        {"--solve payment --js=yes", "--json takes no value"},
        {"--solve pay", "--solve takes payment, principal, payments, apr, deferred, balance, extra or apr-stream"},
    };
    for (const auto& c : refused) {
        const CalcRun run = Calc(c.Arguments);
        EXPECT_EQ(run.Status, 2) << c.Arguments;
        EXPECT_EQ(run.Err, "kestryn-calc: " + std::string(c.Problem) + "; try --help\n") << c.Arguments;
    }

    // --batch and --jobs shortened too; the keys of a batch line stay whole.
    const std::vector<std::string> lines =
        Lines(Calc("--bat --jo 2", "{\"solve\":\"payment\",\"prin\":1000}\n{\"solve\":\"payment\",\"principal\":1000}\n").Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"error\":\"unknown option --prin\"}");
    EXPECT_EQ(Member(lines[1], "Payment"), "1000");
    EXPECT_EQ(Calc("--bat --js", "").Err,
              "kestryn-calc: --batch takes its requests from standard input, not from options; try --help\n");
}

// The rest of the first line of a package file (doc/NAME) that begins with start.
std::string PackageLine(const char* name, const std::string& start) {
    std::ifstream in(std::string(KESTRYN_SOURCE_DIR) + "/doc/" + name);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(start)) return line.substr(start.size());
    }
    return "no line " + start;
}

TEST_F(KestrynCalcTest, VersionAndHelpInTheUsualLayout) {
    const std::string bin = KESTRYN_BUILD_DIR;
    for (const std::string program : {"kestryn", "kestryn-calc"}) {
        // The holder and the terms as the package's copyright file gives them.
        const std::string expected = program + " 2.10\nCopyright (C) " + PackageLine("copyright", "Copyright: ") +
                                     "\nLicense: " + PackageLine("copyright", "License: ") + ". All rights reserved.\n";
        for (const char* arguments : {" --version", " --vers", " --v"}) {
            const CalcRun version = Shell(bin + "/" + program + arguments);
            EXPECT_EQ(version.Status, 0) << program << arguments;
            EXPECT_EQ(version.Out, expected) << program << arguments;
        }
        const CalcRun help = Shell(bin + "/" + program + " --help");
        EXPECT_EQ(help.Status, 0) << program;
        EXPECT_TRUE(help.Out.starts_with("Usage: " + program + " ")) << help.Out;
        // Faults go to the maintainer of the package's changelog.
        const std::string maintainer = PackageLine("changelog", " -- ");
        const std::string address = maintainer.substr(maintainer.find('<'), maintainer.find('>') - maintainer.find('<') + 1);
        EXPECT_TRUE(help.Out.ends_with("\n\nReport bugs to: " + address + "\n")) << help.Out;
        for (const char* arguments : {" -h", " --he", " --help --"}) {
            EXPECT_EQ(Shell(bin + "/" + program + arguments).Out, help.Out) << program << arguments;
        }
    }
    // kestryn-calc's help fits a terminal of 80 columns, each option's words beside it or below it.
    const std::string help = Shell(bin + "/kestryn-calc --help").Out;
    for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(help.find("\n  --due end|start      payments at the end (default) or at the start of each\n"
                        "                       period\n"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("\n  --mortgage-insurance P\n                       mortgage insurance, P % a year"), std::string::npos)
        << help;
}

}  // namespace
