// kestryn-calc end to end: the built binary, run as a user runs it.
#include "tests/cli/calc_runner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "loan/loan_file.h"
#include "tests/support/refinance_model.h"
#include "tests/support/save_targets.h"

namespace {

// With 12 percent a year and the default twelve payments a year, each period costs 1 percent, so
// the payment is 10000 × 0.01 / (1 - 1.01^-12) = 888.4879, shown as 888.49.
TEST_F(KestrynCalcTest, SolvesThePaymentAndPrintsIt) {
    CalcRun run = Calc("--solve payment --principal 10000 --apr 12 --payments 12");
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> lines = Lines(run.Out);
    // rfind with position 0 is a prefix test. The colon matters: it keeps a "Payments:" line from
    // matching.
    auto payment = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Payment:", 0) == 0; });
    // An assertion and not an expectation, because the next line dereferences the iterator.
    ASSERT_NE(payment, lines.end()) << run.Out;
    // The matched line holds at least the eight characters of "Payment:", so the subtraction
    // cannot go below zero. The leading space in the expected text rules out further digits before
    // the amount.
    EXPECT_EQ(payment->substr(payment->size() - 8), " $888.49");
    EXPECT_NE(run.Out.find("Schedule:             Monthly\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err, "");
}

// The duration in years beside the payments is the program's: the nearest whole years (at least
// one), and a count that is no whole number of years says so, with the payments those years have.
TEST_F(KestrynCalcTest, TextGivesTheDurationInYearsAsTheProgramConvertsIt) {
    struct Case {
        int PerYear, Payments;
    } cases[] = {{12, 23}, {12, 1}, {12, 1137}, {12, 18}, {12, 17}, {12, 24}, {52, 52}, {52, 79}, {1, 7}, {26, 13}};
    for (const Case& c : cases) {
        const std::string arguments = "--solve payment --principal 1000 --apr 5 --per-year " +
                                      std::to_string(c.PerYear) + " --payments " + std::to_string(c.Payments);
        const CalcRun run = Calc(arguments);
        ASSERT_EQ(run.Status, 0) << arguments << ": " << run.Err;
        // Halves go up, as 18 monthly payments are 2 years.
        const int years = std::max(1, int(std::floor(double(c.Payments) / c.PerYear + 0.5)));
        const std::string yearsText = std::to_string(years) + (years == 1 ? " year" : " years");
        const std::string expected =
            years * c.PerYear == c.Payments
                ? std::to_string(c.Payments) + " (" + yearsText + ")"
                : std::to_string(c.Payments) + " (in whole years: " + yearsText + ", " +
                      std::to_string(years * c.PerYear) + " payments)";
        EXPECT_NE(run.Out.find("\nPayments:             " + expected + "\n"), std::string::npos) << arguments << "\n" << run.Out;
    }
}

// The JSON has to carry enough digits for a reader to get back the exact reals in the file. One
// run prints and saves the same solution; each printed literal is then converted with Stored and
// compared for equality, with no tolerance.
TEST_F(KestrynCalcTest, JsonNumbersGiveBackTheStoredReals) {
    CalcRun run = Calc("--solve apr --principal 10000 --points 2.5 --costs 300 --payments 12 --payment 900 --json --save " +
                   PathOf("OUT.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(Lines(run.Out).size(), 1u);
    EXPECT_EQ(Member(run.Out, "ComputedField"), "8");
    EXPECT_EQ(Member(run.Out, "NoSolution"), "0");
    // Member keeps the quotes of a string, so this says that the key is there with empty text. A
    // missing key would give "" without quotes.
    EXPECT_EQ(Member(run.Out, "HintText"), "\"\"");
    kestryn::loan::LoanRecord saved{};
    kestryn::loan::LoanExtension extension;
    kestryn::loan::LoanFileReport report;
    kestryn::loan::ReadLoanRecordFile(PathOf("OUT.KLD"), saved, extension, report);
    // A failed read must stop the test here, since the comparisons below need the record that was
    // read from the file.
    ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(Stored(Member(run.Out, "AnnualRate")), saved.AnnualRate);
    EXPECT_EQ(Stored(Member(run.Out, "PeriodicRate")), saved.PeriodicRate);
    EXPECT_EQ(Stored(Member(run.Out, "AmountFinanced")), saved.AmountFinanced);
    EXPECT_EQ(Stored(Member(run.Out, "PointsAmount")), saved.PointsAmount);
    // Points are a percentage of the principal: 2.5 percent of 10000 is 250. The amount financed
    // is then 10000 + 250 + 300 = 10550.
    EXPECT_EQ(Member(run.Out, "PointsAmount"), "250");
    EXPECT_EQ(Member(run.Out, "AmountFinanced"), "10550");
    EXPECT_EQ(Member(run.Out, "RateDecimals"), std::to_string(saved.RateDecimals));
}

// Status 1 means that the question was understood but has no answer; bad arguments give 2. The
// result is still printed on standard output, with the reason in HintText or after "NO SOLUTION:".
TEST_F(KestrynCalcTest, CalcErrorIsAResultWithStatusOne) {
    // The payment given is the very limit that the message names, so the bound is exclusive:
    // 1349.96 itself is already refused.
    CalcRun run = Calc("--solve apr --principal 10000 --payments 12 --payment 1349.96 --json");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Member(run.Out, "NoSolution"), "1");
    EXPECT_EQ(Member(run.Out, "HintText"),
              "\"CALC ERROR==Computed APR exceeds 99.999%  Enter payment less than  $1349.96\"");

    // One month's interest on 10000 at 12 percent is 100.00, so this payment leaves the balance
    // where it was and no number of payments repays the loan.
    run = Calc("--solve payments --principal 10000 --apr 12 --payment 100");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("NO SOLUTION: CALC ERROR==Payment too small  Enter payment greater than  $100.00"),
              std::string::npos)
        << run.Out;
}

// A payment of zero is a value like any other and not a sign that the payment is missing. For the
// first case the limit is one month's interest: 1000 × 0.10 / 12 = 8.33.
TEST_F(KestrynCalcTest, ZeroPaymentOnAnAmountIsNoSolution) {
    CalcRun run = Calc("--solve payments --principal 1000 --apr 10 --payment 0 --json");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Member(run.Out, "NoSolution"), "1");
    EXPECT_EQ(Member(run.Out, "HintText"),
              "\"CALC ERROR==Payment too small  Enter payment greater than  $8.33\"");

    run = Calc("--solve apr --principal 593.06 --deferred 214.07 --per-year 1 --payments 2 --payment 0 --json");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Member(run.Out, "NoSolution"), "1");
    EXPECT_EQ(Member(run.Out, "HintText"),
              "\"CALC ERROR==Payment too small  Enter payment greater than  $189.48\"");

    // No amount to repay: solved, as before.
    run = Calc("--solve payments --principal 0 --apr 10 --payment 0 --json");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "PaymentCount"), "0");
}

// Output sent to a full disk is an error with a reason, for both programs, never a success.
TEST_F(KestrynCalcTest, OutputThatCannotBeWrittenIsAnError) {
    const std::string dir = KESTRYN_BUILD_DIR;
    // Short output can stay in a stream buffer until it is flushed, while a schedule of 360 rows
    // is more likely to fail part way through. Both kinds are here, so checking the writes alone
    // or the final flush alone is not enough.
    const std::string cases[] = {
        dir + "/kestryn-calc --help",
        dir + "/kestryn-calc --version",
        dir + "/kestryn-calc --solve payment --principal 10000 --apr 12 --payments 12",
        dir + "/kestryn-calc --solve payment --principal 10000 --apr 12 --payments 12 --json",
        dir + "/kestryn-calc --solve payment --principal 10000 --apr 12 --payments 360 --schedule csv",
        dir + "/kestryn --help",
        dir + "/kestryn --version",
    };
    for (const std::string& command : cases) {
        // The inner shell's redirection to /dev/full replaces the one that Shell adds for standard
        // output, while standard error still reaches the captured file. The single quotes work
        // because no command in the list contains one. On Linux each write to /dev/full fails with
        // ENOSPC, whose text is the one expected below.
        const CalcRun run = Shell("sh -c '" + command + " >/dev/full'");
        EXPECT_EQ(run.Status, 2) << command;
        EXPECT_NE(run.Err.find("the output could not be written: No space left on device"), std::string::npos)
            << command << ": " << run.Err;
    }
}

TEST_F(KestrynCalcTest, BadArgumentsGiveOneLineAndStatusTwo) {
    const char* cases[] = {
        "",
        "--principal 10000",
        "--solve everything",
        "--solve payment --per-year 13",
        "--solve payment --principal ten",
        "--solve payment --principal -5",
        "--solve payment --apr 100",
        "--solve payment --years 2 --payments 24",
        "--solve payment --first-payment 2001-02-29",
        "--solve payment --schedule xml",
        "--solve payment --currency EUROS",
        "--solve payment --bogus 1",
        "--solve payment --principal",
        "--solve payment extra",
        "--json=yes --solve payment",
        "--batch --solve payment",
    };
    for (const char* arguments : cases) {
        CalcRun run = Calc(arguments);
        EXPECT_EQ(run.Status, 2) << arguments;
        EXPECT_EQ(Lines(run.Err).size(), 1u) << arguments << ": " << run.Err;
        EXPECT_TRUE(run.Err.starts_with("kestryn-calc: ")) << arguments << ": " << run.Err;
        EXPECT_TRUE(run.Err.ends_with("; try --help\n")) << arguments << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << arguments;
    }
    EXPECT_EQ(Calc("--solve payment --bogus 1").Err, "kestryn-calc: unknown option --bogus; try --help\n");
    EXPECT_EQ(Calc("-x").Err, "kestryn-calc: unexpected argument \"-x\"; try --help\n");
    CalcRun tooLong = Calc("--solve payment --years 700 --per-year 52");
    EXPECT_EQ(tooLong.Status, 2);
    EXPECT_NE(tooLong.Err.find("more than 32767 payments"), std::string::npos) << tooLong.Err;
}

TEST_F(KestrynCalcTest, HelpAndVersionGoToStandardOutput) {
    for (const char* arguments : {"--help", "-h"}) {
        CalcRun help = Calc(arguments);
        EXPECT_EQ(help.Status, 0) << arguments;
        EXPECT_TRUE(help.Out.starts_with("Usage: kestryn-calc")) << arguments;
        EXPECT_NE(help.Out.find("--schedule csv|json"), std::string::npos) << arguments;
        EXPECT_EQ(help.Err, "") << arguments;
    }
    CalcRun version = Calc("--version");
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(version.Out.starts_with("kestryn-calc 2.10\n")) << version.Out;
    EXPECT_EQ(version.Err, "");
}

// Amounts are decimal numbers only, and a message about a huge argument does not repeat it whole.
TEST_F(KestrynCalcTest, OnlyDecimalNumbersAndShortMessages) {
    // The C library's strtod accepts hexadecimal, "inf", "nan" and leading blanks, and for "1e" it
    // stops after the 1. A parser built on it needs checks of its own to refuse these.
    for (const char* number : {"0x10", "0x1p4", "inf", "nan", "1e", " 5", ""}) {
        // The single quotes keep " 5" and the empty text as one argument each. Without them the
        // shell would drop the blank, and the empty value would vanish altogether.
        CalcRun run = Calc(std::string("--solve payment --principal '") + number + "'");
        EXPECT_EQ(run.Status, 2) << number;
        EXPECT_NE(run.Err.find("--principal needs a decimal number"), std::string::npos) << number << ": " << run.Err;
    }
    // In batch mode the same check applies to a value given as a JSON string, and the message is
    // part of the answer on standard output.
    CalcRun run = Calc("--batch", "{\"solve\":\"payment\",\"principal\":\"0x10\"}\n");
    EXPECT_NE(run.Out.find("needs a decimal number"), std::string::npos) << run.Out;
    // A decimal exponent is still a decimal number: 1e4 is 10000, so the payment is the familiar
    // 888.49.
    CalcRun exponent = Calc("--solve payment --principal 1e4 --apr 12 --years 1");
    EXPECT_EQ(exponent.Status, 0) << exponent.Err;
    EXPECT_NE(exponent.Out.find("888.49"), std::string::npos);

    // The length is bounded from above too: std::system hands the whole command line to the shell
    // as one argument, and Linux limits a single argument to 128 KiB. The digit 7 appears in no
    // ordinary message text, so a run of sevens can only come from the argument.
    const std::string huge(60000, '7');
    // The long text is tried as an option's value, as a stray argument, as an option's name and as
    // a date, because each of them is reported by a different message.
    for (const std::string& arguments : {"--solve payment --principal " + huge, "--solve payment " + huge,
                                         "--solve payment --" + huge + " 1", "--solve payment --first-payment " + huge}) {
        run = Calc(arguments);
        EXPECT_EQ(run.Status, 2);
        // Together the two searches fix the cut at exactly 40 characters: 40 sevens followed by
        // "..." must be there, and 41 in a row must not.
        EXPECT_NE(run.Err.find(std::string(40, '7') + "..."), std::string::npos) << run.Err.substr(0, 200);
        EXPECT_EQ(run.Err.find(std::string(41, '7')), std::string::npos);
    }
    // The first line lacks its colon, so reading the JSON fails; the second is well formed but has
    // an unknown key. Both messages quote the key and must shorten it.
    run = Calc("--batch", "{\"" + huge + "\" 1}\n{\"" + huge + "\":1}\n");
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_LT(line.size(), 200u) << line.substr(0, 200);
}

TEST_F(KestrynCalcTest, UnreadableLoanFileIsReported) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(PathOf("BAD.KLD")) << "not a loan";
    CalcRun run = Calc("--solve payment --load " + PathOf("BAD.KLD"));
    EXPECT_EQ(run.Status, 2);
    // The text written is 10 bytes long; the message has to name the size of a loan record, 355
    // bytes.
    EXPECT_NE(run.Err.find("355 bytes"), std::string::npos) << run.Err;
    run = Calc("--solve payment --load " + PathOf("NONE.KLD"));
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("NONE.KLD"), std::string::npos) << run.Err;
}

// A crafted file with an amount the form cannot enter is refused; a loan that would not load
// again is not saved.
TEST_F(KestrynCalcTest, LoansOutsideTheFormsLimitsNeitherLoadNorSave) {
    CalcRun saved = Calc("--solve payment --principal 10000 --apr 12 --years 1 --save " + PathOf("GOOD.KLD"));
    ASSERT_EQ(saved.Status, 0) << saved.Err;
    std::string bytes = ReadAll(Dir / "GOOD.KLD");
    ASSERT_EQ(bytes.size(), 355u);
    kestryn::loan::LoanRecord loan{};
    std::memcpy(&loan, bytes.data(), sizeof loan);
    loan.LoanPrincipal = kestryn::calc::ToReal6(-1701411834600000000.0L);
    std::ofstream(PathOf("BAD.KLD"), std::ios::binary).write(reinterpret_cast<const char*>(&loan), sizeof loan);
    CalcRun run = Calc("--solve payment --load " + PathOf("BAD.KLD"));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("damaged loan file: out of range: the loan principal"), std::string::npos) << run.Err;
}

// A loan file keeps what the form takes: --save refuses costs or points beyond the form's limits
// at once, naming the limit, and writes nothing; at the limits the loan is saved and loads back.
// Without --save kestryn-calc computes with them, as before.
TEST_F(KestrynCalcTest, SaveTakesTheFormsLimits) {
    const std::string loan = "--solve payment --principal 10000 --apr 12 --years 1 ";
    const struct {
        const char* Option;
        const char* Largest;
        const char* Above;
    } cases[] = {{"costs", "99999.99", "100000"}, {"points", "99.999", "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Option);
        const std::string option = std::string("--") + c.Option + " ";
        CalcRun run = Calc(loan + option + c.Above + " --save " + PathOf("BIG.KLD"));
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err,
                  "kestryn-calc: " + option + "must lie between 0 and " + c.Largest + " for a loan file (--save)\n");
        EXPECT_FALSE(fs::exists(Dir / "BIG.KLD"));
        EXPECT_EQ(Calc(loan + option + c.Above).Status, 0);

        run = Calc(loan + option + c.Largest + " --save " + PathOf("TOP.KLD"));
        ASSERT_EQ(run.Status, 0) << run.Err;
        run = Calc("--solve payment --json --load " + PathOf("TOP.KLD"));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Member(run.Out, std::string(c.Option) == "costs" ? "AdditionalCosts" : "LoanPoints"), c.Largest);
    }
}

// Half of the loan is deferred, so the payment has two parts: 444.24 repays 5000 over twelve
// months, and 50.00 is one month's interest on the other 5000. That gives 494.24.
TEST_F(KestrynCalcTest, SavedLoanLoadsBackForTheNextQuestion) {
    CalcRun saved = Calc("--solve payment --principal 10000 --apr 12 --years 1 --deferred 5000 --save " +
                     PathOf("LOAN.KLD"));
    ASSERT_EQ(saved.Status, 0) << saved.Err;
    // The second run names only the question and the payment number; principal, rate, term,
    // deferral and payment all come from the file.
    CalcRun balance = Calc("--solve balance --balance-at 6 --json --load " + PathOf("LOAN.KLD"));
    ASSERT_EQ(balance.Status, 0) << balance.Err;
    EXPECT_EQ(Member(balance.Out, "Payment"), "494.24");
    EXPECT_EQ(Member(balance.Out, "DurationInPayments"), "0");
    EXPECT_EQ(Member(balance.Out, "BalancePaymentNumber"), "6");
    // The comparison is numeric and allows half a cent, because the JSON balance may carry more
    // digits than whole cents.
    EXPECT_NEAR(std::strtod(Member(balance.Out, "BalanceAtPayment").c_str(), nullptr), 7574.58, 0.005);

    // The saved loan has 12 payments, so 13 is the first number past its end. It counts as a bad
    // argument, status 2, and not as a question without a solution.
    CalcRun beyond = Calc("--solve balance --balance-at 13 --load " + PathOf("LOAN.KLD"));
    EXPECT_EQ(beyond.Status, 2);
    EXPECT_NE(beyond.Err.find("beyond the last payment"), std::string::npos);
}

TEST_F(KestrynCalcTest, ConventionsFromTheCommandLine) {
    CalcRun run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --due start --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Payments at the start of the period each come one month earlier and so carry one month's
    // interest less: 888.4879 / 1.01 = 879.69.
    EXPECT_EQ(Member(run.Out, "Payment"), "879.69");
    EXPECT_EQ(Member(run.Out, "Due"), "\"start\"");

    // With compounding twice a year and monthly payments, the monthly rate is 1.025^(2/12) - 1 =
    // 0.004123915..., and not 0.05 / 12 = 0.0041667. The payment of 581.60 is printed as 581.6,
    // since this JSON number drops trailing zeros.
    run = Calc("--solve payment --principal 100000 --apr 5 --years 25 --compounding 2 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "581.6");
    EXPECT_EQ(Member(run.Out, "PeriodicRate").substr(0, 11), "0.004123915");
    EXPECT_EQ(Member(run.Out, "CompoundingPerYear"), "2");

    // Half a month (30/360) beyond a regular first period: 50.00 of interest on top of 888.49.
    run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --loan-date 2026-01-01 "
               "--first-payment 2026-02-16 --day-count 30/360 --schedule csv");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Row 1 is indexed next, so the header and at least one row must be there.
    ASSERT_GE(Lines(run.Out).size(), 2u);
    // By default the odd interest is paid with the first payment: 100.00 for the month and 50.00
    // for the half month make 150.00. Payment and interest both rise by 50.00, so the principal
    // repaid stays 788.49.
    EXPECT_EQ(Lines(run.Out)[1], "1,2026-02-16,938.49,150.00,788.49,9211.51");
    run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --loan-date 2026-01-01 "
               "--first-payment 2026-02-16 --day-count 30/360 --odd-period capitalise");
    // Capitalised, the same 50.00 joins the balance and raises every payment: 888.4879 × 10050 /
    // 10000 = 892.93.
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("Payment:               $892.93\n"), std::string::npos) << run.Out;  // on 10,050.00
    EXPECT_NE(run.Out.find("odd first period's interest (30/360) capitalised"), std::string::npos) << run.Out;

    // A loan date alone puts the first payment one period later: no odd period.
    run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --loan-date 2026-01-31 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // One month after 31 January falls on the last day of February, the 28th in 2026. The shorter
    // stretch of days must not count as an odd period.
    EXPECT_EQ(Member(run.Out, "FirstPaymentMonth"), "2");
    EXPECT_EQ(Member(run.Out, "FirstPaymentDay"), "28");
    EXPECT_EQ(Member(run.Out, "OddPeriodInterest"), "0");

    // At the defaults nothing is added to the output.
    run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --due end --json");
    // The search covers the whole output, so a new key containing "Due" would fail here as well.
    // The default is left out even when --due end is given in so many words.
    EXPECT_EQ(run.Out.find("Due"), std::string::npos) << run.Out;
}

TEST_F(KestrynCalcTest, ConventionsAreSavedAndLoadedWithTheLoan) {
    CalcRun run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --due start --compounding 4 --save " +
                       PathOf("DUE.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Conventions other than the defaults are stored in addition to the record, so the file grows
    // beyond the plain size.
    EXPECT_GT(fs::file_size(PathOf("DUE.KLD")), kestryn::loan::LoanFileSize);
    // No convention is named in this run; both must come back from the file.
    run = Calc("--solve payment --json --load " + PathOf("DUE.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Due"), "\"start\"");
    // The next run overrides both settings of the loaded loan, so options on the command line win
    // over the file.
    EXPECT_EQ(Member(run.Out, "CompoundingPerYear"), "4");
    // The file's settings can be put back to the defaults: the file is then today's file.
    run = Calc("--solve payment --due end --compounding payments --load " + PathOf("DUE.KLD") + " --save " +
               PathOf("END.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(fs::file_size(PathOf("END.KLD")), kestryn::loan::LoanFileSize);
}

TEST_F(KestrynCalcTest, BadConventionsAreRefused) {
    // Each entry is added to a loan that can be solved, so the refusal is due to the entry alone.
    // The last two put the first payment before the loan date and on it; the second of these is an
    // error only while payments fall at the end of the period.
    const char* cases[] = {
        "--due later",
        "--compounding 3",
        "--compounding 0",
        "--odd-period sometimes",
        "--day-count 30/365",
        "--loan-date 2026-02-30",
        "--loan-date 2026-03-01 --first-payment 2026-02-01",
        "--loan-date 2026-03-01 --first-payment 2026-03-01",
    };
    for (const char* options : cases) {
        CalcRun run = Calc(std::string("--solve payment --principal 10000 --apr 12 --payments 12 ") + options);
        EXPECT_EQ(run.Status, 2) << options;
        EXPECT_EQ(run.Out, "") << options;
        EXPECT_NE(run.Err, "") << options;
    }
    // In advance, the first payment may fall on the loan date.
    CalcRun run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --due start "
                       "--loan-date 2026-03-01 --first-payment 2026-03-01");
    EXPECT_EQ(run.Status, 0) << run.Err;
}

// 30E/360 beside 30/360: a loan of 15 January paid first on 31 March has 45 odd days beyond 15
// February by the European rule, 46 by the US one. By hand, on 10,000.00 at 1 % a month (888.49):
// 150.00 and 153.33 on top of the first payment.
TEST_F(KestrynCalcTest, TheEuropeanDayCountBesideTheUsOne) {
    const std::string loan = "--solve payment --principal 10000 --apr 12 --payments 12 --loan-date 2026-01-15 "
                             "--first-payment 2026-03-31 ";
    CalcRun run = Calc(loan + "--day-count 30E/360 --schedule csv");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_GE(Lines(run.Out).size(), 2u);
    EXPECT_EQ(Lines(run.Out)[1], "1,2026-03-31,1038.49,250.00,788.49,9211.51");
    run = Calc(loan + "--day-count 30/360 --schedule csv");
    ASSERT_GE(Lines(run.Out).size(), 2u);
    EXPECT_EQ(Lines(run.Out)[1], "1,2026-03-31,1041.82,253.33,788.49,9211.51");

    // Kept in the loan file, and said in the answer.
    run = Calc(loan + "--day-count 30E/360 --save " + PathOf("EU.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("odd first period's interest (30E/360) with the first payment"), std::string::npos)
        << run.Out;
    run = Calc("--solve payment --json --load " + PathOf("EU.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "DayCount"), "\"30E/360\"");
    EXPECT_EQ(Member(run.Out, "OddPeriodInterest"), "150");
}

// A capitalised first period shorter than a regular one: every payment the payment solve gives is
// positive, and the rate solve finds a rate that gives it back.
TEST_F(KestrynCalcTest, AShortCapitalisedFirstPeriodSolvesBothWays) {
    const char* cases[] = {
        "--principal 25000 --per-year 1 --payments 60 --compounding 4 --loan-date 2028-04-12 "
        "--first-payment 2028-05-06 --apr 99.999",
        "--principal 25000 --per-year 1 --payments 5 --loan-date 2028-04-12 --first-payment 2028-04-13 --apr 80",
        "--principal 10000 --per-year 12 --payments 12 --loan-date 2026-01-01 --first-payment 2026-01-11 --apr 12",
        "--principal 10000 --per-year 2 --payments 10 --compounding 52 --loan-date 2026-01-01 "
        "--first-payment 2026-02-01 --apr 60",
    };
    for (const std::string options : cases) {
        SCOPED_TRACE(options);
        const std::string loan = options.substr(0, options.find(" --apr")) + " --odd-period capitalise --json ";
        CalcRun paid = Calc("--solve payment " + options + " --odd-period capitalise --json");
        ASSERT_EQ(paid.Status, 0) << paid.Err;
        const std::string payment = Member(paid.Out, "Payment");
        ASSERT_GT(std::strtod(payment.c_str(), nullptr), 0.0);
        CalcRun rate = Calc("--solve apr " + loan + "--payment " + payment);
        ASSERT_EQ(rate.Status, 0) << rate.Err;
        CalcRun back = Calc("--solve payment " + loan + "--apr " + Member(rate.Out, "AnnualRate"));
        EXPECT_EQ(Member(back.Out, "Payment"), payment);
    }
}

// An odd first period more than a year longer than a regular one is refused (a loan date in the
// year 1 too); one of exactly a year is computed.
TEST_F(KestrynCalcTest, AnOddPeriodLongerThanAYearIsRefused) {
    const std::string loan = "--solve payment --principal 10000000 --apr 30 --payments 360 --first-payment ";
    for (const char* dates : {"2027-02-01 --loan-date 2018-01-01", "2027-02-01 --loan-date 0001-01-01",
                              "2027-02-02 --loan-date 2026-01-01"}) {
        CalcRun run = Calc(loan + dates);
        EXPECT_EQ(run.Status, 2) << dates;
        EXPECT_EQ(run.Out, "") << dates;
        EXPECT_NE(run.Err.find("the first period may be at most a year longer than a regular one"), std::string::npos)
            << dates << ": " << run.Err;
    }
    EXPECT_EQ(Calc(loan + "2027-02-01 --loan-date 2026-01-01").Status, 0);
}

// An odd-period interest beyond what the engine computes in cents is no solution, and the message
// gives it whole. By hand: 20,099,899.00 at 99.999 % compounded weekly, one yearly payment, 334
// days (1 January to 1 December) beyond a regular first period: 20,099,899 x i x 334 / 365 with
// i = (1 + 0.99999 / 52)^52 - 1.
TEST_F(KestrynCalcTest, AnOddPeriodInterestBeyondTheEngineIsNoSolution) {
    CalcRun run = Calc("--solve payment --principal 10000000 --points 99.999 --costs 99999 --apr 99.999 --per-year 1 "
                       "--payments 1 --compounding 52 --loan-date 2026-01-01 --first-payment 2027-12-01");
    EXPECT_EQ(run.Status, 1);
    const long double i = std::pow(1 + 0.99999L / 52, 52) - 1;
    const long double odd = 20099899 * i * 334 / 365;
    const std::string said = "NO SOLUTION: CALC ERROR==The odd first period's interest (";
    const size_t at = run.Out.find(said);
    ASSERT_NE(at, std::string::npos) << run.Out;
    EXPECT_NEAR(std::strtod(run.Out.c_str() + at + said.size(), nullptr), double(odd), 0.01) << run.Out;
    EXPECT_NE(run.Out.find(") exceeds 21474836.47"), std::string::npos) << run.Out;
}

// A compared loan's payment above 21,474,836.47 is shown whole: by hand 20,099,899.00 x 1.99999.
TEST_F(KestrynCalcTest, AComparedPaymentBeyond32BitsOfCentsIsShownWhole) {
    CalcRun run = Calc("--solve payment --principal 10000000 --points 99.999 --costs 99999 --apr 99.999 --per-year 1 "
                       "--payments 1 --save " + PathOf("BIG.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    run = Calc("--solve payment --principal 1000 --apr 5 --payments 12 --compare " + PathOf("BIG.KLD") + " --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string other = run.Out.substr(run.Out.find("\"Other\":"));
    EXPECT_EQ(Member(other, "Payment"), "40199597.00");
}

// A payment in advance falls on the loan date: the first row of the schedule is dated so, and
// carries no interest; the loan's payments due at the end again move it one period later.
TEST_F(KestrynCalcTest, APaymentInAdvanceFallsOnTheLoanDate) {
    const std::string loan = "--solve payment --principal 100000 --apr 6 --payments 360 --due start ";
    CalcRun run = Calc(loan + "--loan-date 2027-01-02 --schedule csv");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_GE(Lines(run.Out).size(), 3u);
    EXPECT_EQ(Lines(run.Out)[1].substr(0, 24), "1,2027-01-02,596.57,0.00");
    EXPECT_EQ(Lines(run.Out)[2].substr(0, 13), "2,2027-02-02,");
    run = Calc(loan + "--json --save " + PathOf("START.KLD"));   // from today
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* part : {"Month", "Day", "Year"}) {
        EXPECT_EQ(Member(run.Out, std::string("FirstPayment") + part), Member(run.Out, std::string("Loan") + part));
    }
    run = Calc(loan + "--loan-date 2027-01-31 --save " + PathOf("START.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    run = Calc("--solve payment --due end --json --load " + PathOf("START.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "FirstPaymentMonth") + "/" + Member(run.Out, "FirstPaymentDay"), "2/28");
}

TEST_F(KestrynCalcTest, DeferredPrincipalBeyondTheAmountFinancedIsRefused) {
    // The deferred principal is a part of the amount financed: more would make the payment negative.
    CalcRun run = Calc("--solve payment --principal 1000 --costs 50 --deferred 1050.01 --apr 12 --payments 12");
    // The limit includes the costs: 1000 + 50 = 1050.00, and the deferral is one cent above it.
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("exceeds the amount financed (1050.00)"), std::string::npos) << run.Err;

    run = Calc("--solve payment --principal 1000 --costs 50 --deferred 1050 --apr 12 --payments 12 --json");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // With the whole amount deferred nothing is repaid along the way, so the payment is pure
    // interest: 1 percent of 1050 is 10.50. The limit itself is therefore allowed.
    EXPECT_EQ(Member(run.Out, "Payment"), "10.5");

    // The first line defers 100 without naming a principal and is refused. The second gives a
    // deferral of twice the principal, but asks for the deferral itself, so it is answered.
    run = Calc("--batch", "{\"solve\":\"balance\",\"deferred\":100,\"payments\":12}\n"
                          "{\"solve\":\"deferred\",\"principal\":10000,\"deferred\":20000,\"apr\":12,\"payments\":12,"
                          "\"payment\":600}\n");
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_NE(lines[0].find("{\"error\":"), std::string::npos) << lines[0];
    EXPECT_EQ(Member(lines[1], "DeferredPrincipal"), "3658.78");  // solved: the given value is not used
}

TEST_F(KestrynCalcTest, CurrencyFromTheCommandLineIsStoredInCodePage437) {
    // The pound sign is one character: 0x9C in the loan, UTF-8 in every output.
    CalcRun run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --currency '\xc2\xa3' --json --save " +
                       PathOf("GBP.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "CurrencySymbol"), "\"\xc2\xa3\"");
    kestryn::loan::LoanRecord saved{};
    kestryn::loan::LoanExtension extension;
    kestryn::loan::LoanFileReport report;
    kestryn::loan::ReadLoanRecordFile(PathOf("GBP.KLD"), saved, extension, report);
    ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(saved.CurrencySymbol.Str(), "\x9c");

    run = Calc("--solve payment --load " + PathOf("GBP.KLD"));
    EXPECT_NE(run.Out.find("Payment:              \xc2\xa3" "888.49\n"), std::string::npos) << run.Out;

    run = Calc("--solve payments --principal 10000 --apr 12 --payment 100 --currency '\xc2\xa3'");
    EXPECT_NE(run.Out.find("greater than \xc2\xa3" "100.00\n"), std::string::npos) << run.Out;
    run = Calc("--solve payments --principal 10000 --apr 12 --payment 100 --currency '\xc2\xa3' --schedule csv");
    EXPECT_NE(run.Err.find("greater than \xc2\xa3" "100.00\n"), std::string::npos) << run.Err;

}

// A currency beyond the record's 2 bytes of code page 437: up to 4 characters of any kind, before
// or after the amount, with a space when the text has a blank on the amount's side. The record
// keeps what code page 437 can say of it; the loan file keeps the rest in its extension block, and
// saved, loaded and saved again it is the same bytes. A currency the record can say writes nothing
// more.
TEST_F(KestrynCalcTest, CurrenciesOfUpTo4CharactersBeforeOrAfterTheAmount) {
    const std::string loan = "--solve payment --principal 10000 --apr 12 --payments 12 --first-payment 2027-02-10 ";
    const struct {
        const char* Options;
        const char* Payment;   // the payment's line
        const char* Record;    // the record's 2 bytes
        size_t FileSize;
    } cases[] = {
        {"--currency 'EUR '", "Payment:              EUR 888.49\n", "EU", 355 + 10 + 3 + 5},
        {"--currency ' kr' --currency-after", "Payment:              888.49 kr\n", "kr", 355 + 10 + 3 + 4},
        {"--currency '\xe2\x82\xac' --currency-after", "Payment:              888.49\xe2\x82\xac\n", "  ",
         355 + 10 + 3 + 5},
        {"--currency CHF", "Payment:              CHF888.49\n", "CH", 355 + 10 + 3 + 5},
        {"--currency '\xc2\xa3'", "Payment:              \xc2\xa3" "888.49\n", "\x9c", 355},
        {"--currency ' $'", "Payment:               $888.49\n", " $", 355},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options);
        CalcRun run = Calc(loan + c.Options + " --save " + PathOf("CUR.KLD"));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find(c.Payment), std::string::npos) << run.Out;
        const std::string first = ReadAll(Dir / "CUR.KLD");
        EXPECT_EQ(first.size(), c.FileSize);
        kestryn::loan::LoanRecord saved{};
        kestryn::loan::LoanExtension extension;
        kestryn::loan::LoanFileReport report;
        kestryn::loan::ReadLoanRecordFile(PathOf("CUR.KLD"), saved, extension, report);
        ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
        EXPECT_EQ(saved.CurrencySymbol.Str(), c.Record);
        // Loaded, it shows the same; saved again, the same bytes.
        run = Calc("--solve payment --load " + PathOf("CUR.KLD") + " --save " + PathOf("AGAIN.KLD"));
        EXPECT_NE(run.Out.find(c.Payment), std::string::npos) << run.Out;
        EXPECT_EQ(ReadAll(Dir / "AGAIN.KLD"), first);
    }
    // --currency-after alone moves the loaded loan's currency; a currency the record can say
    // before the amount puts the file back to the record alone.
    ASSERT_EQ(Calc(loan + "--currency 'EUR ' --save " + PathOf("CUR.KLD")).Status, 0);
    CalcRun run = Calc("--solve payment --load " + PathOf("CUR.KLD") + " --currency-after");
    EXPECT_NE(run.Out.find("Payment:              888.49EUR\n"), std::string::npos) << run.Out;
    run = Calc("--solve payment --load " + PathOf("CUR.KLD") + " --currency ' $' --save " + PathOf("CUR.KLD"));
    EXPECT_EQ(ReadAll(Dir / "CUR.KLD").size(), 355u);
}

// A currency that cannot be is refused in plain words.
TEST_F(KestrynCalcTest, ARefusedCurrencySaysWhyInPlainWords) {
    const struct {
        const char* Value;
        const char* Problem;
    } cases[] = {
        {"EUROS", "--currency EUROS: it has more than 4 characters"},
        {"E1", "--currency E1: it holds a digit, which would read as part of the amount"},
        {"'E\x01'", "it holds a control character"},
        {"'E R'", "it holds a blank (the space between goes apart)"},
        {"' '", "it has no characters"},
        {"\"$(printf '\\377')\"", "it is not text in UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        const CalcRun run = Calc(std::string("--solve payment --currency ") + c.Value);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("code page"), std::string::npos) << run.Err;
    }
}

TEST_F(KestrynCalcTest, BatchAnswersEveryLineInOrder) {
    // Six lines go in and five answers come out: the blank third line gets none, so the later
    // answers move up by one. The fifth repays 12 × 833.32 = 9999.84, less than was lent, so no
    // rate fits. The last gives its payment as a JSON string and its currency as a JSON escape.
    const std::string input =
        "{\"solve\":\"apr\",\"principal\":10000,\"payments\":12,\"per-year\":12,\"payment\":888.49}\n"
        "{\"solve\":\"apr\",\"principal\":\n"
        "\n"
        "{\"solve\":\"payment\",\"principal\":10000,\"apr\":12,\"years\":1,\"bogus\":1}\n"
        "{\"solve\":\"apr\",\"principal\":10000,\"payments\":12,\"payment\":833.32}\n"
        "{\"solve\":\"principal\",\"payment\":\"888.49\",\"apr\":12,\"payments\":12,\"currency\":\"\\u00a3\"}\n";
    CalcRun run = Calc("--batch", input);
    // Lines that fail do not change the exit status; each reports its own error in its place among
    // the answers.
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 5u) << run.Out;
    EXPECT_EQ(Member(lines[0], "AnnualRate"), "11.999");
    EXPECT_NE(lines[1].find("{\"error\":"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "{\"error\":\"unknown option --bogus\"}");
    EXPECT_EQ(Member(lines[3], "NoSolution"), "1");
    // The payment was rounded up to the cent, so it repays slightly more than 10000: 888.49 × (1 -
    // 1.01^-12) / 0.01 = 10000.02.
    EXPECT_EQ(Member(lines[4], "LoanPrincipal"), "10000.02");
    EXPECT_EQ(Member(lines[4], "CurrencySymbol"), "\"\xc2\xa3\"");  // the pound sign, through code page 437

    // A code page 437 glyph below 32 is written as the character, so the answer reads back as it.
    run = Calc("--batch", "{\"solve\":\"payment\",\"currency\":\"\u00a7\"}\n{\"\u00a7\" 1}\n");
    lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_EQ(Member(lines[0], "CurrencySymbol"), "\"\xc2\xa7\"") << lines[0];
    // The key is quoted in a message that is itself a JSON string, so its quotes must be escaped
    // and its character must come back unchanged.
    EXPECT_EQ(lines[1], "{\"error\":\"':' expected after \\\"\xc2\xa7\\\"\"}");
}

TEST_F(KestrynCalcTest, CsvScheduleEndsAtZeroWithTotals) {
    CalcRun run = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --first-payment 2000-01-31 "
                   "--schedule csv");
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 14u) << run.Out;
    // The CSV of the program's export: lines end in CR LF.
    EXPECT_TRUE(run.Out.starts_with("Number,Date,Payment,Interest,Principal,Balance\r\n"
                                    "1,2000-01-31,888.49,100.00,788.49,9211.51\r\n"))
        << run.Out;
    EXPECT_EQ(lines[2].substr(0, 13), "2,2000-02-29,");
    EXPECT_EQ(lines[12].substr(lines[12].size() - 5), ",0.00");
    EXPECT_EQ(lines[13].substr(0, 7), "Total,,");
    EXPECT_NE(lines[13].find(",10000.00,"), std::string::npos) << lines[13];

    CalcRun json = Calc("--solve payment --principal 10000 --apr 12 --payments 12 --schedule json");
    ASSERT_EQ(json.Status, 0);
    EXPECT_NE(json.Out.find("\"Totals\":{\"Payments\":"), std::string::npos);
}

// --number-format writes the text answer and the CSV schedule in the format; the JSON answer keeps
// the point. The format is the loan's: --save keeps it, a loaded file brings it, and an unknown one
// is refused.
TEST_F(KestrynCalcTest, TheNumberFormatOfTheTextAndTheCsv) {
    const std::string loan = "--solve payment --principal 10000 --apr 12.5 --payments 12 --first-payment 2000-01-31 "
                             "--currency ' kr' --currency-after ";
    const struct {
        const char* Format;
        const char* Payment;   // 10,000.00 at 12.5 % in 12: 890.83
        const char* Rate;
        const char* Csv;       // the first line after the header: 104.17 interest, 9,213.34 left
    } cases[] = {
        {"1,234.56", "Payment:              890.83 kr\n", "Annual rate:          12.5 %\n",
         "1,2000-01-31,890.83,104.17,786.66,9213.34\r\n"},
        {"1.234,56", "Payment:              890,83 kr\n", "Annual rate:          12,5 %\n",
         "1;2000-01-31;890,83;104,17;786,66;9213,34\r\n"},
        {"'1 234,56'", "Payment:              890,83 kr\n", "Annual rate:          12,5 %\n",
         "1;2000-01-31;890,83;104,17;786,66;9213,34\r\n"},
        {"\"1'234.56\"", "Payment:              890.83 kr\n", "Annual rate:          12.5 %\n",
         "1,2000-01-31,890.83,104.17,786.66,9213.34\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        CalcRun run = Calc(loan + "--number-format " + c.Format + " --save " + PathOf("FMT.KLD"));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find(c.Payment), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find(c.Rate), std::string::npos) << run.Out;
        run = Calc("--solve payment --load " + PathOf("FMT.KLD") + " --schedule csv");
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find("\r\n" + std::string(c.Csv)), std::string::npos) << run.Out;
        run = Calc("--solve payment --load " + PathOf("FMT.KLD") + " --json");
        EXPECT_EQ(Member(run.Out, "Payment"), "890.83");
        EXPECT_EQ(Member(run.Out, "AnnualRate"), "12.5");
    }
    // The option over a loaded file's format; the default format is saved as a loan without one.
    CalcRun run = Calc("--solve payment --load " + PathOf("FMT.KLD") + " --number-format 1,234.56 --save " +
                       PathOf("FMT.KLD"));
    EXPECT_NE(run.Out.find("Payment:              890.83 kr\n"), std::string::npos) << run.Out;
    ASSERT_EQ(Calc(loan + "--save " + PathOf("PLAIN.KLD")).Status, 0);
    EXPECT_EQ(ReadAll(Dir / "FMT.KLD"), ReadAll(Dir / "PLAIN.KLD"));
    for (const char* wrong : {"de", "1234.56", "''", "1.234.56"}) {
        run = Calc(loan + "--number-format " + wrong);
        EXPECT_EQ(run.Status, 2) << wrong;
        EXPECT_NE(run.Err.find("--number-format takes 1,234.56, 1.234,56, \"1 234,56\" or 1'234.56"), std::string::npos)
            << run.Err;
    }
}

// The hand-checked mortgage: 200,000.00 at 6.5 % over 30 years, payment 1,264.14.
const std::string Mortgage = "--principal 200000 --apr 6.5 --years 30 --first-payment 2027-02-15 ";

TEST_F(KestrynCalcTest, ExtraPaymentsShowWhatTheySave) {
    // Mortgage ends with a space, so further options can be added to it directly.
    CalcRun run = Calc("--solve payment " + Mortgage + "--extra 200 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "1264.14");
    EXPECT_EQ(Member(run.Out, "ExtraPayment"), "200.00");
    // The figures fit together: 360 - 250 = 110 payments are saved, and 165011.16 + 90074.66 =
    // 255085.82 is the interest without the extra, the total that the comparison test expects for
    // this loan.
    EXPECT_EQ(Member(run.Out, "PayoffPaymentNumber"), "250");
    EXPECT_EQ(Member(run.Out, "TotalInterest"), "165011.16");
    EXPECT_EQ(Member(run.Out, "InterestSaved"), "90074.66");
    EXPECT_EQ(Member(run.Out, "PaymentsSaved"), "110");
    EXPECT_EQ(Member(run.Out, "AprWithCosts"), "");   // no costs: the rate says it all

    // Without --extra-from the extra starts at payment 1. A repeated --lump adds a further sum and
    // does not replace the one before it.
    run = Calc("--solve payment " + Mortgage + "--extra 200 --extra-to 12 --lump 5000@12 --lump 1000@24");
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* line : {"Extra payment:         $200.00 with payments 1 to 12\n",
                             "Lump sum:              $5000.00 with payment 12\n",
                             "Lump sum:              $1000.00 with payment 24\n", "Payments saved:       "}) {
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
    }

    CalcRun csv = Calc("--solve payment " + Mortgage + "--extra 200 --schedule csv");
    std::vector<std::string> lines = Lines(csv.Out);
    // A header, 250 payments and the totals. The Extra column is there because the loan has a
    // plan; the schedule without one has six columns.
    ASSERT_EQ(lines.size(), 252u) << csv.Out;
    EXPECT_EQ(lines[0], "Number,Date,Payment,Extra,Interest,Principal,Balance");
    // Payment includes the extra: 1264.14 + 200.00 = 1464.14. After interest of 200000 × 0.065 /
    // 12 = 1083.33, the remaining 380.81 comes off the balance.
    EXPECT_EQ(lines[1], "1,2027-02-15,1464.14,200.00,1083.33,380.81,199619.19");
    // The last payment is just what is still owed with its interest. That is less than the regular
    // payment, so it has no extra.
    EXPECT_EQ(lines[250].substr(0, 31), "250,2047-11-15,440.30,0.00,2.37");
    // 249 extras of 200.00 make 49800.00, and the total paid is the 200000.00 lent and 165011.16
    // of interest.
    EXPECT_EQ(lines[251].substr(0, 26), "Total,,365011.16,49800.00,");
    CalcRun json = Calc("--solve payment " + Mortgage + "--extra 200 --schedule json");
    EXPECT_NE(json.Out.find("\"Payment\":1464.14,\"Extra\":200.00,"), std::string::npos);
}

// A loan whose schedule runs past the calendar: what a plan saves is counted over the whole of
// it, checked against a running balance in cents; a plan that cannot end within the calendar
// has no summary, and says why.
TEST_F(KestrynCalcTest, ThePlanIsSummedOverTheWholeSchedule) {
    const std::string loan = "--principal 1000000 --apr 6.5 --per-year 1 --payments 32767 ";
    // The payments (65,000.00, the interest alone in cents) until the balance is paid.
    auto byHand = [](int64_t extraCents, int64_t& interestCents) {
        int64_t balance = 100000000;
        interestCents = 0;
        for (int32_t n = 1;; ++n) {
            const int64_t interest = int64_t(std::nearbyint(static_cast<long double>(balance) * 0.065L));
            interestCents += interest;
            const int64_t principal = 6500000 - interest + extraCents;
            if (principal >= balance || n == 32767) return n;
            balance -= principal;
        }
    };
    int64_t scheduledInterest = 0, plannedInterest = 0;
    ASSERT_EQ(byHand(0, scheduledInterest), 32767);
    const int32_t payoff = byHand(1000, plannedInterest);
    CalcRun run = Calc("--solve payment " + loan + "--extra 10 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "65000");
    EXPECT_EQ(Member(run.Out, "PayoffPaymentNumber"), std::to_string(payoff));
    EXPECT_EQ(Member(run.Out, "PaymentsSaved"), std::to_string(32767 - payoff));
    const int64_t saved = scheduledInterest - plannedInterest;
    EXPECT_EQ(Member(run.Out, "InterestSaved"), std::to_string(saved / 100) + "." + std::to_string(saved % 100 / 10) +
                                                     std::to_string(saved % 10));

    CalcRun solved = Calc("--solve extra " + loan + "--target-payments 30000 --json");
    ASSERT_EQ(solved.Status, 0) << solved.Out << solved.Err;
    const int64_t extra = std::llround(std::stold(Member(solved.Out, "ExtraPayment")) * 100);
    int64_t unused = 0;
    EXPECT_LE(byHand(extra, unused), 30000) << extra;
    EXPECT_GT(byHand(extra - 1, unused), 30000) << extra;

    // One cent off the balance: the plan's payments run to the year 9999 and beyond.
    CalcRun endless = Calc("--solve payment " + loan + "--lump 0.01@1 --json");
    EXPECT_EQ(endless.Status, 1);
    EXPECT_EQ(Member(endless.Out, "PaymentsSaved"), "");
    EXPECT_NE(Member(endless.Out, "ExtraProblem").find("no summary of the plan: Payment "), std::string::npos)
        << endless.Out;
    EXPECT_NE(Calc("--solve payment " + loan + "--lump 0.01@1").Out.find("NO SOLUTION: no summary of the plan"),
              std::string::npos);
}

// With a plan the balance after a payment is the schedule's, checked against a running balance in
// cents; without one it is the value of the payments still to come.
TEST_F(KestrynCalcTest, TheBalanceWithAPlanIsTheSchedules) {
    struct Plan {
        int64_t ExtraCents;
        int ExtraFrom;
        int64_t LumpCents;
        int LumpAt;
    };
    auto byHand = [](const Plan& plan, int number) {
        int64_t balance = 20000000;
        for (int n = 1; n <= number && balance > 0; ++n) {
            const int64_t interest = int64_t(std::nearbyint(static_cast<long double>(balance) * 0.065L / 12));
            const int64_t extra = (n >= plan.ExtraFrom ? plan.ExtraCents : 0) + (n == plan.LumpAt ? plan.LumpCents : 0);
            balance -= std::min(balance, 126414 - interest + extra);
        }
        return std::to_string(balance / 100) + "." + std::to_string(balance % 100 / 10) + std::to_string(balance % 10);
    };
    const struct {
        int Number;
        const char* Plan;
        std::string Balance;
    } cases[] = {
        {60, "--extra 200", byHand({20000, 1, 0, 0}, 60)},
        {60, "--lump 5000@12 --extra 100 --extra-from 13", byHand({10000, 13, 500000, 12}, 60)},
        {12, "--lump 5000@12", byHand({0, 1, 500000, 12}, 12)},
        {300, "--extra 200", byHand({20000, 1, 0, 0}, 300)},
        {60, "", "187222.54"},   // the payments still to come, worth more than the running balance
    };
    EXPECT_EQ(cases[0].Balance, "173086.93");
    EXPECT_EQ(cases[3].Balance, "0.00");
    for (const auto& c : cases) {
        const std::string number = std::to_string(c.Number);
        CalcRun run = Calc("--solve balance " + Mortgage + "--balance-at " + number + " " + c.Plan);
        ASSERT_EQ(run.Status, 0) << c.Plan << run.Err;
        const std::string label = "Balance after #" + number + ":";
        EXPECT_NE(run.Out.find(label + std::string(22 - label.size(), ' ') + " $" + c.Balance + "\n"), std::string::npos)
            << c.Plan << "\n" << run.Out;
    }
}

// The solved extra pays off within the count; one cent less takes a payment more.
TEST_F(KestrynCalcTest, SolvedExtraIsTheSmallestInWholeCents) {
    CalcRun run = Calc("--solve extra " + Mortgage + "--target-payments 240 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "ExtraPayment"), "227.01");
    EXPECT_EQ(Member(run.Out, "PayoffPaymentNumber"), "240");
    EXPECT_EQ(Member(run.Out, "ComputedField"), "11");
    // The answer is checked from the other side: an ordinary run with one cent less must miss the
    // target of 240 payments.
    CalcRun less = Calc("--solve payment " + Mortgage + "--extra 227.00 --json");
    EXPECT_EQ(Member(less.Out, "PayoffPaymentNumber"), "241");

    CalcRun text = Calc("--solve extra " + Mortgage + "--target-payments 240");
    EXPECT_EQ(Lines(text.Out).front(), "Solved for:           extra");
    // The target equals the full term, which the loan meets unaided. That counts as no solution,
    // with status 1, and not as an extra of zero.
    CalcRun never = Calc("--solve extra " + Mortgage + "--target-payments 360");
    EXPECT_EQ(never.Status, 1);
    EXPECT_NE(never.Out.find("NO SOLUTION: the loan is paid off in 360 payments without an extra"), std::string::npos)
        << never.Out;
    // Extras start with payment 10, after the target of 5, so no amount can help.
    never = Calc("--solve extra " + Mortgage + "--target-payments 5 --extra-from 10 --json");
    EXPECT_EQ(never.Status, 1);
    EXPECT_NE(Member(never.Out, "ExtraProblem").find("within 5 payments"), std::string::npos) << never.Out;
}

TEST_F(KestrynCalcTest, AprWithCostsBesideTheNoteRate) {
    // The costs are financed, so the payment rises with the amount: 1264.136 × 203500 / 200000 =
    // 1286.26. The APR with costs is the rate at which this payment repays the 200000 alone.
    CalcRun run = Calc("--solve payment " + Mortgage + "--costs 3500 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "1286.26");
    EXPECT_EQ(Member(run.Out, "AprWithCosts"), "6.668");
    run = Calc("--solve payment " + Mortgage + "--points 1");
    // The points must not alter the note rate; the higher figure stands on a line of its own.
    EXPECT_NE(run.Out.find("Annual rate:          6.5 %\n"), std::string::npos);
    EXPECT_NE(run.Out.find("APR with costs:       6.596 %\n"), std::string::npos) << run.Out;
}

TEST_F(KestrynCalcTest, PlanIsSavedInTheLoanFileAndLoadedBack) {
    CalcRun saved = Calc("--solve payment " + Mortgage + "--extra 200 --lump 5000@12 --save " + PathOf("PLAN.KLD"));
    ASSERT_EQ(saved.Status, 0) << saved.Err;
    kestryn::loan::LoanRecord loan{};
    kestryn::loan::LoanExtension extension;
    kestryn::loan::LoanFileReport report;
    kestryn::loan::ReadLoanRecordFile(PathOf("PLAN.KLD"), loan, extension, report);
    ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
    // The plan holds whole cents: 200.00 is 20000.
    EXPECT_EQ(extension.Extras.ExtraCents, 20000);
    ASSERT_EQ(extension.Extras.Lumps.size(), 1u);
    EXPECT_EQ(extension.Extras.Lumps[0].PaymentNumber, 12);
    CalcRun loaded = Calc("--solve payment --json --load " + PathOf("PLAN.KLD"));
    // Both sides are computed by the program, one from the file and one from the options, so this
    // checks that loading loses nothing and not what the figure is.
    EXPECT_EQ(Member(loaded.Out, "PaymentsSaved"), Member(Calc("--solve payment " + Mortgage +
                                                               "--extra 200 --lump 5000@12 --json").Out,
                                                          "PaymentsSaved"));
    // Without a plan the file is the record alone.
    ASSERT_EQ(Calc("--solve payment " + Mortgage + "--save " + PathOf("PLAIN.KLD")).Status, 0);
    EXPECT_EQ(fs::file_size(PathOf("PLAIN.KLD")), 355u);
}

TEST_F(KestrynCalcTest, ComparesWithALoanFileAndFindsTheBreakEven) {
    ASSERT_EQ(Calc("--solve payment --principal 150000 --costs 3000 --apr 5.5 --payments 300 --save " +
                   PathOf("NEW.KLD"))
                  .Status,
              0);
    CalcRun run = Calc("--solve payment " + Mortgage + "--compare " + PathOf("NEW.KLD") + " --refinance-at 60 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string comparison = run.Out.substr(run.Out.find("\"Comparison\":"));
    EXPECT_EQ(Member(comparison, "RefinancedBalance"), "187221.64");
    EXPECT_EQ(Member(comparison, "RefinancePayment"), "1149.70");   // on the balance: the costs paid up front
    EXPECT_EQ(Member(comparison, "RefinanceCosts"), "3000.00");
    EXPECT_EQ(Member(comparison, "BreakEvenMonth"), "27");          // 27 x 114.44 = 3,089.88
    EXPECT_EQ(Member(comparison, "BreakEvenCalendarMonth"), "\"2034-04\"");
    EXPECT_EQ(Member(comparison, "TotalInterest"), "255085.82");   // this loan's, first
    CalcRun text = Calc("--solve payment " + Mortgage + "--compare " + PathOf("NEW.KLD") + " --refinance-at 60");
    EXPECT_NE(text.Out.find("Payments:             360             300             -60\n"), std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("break-even after month 27 (04/2034)\n"), std::string::npos) << text.Out;
    CalcRun missing = Calc("--solve payment " + Mortgage + "--compare " + PathOf("NONE.KLD"));
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("NONE.KLD"), std::string::npos);
}

// Every amount of the text output wears its currency one way: the sign in front of it ("-$4.59",
// not "$-4.59"), the payment summary's amounts too, and a rate's difference its " %" as the rates
// beside it do. By hand: 10,000.00 over 36 months at 8 % pays 313.36, at 7 % 308.77.
TEST_F(KestrynCalcTest, OneStyleForMoneyAndRatesInTheText) {
    const std::string loan = "--principal 10000 --years 3 --loan-date 2027-01-01 --first-payment 2027-02-01 ";
    ASSERT_EQ(Calc("--solve payment --apr 7 " + loan + "--save " + PathOf("SEVEN.KLD")).Status, 0);
    const CalcRun run = Calc("--solve payment --apr 8 --disclosure " + loan + "--compare " + PathOf("SEVEN.KLD"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("Payment:               $313.36         $308.77         -$4.59\n"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("APR with costs:       7.999 %         7.001 %         -0.998 %\n"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("Payment schedule:     35 payments of $313.36 monthly"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("$-"), std::string::npos) << run.Out;
    const CalcRun euro = Calc("--solve payment --apr 8 --currency 'L' " + loan + "--compare " + PathOf("SEVEN.KLD"));
    EXPECT_NE(euro.Out.find("         -L4.59\n"), std::string::npos) << euro.Out;
}

// The compared file's loan is computed under its own conventions, whatever the current loan's
// are; its refinance too. By hand: 200,000.00 (the costs paid up front) at 5.5 % over 300 payments
// in advance cost 1,228.17 / (1 + 0.055 / 12) = 1,222.57 a month.
TEST_F(KestrynCalcTest, TheComparedFileKeepsItsOwnConventions) {
    const std::string newLoan = "--solve payment --principal 150000 --costs 3000 --apr 5.5 --payments 300 ";
    ASSERT_EQ(Calc(newLoan + "--save " + PathOf("END.KLD")).Status, 0);
    ASSERT_EQ(Calc(newLoan + "--due start --save " + PathOf("START.KLD")).Status, 0);
    auto figures = [](const std::string& out, const char* which) {
        const size_t at = out.find(std::string("\"") + which + "\":{");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('}', at) - at);
    };
    auto compare = [&](const std::string& current, const char* file) {
        const CalcRun run = Calc(current + "--compare " + PathOf(file) + " --json");
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run.Out;
    };
    const std::string inAdvance = "--load " + PathOf("START.KLD") + " --solve payment ";
    const std::string start = figures(compare(inAdvance, "START.KLD"), "This");
    const std::string end = figures(compare("--solve payment " + Mortgage, "END.KLD"), "Other");
    ASSERT_NE(start, "");
    ASSERT_NE(end, "");
    for (const std::string& current : {"--solve payment " + Mortgage, "--solve payment " + Mortgage + "--due start ",
                                       "--solve payment " + Mortgage + "--compounding 2 "}) {
        SCOPED_TRACE(current);
        const std::string out = compare(current, "START.KLD");
        EXPECT_EQ(figures(out, "Other"), "\"Other\":{" + start.substr(std::string("\"This\":{").size()));
        EXPECT_EQ(Member(out.substr(out.find("\"Comparison\":")), "RefinancePayment"), "1222.57");
        EXPECT_EQ(figures(compare(current, "END.KLD"), "Other"), end);
    }
}

// Cents as kestryn-calc prints money in JSON.
std::string Cents(int64_t cents) {
    const std::string part = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (part.size() < 2 ? "0" : "") + part;
}

// The break-even against the refinance model, by calendar month from the refinance: the quarterly
// loans of the report (four quarterly payments make up the costs: month 12), a monthly loan
// beside a weekly file (the weekly payments are not set against the monthly one by one), and a
// weekly loan beside a monthly file refinanced at the loan date.
TEST_F(KestrynCalcTest, TheBreakEvenIsCountedInCalendarMonths) {
    using namespace std::chrono;
    struct Case {
        const char* Name;
        const char* ThisLoan;
        const char* File;
        kestryn::testsupport::ModelLoan This, Other;
        int After;
        int64_t CostsCents;
    } cases[] = {
        {"quarterly", "--principal 200000 --apr 6.5 --per-year 4 --payments 120 --first-payment 2027-04-02 ",
         "--principal 180000 --apr 4.5 --per-year 4 --payments 120 --costs 3000 ",
         {200000, 6.5L, 4, 120, year(2027) / 4 / 2}, {0, 4.5L, 4, 120}, 8, 300000},
        {"monthly beside weekly", "--principal 200000 --apr 6.5 --payments 360 --first-payment 2027-02-15 ",
         "--principal 200000 --apr 6.25 --per-year 52 --payments 1560 --costs 1500 ",
         {200000, 6.5L, 12, 360, year(2027) / 2 / 15}, {0, 6.25L, 52, 1560}, 12, 150000},
        {"weekly beside monthly",
         "--principal 150000 --apr 7 --per-year 52 --payments 1040 --loan-date 2027-01-15 --first-payment 2027-01-22 "
         "--odd-period none ",
         "--principal 150000 --apr 5 --payments 240 --costs 2500 ",
         {150000, 7.0L, 52, 1040, year(2027) / 1 / 22}, {0, 5.0L, 12, 240}, 0, 250000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Calc(std::string("--solve payment ") + c.File + "--save " + PathOf("OTHER.KLD")).Status, 0);
        const kestryn::testsupport::ModelBreakEven even =
            kestryn::testsupport::ModelRefinance(c.This, year(2027) / 1 / 15, c.Other, c.After, c.CostsCents);
        ASSERT_GT(even.Month, 0);
        const std::string compare = std::string("--solve payment ") + c.ThisLoan + "--compare " + PathOf("OTHER.KLD") +
                                    " --refinance-at " + std::to_string(c.After);
        const CalcRun json = Calc(compare + " --json");
        ASSERT_EQ(json.Status, 0) << json.Err;
        const std::string comparison = json.Out.substr(json.Out.find("\"Comparison\":"));
        EXPECT_EQ(Member(comparison, "RefinancedBalance"), Cents(even.BalanceCents));
        EXPECT_EQ(Member(comparison, "RefinancePayment"), Cents(even.NewPaymentCents));
        EXPECT_EQ(Member(comparison, "BreakEvenMonth"), std::to_string(even.Month));
        const unsigned month = unsigned(even.CalendarMonth.month());
        const std::string two = (month < 10 ? "0" : "") + std::to_string(month);
        EXPECT_EQ(Member(comparison, "BreakEvenCalendarMonth"),
                  "\"" + std::to_string(int(even.CalendarMonth.year())) + "-" + two + "\"");
        const CalcRun text = Calc(compare);
        EXPECT_NE(text.Out.find(", break-even after month " + std::to_string(even.Month) + " (" + two + "/" +
                                std::to_string(int(even.CalendarMonth.year())) + ")\n"),
                  std::string::npos)
            << text.Out;
        // Payments at other frequencies have no difference; their schedules are named.
        const bool apart = c.This.PerYear != c.Other.PerYear;
        const std::string compared = text.Out.substr(text.Out.find("\nCompared with"));
        EXPECT_EQ(compared.find("\nSchedule:") != std::string::npos, apart) << compared;
        const size_t payment = compared.find("\nPayment:");
        const std::string line = compared.substr(payment, compared.find('\n', payment + 1) - payment);
        EXPECT_EQ(std::count(line.begin(), line.end(), '$'), apart ? 2 : 3) << line;
    }
}

// What cannot be compared is refused with the reason and status 2: a file saved with NO SOLUTION
// (no payments, or a payment of 0), a refinance after the last payment but one (nothing is owed
// after the last), a refinance without a file to compare with. From the command line and from a
// batch line alike.
TEST_F(KestrynCalcTest, ComparisonsThatCannotBeAreRefused) {
    ASSERT_EQ(Calc("--solve payments --principal 100000 --apr 12 --payment 500 --save " + PathOf("NONE.KLD")).Status,
              1);   // NO SOLUTION: no payments
    ASSERT_EQ(Calc("--solve payment --principal 150000 --apr 5.5 --payments 300 --save " + PathOf("NEW.KLD")).Status,
              0);
    const std::string loan = "--solve payment " + Mortgage;
    struct Case {
        std::string Options, Problem;
    } cases[] = {
        {"--compare " + PathOf("NONE.KLD"), PathOf("NONE.KLD") + " cannot be compared: it has no payments"},
        {"--compare " + PathOf("NEW.KLD") + " --refinance-at 400",
         "--refinance-at 400 lies beyond the last payment but one (359)"},
        {"--compare " + PathOf("NEW.KLD") + " --refinance-at 360",
         "--refinance-at 360 lies beyond the last payment but one (359)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        const CalcRun run = Calc(loan + c.Options);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kestryn-calc: " + c.Problem + "\n");
    }
    const CalcRun alone = Calc(loan + "--refinance-at 12");
    EXPECT_EQ(alone.Status, 2);
    EXPECT_EQ(alone.Err, "kestryn-calc: --refinance-at goes with --compare FILE.KLD; try --help\n");
    const CalcRun last = Calc(loan + "--compare " + PathOf("NEW.KLD") + " --refinance-at 359 --json");
    EXPECT_EQ(last.Status, 0) << last.Err;
    EXPECT_EQ(Member(last.Out.substr(last.Out.find("\"Comparison\":")), "RefinanceAfterPayment"), "359");
    const CalcRun batch = Calc("--batch", "{\"solve\":\"payment\",\"principal\":200000,\"apr\":6.5,\"years\":30,"
                                          "\"compare\":\"" + PathOf("NONE.KLD") + "\"}\n");
    EXPECT_NE(batch.Out.find("cannot be compared: it has no payments"), std::string::npos) << batch.Out;
    EXPECT_EQ(batch.Out.find("BreakEvenMonth"), std::string::npos) << batch.Out;
}

TEST_F(KestrynCalcTest, BadPlanOptionsAreRefused) {
    struct Case {
        const char* Options;
        const char* Problem;
    } cases[] = {
        {"--lump 5000", "--lump needs an amount and a payment number"},
        {"--lump 5000@0", "--lump needs an amount and a payment number"},
        {"--lump 0@3", "--lump needs an amount and a payment number"},
        {"--extra -5", "--extra must lie between 0 and 10000000"},
        {"--extra 10 --extra-from 5 --extra-to 4", "--extra-to must not come before --extra-from"},
        {"--target-payments 10", "--solve extra goes with --target-payments N"},
        {"--extra 10 --extra-to 361", "the extra to payment 361 comes after the last payment (360)"},
        {"--extra 10 --extra-from 400", "the extra from payment 400 comes after the last payment (360)"},
        {"--lump 100@12 --lump 100@999", "the lump sum with payment 999 comes after the last payment (360)"},
    };
    for (const Case& c : cases) {
        CalcRun run = Calc("--solve payment " + Mortgage + c.Options);
        EXPECT_EQ(run.Status, 2) << c.Options;
        EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << c.Options << ": " << run.Err;
    }
    CalcRun batch = Calc("--batch", "{\"solve\":\"payment\",\"principal\":200000,\"apr\":6.5,\"years\":30,\"extra\":200}\n"
                                    "{\"solve\":\"extra\",\"principal\":200000,\"apr\":6.5,\"years\":30}\n");
    std::vector<std::string> lines = Lines(batch.Out);
    ASSERT_EQ(lines.size(), 2u) << batch.Out;
    EXPECT_EQ(Member(lines[0], "PaymentsSaved"), "110");
    EXPECT_EQ(lines[1], "{\"error\":\"--solve extra goes with --target-payments N\"}");
}

// Money is given in whole cents, as the program's fields take it: an amount with more decimals is
// refused with the option's name, on the command line and in a batch line, never rounded unseen.
// Zeros past the cents and exponents that leave whole cents are the same amount.
TEST_F(KestrynCalcTest, AmountsFinerThanACentAreRefusedNamingTheOption) {
    const std::string loan = "\"principal\":20000,\"apr\":6,\"payments\":48";
    struct Case {
        const char* Option;
        const char* Value;
    } refused[] = {{"principal", "20000.005"}, {"costs", "300.001"},  {"deferred", "0.001"}, {"payment", "470.125"},
                   {"extra", "100.005"},       {"extra", "1e-3"},      {"lump", "100.005@3"}, {"extra", "12.3456e1"}};
    for (const Case& c : refused) {
        const std::string value = c.Value;
        const std::string solve = std::string(c.Option) == "payment" ? "principal" : "payment";
        const std::string problem = "--" + std::string(c.Option) + " takes whole cents, at most 2 decimals, not \"" +
                                    value.substr(0, value.find('@')) + "\"";
        const CalcRun run = Calc("--solve " + solve + " --principal 20000 --apr 6 --payments 48 --" + c.Option + " " + value);
        EXPECT_EQ(run.Status, 2) << c.Option << " " << value;
        EXPECT_EQ(run.Err, "kestryn-calc: " + problem + "; try --help\n") << c.Option << " " << value;
        const std::string line = "{\"solve\":\"" + solve + "\"," + loan + ",\"" + c.Option + "\":" +
                                 (value.find('@') == std::string::npos ? value : "\"" + value + "\"") + "}\n";
        std::string quoted;
        for (char ch : problem) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        EXPECT_EQ(Calc("--batch", line).Out, "{\"error\":\"" + quoted + "\"}\n") << line;
    }
    // The same loan as in whole cents.
    const std::string plain = Calc("--batch", "{\"solve\":\"payment\"," + loan + ",\"extra\":120,\"costs\":25.5}\n").Out;
    ASSERT_NE(Member(plain, "Payment"), "") << plain;
    for (const char* extra : {"120.000", "1.2e2", "12000e-2"}) {
        const std::string line = "{\"solve\":\"payment\"," + loan + ",\"extra\":" + extra + ",\"costs\":25.50}\n";
        EXPECT_EQ(Calc("--batch", line).Out, plain) << extra;
    }
}

// A deferred principal that cannot be found shows the loan's own amounts, not the last trial's.
TEST_F(KestrynCalcTest, FailedDeferredSolveShowsTheLoansOwnAmounts) {
    // A single payment without deferral is 10000000 + 833325 of interest, and each unit deferred
    // makes it smaller. The 21474836.47 asked for, 2^31 - 1 cents, is far above that, so no
    // deferral of zero or more can fit.
    CalcRun run = Calc("--solve deferred --principal 10000000 --payment 21474836.47 --apr 99.999 --payments 1");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("Amount financed:       $10000000.00\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Deferred principal:    $0.00\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("NO SOLUTION: CALC ERROR==Computed principal >"), std::string::npos) << run.Out;
}

// A schedule that never amortizes, or runs past 9999, stops with the reason in the output and on
// standard error, and exit status 1; a first payment that would end past 9999 is refused.
TEST_F(KestrynCalcTest, ScheduleStopsRatherThanWrap) {
    const std::string neverAmortizes =
        "--solve principal --costs 63 --payment 0.01 --apr 50 --per-year 2 --payments 28045 --schedule ";
    CalcRun run = Calc(neverAmortizes + "csv");
    EXPECT_EQ(run.Status, 1);
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines.back().find("Stopped,\"The loan never amortizes: the balance passes"), 0u) << lines.back();
    EXPECT_TRUE(run.Out.ends_with(".\",,,,\r\n")) << lines.back();   // as wide as the six columns
    for (size_t i = 1; i + 1 < lines.size(); ++i) ASSERT_NE(lines[i][lines[i].rfind(',') + 1], '-') << lines[i];
    EXPECT_NE(run.Err.find("NO SCHEDULE: The loan never amortizes"), std::string::npos) << run.Err;
    run = Calc(neverAmortizes + "json");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("],\"Stopped\":\"The loan never amortizes"), std::string::npos);
    EXPECT_EQ(run.Out.find("Totals"), std::string::npos);

    run = Calc("--solve payment --principal 1000 --apr 5 --first-payment 9999-12-31 --years 30 --schedule csv");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("the last payment would fall after the year 9999"), std::string::npos) << run.Err;
    run = Calc("--solve payment --principal 1000 --apr 5 --first-payment 9999-12-31 --payments 1 --schedule csv");
    EXPECT_EQ(run.Status, 0) << run.Err;
    run = Calc("--solve payment --principal 1000 --apr 5 --per-year 1 --years 9000 --schedule csv");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("would fall after the year 9999: no schedule"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("\n10000-"), std::string::npos);
}

// --save writes only regular files, as the program does: anything else is refused with what it
// is and left as it was; through a link to a file the file is updated and the link stays.
TEST_F(KestrynCalcTest, SaveWritesOnlyRegularFiles) {
    const fs::path targets = Dir / "targets";
    fs::create_directory(targets);
    const std::string loan = "--solve payment --principal 10000 --apr 12 --payments 12 --save ";
    for (const kestryn::testsupport::RefusedTarget& target : kestryn::testsupport::MakeRefusedTargets(targets, ".KLD")) {
        SCOPED_TRACE(target.Name);
        const std::string before = kestryn::testsupport::FolderState(targets);
        const std::string path = (targets / target.Name).string();
        CalcRun run = Calc(loan + path);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "kestryn-calc: " + path + target.Refusal + "\n");
        EXPECT_EQ(kestryn::testsupport::FolderState(targets), before);
    }
    fs::create_directory(targets / "real");
    std::ofstream(targets / "real/LOAN.KLD") << "older version";
    fs::create_symlink("real/LOAN.KLD", targets / "link.KLD");
    ASSERT_EQ(Calc(loan + (targets / "link.KLD").string()).Status, 0);
    EXPECT_TRUE(fs::is_symlink(targets / "link.KLD"));
    EXPECT_EQ(ReadAll(targets / "real/LOAN.KLD").size(), kestryn::loan::LoanFileSize);
}

}  // namespace
