#include "calc/dates.h"

#include <string>
#include <vector>

#include "calc/calc_globals.h"
#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

struct Date {
    uint16_t Month, Day, Year;
    bool operator==(const Date&) const = default;
};

std::string Show(const Date& d) {
    return std::to_string(d.Year) + "-" + std::to_string(d.Month) + "-" + std::to_string(d.Day);
}

// The dates that follow start, one payment period apart.
std::vector<Date> PaymentDates(Date start, uint16_t paymentDay, uint8_t perYear, int count) {
    std::vector<Date> dates;
    for (int i = 0; i < count; ++i) {
        NextPaymentDate(start.Month, start.Day, start.Year, paymentDay, perYear);
        dates.push_back(start);
    }
    return dates;
}

TEST(Dates, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(1999));
    uint16_t days = 0;
    DaysInMonth(2, days, 2000);
    EXPECT_EQ(days, 29);
    DaysInMonth(11, days, 2001);
    EXPECT_EQ(days, 30);
    EXPECT_TRUE(IsLastDayOfMonth(2, 28, 1999));
    EXPECT_FALSE(IsLastDayOfMonth(2, 28, 2000));
}

TEST(Dates, CalendarDatesAndDaysBetweenThem) {
    // Years beyond 32767 keep the 400-year leap cycle.
    EXPECT_TRUE(IsLeapYear(40000));
    EXPECT_FALSE(IsLeapYear(40100));
    EXPECT_TRUE(IsCalendarDate(2, 29, 2000));
    EXPECT_FALSE(IsCalendarDate(2, 29, 2100));
    EXPECT_FALSE(IsCalendarDate(4, 31, 2027));
    EXPECT_FALSE(IsCalendarDate(13, 1, 2027));
    EXPECT_FALSE(IsCalendarDate(1, 0, 2027));
    // Counted by hand: 2000 has 366 days, 1900 none extra; 31 April is 1 May.
    EXPECT_EQ(DaysFromTo(1, 1, 2000, 1, 1, 2001), 366);
    EXPECT_EQ(DaysFromTo(2, 28, 1900, 3, 1, 1900), 1);
    EXPECT_EQ(DaysFromTo(4, 31, 2027, 5, 1, 2027), 0);
    EXPECT_EQ(DaysFromTo(3, 1, 2027, 2, 1, 2027), -28);
    EXPECT_EQ(DaysFromTo(1, 1, 1, 1, 1, 401), 146097);
}

TEST(Dates, AddingMonthsKeepsMonthEnds) {
    struct Case {
        Date From;
        uint8_t Months;
        Date To;
    };
    const Case cases[] = {
        {{1, 31, 1999}, 1, {2, 28, 1999}}, {{1, 31, 2000}, 1, {2, 29, 2000}}, {{2, 28, 1999}, 1, {3, 31, 1999}},
        {{2, 28, 2000}, 1, {3, 28, 2000}}, {{11, 15, 1999}, 3, {2, 15, 2000}}, {{5, 31, 1999}, 12, {5, 31, 2000}},
    };
    for (const Case& c : cases) {
        Date d = c.From;
        AddMonths(d.Month, d.Day, d.Year, c.Months);
        EXPECT_EQ(d, c.To) << Show(c.From);
    }
}

TEST(Dates, AddingDaysCrossesMonthsAndYears) {
    Date d{12, 25, 1999};
    AddDays(d.Month, d.Day, d.Year, 14);
    EXPECT_EQ(d, (Date{1, 8, 2000}));
    d = {2, 20, 2000};
    AddDays(d.Month, d.Day, d.Year, 9);
    EXPECT_EQ(d, (Date{2, 29, 2000}));
}

TEST(Dates, NextPaymentDateForEverySchedule) {
    struct Case {
        const char* What;
        Date Start;
        uint16_t PaymentDay;
        uint8_t PerYear;
        std::vector<Date> Expected;
    };
    const Case cases[] = {
        {"monthly 31", {1, 31, 2000}, 31, 12, {{2, 29, 2000}, {3, 31, 2000}, {4, 30, 2000}}},
        {"monthly 30", {1, 30, 1999}, 30, 12, {{2, 28, 1999}, {3, 30, 1999}}},
        {"quarterly", {11, 30, 2000}, 30, 4, {{2, 28, 2001}}},
        {"quarterly leap", {11, 30, 1999}, 30, 4, {{2, 29, 2000}}},
        {"yearly", {2, 29, 2000}, 31, 1, {{2, 28, 2001}}},
        {"semiyearly", {1, 15, 2001}, 15, 2, {{7, 15, 2001}, {1, 15, 2002}}},
        {"semimonthly 10", {1, 10, 2001}, 10, 24, {{1, 25, 2001}, {2, 10, 2001}, {2, 25, 2001}}},
        {"semimonthly 31", {1, 31, 2000}, 31, 24, {{2, 15, 2000}, {2, 29, 2000}, {3, 15, 2000}, {3, 31, 2000}}},
        {"semimonthly 20", {1, 20, 2001}, 20, 24, {{2, 5, 2001}, {2, 20, 2001}}},
        {"semimonthly 30", {2, 15, 2001}, 30, 24, {{2, 28, 2001}, {3, 15, 2001}, {3, 30, 2001}}},
        {"semimonthly 14", {2, 14, 1999}, 14, 24, {{2, 28, 1999}}},
        {"biweekly", {12, 25, 1999}, 25, 26, {{1, 8, 2000}}},
        {"weekly", {1, 10, 2001}, 10, 52, {{1, 17, 2001}}},
        {"unknown schedule", {1, 10, 2001}, 10, 3, {{1, 10, 2001}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaymentDates(c.Start, c.PaymentDay, c.PerYear, int(c.Expected.size())), c.Expected) << c.What;
    }
}

class LoanDatesTest : public EngineTest {
protected:
    loan::LoanRecord DatesFor(int year, int month, int day, uint8_t perYear) {
        loan::LoanRecord loan{};
        loan.PaymentsPerYear = perYear;
        SetLoanDates(loan, CalendarDate{uint16_t(year), uint16_t(month), uint16_t(day)});
        return loan;
    }
};

// The year of the last payment, against counting the dates one period at a time.
TEST(Dates, LastPaymentYearAsCountedPaymentByPayment) {
    struct Start {
        uint16_t Year, Month, Day;
    } starts[] = {{2026, 1, 31}, {2024, 2, 29}, {2023, 2, 28}, {1999, 12, 31}, {2049, 6, 15}, {9990, 11, 30},
                  {9999, 12, 31}, {2026, 13, 1}, {2026, 4, 31}};
    for (const Start& start : starts) {
        for (uint8_t perYear : {1, 2, 4, 12, 24, 26, 52}) {
            for (int count : {-3, 0, 1, 2, 13, 360, 601, 32767}) {
                loan::LoanRecord loan{};
                loan.FirstPaymentYear = start.Year;
                loan.FirstPaymentMonth = start.Month;
                loan.FirstPaymentDay = start.Day;
                loan.PaymentDay = start.Day == 31 || start.Day == 29 ? 31 : start.Day;
                loan.PaymentsPerYear = perYear;
                loan.PaymentCount = count;
                uint16_t month = start.Month, day = start.Day, year = start.Year;
                for (int n = 1; n < count && year <= LastCalendarYear; ++n) {
                    NextPaymentDate(month, day, year, loan.PaymentDay, perYear);
                }
                EXPECT_EQ(LastPaymentYear(loan), year)
                    << start.Year << "-" << start.Month << "-" << start.Day << ", " << int(perYear) << " a year, " << count;
            }
        }
    }
}

TEST_F(LoanDatesTest, FirstPaymentOnePeriodAfterToday) {
    loan::LoanRecord loan = DatesFor(2000, 1, 31, 12);
    EXPECT_EQ(loan.LoanMonth, 1);
    EXPECT_EQ(loan.LoanDay, 31);
    EXPECT_EQ(loan.LoanYear, 2000);
    EXPECT_EQ(loan.PaymentDay, 31);
    EXPECT_EQ((Date{loan.FirstPaymentMonth, loan.FirstPaymentDay, loan.FirstPaymentYear}), (Date{2, 29, 2000}));

    struct Case {
        uint8_t PerYear;
        uint16_t Day;
    };
    for (Case c : {Case{24, 25}, Case{26, 24}, Case{52, 17}}) {
        loan = DatesFor(2001, 1, 10, c.PerYear);
        EXPECT_EQ(loan.PaymentDay, 10);
        EXPECT_EQ(loan.FirstPaymentMonth, 1);
        EXPECT_EQ(loan.FirstPaymentDay, c.Day) << int(c.PerYear);
    }
}

TEST(Dates, FormatsAndPadding) {
    EXPECT_EQ(FormatDate(1, 5, 1994, 1, 0), "01/05/1994");
    EXPECT_EQ(FormatDate(1, 5, 1994, 2, 0), "05-Jan-1994");
    EXPECT_EQ(FormatDate(1, 5, 1994, 2, 1), "05-Jan-1994");
    EXPECT_EQ(FormatDate(1, 5, 1994, 2, 2), "05-Jan-1994");
    EXPECT_EQ(FormatDate(1, 5, 1994, 3, 0), "05.01.1994");
    EXPECT_EQ(FormatDate(1, 5, 1994, 1, 1), " 01/05/1994");
    EXPECT_EQ(FormatDate(1, 5, 1994, 3, 2), "05.01.1994 ");
    EXPECT_EQ(FormatDate(12, 31, 7, 1, 0), "12/31/07");
    EXPECT_EQ(FormatDate(12, 31, 94, 3, 0), "31.12.94");
    EXPECT_EQ(FormatDate(12, 31, 1994, 4, 0), "");
    EXPECT_EQ(FormatDate(13, 1, 1994, 1, 0), "");
}

TEST_F(LoanDatesTest, StartValuesOfTheEngine) {
    loan::LoanState state;
    state.ComputedField = loan::CfDuration;
    state.RecheckDurationUnit = 1;
    InitDatesAndPaths("/home/user/loans/", state);
    EXPECT_EQ(CalcGlobals.DefaultFilePattern.Str(), "/home/user/loans/*");
    EXPECT_EQ(state.ComputedField, loan::CfPayment);
    EXPECT_EQ(state.RecheckDurationUnit, 0);

    InitDatesAndPaths("/tmp", state);
    EXPECT_EQ(CalcGlobals.DefaultFilePattern.Str(), "/tmp/*");

    InitDatesAndPaths("/" + std::string(90, 'd'), state);
    EXPECT_EQ(CalcGlobals.DefaultFilePattern.Length, 80);
}

}  // namespace
}  // namespace kestryn::calc
