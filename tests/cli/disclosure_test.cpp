// kestryn-calc's regulatory APR: --solve apr-stream, --disclosure of a loan and --check-apr.
#include "tests/cli/calc_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

std::string Summary(const std::string& json) {
    const size_t at = json.find("\"PaymentSummary\":");
    return at == std::string::npos ? "" : json.substr(at + 17, json.find(']', at) - at - 16);
}

// Appendix J (c)(1)(i) and (c)(2)(i): the published 9.69 % and 10.08 %, from the command line and
// from a batch line alike.
TEST_F(KestrynCalcTest, AprOfAPaymentStream) {
    CalcRun run = Calc("--solve apr-stream --advance 5000 --advance-date 1978-01-10 --stream 230x24@1978-02-10/month");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("Finance charge:       520.00\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("APR (US actuarial):   9.69 %"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Payment schedule:     24 payments of 230.00 monthly from 1978-02-10\n"), std::string::npos);

    run = Calc("--solve apr-stream --advance 5000 --advance-date 1978-01-10 --stream 250x1@1978-02-10/month "
               "--stream=230x23@1978-03-10/month --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(std::round(std::stod(Member(run.Out, "AprUs")) * 100) / 100, 10.08) << run.Out;
    EXPECT_EQ(Member(run.Out, "TotalOfPayments"), "5540.00");
    EXPECT_EQ(Member(run.Out, "FinanceCharge"), "540.00");
    EXPECT_EQ(Summary(run.Out), "[{\"Count\":1,\"Amount\":250.00,\"First\":\"1978-02-10\",\"Every\":\"month\"},"
                                "{\"Count\":23,\"Amount\":230.00,\"First\":\"1978-03-10\",\"Every\":\"month\"}]");
    const std::string line = run.Out.substr(0, run.Out.size() - 1);

    run = Calc("--batch", "{\"solve\":\"apr-stream\",\"advance\":5000,\"advance-date\":\"1978-01-10\",\"stream\":["
                          "{\"amount\":250,\"count\":1,\"first\":\"1978-02-10\",\"every\":\"month\"},"
                          "{\"amount\":230,\"count\":23,\"first\":\"1978-03-10\",\"every\":\"month\"}]}\n"
                          "{\"solve\":\"apr-stream\",\"advance\":500,\"advance-date\":\"1978-03-20\","
                          "\"stream\":\"17.60x30@1978-04-21/week\"}\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_EQ(lines[0], line);
    // Appendix J (c)(1)(v): weekly, long first period, 14.96 %.
    EXPECT_EQ(std::round(std::stod(Member(lines[1], "AprUs")) * 100) / 100, 14.96) << lines[1];
}

// The odd first period of a loan: made on 2 January 2027, first payment on 20 February. The
// schedule's own payments (its CSV) discounted here by Appendix J: payment k is k - 1 whole
// months after 20 February, which is one whole month and 18 days (18 / 30) after the loan date.
TEST_F(KestrynCalcTest, DisclosureOfALoanFromItsRealSchedule) {
    const std::string loan =
        "--solve payment --principal 10000 --apr 12 --payments 12 --loan-date 2027-01-02 --first-payment 2027-02-20";
    CalcRun csv = Calc(loan + " --schedule csv");
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    std::vector<long double> payments;
    long double total = 0;
    for (const std::string& row : Lines(csv.Out)) {
        int number = 0;
        char date[16];
        double payment = 0;
        if (std::sscanf(row.c_str(), "%d,%10[0-9-],%lf", &number, date, &payment) == 3) {
            payments.push_back(payment);
            total += payment;
        }
    }
    ASSERT_EQ(payments.size(), 12u) << csv.Out;
    long double low = 0, high = 1;
    for (int step = 0; step < 200; ++step) {
        const long double i = (low + high) / 2;
        long double value = -10000;
        for (size_t k = 0; k < payments.size(); ++k) value += payments[k] / ((1 + 18.0L / 30 * i) * std::pow(1 + i, 1.0L + k));
        (value > 0 ? low : high) = i;
    }
    CalcRun run = Calc(loan + " --disclosure --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NEAR(std::stod(Member(run.Out, "AprUs")), double(low * 1200), 0.00005) << run.Out;
    char totalText[32];
    std::snprintf(totalText, sizeof totalText, "%.2Lf", total);
    EXPECT_EQ(Member(run.Out, "TotalOfPayments"), totalText);
    EXPECT_EQ(Member(run.Out, "AmountFinancedDisclosed"), "10000.00");
    // The first payment carries the odd days' interest; the last is what is left.
    char first[32];
    std::snprintf(first, sizeof first, "%.2Lf", payments[0]);
    EXPECT_EQ(Summary(run.Out).rfind("[{\"Count\":1,\"Amount\":" + std::string(first) + ",\"First\":\"2027-02-20\"", 0), 0u)
        << run.Out;
    EXPECT_NE(Summary(run.Out).find("{\"Count\":10,\"Amount\":888.49,\"First\":\"2027-03-20\",\"Every\":\"month\"}"),
              std::string::npos) << run.Out;
    // EU: days / 365 from the loan date, by the standard library's calendar.
    using namespace std::chrono;
    const sys_days start{2027y / January / 2};
    low = 0, high = 1;
    for (int step = 0; step < 200; ++step) {
        const long double x = (low + high) / 2;
        long double value = -10000;
        for (size_t k = 0; k < payments.size(); ++k) {
            const sys_days due{year_month_day{2027y / February / 20} + months{int(k)}};
            value += payments[k] * std::pow(1 + x, -(due - start).count() / 365.0L);
        }
        (value > 0 ? low : high) = x;
    }
    EXPECT_NEAR(std::stod(Member(run.Out, "AprEu")), double(low * 100), 0.00005) << run.Out;
}

// Costs and points are prepaid finance charges: the amount financed is the principal received.
TEST_F(KestrynCalcTest, DisclosureCountsCostsAndPointsAsFinanceCharges) {
    CalcRun run = Calc("--solve payment --principal 10000 --costs 300 --points 1 --apr 12 --payments 36 "
                       "--loan-date 2027-01-02 --disclosure --check-apr 12 --json");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Member(run.Out, "AmountFinancedDisclosed"), "10000.00");
    const double total = std::stod(Member(run.Out, "TotalOfPayments"));
    EXPECT_NEAR(std::stod(Member(run.Out, "FinanceCharge")), total - 10000, 0.005);
    // A regular loan: its APR is the APR with costs, the rate at which the payments repay the principal.
    EXPECT_NEAR(std::stod(Member(run.Out, "AprUs")), std::stod(Member(run.Out, "AprWithCosts")), 0.001) << run.Out;
    EXPECT_EQ(Member(run.Out, "AprWithinTolerance"), "false");
    EXPECT_NEAR(std::stod(Member(run.Out, "AprDifference")), 12 - std::stod(Member(run.Out, "AprUs")), 0.0001);
}

// 1/8 point for a regular transaction, 1/4 for an irregular one (payments of two amounts).
TEST_F(KestrynCalcTest, CheckAprAgainstTheTolerance) {
    const std::string regular = "--solve apr-stream --advance 5000 --advance-date 1978-01-10 --stream 230x24@1978-02-10/month --json";
    const std::string irregular = "--solve apr-stream --advance 5000 --advance-date 1978-01-10 --stream 260x6@1978-02-10/month "
                                  "--stream 220x18@1978-08-10/month --json";
    struct Case {
        const std::string* Stream;
        double Off;
        const char* Within;
    };
    for (const Case& c : {Case{&regular, 0.124, "true"}, Case{&regular, -0.126, "false"}, Case{&irregular, 0.249, "true"},
                          Case{&irregular, -0.251, "false"}}) {
        const double apr = std::stod(Member(Calc(*c.Stream).Out, "AprUs"));
        char stated[32];
        std::snprintf(stated, sizeof stated, "%.4f", apr + c.Off);
        CalcRun run = Calc(*c.Stream + " --check-apr " + stated);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Member(run.Out, "AprWithinTolerance"), c.Within) << stated << " " << run.Out;
        EXPECT_NEAR(std::stod(Member(run.Out, "AprDifference")), c.Off, 0.0002) << run.Out;
    }
}

TEST_F(KestrynCalcTest, BadStreamsAreRefusedWithTheReason) {
    const std::string stream = "--solve apr-stream --advance 5000 --advance-date 1978-01-10 ";
    struct Case {
        std::string Arguments;
        const char* Message;
    };
    for (const Case& c : {
             Case{stream + "--stream 230x24@1978-02-10/fortnight",
                  "--stream: \"fortnight\" is no interval: day, week, N weeks, semimonth D1,D2, month, N months or year"},
             Case{stream + "--stream 230x20@1978-02-10/month", "The payments add up to 4600.00, less than the 5000.00 advanced."},
             Case{stream + "--stream 230x24@1978-01-01/month",
                  "A payment falls on 1978-01-01, before the advance on 1978-01-10."},
             Case{stream, "--solve apr-stream needs --advance, --advance-date and at least one --stream"},
             Case{stream + "--stream 230", "--stream needs AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL, as 230x24@1978-02-10/month"},
             Case{stream + "--stream 230x0@1978-02-10/month", "--stream needs a whole number from 1 to 32767"},
             Case{"--solve payment --principal 1000 --payments 2 --stream 230x1@1978-02-10/month",
                  "--advance, --advance-date and --stream go with --solve apr-stream"},
         }) {
        CalcRun run = Calc(c.Arguments);
        EXPECT_EQ(run.Status, 2) << c.Arguments;
        EXPECT_EQ(run.Err.rfind("kestryn-calc: " + std::string(c.Message), 0), 0u) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    const std::string head = "{\"solve\":\"apr-stream\",\"advance\":5000,\"advance-date\":\"1978-01-10\",\"stream\":";
    CalcRun run = Calc("--batch", head + "[{\"amount\":230,\"count\":24,\"first\":\"1978-02-10\"}]}\n" + head +
                                      "[1,2]}\n" + head + "[{\"amount\":230,\"count\":24,\"first\":\"1978-02-10\",\"every\":\"month\",\"x\":1}]}\n" +
                                      head + "[]}\n");
    EXPECT_EQ(run.Out, "{\"error\":\"\\\"stream\\\" needs amount, count, first and every in each object\"}\n"
                       "{\"error\":\"\\\"stream\\\" must be an array of objects\"}\n"
                       "{\"error\":\"\\\"stream\\\" takes amount, count, first and every, not \\\"x\\\"\"}\n"
                       "{\"error\":\"--solve apr-stream needs --advance, --advance-date and at least one --stream\"}\n");
}

}  // namespace
