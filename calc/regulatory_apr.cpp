#include "calc/regulatory_apr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "base/string_warnings.h"
#include "calc/dates.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

namespace {

constexpr uint16_t MonthEnd = 31;
constexpr long double DaysInYear = 365.0L;

uint16_t LastDayOf(uint16_t month, uint16_t year) {
    uint16_t days = 0;
    DaysInMonth(month, days, year);
    return days;
}

// The month `months` away (either way), on the nominal day or the month's last day.
CalendarDate MonthsAway(const CalendarDate& date, int months, uint16_t nominalDay) {
    const int index = int(date.Year) * 12 + (date.Month - 1) + months;
    CalendarDate to{uint16_t(index / 12), uint16_t(index % 12 + 1), 0};
    to.Day = std::min<uint16_t>(nominalDay, LastDayOf(to.Month, to.Year));
    return to;
}

CalendarDate DaysAway(CalendarDate date, int64_t days) {
    while (days > 0 && date.Year <= LastCalendarYear) {
        const int64_t left = LastDayOf(date.Month, date.Year) - date.Day;
        if (days <= left) {
            date.Day = uint16_t(date.Day + days);
            break;
        }
        days -= left + 1;
        date = date.Month == 12 ? CalendarDate{uint16_t(date.Year + 1), 1, 1} : CalendarDate{date.Year, uint16_t(date.Month + 1), 1};
    }
    while (days < 0 && date.Year >= 1) {
        if (-days < date.Day) {
            date.Day = uint16_t(date.Day + days);
            break;
        }
        days += date.Day;
        date = date.Month == 1 ? CalendarDate{uint16_t(date.Year - 1), 12, 31}
                               : CalendarDate{date.Year, uint16_t(date.Month - 1), LastDayOf(uint16_t(date.Month - 1), date.Year)};
    }
    return date;
}

// A semimonth's days: the interval's, or the date's day and the day half a month from it.
void SemimonthDays(const CalendarDate& date, const PaymentInterval& every, uint16_t& first, uint16_t& second) {
    first = every.Day1;
    second = every.Day2;
    if (first == 0 || second == 0) {
        first = date.Day > 15 ? uint16_t(date.Day - 15) : date.Day;
        second = date.Day > 15 ? date.Day : uint16_t(date.Day + 15);
    }
}

// A semimonth's step: from the first day to the second of the same month, from the second to the
// first of the next month; back, the other way round. Two steps are a month on the same day.
CalendarDate SemimonthsAway(CalendarDate date, const PaymentInterval& every, int n) {
    uint16_t first = 0, second = 0;
    SemimonthDays(date, every, first, second);
    const bool onSecond = date.Day > first;
    date = MonthsAway(date, n / 2, onSecond ? second : first);
    if (n % 2 > 0) date = onSecond ? MonthsAway(date, 1, first) : MonthsAway(date, 0, second);
    if (n % 2 < 0) date = onSecond ? MonthsAway(date, 0, first) : MonthsAway(date, -1, second);
    return date;
}

int MonthsOf(const PaymentInterval& every) { return every.Kind == IntervalKind::Year ? 12 : every.Count; }

// A semimonth or several months short of a year: the odd days are counted in 30-day months.
bool CountsThirtyDayMonths(const PaymentInterval& unit) {
    return unit.Kind == IntervalKind::Semimonth || (unit.Kind == IntervalKind::Month && unit.Count > 1 && unit.Count < 12);
}

// Days of a unit period in whole days: 7 a week, 15 a semimonth, 30 a month of a multimonthly
// period.
int32_t UnitDays(const PaymentInterval& unit) {
    switch (unit.Kind) {
        case IntervalKind::Week: return 7 * unit.Count;
        case IntervalKind::Semimonth: return 15;
        case IntervalKind::Month: return 30 * unit.Count;
        default: return 1;
    }
}

// Steps of monthsPerStep months counted back from a date (on the given day of the month, or the
// month's last day) while not before the start, and the actual days from the start to the last.
struct StepsBack {
    int Steps = 0;
    int32_t DaysLeft = 0;
};
StepsBack CountBack(const CalendarDate& start, const CalendarDate& date, int monthsPerStep, uint16_t day) {
    const int monthsApart = (int(date.Year) - start.Year) * 12 + (int(date.Month) - start.Month);
    // From a count just short of the answer.
    StepsBack back{std::max(monthsApart / monthsPerStep - 1, 0), 0};
    while (!(MonthsAway(date, -(back.Steps + 1) * monthsPerStep, day) < start)) ++back.Steps;
    back.DaysLeft = DaysFrom(start, MonthsAway(date, -back.Steps * monthsPerStep, day));
    return back;
}

// The day of the month a payment's months are counted back on: the series' nominal day, or for a
// semimonth the payment's own day (its second day where the month ends before it).
uint16_t CountingDay(const CalendarDate& date, const PaymentInterval& unit, uint16_t nominalDay) {
    if (unit.Kind == IntervalKind::Semimonth)
        return date.Day == LastDayOf(date.Month, date.Year) && unit.Day2 > date.Day ? unit.Day2 : date.Day;
    return nominalDay ? nominalDay : date.Day;
}

// The time from the start of the term to a date in unit periods, as Appendix J counts it: days
// and weeks by their days; a month or a year by full unit periods counted back from the date and
// the days left at the start over 30 or 365; a semimonth or several months by 30 days for each
// full month counted back plus the days left at the start, over the unit's days.
struct UnitTime {
    long double Whole = 0, Fraction = 0;
};
UnitTime TimeInUnits(const CalendarDate& start, const CalendarDate& date, const PaymentInterval& unit,
                     uint16_t nominalDay) {
    const auto split = [](int32_t days, int32_t length) {
        return UnitTime{static_cast<long double>(days / length), static_cast<long double>(days % length) / length};
    };
    if (unit.Kind == IntervalKind::Day) return {static_cast<long double>(DaysFrom(start, date)), 0};
    if (unit.Kind == IntervalKind::Week) return split(DaysFrom(start, date), UnitDays(unit));
    const uint16_t day = CountingDay(date, unit, nominalDay);
    if (CountsThirtyDayMonths(unit)) {
        const StepsBack months = CountBack(start, date, 1, day);
        return split(30 * months.Steps + months.DaysLeft, UnitDays(unit));
    }
    const bool monthly = unit.Kind == IntervalKind::Month && unit.Count == 1;
    const StepsBack back = CountBack(start, date, monthly ? 1 : 12, day);
    return {static_cast<long double>(back.Steps), back.DaysLeft / (monthly ? 30.0L : DaysInYear)};
}

// The root of a function that falls from above 0 at rate 0 to below 0 further up: bracketed,
// then narrowed by false position (the Illinois variant) to the last bits of long double.
bool SolveFallingRate(const std::function<long double(long double)>& value, long double& rate) {
    long double low = 0, high = 1;
    long double valueLow = value(low), valueHigh = value(high);
    if (valueLow == 0) {
        rate = 0;
        return true;
    }
    while (valueHigh > 0) {
        if (high > 1e9L) return false;
        low = high;
        valueLow = valueHigh;
        high *= 2;
        valueHigh = value(high);
    }
    int side = 0;
    for (int step = 0; step < 400 && high - low > 1e-18L * std::max<long double>(1, high); ++step) {
        const long double mid = high - valueHigh * (high - low) / (valueHigh - valueLow);
        const long double at = (mid > low && mid < high) ? mid : (low + high) / 2;
        const long double valueAt = value(at);
        if (valueAt == 0) {
            low = high = at;
            break;
        }
        if (valueAt > 0) {
            low = at;
            valueLow = valueAt;
            if (side == 1) valueHigh /= 2;
            side = 1;
        } else {
            high = at;
            valueHigh = valueAt;
            if (side == -1) valueLow /= 2;
            side = -1;
        }
    }
    rate = (low + high) / 2;
    return true;
}

bool IsSingleAdvanceSinglePayment(const RegulatoryAprInput& input) {
    return input.Advances.size() == 1 && input.Payments.size() == 1;
}

// The unit period of a single advance repaid by a single payment: the term itself up to a year,
// a year beyond.
bool SinglePaymentUnit(const RegulatoryAprInput& input, long double& unitsPerYear) {
    const int32_t term = DaysFrom(input.Advances[0].Date, input.Payments[0].Date);
    if (term <= 0 || MonthsAway(input.Advances[0].Date, 12, input.Advances[0].Date.Day) < input.Payments[0].Date)
        return false;
    unitsPerYear = DaysInYear / term;
    return true;
}

std::string CheckFlows(const RegulatoryAprInput& input) {
    if (input.Advances.empty()) return "There is no advance.";
    if (input.Payments.empty()) return "There are no payments.";
    for (const CashFlow& flow : input.Advances) {
        if (!ValidCalendarDate(flow.Date)) return "An advance date is no date.";
        if (!(flow.Amount > 0)) return "An advance must be more than 0.";
    }
    const CalendarDate start = input.Advances.front().Date;
    for (const CashFlow& flow : input.Payments) {
        if (!ValidCalendarDate(flow.Date)) return "A payment date is no date.";
        if (!(flow.Amount >= 0)) return "A payment cannot be less than 0.";
        if (flow.Date < start)
            return "A payment falls on " + IsoDate(flow.Date) + ", before the advance on " + IsoDate(start) + ".";
    }
    return "";
}

}  // namespace

bool operator<(const CalendarDate& a, const CalendarDate& b) {
    return std::tie(a.Year, a.Month, a.Day) < std::tie(b.Year, b.Month, b.Day);
}

bool ValidCalendarDate(const CalendarDate& date) {
    return date.Year >= 1 && date.Year <= LastCalendarYear && date.Month >= 1 && date.Month <= 12 && date.Day >= 1 &&
           date.Day <= LastDayOf(date.Month, date.Year);
}

bool ParseIsoDate(std::string_view text, CalendarDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const auto number = [&](size_t at, size_t length, uint16_t& out) {
        const char* end = text.data() + at + length;
        auto [ptr, ec] = std::from_chars(text.data() + at, end, out);
        return ec == std::errc() && ptr == end;
    };
    CalendarDate parsed;
    if (!number(0, 4, parsed.Year) || !number(5, 2, parsed.Month) || !number(8, 2, parsed.Day)) return false;
    if (!ValidCalendarDate(parsed)) return false;
    date = parsed;
    return true;
}

std::string IsoDate(const CalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned(date.Year), unsigned(date.Month), unsigned(date.Day));
    return text;
}

std::string TwoDecimals(long double amount) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2Lf", amount);
    return text;
}

int32_t DaysFrom(const CalendarDate& from, const CalendarDate& to) {
    return DaysBetween(from.Month, from.Day, from.Year, to.Month, to.Day, to.Year, DayCountBasis::Actual365);
}

KESTRYN_STRING_INSERT_WARNING_OFF
bool ParseInterval(std::string_view text, PaymentInterval& interval, std::string& error) {
    const auto fail = [&] {
        error = "\"" + std::string(text) +
                "\" is no interval: day, week, N weeks, semimonth D1,D2, month, N months or year";
        return false;
    };
    std::string_view rest = text;
    uint16_t count = 1;
    bool counted = false;
    if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
        if (ec != std::errc() || count == 0) return fail();
        rest.remove_prefix(size_t(ptr - rest.data()));
        if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        counted = true;
    }
    PaymentInterval parsed;
    parsed.Count = count;
    if (!counted && rest == "day") {
        parsed.Kind = IntervalKind::Day;
    } else if ((!counted && rest == "week") || (counted && rest == (count == 1 ? "week" : "weeks"))) {
        if (count > 52) return fail();
        parsed.Kind = IntervalKind::Week;
    } else if ((!counted && rest == "month") || (counted && rest == (count == 1 ? "month" : "months"))) {
        if (count > 12) return fail();
        parsed.Kind = IntervalKind::Month;
    } else if (!counted && rest == "year") {
        parsed.Kind = IntervalKind::Year;
    } else if (!counted && rest.starts_with("semimonth ")) {
        std::string_view days = rest.substr(10);
        const size_t comma = days.find(',');
        if (comma == std::string_view::npos) return fail();
        const auto day = [](std::string_view t, uint16_t& out) {
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
            return ec == std::errc() && ptr == t.data() + t.size() && out >= 1 && out <= 31;
        };
        if (!day(days.substr(0, comma), parsed.Day1) || !day(days.substr(comma + 1), parsed.Day2)) return fail();
        // Two days of one month, half a month or so apart.
        if (parsed.Day2 < parsed.Day1 + 13 || parsed.Day2 > parsed.Day1 + 17 + (parsed.Day2 == MonthEnd ? 13 : 0))
            return fail();
        parsed.Kind = IntervalKind::Semimonth;
        parsed.Count = 1;
    } else {
        return fail();
    }
    interval = parsed;
    return true;
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string IntervalText(const PaymentInterval& interval) {
    switch (interval.Kind) {
        case IntervalKind::Day: return "day";
        case IntervalKind::Week: return interval.Count == 1 ? "week" : std::to_string(interval.Count) + " weeks";
        case IntervalKind::Semimonth:
            return "semimonth " + std::to_string(interval.Day1) + "," + std::to_string(interval.Day2);
        case IntervalKind::Month: return interval.Count == 1 ? "month" : std::to_string(interval.Count) + " months";
        case IntervalKind::Year: return "year";
    }
    return "";
}

std::string IntervalAdverb(const PaymentInterval& interval) {
    switch (interval.Kind) {
        case IntervalKind::Day: return "daily";
        case IntervalKind::Week: return interval.Count == 1 ? "weekly" : "every " + std::to_string(interval.Count) + " weeks";
        case IntervalKind::Semimonth: return "semimonthly";
        case IntervalKind::Month:
            return interval.Count == 1 ? "monthly" : "every " + std::to_string(interval.Count) + " months";
        case IntervalKind::Year: return "yearly";
    }
    return "";
}

long double IntervalsPerYear(const PaymentInterval& interval) {
    switch (interval.Kind) {
        case IntervalKind::Day: return DaysInYear;
        case IntervalKind::Week: return 52.0L / interval.Count;
        case IntervalKind::Semimonth: return 24;
        case IntervalKind::Month: return 12.0L / interval.Count;
        case IntervalKind::Year: return 1;
    }
    return 1;
}

CalendarDate StepInterval(const CalendarDate& date, const PaymentInterval& interval, int n, uint16_t nominalDay) {
    if (n == 0) return date;
    const uint16_t day = nominalDay ? nominalDay : date.Day;
    switch (interval.Kind) {
        case IntervalKind::Day: return DaysAway(date, n);
        case IntervalKind::Week: return DaysAway(date, int64_t(n) * 7 * interval.Count);
        case IntervalKind::Semimonth: return SemimonthsAway(date, interval, n);
        case IntervalKind::Month:
        case IntervalKind::Year: return MonthsAway(date, n * MonthsOf(interval), day);
    }
    return date;
}

namespace {

// Roughly how long an interval is, to tell the smaller of two.
long double ApproximateDays(const PaymentInterval& interval) { return DaysInYear / IntervalsPerYear(interval); }

uint16_t NominalDayOf(const CalendarDate& first) {
    return first.Day >= 30 && first.Day == LastDayOf(first.Month, first.Year) ? MonthEnd : first.Day;
}

// Regular: one advance, and payments one unit period apart, all of one amount but the first and
// the last.
bool IsIrregular(const RegulatoryAprInput& input) {
    if (input.Advances.size() > 1) return true;
    const std::vector<CashFlow>& payments = input.Payments;
    for (size_t n = 1; n < payments.size(); ++n) {
        if (!(StepInterval(payments[n - 1].Date, input.UnitPeriod, 1, input.NominalDay) == payments[n].Date))
            return true;
        if (n + 1 < payments.size() && n > 1 && payments[n].Amount != payments[1].Amount) return true;
    }
    return false;
}

}  // namespace

bool ExpandStreams(const std::vector<PaymentStream>& streams, std::vector<CashFlow>& payments, std::string& error) {
    payments.clear();
    for (const PaymentStream& stream : streams) {
        if (stream.Count < 1) {
            error = "A stream needs at least one payment.";
            return false;
        }
        if (!(stream.Amount >= 0) || !std::isfinite(stream.Amount)) {
            error = "A payment cannot be less than 0.";
            return false;
        }
        if (!ValidCalendarDate(stream.First)) {
            error = "A stream's first date is no date.";
            return false;
        }
        if (stream.Every.Kind == IntervalKind::Semimonth && stream.First.Day != stream.Every.Day1 &&
            stream.First.Day != std::min<uint16_t>(stream.Every.Day2, LastDayOf(stream.First.Month, stream.First.Year))) {
            error = "A semimonthly stream's first date " + IsoDate(stream.First) + " is on neither of its days.";
            return false;
        }
        const uint16_t nominal = NominalDayOf(stream.First);
        CalendarDate date = stream.First;
        for (int32_t n = 0; n < stream.Count; ++n) {
            // One step from the one before: a month keeps the nominal day, so it is the same date.
            if (n > 0) date = StepInterval(date, stream.Every, 1, nominal);
            if (!ValidCalendarDate(date)) {
                error = "A stream runs past the year " + std::to_string(LastCalendarYear) + ".";
                return false;
            }
            payments.push_back({stream.Amount, date});
        }
    }
    std::stable_sort(payments.begin(), payments.end(),
                     [](const CashFlow& a, const CashFlow& b) { return a.Date < b.Date; });
    return true;
}

PaymentInterval MostCommonInterval(const std::vector<PaymentStream>& streams) {
    std::vector<std::pair<PaymentInterval, int64_t>> counts;
    const auto add = [&](const PaymentInterval& interval, int64_t n) {
        for (auto& [known, count] : counts)
            if (known == interval) {
                count += n;
                return;
            }
        counts.push_back({interval, n});
    };
    for (size_t s = 0; s < streams.size(); ++s) {
        add(streams[s].Every, streams[s].Count - 1);
        if (s == 0) continue;
        const PaymentStream& before = streams[s - 1];
        const CalendarDate last = StepInterval(before.First, before.Every, before.Count - 1, NominalDayOf(before.First));
        if (StepInterval(last, streams[s].Every, 1, NominalDayOf(streams[s].First)) == streams[s].First)
            add(streams[s].Every, 1);
    }
    PaymentInterval best;
    int64_t bestCount = -1;
    for (const auto& [interval, count] : counts) {
        if (count > bestCount || (count == bestCount && ApproximateDays(interval) < ApproximateDays(best))) {
            best = interval;
            bestCount = count;
        }
    }
    return best;
}

bool StreamAprInput(const std::vector<CashFlow>& advances, const std::vector<PaymentStream>& streams,
                    RegulatoryAprInput& input, std::string& error) {
    if (streams.empty()) {
        error = "There are no payments.";
        return false;
    }
    input.Advances = advances;
    if (!ExpandStreams(streams, input.Payments, error)) return false;
    input.UnitPeriod = MostCommonInterval(streams);
    // The nominal day of the longest stream at the unit period.
    const PaymentStream* longest = nullptr;
    for (const PaymentStream& stream : streams)
        if (stream.Every == input.UnitPeriod && (!longest || stream.Count > longest->Count)) longest = &stream;
    input.NominalDay = longest ? NominalDayOf(longest->First) : 0;
    return true;
}

RegulatoryAprResult RegulatoryApr(const RegulatoryAprInput& input) {
    RegulatoryAprResult result;
    result.Error = CheckFlows(input);
    if (!result.Error.empty()) return result;
    for (const CashFlow& flow : input.Advances) result.AdvanceTotal += flow.Amount;
    for (const CashFlow& flow : input.Payments) result.PaymentTotal += flow.Amount;
    if (result.PaymentTotal < result.AdvanceTotal) {
        result.Error = "The payments add up to " + TwoDecimals(result.PaymentTotal) + ", less than the " +
                       TwoDecimals(result.AdvanceTotal) + " advanced.";
        return result;
    }
    const CalendarDate start = input.Advances.front().Date;

    // US: each flow's whole unit periods and fraction.
    struct Timed {
        long double Amount, Whole, Fraction;
    };
    std::vector<Timed> us;
    const bool single = IsSingleAdvanceSinglePayment(input) && SinglePaymentUnit(input, result.UnitsPerYear);
    const auto timeOf = [&](const CashFlow& flow, long double sign) {
        if (single) return Timed{sign * flow.Amount, flow.Date == start ? 0.0L : 1.0L, 0};
        // Payments keep their series' nominal day; advances count back from their own.
        const UnitTime t = TimeInUnits(start, flow.Date, input.UnitPeriod, sign > 0 ? input.NominalDay : 0);
        return Timed{sign * flow.Amount, t.Whole, t.Fraction};
    };
    if (!single) result.UnitsPerYear = IntervalsPerYear(input.UnitPeriod);
    for (const CashFlow& flow : input.Payments) us.push_back(timeOf(flow, 1));
    for (const CashFlow& flow : input.Advances) us.push_back(timeOf(flow, -1));
    long double unitRate = 0;
    const bool usSolved = SolveFallingRate(
        [&](long double i) {
            // (1 + i)^-t as e^(-t ln(1 + i)): one logarithm for all the flows.
            const long double growth = std::log1p(i);
            long double sum = 0;
            for (const Timed& t : us) sum += t.Amount * std::exp(-t.Whole * growth) / (1 + t.Fraction * i);
            return sum;
        },
        unitRate);

    // EU: years of 365 days from the first advance.
    std::vector<std::pair<long double, long double>> eu;
    for (const CashFlow& flow : input.Payments) eu.push_back({flow.Amount, DaysFrom(start, flow.Date) / DaysInYear});
    for (const CashFlow& flow : input.Advances) eu.push_back({-flow.Amount, DaysFrom(start, flow.Date) / DaysInYear});
    long double annual = 0;
    const bool euSolved = SolveFallingRate(
        [&](long double x) {
            const long double growth = std::log1p(x);
            long double sum = 0;
            for (const auto& [amount, years] : eu) sum += amount * std::exp(-years * growth);
            return sum;
        },
        annual);
    if (!usSolved || !euSolved) {
        result.Error = "The rate is beyond what can be computed.";
        return result;
    }
    result.Solved = true;
    result.AprUs = unitRate * result.UnitsPerYear * 100;
    result.AprEu = annual * 100;
    result.Irregular = !single && IsIrregular(input);
    return result;
}

AprToleranceCheck CheckAprTolerance(long double stated, long double regulatory, bool irregular) {
    AprToleranceCheck check;
    check.Tolerance = irregular ? IrregularAprTolerance : RegularAprTolerance;
    check.Difference = stated - regulatory;
    check.Within = std::fabs(check.Difference) <= check.Tolerance;
    return check;
}

}  // namespace kestryn::calc
