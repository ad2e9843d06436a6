#pragma once
// Payment dates: leap years, month lengths, moving a date by days, months or one payment period,
// the loan dates from today (which the caller gives), and the three date formats.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/loan_record.h"

namespace kestryn::calc {

inline constexpr const char* MonthNameTable[12] = {"-Jan-", "-Feb-", "-Mar-", "-Apr-", "-May-", "-Jun-",
                                                   "-Jul-", "-Aug-", "-Sep-", "-Oct-", "-Nov-", "-Dec-"};

// Date format codes (the DateFormat field).
enum DateFormatCode : uint16_t { DateMmDdYy = 1, DateDdMonYy = 2, DateDdMmYy = 3 };

// The last year the calendar handles: dates have four-digit years.
inline constexpr uint16_t LastCalendarYear = 9999;

// A day of the calendar, such as today's date that the program reads at start-up.
struct CalendarDate {
    uint16_t Year = 0, Month = 0, Day = 0;
    bool operator==(const CalendarDate&) const = default;
};

bool IsLeapYear(uint16_t year);
void DaysInMonth(uint16_t month, uint16_t& days, uint16_t year);
// True for a day the calendar has: a month 1 to 12 and a day 1 to the length of that month.
bool IsCalendarDate(uint16_t month, uint16_t day, uint16_t year);
// Calendar days from the one date to the other (negative when it lies before); a day past the end
// of its month counts on into the next.
int32_t DaysFromTo(uint16_t fromMonth, uint16_t fromDay, uint16_t fromYear, uint16_t toMonth, uint16_t toDay,
                   uint16_t toYear);
bool IsLastDayOfMonth(uint16_t month, uint16_t day, uint16_t year);
// Moves the date step days ahead (step at most 28).
void AddDays(uint16_t& month, uint16_t& day, uint16_t& year, uint8_t step);
// Moves the date whole months ahead; a month end stays a month end.
void AddMonths(uint16_t& month, uint16_t& day, uint16_t& year, uint8_t months);
// Moves the date one payment period ahead; other schedule codes leave it unchanged.
void NextPaymentDate(uint16_t& month, uint16_t& day, uint16_t& year, uint16_t paymentDay, uint8_t paymentsPerYear);
// The year of the loan's last payment (its PaymentCount-th, from the first payment date); the
// count stops early once past LastCalendarYear.
int LastPaymentYear(const loan::LoanRecord& loan);
// The nominal payment day of a date: 31 on the last day of its month, else the day.
uint16_t PaymentDayOf(uint16_t month, uint16_t day, uint16_t year);
// True when payments on paymentDay (1 to 31) can fall on the loan's first payment date: on that
// day, or on the month's end that a later day comes to; semi-monthly, on either of the two days;
// weekly and biweekly payments keep no day of the month.
bool PaymentDayFits(const loan::LoanRecord& loan, uint16_t paymentDay);
// The loan date from today, the payment day, and the first payment one period later.
void SetLoanDates(loan::LoanRecord& loan, const CalendarDate& today);
// The same from a given loan date.
void SetLoanDatesFrom(loan::LoanRecord& loan, uint16_t month, uint16_t day, uint16_t year);
// Formats 1 MM/DD/YY, 2 DD-Mon-YY, 3 DD.MM.YY; pad 1 leads and pad 2 trails formats 1 and 3 with a
// blank. At most 11 characters; a format, month or day outside the tables gives "".
std::string FormatDate(uint16_t month, uint16_t day, uint16_t year, uint16_t format, uint8_t pad);
// A calendar month in the same format without its day: MM/YYYY, Mon-YYYY, MM.YYYY.
std::string FormatMonth(uint16_t month, uint16_t year, uint16_t format);

// Start-up: DefaultFilePattern := the start directory + "/" (unless it ends with one) + "*";
// ScreenRoutineByte := 0; the loan's RecheckDurationUnit := 0 and ComputedField := 11.
void InitDatesAndPaths(std::string_view startDirectory, loan::LoanState& state);

}  // namespace kestryn::calc
