// kestryn-calc's home costs and affordability: the options, their batch keys, the answer's
// members, the loan file, and the messages for bad input.
#include "tests/cli/calc_runner.h"

#include <cstdlib>

#include "loan/loan_file.h"

namespace {

// 400,000 home, 10 % down, 6.5 % over 30 years, tax 4,800 and insurance 1,200 a year, dues 50 a
// month, mortgage insurance 0.5 % a year.
const std::string Home = "--down-payment 10% --apr 6.5 --years 30 --first-payment 2027-03-01 --property-tax 4800 "
                         "--insurance 1200 --hoa 50 --mortgage-insurance 0.5 ";
const std::string HomeKeys = "\"down-payment\":\"10%\",\"apr\":6.5,\"years\":30,\"first-payment\":\"2027-03-01\","
                             "\"property-tax\":4800,\"insurance\":1200,\"hoa\":50,\"mortgage-insurance\":0.5";

// The first payment after which 360,000.00 at 6.5 % paid down by 2,275.44 and the extra is at
// most share % of 400,000.00 (interest to the cent, halves up).
int PaymentAtShare(long long share, long long extraCents) {
    long long balance = 36'000'000;
    for (int n = 1; n <= 180; ++n) {
        balance -= 227'544 + extraCents - (balance * 130 + 12'000) / 24'000;
        if (balance * 100 <= 40'000'000 * share) return n;
    }
    return 180;
}

long long CentsOf(const std::string& literal) { return std::llround(std::strtold(literal.c_str(), nullptr) * 100); }

TEST_F(KestrynCalcTest, HomeCostsGiveTheMonthlyTotalAndWhereMortgageInsuranceEnds) {
    struct Case {
        std::string Options;
        int EndsAfter;
    };
    const Case cases[] = {
        {"", PaymentAtShare(78, 0)},
        {"--mi-ends request80 ", PaymentAtShare(80, 0)},
        {"--extra 200 ", PaymentAtShare(78, 20'000)},
        {"--mi-ends request80 --extra 200 ", PaymentAtShare(80, 20'000)},
        {"--mi-ends 24 ", 24},
        {"--mi-ends life ", 360},
    };
    for (const Case& c : cases) {
        CalcRun run = Calc("--solve payment --json --home-value 400000 " + Home + c.Options);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Member(run.Out, "LoanPrincipal"), "360000") << c.Options;
        EXPECT_EQ(Member(run.Out, "Escrow"), "500.00");
        EXPECT_EQ(Member(run.Out, "MortgageInsurance"), "150.00");
        EXPECT_EQ(Member(run.Out, "TotalMonthlyPayment"), "2975.44");
        EXPECT_EQ(Member(run.Out, "MortgageInsuranceEndsAfter"), std::to_string(c.EndsAfter)) << c.Options;
        EXPECT_EQ(CentsOf(Member(run.Out, "MortgageInsuranceTotal")), 15'000LL * c.EndsAfter) << c.Options;
    }
    // The same as batch keys.
    CalcRun batch = Calc("--batch", "{\"solve\":\"payment\",\"home-value\":400000," + HomeKeys + "}\n");
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(Member(batch.Out, "TotalMonthlyPayment"), "2975.44") << batch.Out;
    EXPECT_EQ(Member(batch.Out, "MortgageInsuranceEndsAfter"), std::to_string(PaymentAtShare(78, 0)));
    // Text: the end's payment and date.
    CalcRun text = Calc("--solve payment --home-value 400000 " + Home);
    EXPECT_NE(text.Out.find("Total payment:         $2975.44 a month"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("to payment " + std::to_string(PaymentAtShare(78, 0)) + " (03/01/2036)"), std::string::npos)
        << text.Out;
    // A loan without home costs has none of their members.
    CalcRun plain = Calc("--solve payment --json --principal 360000 --apr 6.5 --years 30");
    for (const char* key : {"Escrow", "MortgageInsurance", "TotalMonthlyPayment", "MaxPrincipal", "BindingLimit"}) {
        EXPECT_EQ(Member(plain.Out, key), "") << key;
    }
}

TEST_F(KestrynCalcTest, AffordabilityFindsTheLargestPrincipalAndSaysWhichLimitBinds) {
    struct Case {
        std::string Options;
        long long LimitCents;
        const char* Binding;
    };
    const Case cases[] = {
        {"--housing-budget 3000 ", 300'000, "\"budget\""},
        {"--income 10000 --debts 500 ", 280'000, "\"housing ratio\""},
        {"--income 10000 --debts 1500 ", 210'000, "\"total ratio\""},
        {"--income 10000 --debts 500 --ratios 25/40 ", 250'000, "\"housing ratio\""},
    };
    for (const Case& c : cases) {
        CalcRun run = Calc("--solve principal --json " + Home + c.Options);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Member(run.Out, "BindingLimit"), c.Binding) << c.Options;
        const long long principal = CentsOf(Member(run.Out, "MaxPrincipal"));
        EXPECT_EQ(CentsOf(Member(run.Out, "LoanPrincipal")), principal);
        EXPECT_EQ(CentsOf(Member(run.Out, "MaxPrice")), principal * 10 / 9) << c.Options;
        EXPECT_LE(CentsOf(Member(run.Out, "TotalMonthlyPayment")), c.LimitCents) << c.Options;
        // One cent more passes the limit (at 90 % of the price the insurance is paid from the start).
        const std::string more = std::to_string(principal + 1);
        CalcRun above = Calc("--solve payment --json " + Home + "--mi-ends life --principal " + more.substr(0, more.size() - 2) +
                     "." + more.substr(more.size() - 2));
        ASSERT_EQ(above.Status, 0) << above.Err;
        EXPECT_GT(CentsOf(Member(above.Out, "TotalMonthlyPayment")), c.LimitCents) << c.Options;
    }
}

TEST_F(KestrynCalcTest, HomeCostsAreSavedWithTheLoanAndLoadedBack) {
    ASSERT_EQ(Calc("--solve payment --home-value 400000 " + Home + "--mi-ends request80 --save " + PathOf("HOME.KLD"))
                  .Status,
              0);
    kestryn::loan::LoanRecord loan{};
    kestryn::loan::LoanExtension extension;
    kestryn::loan::LoanFileReport report;
    kestryn::loan::ReadLoanRecordFile(PathOf("HOME.KLD"), loan, extension, report);
    ASSERT_EQ(report.Status, kestryn::loan::LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(extension.Home.HomeValueCents, 40'000'000);
    EXPECT_EQ(extension.Home.InsuranceEnds, kestryn::loan::MortgageInsuranceEnd::Requested80);
    CalcRun loaded = Calc("--solve payment --json --load " + PathOf("HOME.KLD"));
    EXPECT_EQ(Member(loaded.Out, "MortgageInsuranceEndsAfter"), std::to_string(PaymentAtShare(80, 0)));
    EXPECT_EQ(Member(loaded.Out, "TotalMonthlyPayment"), "2975.44");
    // Saved again from the loaded file: the same bytes.
    ASSERT_EQ(Calc("--solve payment --load " + PathOf("HOME.KLD") + " --save " + PathOf("AGAIN.KLD")).Status, 0);
    EXPECT_EQ(ReadAll(PathOf("AGAIN.KLD")), ReadAll(PathOf("HOME.KLD")));
}

// The CSV gains Escrow, Mortgage insurance and Total; the total adds the dues. Without home costs
// the schedule is as it was.
TEST_F(KestrynCalcTest, TheCsvScheduleGainsTheHomeCostColumns) {
    CalcRun run = Calc("--solve payment --schedule csv --home-value 400000 " + Home);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[0], "Number,Date,Payment,Interest,Principal,Balance,Escrow,Mortgage insurance,Total");
    const int end = PaymentAtShare(78, 0);
    EXPECT_TRUE(lines[size_t(end)].ends_with(",500.00,150.00,2975.44")) << lines[size_t(end)];
    EXPECT_TRUE(lines[size_t(end) + 1].ends_with(",500.00,0.00,2825.44")) << lines[size_t(end) + 1];
    // Total: the payments, 360 escrows of 500.00, 360 dues of 50.00 and the insurance to its end.
    const std::string& total = lines.back();
    ASSERT_TRUE(total.starts_with("Total,,")) << total;
    const long long paid = CentsOf(total.substr(7, total.find(',', 7) - 7));
    const long long all = paid + 18'000'000 + 1'800'000 + 15'000LL * end;
    const std::string tail = "," + std::to_string(360 * 500) + ".00," + std::to_string(150 * end) + ".00," +
                             std::to_string(all / 100) + "." + std::to_string(all % 100 + 100).substr(1);
    EXPECT_TRUE(total.ends_with(tail)) << total << " / " << tail;
    EXPECT_EQ(Lines(Calc("--solve payment --schedule csv --principal 360000 --apr 6.5 --years 30").Out)[0],
              "Number,Date,Payment,Interest,Principal,Balance");
}

TEST_F(KestrynCalcTest, BadHomeCostsGetAClearMessage) {
    struct Case {
        std::string Arguments;
        const char* Message;
    };
    const Case cases[] = {
        {"--solve payment --home-value 400000 --down-payment 400001", "the down payment is more than the home's value"},
        {"--solve payment --home-value 400000 --down-payment 101%", "--down-payment must lie between 0 and 100"},
        {"--solve payment --property-tax -1", "--property-tax must lie between 0 and 10000000"},
        {"--solve payment --insurance -5", "--insurance must lie between 0 and 10000000"},
        {"--solve payment --hoa 1.005", "--hoa takes whole cents"},
        {"--solve payment --mortgage-insurance 0.5", "needs a home value"},
        {"--solve payment --mortgage-insurance 0.5555", "--mortgage-insurance takes at most 3 decimals"},
        {"--solve payment --mi-ends sometime", "--mi-ends takes auto78, request80, life or a number of payments"},
        {"--solve payment --home-value 400000 --principal 100", "--principal differs from --home-value less the down"},
        {"--solve payment --housing-budget 3000", "--housing-budget and --income go with --solve principal"},
        {"--solve principal --debts 500", "--debts and --ratios go with --income"},
        {"--solve principal --income 1000 --ratios 28", "--ratios takes the housing and the total ratio"},
        {"--solve principal --housing-budget 3000 --home-value 1", "leave out --home-value"},
        {"--solve principal " + Home + "--housing-budget 549.99",
         "no principal is affordable: the budget's limit (549.99) is below the taxes, insurance and dues alone (550.00)"},
        {"--solve principal " + Home + "--income 1000 --debts 400", "the other debts (400.00) take more than"},
        {"--solve payment --per-year 52 --hoa 50", "home costs are monthly"},
    };
    for (const Case& c : cases) {
        CalcRun run = Calc(c.Arguments);
        EXPECT_EQ(run.Status, 2) << c.Arguments;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Arguments << ": " << run.Err;
    }
}

}  // namespace
