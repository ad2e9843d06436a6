// kestryn-calc with rate changes: the options and batch keys, what the answers say of each change,
// the schedules' rate column, the loan file and the answers sent back as requests.
#include "calc_runner.h"
#include "loan/loan_file.h"

namespace {

const std::string Mortgage = "--principal 200000 --apr 6.5 --years 30 --first-payment 2027-02-15 ";
const std::string TwoChanges = "--rate-change 7.25@61 --rate-change 5.5@121 ";

TEST_F(KestrynCalcTest, RateChangesShowThePaymentAfterEach) {
    CalcRun run = Calc("--solve payment " + Mortgage + TwoChanges + "--json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "1264.14");  // the first payment, before any change
    EXPECT_EQ(Member(run.Out, "OnRateChange"), "\"payment\"");
    EXPECT_EQ(Member(run.Out, "PayoffPaymentNumber"), "360");
    // Each change's payment is the schedule's at that row; the total interest its interest column.
    CalcRun csv = Calc("--solve payment " + Mortgage + TwoChanges + "--schedule csv");
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::vector<std::string> rows = Lines(csv.Out);
    ASSERT_EQ(rows.size(), 362u);
    EXPECT_EQ(rows[0], "Number,Date,Rate,Payment,Interest,Principal,Balance");
    auto cell = [](const std::string& row, int index) {
        size_t from = 0;
        for (int i = 0; i < index; ++i) from = row.find(',', from) + 1;
        return row.substr(from, row.find(',', from) - from);
    };
    EXPECT_EQ(cell(rows[60], 2), "6.500");
    EXPECT_EQ(cell(rows[61], 2), "7.250");
    EXPECT_EQ(cell(rows[121], 2), "5.500");
    const std::string list = "[{\"From\":61,\"Rate\":7.250,\"Payment\":" + cell(rows[61], 3) +
                             "},{\"From\":121,\"Rate\":5.500,\"Payment\":" + cell(rows[121], 3) + "}]";
    EXPECT_NE(run.Out.find("\"RateChanges\":" + list), std::string::npos) << run.Out;
    EXPECT_EQ(Member(run.Out, "TotalInterest"), cell(rows[361], 4));
    EXPECT_EQ(cell(rows[360], 6), "0.00");

    CalcRun text = Calc("--solve payment " + Mortgage + TwoChanges);
    EXPECT_NE(text.Out.find("From payment 61: 7.250 %, payment 1,"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Solved on:            the terms before the first rate change"), std::string::npos) << text.Out;

    CalcRun json = Calc("--solve payment " + Mortgage + TwoChanges + "--schedule json");
    EXPECT_NE(json.Out.find("{\"Number\":61,\"Date\":\"2032-02-15\",\"Rate\":7.250,"), std::string::npos);
    // Without changes nothing of them shows.
    CalcRun plain = Calc("--solve payment " + Mortgage + "--schedule csv");
    EXPECT_EQ(Lines(plain.Out)[0], "Number,Date,Payment,Interest,Principal,Balance");
    const std::string answer = Calc("--solve payment " + Mortgage + "--json").Out;
    EXPECT_EQ(answer.find("RateChange"), std::string::npos) << answer;
}

TEST_F(KestrynCalcTest, AKeptPaymentRunsLongerOrStopsWhereItNoLongerCoversTheInterest) {
    CalcRun longer = Calc("--solve payment " + Mortgage + "--rate-change 7@61 --on-rate-change term --json");
    ASSERT_EQ(longer.Status, 0) << longer.Err;
    EXPECT_EQ(Member(longer.Out, "OnRateChange"), "\"term\"");
    EXPECT_GT(std::stoi(Member(longer.Out, "PayoffPaymentNumber")), 360) << longer.Out;
    EXPECT_NE(longer.Out.find("{\"From\":61,\"Rate\":7.000,\"Payment\":1264.14}"), std::string::npos) << longer.Out;
    CalcRun stopped = Calc("--solve payment " + Mortgage + "--rate-change 8.5@61 --on-rate-change term");
    EXPECT_NE(stopped.Out.find("NO SOLUTION: After the rate change the payment no longer covers the interest at payment 61."),
              std::string::npos) << stopped.Out;
    CalcRun csv = Calc("--solve payment " + Mortgage + "--rate-change 8.5@61 --on-rate-change term --schedule csv");
    const std::vector<std::string> rows = Lines(csv.Out);
    ASSERT_EQ(rows.size(), 62u) << csv.Out;
    EXPECT_EQ(rows.back(), "Stopped,After the rate change the payment no longer covers the interest at payment 61.,,,,,");
}

TEST_F(KestrynCalcTest, RateChangesThatCannotBeAreRefused) {
    struct Case {
        const char* Options;
        const char* Problem;
    } cases[] = {
        {"--rate-change 7.25", "--rate-change needs a rate and a payment number, as 7.25@61"},
        {"--rate-change 7.2505@61", "--rate-change takes at most 3 decimals"},
        {"--rate-change 100@61", "--rate-change must lie between 0 and 99.999"},
        {"--rate-change 7@x", "--rate-change needs a rate and a payment number"},
        {"--rate-change 7@1", "payment number is not 2 to 32767"},
        {"--rate-change 7@61 --rate-change 8@61", "two rate changes from payment 61"},
        {"--rate-change 7@361", "the rate change from payment 361 comes after the last payment (360)"},
        {"--rate-change 7@61 --deferred 1000", "rate changes do not go with a deferred principal"},
        {"--rate-change 7@61 --on-rate-change years", "--on-rate-change takes payment or term"},
    };
    for (const Case& c : cases) {
        CalcRun run = Calc("--solve payment " + Mortgage + c.Options);
        EXPECT_EQ(run.Status, 2) << c.Options;
        EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << c.Options << ": " << run.Err;
    }
    // The principal and the count are solved on the initial terms; what cannot be is refused.
    EXPECT_EQ(Calc("--solve principal --payment 1264.14 --apr 6.5 --years 30 --rate-change 7@61").Status, 0);
    for (const char* solve : {"balance --balance-at 12", "extra --target-payments 300", "deferred --payment 1000"}) {
        CalcRun run = Calc("--solve " + std::string(solve) + " " + Mortgage + "--rate-change 7@61");
        EXPECT_EQ(run.Status, 2) << solve;
        EXPECT_NE(run.Err.find("cannot be solved with rate changes"), std::string::npos) << solve << ": " << run.Err;
    }
}

TEST_F(KestrynCalcTest, RateChangesAreSavedAndTheFileSavesBackTheSame) {
    ASSERT_EQ(Calc("--solve payment " + Mortgage + TwoChanges +
                   "--on-rate-change term --extra 100 --lump 5000@24 --due start --compounding 2 --save " +
                   PathOf("ALL.KLD")).Status, 0);
    kestryn::loan::LoanRecord loan{};
    kestryn::loan::LoanExtension extension;
    kestryn::loan::LoanFileReport report;
    kestryn::loan::ReadLoanRecordFile(PathOf("ALL.KLD"), loan, extension, report);
    ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(extension.RateChanges.Changes,
              (std::vector<kestryn::loan::RateChange>{{61, 7250}, {121, 5500}}));
    EXPECT_EQ(extension.RateChanges.Rule, kestryn::loan::RateChangeRule::KeepPayment);
    ASSERT_EQ(Calc("--solve payment --load " + PathOf("ALL.KLD") + " --save " + PathOf("AGAIN.KLD")).Status, 0);
    EXPECT_EQ(ReadAll(Dir / "AGAIN.KLD"), ReadAll(Dir / "ALL.KLD"));
    EXPECT_EQ(Calc("--solve payment --json --load " + PathOf("ALL.KLD")).Out,
              Calc("--solve payment --json " + Mortgage + TwoChanges +
                   "--on-rate-change term --extra 100 --lump 5000@24 --due start --compounding 2").Out);
}

TEST_F(KestrynCalcTest, BatchRateChangesAndAnswersSentBack) {
    const std::string request =
        "{\"solve\":\"payment\",\"principal\":200000,\"apr\":6.5,\"years\":30,\"first-payment\":\"2027-02-15\","
        "\"rate-change\":\"7.25@61\",\"rate-change\":\"5.5@121\",\"on-rate-change\":\"payment\"}\n";
    const std::string answer = Lines(Calc("--batch", request).Out)[0];
    EXPECT_EQ(answer + "\n", Calc("--json --solve payment " + Mortgage + TwoChanges).Out);
    // Sent back, the answer gives itself; with the payment kept too.
    EXPECT_EQ(Lines(Calc("--batch", answer + "\n").Out)[0], answer);
    const std::string kept = Lines(Calc("--batch", "{\"solve\":\"payment\",\"principal\":200000,\"apr\":6.5,\"years\":30,"
                                                   "\"rate-change\":\"7@61\",\"on-rate-change\":\"term\"}\n").Out)[0];
    EXPECT_EQ(Lines(Calc("--batch", kept + "\n").Out)[0], kept);
    CalcRun bad = Calc("--batch", "{\"solve\":\"payment\",\"RateChanges\":[{\"From\":61}]}\n"
                                  "{\"solve\":\"payment\",\"RateChanges\":{\"From\":61,\"Rate\":7}}\n");
    for (const std::string& line : Lines(bad.Out)) {
        EXPECT_NE(line.find("takes a list of"), std::string::npos) << line;
    }
}

}  // namespace
