#include "calc/regulatory_apr.h"

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestryn::calc {
namespace {

CalendarDate Date(const char* iso) {
    CalendarDate date;
    EXPECT_TRUE(ParseIsoDate(iso, date)) << iso;
    return date;
}

PaymentInterval Every(const char* text) {
    PaymentInterval interval;
    std::string error;
    EXPECT_TRUE(ParseInterval(text, interval, error)) << error;
    return interval;
}

struct StreamSpec {
    long double Amount;
    int Count;
    const char* First;
    const char* Every;
};

RegulatoryAprResult AprOf(long double advance, const char* advanceDate, const std::vector<StreamSpec>& specs) {
    std::vector<PaymentStream> streams;
    for (const StreamSpec& spec : specs) streams.push_back({spec.Amount, spec.Count, Date(spec.First), Every(spec.Every)});
    RegulatoryAprInput input;
    std::string error;
    EXPECT_TRUE(StreamAprInput({{advance, Date(advanceDate)}}, streams, input, error)) << error;
    return RegulatoryApr(input);
}

// The worked examples of Regulation Z, Appendix J (c), to the two decimals published there.
TEST(RegulatoryAprTest, AppendixJWorkedExamples) {
    struct Example {
        const char* Name;
        long double Advance;
        const char* AdvanceDate;
        std::vector<StreamSpec> Streams;
        double Published;
    };
    const std::vector<Example> examples = {
        {"(c)(1)(i) monthly, regular first period", 5000, "1978-01-10", {{230, 24, "1978-02-10", "month"}}, 9.69},
        {"(c)(1)(ii) monthly, long first period", 6000, "1978-02-10", {{200, 36, "1978-04-01", "month"}}, 11.82},
        {"(c)(1)(iii) semimonthly, short first period", 5000, "1978-02-23",
         {{219.17L, 24, "1978-03-01", "semimonth 1,16"}}, 10.34},
        {"(c)(1)(iv) quarterly, long first period", 10000, "1978-05-23", {{385, 40, "1978-10-01", "3 months"}}, 8.97},
        {"(c)(1)(v) weekly, long first period", 500, "1978-03-20", {{17.60L, 30, "1978-04-21", "week"}}, 14.96},
        {"(c)(2)(i) monthly, irregular first payment", 5000, "1978-01-10",
         {{250, 1, "1978-02-10", "month"}, {230, 23, "1978-03-10", "month"}}, 10.08},
        {"(c)(2)(ii) 4 weeks, long first period, irregular first payment", 400, "1978-03-18",
         {{39.50L, 1, "1978-04-20", "4 weeks"}, {38.31L, 11, "1978-05-18", "4 weeks"}}, 28.50},
        {"(c)(3)(i) monthly, irregular final payment", 5000, "1978-01-10",
         {{230, 23, "1978-02-10", "month"}, {280, 1, "1980-01-10", "month"}}, 10.50},
        {"(c)(3)(ii) 2 weeks, short first period, irregular final payment", 200, "1978-04-03",
         {{9.50L, 19, "1978-04-11", "2 weeks"}, {30, 1, "1979-01-02", "2 weeks"}}, 12.22},
        {"(c)(4)(i) monthly, irregular first and final payments", 5000, "1978-01-10",
         {{250, 1, "1978-02-10", "month"}, {230, 22, "1978-03-10", "month"}, {280, 1, "1980-01-10", "month"}}, 10.90},
        {"(c)(4)(ii) 2 months, short first period, irregular first and final payments", 8000, "1978-01-10",
         {{449.36L, 1, "1978-03-01", "2 months"}, {465, 18, "1978-05-01", "2 months"}, {200, 1, "1981-05-01", "2 months"}},
         7.30},
        {"(c)(5)(i) single advance, single payment", 1000, "1978-01-03", {{1080, 1, "1978-09-15", "month"}}, 11.45},
    };
    for (const Example& example : examples) {
        const RegulatoryAprResult result = AprOf(example.Advance, example.AdvanceDate, example.Streams);
        ASSERT_TRUE(result.Solved) << example.Name << ": " << result.Error;
        EXPECT_EQ(std::round(double(result.AprUs) * 100) / 100, example.Published) << example.Name << ": " << double(result.AprUs);
    }
}

// Days between two ISO dates by the standard library's calendar, apart from the engine's.
long double ChronoDays(const char* from, const char* to) {
    using namespace std::chrono;
    const auto dayOf = [](const char* iso) {
        int y = 0, m = 0, d = 0;
        std::sscanf(iso, "%d-%d-%d", &y, &m, &d);
        return sys_days{year{y} / month{unsigned(m)} / day{unsigned(d)}};
    };
    return (dayOf(to) - dayOf(from)).count();
}

// A single repayment has the closed form (payment / advance)^(365 / days) - 1, days / 365 also
// across a 29 February.
TEST(RegulatoryAprTest, EuRateOfSingleRepaymentsByHand) {
    struct Case {
        const char* AdvanceDate;
        const char* PaymentDate;
    };
    for (const Case& c : {Case{"2027-01-01", "2028-01-01"}, Case{"2028-01-01", "2029-01-01"},
                          Case{"2027-01-01", "2028-07-01"}, Case{"2027-03-15", "2027-04-14"}}) {
        const long double expected = (std::pow(1100.0L / 1000.0L, 365.0L / ChronoDays(c.AdvanceDate, c.PaymentDate)) - 1) * 100;
        const RegulatoryAprResult result = AprOf(1000, c.AdvanceDate, {{1100, 1, c.PaymentDate, "month"}});
        ASSERT_TRUE(result.Solved) << result.Error;
        EXPECT_NEAR(double(result.AprEu), double(expected), 1e-9) << c.PaymentDate;
    }
    // A year of 365 days: exactly 10 %.
    EXPECT_NEAR(double(AprOf(1000, "2027-01-01", {{1100, 1, "2028-01-01", "month"}}).AprEu), 10.0, 1e-12);
}

// Two repayments, worked by hand: 1000 on 1 Jan 2027, 600 after 181 days and 600 after 365. The
// rate X solves 600 v^(181/365) + 600 v - 1000 = 0 with v = 1 / (1 + X); found here by halving.
TEST(RegulatoryAprTest, EuRateOfTwoRepaymentsByHand) {
    long double low = 0, high = 1;
    for (int n = 0; n < 200; ++n) {
        const long double x = (low + high) / 2;
        const long double value = 600 * std::pow(1 + x, -181.0L / 365) + 600 / (1 + x) - 1000;
        (value > 0 ? low : high) = x;
    }
    const RegulatoryAprResult result =
        AprOf(1000, "2027-01-01", {{600, 1, "2027-07-01", "month"}, {600, 1, "2028-01-01", "month"}});
    ASSERT_TRUE(result.Solved) << result.Error;
    EXPECT_NEAR(double(result.AprEu), double(low * 100), 1e-9);
}

// Appendix J's time from the advance to a payment, by the standard library's calendar: weeks by
// their days; a month by full months counted back from the payment and the days left over / 30; a
// semimonth or several months by 30 days for each full month counted back plus the days left
// over, in units of 15 or 30 x months days.
struct AppendixTime {
    long double Whole = 0, Fraction = 0;
};
enum class Unit { Week, Month, Months, Semimonth };
AppendixTime TimeToPayment(std::chrono::sys_days advance, std::chrono::year_month_day payment, Unit unit, int months) {
    using namespace std::chrono;
    if (unit == Unit::Week) {
        const long days = (sys_days{payment} - advance).count();
        return {static_cast<long double>(days / 7), (days % 7) / 7.0L};
    }
    int back = 0;
    while (sys_days{payment - std::chrono::months{back + 1}} >= advance) ++back;
    const long left = (sys_days{payment - std::chrono::months{back}} - advance).count();
    if (unit == Unit::Month) return {static_cast<long double>(back), left / 30.0L};
    const long length = unit == Unit::Semimonth ? 15 : 30L * months;
    const long days = 30L * back + left;
    return {static_cast<long double>(days / length), static_cast<long double>(days % length) / length};
}

std::string IsoText(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

// Random weekly, monthly, two- to six-monthly and semimonthly streams with an odd first period
// against a bisection of the general equation written here, with times from the standard
// library's calendar.
TEST(RegulatoryAprTest, RandomStreamsAgainstIndependentBisection) {
    using namespace std::chrono;
    std::mt19937 random(20270102);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int trial = 0; trial < 240; ++trial) {
        const Unit unit = Unit(trial % 4);
        const int months = unit == Unit::Months ? uniform(2, 6) : 1;
        const int count = uniform(2, 120);
        const long double advance = uniform(100000, 5000000) / 100.0L;
        const long double payment =
            std::round(advance / count * std::uniform_real_distribution<double>(1.001, 1.6)(random) * 100) / 100;
        const year_month_day advanceDay{year{uniform(1990, 2040)}, month{unsigned(uniform(1, 12))},
                                        day{unsigned(uniform(1, 28))}};
        const int oddDays = uniform(0, 27);
        std::vector<year_month_day> dates;
        std::string every;
        if (unit == Unit::Week) {
            const year_month_day first{sys_days{advanceDay} + days{7 * uniform(1, 3) + oddDays}};
            for (int n = 0; n < count; ++n) dates.push_back(year_month_day{sys_days{first} + days{7 * n}});
            every = "week";
        } else if (unit == Unit::Semimonth) {
            // On the 1st and the 16th, the first of them 1 to 55 days after the advance.
            year_month_day first{sys_days{advanceDay} + days{uniform(1, 55)}};
            while (first.day() != day{1} && first.day() != day{16}) first = year_month_day{sys_days{first} + days{1}};
            for (int n = 0; n < count; ++n) {
                const year_month_day base = first + std::chrono::months{(n + (first.day() == day{16})) / 2};
                dates.push_back({base.year(), base.month(), day{(n + (first.day() == day{16})) % 2 ? 16u : 1u}});
            }
            every = "semimonth 1,16";
        } else {
            // The first payment on a day 1..28, one month to two units and some days after the advance.
            const year_month_day anchor = advanceDay + std::chrono::months{uniform(1, 2 * months)};
            year_month_day first{sys_days{anchor} + days{oddDays}};
            if (unsigned(first.day()) > 28) first = year_month_day{first.year(), first.month(), day{28}};
            for (int n = 0; n < count; ++n) dates.push_back(first + std::chrono::months{months * n});
            every = months == 1 ? "month" : std::to_string(months) + " months";
        }
        std::vector<AppendixTime> times;
        for (const year_month_day& date : dates) times.push_back(TimeToPayment(sys_days{advanceDay}, date, unit, months));
        const long double perYear = unit == Unit::Week ? 52 : unit == Unit::Semimonth ? 24 : 12.0L / months;
        long double low = 0, high = 10;
        for (int n = 0; n < 200; ++n) {
            const long double i = (low + high) / 2;
            long double value = -advance;
            for (const AppendixTime& t : times) value += payment / ((1 + t.Fraction * i) * std::pow(1 + i, t.Whole));
            (value > 0 ? low : high) = i;
        }
        const std::string advanceText = IsoText(advanceDay), firstText = IsoText(dates.front());
        const RegulatoryAprResult result =
            AprOf(advance, advanceText.c_str(), {{payment, count, firstText.c_str(), every.c_str()}});
        ASSERT_TRUE(result.Solved) << result.Error;
        EXPECT_NEAR(double(result.AprUs), double(low * perYear * 100), 1e-7)
            << advanceText << " " << firstText << " " << count << " x " << double(payment) << " every " << every;
        EXPECT_FALSE(result.Irregular) << every;
    }
}

TEST(RegulatoryAprTest, BadStreamsSayWhy) {
    RegulatoryAprInput input;
    input.Advances = {{1000, Date("2027-01-10")}};
    EXPECT_EQ(RegulatoryApr(input).Error, "There are no payments.");
    input.Payments = {{600, Date("2027-01-05")}, {600, Date("2027-02-10")}};
    EXPECT_EQ(RegulatoryApr(input).Error, "A payment falls on 2027-01-05, before the advance on 2027-01-10.");
    input.Payments = {{400, Date("2027-02-10")}, {500, Date("2027-03-10")}};
    EXPECT_EQ(RegulatoryApr(input).Error, "The payments add up to 900.00, less than the 1000.00 advanced.");
    EXPECT_FALSE(RegulatoryApr(input).Solved);

    for (const char* text : {"fortnight", "0 weeks", "2 week", "weeks", "semimonth 1", "semimonth 1,5", "13 months",
                             "2 days", "month ", ""}) {
        PaymentInterval interval;
        std::string error;
        EXPECT_FALSE(ParseInterval(text, interval, error)) << text;
        EXPECT_EQ(error, "\"" + std::string(text) +
                             "\" is no interval: day, week, N weeks, semimonth D1,D2, month, N months or year");
    }
    std::vector<CashFlow> payments;
    std::string error;
    EXPECT_FALSE(ExpandStreams({{100, 0, Date("2027-02-01"), Every("month")}}, payments, error));
    EXPECT_EQ(error, "A stream needs at least one payment.");
    EXPECT_FALSE(ExpandStreams({{100, 3, Date("2027-02-05"), Every("semimonth 1,16")}}, payments, error));
    EXPECT_EQ(error, "A semimonthly stream's first date 2027-02-05 is on neither of its days.");
}

TEST(RegulatoryAprTest, IntervalsParseAndStep) {
    struct Case {
        const char* Text;
        const char* Canonical;
        const char* From;
        int Steps;
        const char* To;
    };
    for (const Case& c : {Case{"day", "day", "2028-02-27", 3, "2028-03-01"},
                          Case{"week", "week", "2027-12-30", 1, "2028-01-06"},
                          Case{"2weeks", "2 weeks", "2027-12-30", -1, "2027-12-16"},
                          Case{"2 weeks", "2 weeks", "2027-01-01", 26, "2027-12-31"},
                          Case{"semimonth 15,31", "semimonth 15,31", "2027-02-15", 1, "2027-02-28"},
                          Case{"semimonth 15,31", "semimonth 15,31", "2027-02-28", 1, "2027-03-15"},
                          Case{"semimonth 1,16", "semimonth 1,16", "2027-03-01", -1, "2027-02-16"},
                          Case{"month", "month", "2027-01-31", 1, "2027-02-28"},
                          Case{"3 months", "3 months", "2027-11-30", 1, "2028-02-29"},
                          Case{"1 month", "month", "2027-03-31", -1, "2027-02-28"},
                          Case{"year", "year", "2028-02-29", 1, "2029-02-28"}}) {
        const PaymentInterval interval = Every(c.Text);
        EXPECT_EQ(IntervalText(interval), c.Canonical);
        const CalendarDate from = Date(c.From);
        const uint16_t nominal = interval.Kind == IntervalKind::Semimonth ? 0 : from.Day;
        EXPECT_EQ(IsoDate(StepInterval(from, interval, c.Steps, nominal)), c.To) << c.Text << " from " << c.From;
    }
    // A series on the month's last day keeps it: 31 January, 28 February, 31 March.
    EXPECT_EQ(IsoDate(StepInterval(Date("2027-01-31"), Every("month"), 2, 31)), "2027-03-31");
}

TEST(RegulatoryAprTest, UnitPeriodIsTheMostCommonOne) {
    // Ten monthly payments and a weekly stream of three: months; on a tie the smaller one.
    EXPECT_EQ(MostCommonInterval({{100, 10, Date("2027-02-01"), Every("month")}, {50, 3, Date("2028-01-01"), Every("week")}}),
              Every("month"));
    EXPECT_EQ(MostCommonInterval({{100, 3, Date("2027-02-01"), Every("month")}, {50, 3, Date("2028-01-01"), Every("week")}}),
              Every("week"));
}

TEST(RegulatoryAprTest, ToleranceIsAnEighthOrAQuarterPoint) {
    EXPECT_TRUE(CheckAprTolerance(12.125L, 12.0L, false).Within);
    EXPECT_FALSE(CheckAprTolerance(12.126L, 12.0L, false).Within);
    EXPECT_TRUE(CheckAprTolerance(11.75L, 12.0L, true).Within);
    EXPECT_FALSE(CheckAprTolerance(11.74L, 12.0L, true).Within);
    EXPECT_NEAR(double(CheckAprTolerance(11.74L, 12.0L, true).Difference), -0.26, 1e-12);
    // Regular: an odd first period and odd first and final payments keep a transaction regular.
    EXPECT_FALSE(AprOf(5000, "1978-01-10", {{250, 1, "1978-02-10", "month"}, {230, 22, "1978-03-10", "month"},
                                             {280, 1, "1980-01-10", "month"}})
                     .Irregular);
    EXPECT_TRUE(AprOf(5000, "1978-01-10", {{250, 6, "1978-02-10", "month"}, {230, 18, "1978-08-10", "month"}}).Irregular);
}

}  // namespace
}  // namespace kestryn::calc
