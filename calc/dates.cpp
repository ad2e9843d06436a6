#include "calc/dates.h"

#include <algorithm>
#include <chrono>

#include "calc/calc_globals.h"
#include "screen/conversions.h"

namespace kestryn::calc {

namespace {

constexpr uint16_t MonthEnd = 31;
constexpr uint16_t MidMonth = 15;
constexpr size_t LongestDate = 11;

// TwoDigitTable: the numbers 0 to 31 in two digits with a leading zero.
std::string TwoDigits(uint16_t n) { return {char('0' + n / 10), char('0' + n % 10)}; }

// The leap years repeat every 400 years, so that the year within its cycle keeps every uint16_t
// year inside the range of std::chrono::year.
std::chrono::year CalendarYear(uint16_t year) { return std::chrono::year{year % 400}; }

uint16_t LastDay(uint16_t month, uint16_t year) {
    if (month < 1 || month > 12) return MonthEnd;
    const std::chrono::month_day_last end{std::chrono::month{month}};
    return uint16_t(unsigned(std::chrono::year_month_day_last{CalendarYear(year), end}.day()));
}

// Calendar days from a fixed day, and the year of such a day. A day past the end of its month
// counts on into the next one.
std::chrono::sys_days DayNumber(uint16_t year, uint16_t month, uint16_t day) {
    return std::chrono::sys_days{std::chrono::year{year} / int(month) / 1} + std::chrono::days{int(day) - 1};
}

int64_t YearOfDayNumber(std::chrono::sys_days days) { return int(std::chrono::year_month_day{days}.year()); }

void NextSemimonthlyDate(uint16_t& month, uint16_t& day, uint16_t& year, uint16_t paymentDay) {
    if (paymentDay == MidMonth || paymentDay == MonthEnd) {
        if (day == MidMonth) {
            day = LastDay(month, year);
        } else {
            AddDays(month, day, year, 15);
        }
    } else if (day < MidMonth && paymentDay > MidMonth) {
        day = (month == 2 && paymentDay > 28) ? LastDay(month, year) : paymentDay;
    } else if (day < MidMonth) {
        if (month == 2 && day == 14 && !IsLeapYear(year)) {
            day = 28;
        } else {
            AddDays(month, day, year, 15);
        }
    } else if (day == MidMonth) {
        if (month == 2) {
            day = LastDay(month, year);
        } else {
            AddDays(month, day, year, 15);
        }
    } else {
        day = paymentDay < MidMonth ? paymentDay : paymentDay - MidMonth;
        AddMonths(month, day, year, 1);
    }
}

}  // namespace

bool IsLeapYear(uint16_t year) { return CalendarYear(year).is_leap(); }

void DaysInMonth(uint16_t month, uint16_t& days, uint16_t year) { days = LastDay(month, year); }

bool IsCalendarDate(uint16_t month, uint16_t day, uint16_t year) {
    return month >= 1 && month <= 12 && day >= 1 && day <= LastDay(month, year);
}

int32_t DaysFromTo(uint16_t fromMonth, uint16_t fromDay, uint16_t fromYear, uint16_t toMonth, uint16_t toDay,
                   uint16_t toYear) {
    return int32_t((DayNumber(toYear, toMonth, toDay) - DayNumber(fromYear, fromMonth, fromDay)).count());
}

bool IsLastDayOfMonth(uint16_t month, uint16_t day, uint16_t year) { return day == LastDay(month, year); }

void AddDays(uint16_t& month, uint16_t& day, uint16_t& year, uint8_t step) {
    uint16_t days = LastDay(month, year);
    // The difference is unsigned: a day beyond the end of its month only grows.
    if (static_cast<uint16_t>(days - day) < step) {
        day = static_cast<uint16_t>(day + step - days);
        ++month;
        if (month > 12) {
            month = 1;
            ++year;
        }
    } else {
        day = static_cast<uint16_t>(day + step);
    }
}

void AddMonths(uint16_t& month, uint16_t& day, uint16_t& year, uint8_t months) {
    if (IsLastDayOfMonth(month, day, year)) day = MonthEnd;
    month = static_cast<uint16_t>(month + months);
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const uint16_t last = LastDay(month, year);
    if (last < MonthEnd && day > last) day = last;
}

void NextPaymentDate(uint16_t& month, uint16_t& day, uint16_t& year, uint16_t paymentDay, uint8_t paymentsPerYear) {
    switch (paymentsPerYear) {
        case 1:
        case 2:
        case 4:
        case 12:
            day = paymentDay;
            AddMonths(month, day, year, static_cast<uint8_t>(12 / paymentsPerYear));
            if (day > paymentDay) day = paymentDay;
            break;
        case 24:
            NextSemimonthlyDate(month, day, year, paymentDay);
            break;
        case 26:
            AddDays(month, day, year, 14);
            break;
        case 52:
            AddDays(month, day, year, 7);
            break;
        default:
            break;
    }
}

int LastPaymentYear(const loan::LoanRecord& loan) {
    uint16_t month = loan.FirstPaymentMonth, day = loan.FirstPaymentDay, year = loan.FirstPaymentYear;
    const int steps = loan.PaymentCount > 1 ? loan.PaymentCount - 1 : 0;
    // Each period is less than a year: counting stops in the year after the last calendar year.
    if (year > LastCalendarYear) return year;
    const bool valid = IsCalendarDate(month, day, year);
    const uint8_t perYear = loan.PaymentsPerYear;
    if (valid && (perYear == 1 || perYear == 2 || perYear == 4 || perYear == 12)) {
        // Whole months: the day has no say in the year.
        const int64_t last = year + (month - 1 + int64_t(steps) * (12 / perYear)) / 12;
        return int(std::min<int64_t>(last, LastCalendarYear + 1));
    }
    if (valid && (perYear == 26 || perYear == 52)) {
        // Whole weeks, one calendar day after another.
        const int64_t last = YearOfDayNumber(DayNumber(year, month, day) + std::chrono::days{steps * (perYear == 26 ? 14 : 7)});
        return int(std::min<int64_t>(last, LastCalendarYear + 1));
    }
    for (int n = 1; n < loan.PaymentCount && year <= LastCalendarYear; ++n)
        NextPaymentDate(month, day, year, loan.PaymentDay, loan.PaymentsPerYear);
    return year;
}

uint16_t PaymentDayOf(uint16_t month, uint16_t day, uint16_t year) {
    return IsLastDayOfMonth(month, day, year) ? MonthEnd : day;
}

bool PaymentDayFits(const loan::LoanRecord& loan, uint16_t paymentDay) {
    const uint16_t month = loan.FirstPaymentMonth, day = loan.FirstPaymentDay, year = loan.FirstPaymentYear;
    if (paymentDay < 1 || paymentDay > MonthEnd || month < 1 || month > 12) return false;
    const uint16_t last = LastDay(month, year);
    auto falls = [&](uint16_t on) { return day == std::min(on, last); };
    switch (loan.PaymentsPerYear) {
        case 26:
        case 52: return true;
        case 24:
            if (paymentDay == MidMonth || paymentDay == MonthEnd) return falls(MidMonth) || falls(MonthEnd);
            return paymentDay < MidMonth ? falls(paymentDay) || falls(uint16_t(paymentDay + MidMonth))
                                         : falls(uint16_t(paymentDay - MidMonth)) || falls(paymentDay);
        default: return falls(paymentDay);
    }
}

void SetLoanDates(loan::LoanRecord& loan, const CalendarDate& today) {
    SetLoanDatesFrom(loan, today.Month, today.Day, today.Year);
}

void SetLoanDatesFrom(loan::LoanRecord& loan, uint16_t month, uint16_t day, uint16_t year) {
    loan.LoanMonth = month;
    loan.LoanDay = day;
    loan.LoanYear = year;
    loan.PaymentDay = PaymentDayOf(month, day, year);
    uint16_t firstMonth = month, firstDay = day, firstYear = year;
    NextPaymentDate(firstMonth, firstDay, firstYear, loan.PaymentDay, loan.PaymentsPerYear);
    loan.FirstPaymentMonth = firstMonth;
    loan.FirstPaymentDay = firstDay;
    loan.FirstPaymentYear = firstYear;
}

std::string FormatDate(uint16_t month, uint16_t day, uint16_t year, uint16_t format, uint8_t pad) {
    if (month < 1 || month > 12 || day > 31) return "";
    std::string lead = pad == 1 ? " " : "";
    std::string trail = pad == 2 ? " " : "";
    std::string yearText = year < 10 ? TwoDigits(year) : screen::WordToText(year, 1);
    std::string text;
    switch (format) {
        case DateMmDdYy:
            text = lead + TwoDigits(month) + "/" + TwoDigits(day) + "/" + yearText + trail;
            break;
        case DateDdMonYy:
            text = TwoDigits(day) + MonthNameTable[month - 1] + yearText;
            break;
        case DateDdMmYy:
            text = lead + TwoDigits(day) + "." + TwoDigits(month) + "." + yearText + trail;
            break;
        default:
            break;
    }
    return text.substr(0, LongestDate);
}

std::string FormatMonth(uint16_t month, uint16_t year, uint16_t format) {
    const std::string date = FormatDate(month, 1, year, format, 0);
    if (date.empty()) return "";
    // The day is the first two digits of formats 2 and 3 and the middle two of format 1.
    return format == DateMmDdYy ? date.substr(0, 3) + date.substr(6) : date.substr(3);
}

void InitDatesAndPaths(std::string_view startDirectory, loan::LoanState& state) {
    std::string pattern(startDirectory);
    CalcGlobals.DefaultFilePattern.Set(pattern);
    pattern = CalcGlobals.DefaultFilePattern.Str();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    CalcGlobals.DefaultFilePattern.Set(pattern);
    CalcGlobals.DefaultFilePattern.Set(CalcGlobals.DefaultFilePattern.Str() + "*");
    CalcGlobals.ScreenRoutineByte = 0;
    state.RecheckDurationUnit = 0;
    state.ComputedField = loan::CfPayment;
}

}  // namespace kestryn::calc
