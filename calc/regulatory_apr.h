#pragma once
// The annual percentage rate a lender discloses, over the payments as they really fall: the US
// actuarial APR (Regulation Z, Appendix J) and the EU annual percentage rate of charge (Consumer
// Credit Directive, Annex I). Pure functions: every term comes in as an argument.
//
// US: the unit period is the most frequent common period of the stream (the smaller one on a
// tie); the time from the start of the term to each advance or payment: for a month or a year,
// the full unit periods counted back from that date plus the days left over / 30 or / 365; for a
// semimonth or several months, 30 days for each full month counted back plus the days left over,
// in units of 15 or 30 x months days; for weeks and days, the days. The general equation discounts whole periods compounded and the fraction at simple
// interest: sum A / ((1 + e i)(1 + i)^t) = sum P / ((1 + f i)(1 + i)^q), solved for the unit-period
// rate i; the APR is i times the unit periods in a year. A single advance repaid by a single
// payment within a year takes the term itself as its unit period (365 / term days a year).
//
// EU: every date's time from the first advance in years is its actual days / 365 (also in leap
// years); sum C (1 + X)^-t = sum D (1 + X)^-s is solved for the effective annual rate X.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/dates.h"

namespace kestryn::calc {

bool operator<(const CalendarDate& a, const CalendarDate& b);
bool ValidCalendarDate(const CalendarDate& date);
// YYYY-MM-DD, or false.
bool ParseIsoDate(std::string_view text, CalendarDate& date);
std::string IsoDate(const CalendarDate& date);
// Actual days from one date to the other (negative when the second comes first).
int32_t DaysFrom(const CalendarDate& from, const CalendarDate& to);
// An amount with two decimals ("4600.00").
std::string TwoDecimals(long double amount);

// A standard interval of time: a day, a number of weeks, a semimonth (payments on two days of
// each month), a number of months, or a year.
enum class IntervalKind : uint8_t { Day, Week, Semimonth, Month, Year };
struct PaymentInterval {
    IntervalKind Kind = IntervalKind::Month;
    uint16_t Count = 1;              // weeks or months
    uint16_t Day1 = 0, Day2 = 0;     // a semimonth's two days (Day2 31: the month's last day)
    friend bool operator==(const PaymentInterval&, const PaymentInterval&) = default;
};
// "day", "week", "N weeks" (or "Nweeks"), "semimonth D1,D2", "month", "N months", "year"; false
// with the reason otherwise.
bool ParseInterval(std::string_view text, PaymentInterval& interval, std::string& error);
// The interval in the words ParseInterval takes ("month", "2 weeks", "semimonth 1,16").
std::string IntervalText(const PaymentInterval& interval);
// The adverb of a disclosed schedule: "monthly", "every 2 weeks", "semimonthly" ...
std::string IntervalAdverb(const PaymentInterval& interval);
// Unit periods in a year: 365, 52 / weeks, 24, 12 / months, 1.
long double IntervalsPerYear(const PaymentInterval& interval);
// The date n intervals after (n < 0: before) a date of a series whose nominal day of the month is
// nominalDay (31 for the month's last day; 0 takes the date's own day). Months keep the nominal
// day where the month has it and take the month's last day otherwise.
CalendarDate StepInterval(const CalendarDate& date, const PaymentInterval& interval, int n, uint16_t nominalDay = 0);

struct CashFlow {
    long double Amount = 0;
    CalendarDate Date;
};
// Count payments of Amount, the first on First, then one every interval.
struct PaymentStream {
    long double Amount = 0;
    int32_t Count = 0;
    CalendarDate First;
    PaymentInterval Every;
};
// The payments of the streams, in date order; false with the reason when a stream has no
// payment, a negative amount, or a first date that is no date (or not one of a semimonth's days).
bool ExpandStreams(const std::vector<PaymentStream>& streams, std::vector<CashFlow>& payments, std::string& error);
// The most frequent common period of the streams (the smaller one on a tie); a stream's Count - 1
// periods count, and so does the step from one stream to the next when it is the later stream's
// interval. A single payment gives its own stream's interval.
PaymentInterval MostCommonInterval(const std::vector<PaymentStream>& streams);

struct RegulatoryAprInput {
    std::vector<CashFlow> Advances;  // the first one's date starts the term
    std::vector<CashFlow> Payments;
    PaymentInterval UnitPeriod;      // ignored for a single advance with a single payment
    uint16_t NominalDay = 0;         // the payments' nominal day of the month (0: each date's own)
};
struct RegulatoryAprResult {
    bool Solved = false;
    std::string Error;               // why not, when not solved
    long double AprUs = 0;           // percent, nominal: the unit-period rate x UnitsPerYear
    long double AprEu = 0;           // percent, effective annual
    long double UnitsPerYear = 0;
    long double AdvanceTotal = 0, PaymentTotal = 0;
    // Irregular in the sense of the US tolerance: more than one advance, or payments not one unit
    // period apart, or of differing amounts other than the first and the last.
    bool Irregular = false;
};
// The input of advances repaid by streams: the payments expanded, the unit period the most
// common interval, the nominal day that of the longest stream at that interval.
bool StreamAprInput(const std::vector<CashFlow>& advances, const std::vector<PaymentStream>& streams,
                    RegulatoryAprInput& input, std::string& error);
// Both rates, to well below 1e-6 of a percentage point; an error for no advance or payment,
// amounts below 0, a payment before the first advance, or payments that add up to less than the
// advances.
RegulatoryAprResult RegulatoryApr(const RegulatoryAprInput& input);

// US tolerance of a stated APR (Regulation Z 1026.22(a)(2)-(3)): 1/8 of a percentage point for a
// regular transaction, 1/4 for an irregular one.
inline constexpr long double RegularAprTolerance = 0.125L;
inline constexpr long double IrregularAprTolerance = 0.25L;
struct AprToleranceCheck {
    bool Within = false;
    long double Difference = 0;      // stated minus regulatory, percentage points
    long double Tolerance = 0;
};
AprToleranceCheck CheckAprTolerance(long double stated, long double regulatory, bool irregular);

}  // namespace kestryn::calc
