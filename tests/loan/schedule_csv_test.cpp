// The schedule's CSV: RFC 4180 lines (CR LF, quotes only where a field needs them), the dates of
// the loan's date format, the balloon's line, the totals, and a stop as wide as the other lines.
#include "loan/schedule_csv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestryn::loantest {
namespace {

calc::Schedule OnePaymentWithBalloon() {
    calc::Schedule schedule;
    schedule.Rows.push_back({1, 1, 5, 2027, 550000, 5000, 545000, 0, 0});
    schedule.BalloonCents = 500000;
    schedule.Totals = {550000, 5000, 545000, 0};
    return schedule;
}

TEST(ScheduleCsv, DatesBalloonAndTotals) {
    const struct {
        uint16_t Format;
        const char* Date;
    } cases[] = {{1, "2027-01-05"}, {2, "05-Jan-2027"}, {3, "05.01.2027"}};
    for (const auto& c : cases) {
        loan::LoanRecord loan{};
        loan.DateFormat = c.Format;
        EXPECT_EQ(loan::ScheduleCsvText(loan, {}, {}, OnePaymentWithBalloon()),
                  "Number,Date,Payment,Interest,Principal,Balance\r\n"
                  "1," + std::string(c.Date) + ",5500.00,50.00,5450.00,0.00\r\n"
                  "Deferred principal,,5000.00,,,\r\n"
                  "Total,,5500.00,50.00,5450.00,\r\n");
    }
}

TEST(ScheduleCsv, AStopIsAsWideAsTheOtherLinesAndQuoted) {
    loan::LoanRecord loan{};
    loan.DateFormat = 1;
    calc::Schedule schedule = OnePaymentWithBalloon();
    schedule.Stopped = calc::ScheduleStop::NeverAmortizes;
    schedule.StoppedAt = 2;
    loan::ExtraPaymentPlan plan;
    for (const bool extras : {false, true}) {
        plan.ExtraCents = extras ? 1000 : 0;
        const std::string text = loan::ScheduleCsvText(loan, plan, {}, schedule);
        const size_t stop = text.find("\r\nStopped,") + 2;
        ASSERT_NE(stop, std::string::npos + 2) << text;
        const std::string line = text.substr(stop);
        // The reason holds commas, so it is quoted; empty fields fill the line out to the header's
        // width, and nothing follows: no balloon, no totals.
        EXPECT_EQ(line, "Stopped,\"The loan never amortizes: the balance passes 100,000,000,000.00 at payment 2.\"," +
                            std::string(extras ? ",,,,\r\n" : ",,,\r\n"));
        const std::string header = text.substr(0, text.find("\r\n"));
        EXPECT_EQ(header, extras ? "Number,Date,Payment,Extra,Interest,Principal,Balance"
                                 : "Number,Date,Payment,Interest,Principal,Balance");
        const std::string unquoted = line.substr(0, 9) + line.substr(line.rfind('"') + 1);
        EXPECT_EQ(std::count(unquoted.begin(), unquoted.end(), ','), std::count(header.begin(), header.end(), ','));
    }
}

// Under a decimal comma the amounts and rates carry it and the fields are separated by semicolons
// (a field holding a semicolon is quoted); a format with a decimal point keeps the commas. The
// amounts are never grouped.
TEST(ScheduleCsv, TheDecimalCommaGoesWithSemicolons) {
    loan::LoanRecord loan{};
    loan.DateFormat = 3;
    loan::RateChangePlan changes;
    changes.Changes = {{2, 7250}};
    calc::Schedule schedule = OnePaymentWithBalloon();
    schedule.Rows[0].RateThousandths = 6500;
    schedule.Rows[0].PaymentCents = 123456789;
    schedule.Totals.PaymentCents = 123456789;
    const struct {
        base::NumberFormat Format;
        const char* Text;
    } cases[] = {
        {base::NumberFormat::CommaDecimal,
         "Number;Date;Rate;Payment;Interest;Principal;Balance\r\n"
         "1;05.01.2027;6,500;1234567,89;50,00;5450,00;0,00\r\n"
         "Deferred principal;;;5000,00;;;\r\n"
         "Total;;;1234567,89;50,00;5450,00;\r\n"},
        {base::NumberFormat::SpaceGroups,
         "Number;Date;Rate;Payment;Interest;Principal;Balance\r\n"
         "1;05.01.2027;6,500;1234567,89;50,00;5450,00;0,00\r\n"
         "Deferred principal;;;5000,00;;;\r\n"
         "Total;;;1234567,89;50,00;5450,00;\r\n"},
        {base::NumberFormat::ApostropheGroups,
         "Number,Date,Rate,Payment,Interest,Principal,Balance\r\n"
         "1,05.01.2027,6.500,1234567.89,50.00,5450.00,0.00\r\n"
         "Deferred principal,,,5000.00,,,\r\n"
         "Total,,,1234567.89,50.00,5450.00,\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loan::ScheduleCsvText(loan, {}, changes, schedule, nullptr, c.Format), c.Text)
            << base::NumberFormatName(c.Format);
    }
    // The stop's reason holds a semicolon nowhere, but its commas need no quotes any more.
    schedule.Stopped = calc::ScheduleStop::NeverAmortizes;
    schedule.StoppedAt = 2;
    const std::string text = loan::ScheduleCsvText(loan, {}, {}, schedule, nullptr, base::NumberFormat::CommaDecimal);
    EXPECT_NE(text.find("\r\nStopped;The loan never amortizes: the balance passes 100,000,000,000.00 at payment 2.;;;;\r\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace kestryn::loantest
