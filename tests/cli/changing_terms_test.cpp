// kestryn-calc with the terms that change the payment (--arm, --interest-only, --holiday,
// --recast) and --accelerated-biweekly: what the answers say, that it is what the schedules show,
// the refusals, the loan file and the answers sent back as requests.
#include <chrono>

#include "calc_runner.h"
#include "loan/loan_file.h"

namespace {

const std::string Mortgage = "--principal 200000 --apr 6.5 --years 30 --first-payment 2027-02-15 ";
const std::string Arm = "--principal 300000 --apr 4 --years 30 --first-payment 2027-02-15 --arm 60,12,2,5 ";

// The cell of a CSV line.
std::string Cell(const std::string& row, int index) {
    size_t from = 0;
    for (int i = 0; i < index; ++i) from = row.find(',', from) + 1;
    return row.substr(from, row.find(',', from) - from);
}

// The objects of a JSON list member, each as its text.
std::vector<std::string> ListItems(const std::string& json, const std::string& key) {
    std::vector<std::string> items;
    const size_t open = json.find("\"" + key + "\":[");
    if (open == std::string::npos) return items;
    const size_t close = json.find(']', open);
    for (size_t at = json.find('{', open); at < close; at = json.find('{', at + 1)) {
        items.push_back(json.substr(at, json.find('}', at) + 1 - at));
    }
    return items;
}

TEST_F(KestrynCalcTest, TheWorstCaseArmTellsThePaymentAfterEachAdjustmentAndTheHighest) {
    CalcRun run = Calc("--solve payment " + Arm + "--json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "1432.25");  // 4 % over 360 payments, before any change
    EXPECT_EQ(Member(run.Out, "Arm"), "\"60,12,2.000,5.000\"");
    CalcRun csv = Calc("--solve payment " + Arm + "--schedule csv");
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::vector<std::string> rows = Lines(csv.Out);
    ASSERT_EQ(rows.size(), 362u);
    EXPECT_EQ(rows[0], "Number,Date,Rate,Payment,Interest,Principal,Balance");
    // 4 %, then 6, 8 and 9 % (the lifetime cap) from payments 61, 73 and 85.
    const std::vector<std::string> items = ListItems(run.Out, "PaymentChanges");
    ASSERT_EQ(items.size(), 3u) << run.Out;
    const int from[] = {61, 73, 85};
    const char* rate[] = {"6.000", "8.000", "9.000"};
    for (int i = 0; i < 3; ++i) {
        const std::string& row = rows[size_t(from[i])];
        EXPECT_EQ(Cell(row, 2), rate[i]);
        EXPECT_EQ(Cell(rows[size_t(from[i]) - 1], 2), i == 0 ? "4.000" : rate[i - 1]);
        EXPECT_EQ(items[size_t(i)], "{\"From\":" + std::to_string(from[i]) + ",\"Rate\":" + rate[i] +
                                        ",\"Payment\":" + Cell(row, 3) + ",\"Why\":\"adjustment\"}");
    }
    EXPECT_EQ(Cell(rows[200], 2), "9.000");
    EXPECT_EQ(Member(run.Out, "HighestPayment"), Cell(rows[85], 3));
    EXPECT_EQ(Member(run.Out, "HighestPaymentFrom"), "85");
    EXPECT_EQ(Member(run.Out, "TotalInterest"), Cell(rows[361], 4));
    CalcRun text = Calc("--solve payment " + Arm);
    EXPECT_NE(text.Out.find("Adjustable rate:      fixed for 60 payments, then every 12 payments up to 2.000 points, "
                            "at most 5.000 points above the start (shown at the worst)"),
              std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("From payment 85: 9.000 %, payment " + Cell(rows[85], 3).insert(1, ",") +
                            " (adjusted at the worst)"),
              std::string::npos) << text.Out;
    // A rate change of the list holds at its payment; the adjustments go on from its rate.
    CalcRun listed = Calc("--solve payment " + Arm + "--rate-change 4.5@61 --schedule csv");
    const std::vector<std::string> listedRows = Lines(listed.Out);
    ASSERT_EQ(listedRows.size(), 362u) << listed.Err;
    EXPECT_EQ(Cell(listedRows[61], 2), "4.500");
    EXPECT_EQ(Cell(listedRows[73], 2), "6.500");
    EXPECT_EQ(Cell(listedRows[97], 2), "9.000");
}

TEST_F(KestrynCalcTest, InterestOnlyHolidaysAndRecastsShowOnTheScheduleAndInTheAnswer) {
    const std::string terms = "--interest-only 24 --holiday 40-42 --lump 20000@100 --recast ";
    CalcRun run = Calc("--solve payment " + Mortgage + terms + "--json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    CalcRun csv = Calc("--solve payment " + Mortgage + terms + "--schedule csv");
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::vector<std::string> rows = Lines(csv.Out);
    ASSERT_EQ(rows.size(), 362u);  // the recast keeps the term
    EXPECT_EQ(rows[0], "Number,Date,Payment,Extra,Interest,Principal,Balance");
    for (int n : {1, 24}) {
        EXPECT_EQ(Cell(rows[size_t(n)], 2), Cell(rows[size_t(n)], 4)) << n;  // interest only
        EXPECT_EQ(Cell(rows[size_t(n)], 6), "200000.00") << n;
    }
    for (int n : {40, 41, 42}) {
        EXPECT_EQ(Cell(rows[size_t(n)], 2), "0.00") << n;
        EXPECT_EQ(Cell(rows[size_t(n)], 5), "-" + Cell(rows[size_t(n)], 4)) << n;
    }
    const std::vector<std::string> items = ListItems(run.Out, "PaymentChanges");
    ASSERT_EQ(items.size(), 3u) << run.Out;
    EXPECT_EQ(items[0], "{\"From\":25,\"Rate\":6.500,\"Payment\":" + Cell(rows[25], 2) + ",\"Why\":\"interest-only end\"}");
    EXPECT_EQ(items[1], "{\"From\":43,\"Rate\":6.500,\"Payment\":" + Cell(rows[43], 2) + ",\"Why\":\"holiday end\"}");
    EXPECT_EQ(items[2], "{\"From\":101,\"Rate\":6.500,\"Payment\":" + Cell(rows[101], 2) + ",\"Why\":\"recast\"}");
    EXPECT_LT(std::stod(Cell(rows[101], 2)), std::stod(Cell(rows[99], 2)));
    EXPECT_EQ(Member(run.Out, "HighestPayment"), Cell(rows[43], 2));
    EXPECT_EQ(Member(run.Out, "InterestOnly"), "24");
    EXPECT_EQ(Member(run.Out, "Holidays"), "\"40-42\"");
    EXPECT_EQ(Member(run.Out, "Recast"), "true");
    // The payment kept after the holiday: the loan runs longer.
    CalcRun kept = Calc("--solve payment " + Mortgage + "--holiday 13-15 --on-rate-change term --json");
    EXPECT_GT(std::stoi(Member(kept.Out, "PayoffPaymentNumber")), 360) << kept.Out;
    EXPECT_EQ(Member(kept.Out, "HighestPayment"), "1264.14");
}

TEST_F(KestrynCalcTest, AcceleratedBiweeklyTellsThePayoffDateAndTheInterestSaved) {
    const std::string loan = "--solve payment --principal 250000 --apr 6.5 --years 30 --first-payment 2027-02-15 ";
    CalcRun run = Calc(loan + "--accelerated-biweekly --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "Payment"), "1580.17");
    EXPECT_EQ(Member(run.Out, "AcceleratedBiweekly"), "true");
    const size_t at = run.Out.find("\"Biweekly\":{");
    ASSERT_NE(at, std::string::npos) << run.Out;
    const std::string figures = run.Out.substr(at + 11, run.Out.find('}', at) - at - 10);
    EXPECT_EQ(Member(figures, "Payment"), "790.09");
    const int count = std::stoi(Member(figures, "Payments"));
    using namespace std::chrono;
    const year_month_day payoff{sys_days{year{2027} / February / 15} + days{14 * (count - 1)}};
    char date[16];
    std::snprintf(date, sizeof date, "\"%04d-%02u-%02u\"", int(payoff.year()), unsigned(payoff.month()),
                  unsigned(payoff.day()));
    EXPECT_EQ(Member(figures, "PayoffDate"), date);
    // The monthly loan's interest is its schedule's; the saving the difference.
    const std::vector<std::string> monthly = Lines(Calc(loan + "--schedule csv").Out);
    ASSERT_EQ(monthly.size(), 362u);
    EXPECT_EQ(Member(figures, "MonthlyInterest"), Cell(monthly[361], 3));
    EXPECT_EQ(Member(figures, "MonthlyPayments"), "360");
    const double saved = std::stod(Member(figures, "MonthlyInterest")) - std::stod(Member(figures, "TotalInterest"));
    EXPECT_NEAR(std::stod(Member(figures, "InterestSaved")), saved, 0.001);
    CalcRun text = Calc(loan + "--accelerated-biweekly");
    EXPECT_NE(text.Out.find("Biweekly payment:      $790.09 every two weeks (accelerated)"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Interest saved:        $" ), std::string::npos) << text.Out;
}

TEST_F(KestrynCalcTest, TermsThatCannotBeAreRefusedWithAReason) {
    struct Case {
        const char* Options;
        const char* Problem;
    } cases[] = {
        {"--arm 60,12", "--arm takes FIXED,EVERY,PERIODIC_CAP,LIFETIME_CAP[,FLOOR]"},
        {"--arm 60,12,2,x", "--arm takes FIXED,EVERY,PERIODIC_CAP,LIFETIME_CAP[,FLOOR]"},
        {"--arm 60,12,0,5", "--arm: the adjustable rate's periodic cap is not 0.001 to 99.999 points"},
        {"--arm 360,12,2,5", "the adjustable rate's first adjustment (payment 361) comes after the last payment (360)"},
        {"--arm 60,12,2,5,12", "the adjustable rate's floor (12.000 %) is above the start rate plus the lifetime cap"},
        {"--interest-only x", "--interest-only"},
        {"--interest-only 360", "the interest-only payments (360) leave no payment to repay the loan (360)"},
        {"--holiday 13", "--holiday takes the first and the last payment skipped, as 13-15"},
        {"--holiday 15-13", "the payment holiday 15-13 ends before it starts"},
        {"--holiday 13-15 --holiday 14-20", "the payment holiday 14-20 does not come after the one before"},
        {"--holiday 358-360", "the payment holiday 358-360 reaches the last payment (360)"},
        {"--holiday 13-15 --lump 500@14", "the lump sum with payment 14 falls in the payment holiday 13-15"},
        {"--holiday 3-5 --deferred 1000", "payment holidays do not go with a deferred principal"},
        {"--recast --deferred 1000", "a recast does not go with a deferred principal"},
        {"--recast --lump 500@14 --interest-only 3 --on-rate-change term", "a recast works the payment out again"},
        {"--accelerated-biweekly --per-year 4", "accelerated biweekly payments halve a monthly payment"},
        {"--accelerated-biweekly --extra 10", "accelerated biweekly payments do not go with an extra-payment plan"},
        {"--accelerated-biweekly --holiday 3-4", "accelerated biweekly payments do not go with rate changes"},
    };
    for (const Case& c : cases) {
        CalcRun run = Calc("--solve payment " + Mortgage + c.Options);
        EXPECT_EQ(run.Status, 2) << c.Options;
        EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << c.Options << ": " << run.Err;
    }
    // The principal and the count are solved on the initial terms and say so; what cannot be is refused.
    CalcRun principal = Calc("--solve principal --payment 1264.14 --apr 6.5 --years 30 --interest-only 12");
    EXPECT_EQ(principal.Status, 0) << principal.Err;
    EXPECT_NE(principal.Out.find("Solved on:            the terms before any change of the payment"), std::string::npos);
    struct Refused {
        const char* Solve;
        const char* Terms;
        const char* Problem;
    } refused[] = {
        {"balance --balance-at 12", "--holiday 3-5", "--solve balance cannot be solved with payment holidays"},
        {"extra --target-payments 300", "--recast", "--solve extra cannot be solved with a recast"},
        {"deferred --payment 1000", "--arm 60,12,2,5", "--solve deferred cannot be solved with adjustable-rate terms"},
        {"balance --balance-at 12", "--interest-only 3", "--solve balance cannot be solved with interest-only payments"},
    };
    for (const Refused& r : refused) {
        CalcRun run = Calc("--solve " + std::string(r.Solve) + " " + Mortgage + r.Terms);
        EXPECT_EQ(run.Status, 2) << r.Solve;
        EXPECT_NE(run.Err.find(r.Problem), std::string::npos) << r.Solve << ": " << run.Err;
    }
}

const std::string EveryTerm = "--rate-change 7@121 --arm 60,12,1,3,5 --interest-only 12 --holiday 30-32 "
                              "--holiday 100-100 --extra 50 --extra-to 24 --recast --compounding 2 ";

TEST_F(KestrynCalcTest, EveryTermIsSavedAndTheFileSavesBackTheSame) {
    ASSERT_EQ(Calc("--solve payment " + Mortgage + EveryTerm + "--save " + PathOf("ALL.KLD")).Status, 0);
    kestryn::loan::LoanRecord loan{};
    kestryn::loan::LoanExtension extension;
    kestryn::loan::LoanFileReport report;
    kestryn::loan::ReadLoanRecordFile(PathOf("ALL.KLD"), loan, extension, report);
    ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
    const kestryn::loan::RateChangePlan& c = extension.RateChanges;
    EXPECT_EQ(c.Adjustable, (kestryn::loan::AdjustableRateTerms{60, 12, 1000, 3000, 5000}));
    EXPECT_EQ(c.InterestOnlyPayments, 12);
    EXPECT_EQ(c.Holidays, (std::vector<kestryn::loan::PaymentHoliday>{{30, 32}, {100, 100}}));
    EXPECT_TRUE(c.Recast);
    ASSERT_EQ(Calc("--solve payment --load " + PathOf("ALL.KLD") + " --save " + PathOf("AGAIN.KLD")).Status, 0);
    EXPECT_EQ(ReadAll(Dir / "AGAIN.KLD"), ReadAll(Dir / "ALL.KLD"));
    EXPECT_EQ(Calc("--solve payment --json --load " + PathOf("ALL.KLD")).Out,
              Calc("--solve payment --json " + Mortgage + EveryTerm).Out);
    // Biweekly, saved alone.
    const std::string biweekly = "--solve payment --principal 250000 --apr 6.5 --years 30 --accelerated-biweekly ";
    ASSERT_EQ(Calc(biweekly + "--save " + PathOf("BI.KLD")).Status, 0);
    ASSERT_EQ(Calc("--solve payment --load " + PathOf("BI.KLD") + " --save " + PathOf("BI2.KLD")).Status, 0);
    EXPECT_EQ(ReadAll(Dir / "BI2.KLD"), ReadAll(Dir / "BI.KLD"));
    EXPECT_NE(Calc("--solve payment --json --load " + PathOf("BI.KLD")).Out.find("\"Biweekly\":{"), std::string::npos);
}

TEST_F(KestrynCalcTest, BatchKeysOfTheTermsAndAnswersSentBackGiveTheSameAnswer) {
    const std::string requests =
        "{\"solve\":\"payment\",\"principal\":200000,\"apr\":6.5,\"years\":30,\"first-payment\":\"2027-02-15\","
        "\"rate-change\":\"7@121\",\"arm\":\"60,12,1,3,5\",\"interest-only\":12,\"holiday\":\"30-32\","
        "\"holiday\":\"100-100\",\"extra\":50,\"extra-to\":24,\"recast\":true,\"compounding\":2}\n"
        "{\"solve\":\"principal\",\"payment\":1500,\"apr\":6.5,\"years\":30,\"holiday\":\"13-15\","
        "\"on-rate-change\":\"term\"}\n"
        "{\"solve\":\"payment\",\"principal\":250000,\"apr\":6.5,\"years\":30,\"accelerated-biweekly\":true}\n";
    const std::vector<std::string> answers = Lines(Calc("--batch", requests).Out);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0] + "\n", Calc("--json --solve payment " + Mortgage + EveryTerm).Out);
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer.find("error"), std::string::npos) << answer;
        EXPECT_EQ(Lines(Calc("--batch", answer + "\n").Out)[0], answer);
    }
    CalcRun bad = Calc("--batch", "{\"solve\":\"payment\",\"recast\":\"yes\"}\n{\"solve\":\"payment\",\"Holidays\":\"3\"}\n");
    const std::vector<std::string> lines = Lines(bad.Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\\\"recast\\\" takes true or false"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("--holiday takes the first and the last payment skipped"), std::string::npos) << lines[1];
}

}  // namespace
