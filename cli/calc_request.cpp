#include "cli/currency_option.h"
#include "cli/calc_request.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/long_options.h"
#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "base/string_warnings.h"
#include "cli/json_text.h"
#include "cli/loan_arguments.h"
#include "loan/loan_codes.h"

namespace kestryn::cli {

namespace {

// The engine's own limits: principal and rates as the program accepts them, other amounts
// within the whole-cent range the solvers compare in.
struct AmountLimit {
    calc::Extended Value;
    const char* Text;
};
constexpr AmountLimit LargestPrincipal{10000000.0L, "10000000"};
constexpr AmountLimit LargestAmount{21474836.47L, "21474836.47"};
constexpr AmountLimit LargestRate{99.999L, "99.999"};
constexpr AmountLimit LargestPoints{100.0L, "100"};
constexpr int LargestCount = 32767;

struct SolveWord {
    const char* Word;
    uint8_t Code;
};
constexpr SolveWord SolveWords[6] = {
    {"payment", loan::CfPayment},    {"principal", loan::CfPrincipal},         {"payments", loan::CfDuration},
    {"apr", loan::CfAnnualRate},     {"deferred", loan::CfDeferredPrincipal}, {"balance", loan::CfBalance},
};

// Digits with a sign, a point and an exponent at most: no hexadecimal, no "inf" or "nan".
bool IsDecimalText(std::string_view text) {
    return text.find_first_not_of("0123456789.+-eE") == std::string_view::npos &&
           text.find_first_of("0123456789") != std::string_view::npos;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for a decimal text (digits with a sign, a point and an exponent at most) whose value has
// more than two decimals: "100.005", "1e-3"; not "100.000" or "12.345e1". False for any other text.
bool HasSubCents(std::string_view text) {
    size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    int decimals = 0, trailingZeros = 0, digits = 0;
    bool point = false;
    for (; at < text.size() && (IsDigit(text[at]) || (text[at] == '.' && !point)); ++at) {
        if (text[at] == '.') {
            point = true;
            continue;
        }
        ++digits;
        decimals += point;
        trailingZeros = text[at] == '0' ? trailingZeros + 1 : 0;
    }
    if (digits == 0 || trailingZeros == digits) return false;
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const bool down = ++at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        const size_t first = at;
        for (; at < text.size() && IsDigit(text[at]); ++at) exponent = std::min(exponent * 10 + (text[at] - '0'), 100000L);
        if (at == first) return false;
        if (down) exponent = -exponent;
    }
    return at == text.size() && decimals - trailingZeros - exponent > 2;
}

std::string SubCentsProblem(std::string_view name, std::string_view value) {
    return "--" + std::string(name) + " takes whole cents, at most 2 decimals, not \"" + ShortInput(value) + "\"";
}

// The value strtold gives for the plain decimals that loans are written in: at most 19
// significant digits, scaled by at most 10^27. Both the digits and the power of ten are then exact
// as long doubles, so one multiplication or division, rounded to nearest like strtold, gives the
// same value. False for any other text, which strtold then reads.
bool ReadPlainDecimal(std::string_view text, calc::Extended& value) {
    static constexpr auto Powers = [] {
        std::array<calc::Extended, 28> table{};
        calc::Extended power = 1;
        for (calc::Extended& entry : table) {
            entry = power;
            power *= 10;
        }
        return table;
    }();
    constexpr int MostSignificant = 19;  // below 2^64
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    uint64_t digits = 0;
    int significant = 0, scale = 0, mantissaDigits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        ++mantissaDigits;
        if (point) --scale;
        if (digits == 0 && c == '0') continue;
        if (++significant > MostSignificant) return false;
        digits = digits * 10 + uint64_t(c - '0');
    }
    if (mantissaDigits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool down = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        int exponent = 0, exponentDigits = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            if (++exponentDigits > 4) return false;
            exponent = exponent * 10 + (text[at] - '0');
        }
        if (exponentDigits == 0) return false;
        scale += down ? -exponent : exponent;
    }
    if (at != text.size() || scale < -int(Powers.size() - 1) || scale > int(Powers.size() - 1)) return false;
    const calc::Extended whole = calc::Extended(digits);
    const calc::Extended magnitude = scale >= 0 ? whole * Powers[size_t(scale)] : whole / Powers[size_t(-scale)];
    value = negative ? -magnitude : magnitude;
    return true;
}

std::string ParseAmount(std::string_view text, AmountLimit largest, std::optional<calc::Extended>& out,
                        std::string_view name) {
    calc::Extended value = 0;
    if (!ReadPlainDecimal(text, value)) {
        std::string copy(text);
        char* end = nullptr;
        errno = 0;
        value = std::strtold(copy.c_str(), &end);
        if (!IsDecimalText(copy) || end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) {
            return "--" + std::string(name) + " needs a decimal number, not \"" + ShortInput(copy) + "\"";
        }
    }
    if (value < 0 || value > largest.Value) {
        return "--" + std::string(name) + " must lie between 0 and " + largest.Text;
    }
    out = value;
    return "";
}

// The value of 1 to 9 plain digits, as strtol reads them; false for any other text.
bool ReadPlainDigits(std::string_view text, long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string ParseCount(std::string_view text, int smallest, std::optional<int>& out, std::string_view name) {
    long value = 0;
    if (!ReadPlainDigits(text, value)) {
        std::string copy(text);
        char* end = nullptr;
        errno = 0;
        value = std::strtol(copy.c_str(), &end, 10);
        if (copy.empty() || end != copy.c_str() + copy.size() || errno == ERANGE) value = -1;
    }
    if (value < smallest || value > LargestCount) {
        return "--" + std::string(name) + " needs a whole number from " + std::to_string(smallest) + " to 32767";
    }
    out = static_cast<int>(value);
    return "";
}

// The parts of a date written YYYY-MM-DD with every digit in place; false for any other text.
bool ReadPlainDate(std::string_view text, int& year, int& month, int& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    auto number = [text](size_t from, size_t count, int& part) {
        part = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (!IsDigit(text[i])) return false;
            part = part * 10 + (text[i] - '0');
        }
        return true;
    };
    return number(0, 4, year) && number(5, 2, month) && number(8, 2, day);
}

std::string ParseDate(std::string_view text, std::optional<CalendarDate>& out, std::string_view name) {
    int year = 0, month = 0, day = 0;
    auto wrong = [&] { return "--" + std::string(name) + " needs a date YYYY-MM-DD, not \"" + ShortInput(text) + "\""; };
    if (!ReadPlainDate(text, year, month, day)) {
        char rest = 0;
        std::string copy(text);
        if (copy.size() != 10 || std::sscanf(copy.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3 ||
            copy[4] != '-' || copy[7] != '-') {
            return wrong();
        }
    }
    if (year < 1 || !calc::IsCalendarDate(uint16_t(month), uint16_t(day), uint16_t(year))) {
        return wrong();
    }
    out = CalendarDate{uint16_t(year), uint16_t(month), uint16_t(day)};
    return "";
}

std::string ParseSchedule(std::string_view text, ScheduleFormat& out) {
    if (text == "csv") {
        out = ScheduleFormat::Csv;
    } else if (text == "json") {
        out = ScheduleFormat::Json;
    } else {
        return "--schedule takes csv or json";
    }
    return "";
}

std::string ParsePerYear(std::string_view text, std::optional<int>& out) {
    std::optional<int> value;
    if (!ParseCount(text, 1, value, "per-year").empty() || !loan::IsScheduleCode(*value)) {
        return "--per-year takes 1, 2, 4, 12, 24, 26 or 52";
    }
    out = value;
    return "";
}

// One of a few words, each standing for a value.
template <typename T>
struct WordValue {
    std::string_view Word;
    T Value;
};

template <typename T, size_t N>
std::string ParseWord(std::string_view text, const WordValue<T> (&words)[N], std::optional<T>& out,
                      const char* problem) {
    for (const WordValue<T>& entry : words) {
        if (text == entry.Word) {
            out = entry.Value;
            return "";
        }
    }
    return problem;
}

constexpr WordValue<calc::PaymentTiming> DueWords[] = {{"end", calc::PaymentTiming::EndOfPeriod},
                                                       {"start", calc::PaymentTiming::StartOfPeriod}};
constexpr WordValue<calc::OddPeriodTreatment> OddPeriodWords[] = {
    {"none", calc::OddPeriodTreatment::None},
    {"add", calc::OddPeriodTreatment::AddedToFirstPayment},
    {"capitalise", calc::OddPeriodTreatment::Capitalised}};
constexpr WordValue<calc::DayCountBasis> DayCountWords[] = {{"actual", calc::DayCountBasis::Actual365},
                                                            {"30/360", calc::DayCountBasis::Thirty360},
                                                            {"30E/360", calc::DayCountBasis::Thirty360European}};

std::string ParseCompounding(std::string_view text, std::optional<int>& out) {
    if (text == "payments") {
        out = 0;
        return "";
    }
    std::optional<int> value;
    if (!ParseCount(text, 1, value, "compounding").empty() || !loan::IsScheduleCode(*value)) {
        return "--compounding takes 1, 2, 4, 12, 24, 26, 52 or payments";
    }
    out = value;
    return "";
}

// --lump X@K: an amount with the payment it is paid with.
std::string ParseLump(std::string_view text, CalcRequest& r) {
    const size_t at = text.find('@');
    constexpr const char* wrong = "--lump needs an amount and a payment number, as 5000@12";
    if (at == std::string_view::npos) return wrong;
    std::optional<calc::Extended> amount;
    std::optional<int> number;
    if (!ParseAmount(text.substr(0, at), LargestPrincipal, amount, "lump").empty() ||
        !ParseCount(text.substr(at + 1), 1, number, "lump").empty() || *amount < 0.005L) {
        return wrong;
    }
    if (HasSubCents(text.substr(0, at))) return SubCentsProblem("lump", text.substr(0, at));
    if (r.Lumps.size() >= loan::MaxLumpSums) return "at most 100 lump sums";
    r.Lumps.emplace_back(*amount, *number);
    return "";
}

// A percentage with at most three decimals, from 0 to largest, in thousandths of a percent.
std::string ParseMilli(std::string_view text, AmountLimit largest, int32_t& out, std::string_view name) {
    std::optional<calc::Extended> value;
    std::string problem = ParseAmount(text, largest, value, name);
    if (!problem.empty()) return problem;
    const calc::Extended milli = *value * 1000;
    out = int32_t(std::llround(milli));
    if (std::fabs(milli - out) > 1e-6L) return "--" + std::string(name) + " takes at most 3 decimals";
    return "";
}

constexpr AmountLimit LargestInsuranceRate{10.0L, "10"};
constexpr AmountLimit LargestShare{100.0L, "100"};

// --down-payment X or P%: an amount in whole cents, or a percentage of the home's value.
std::string SetDownPayment(CalcRequest& r, std::string_view value, std::string_view name) {
    r.DownInPercent = !value.empty() && value.back() == '%';
    if (!r.DownInPercent) {
        if (HasSubCents(value)) return SubCentsProblem(name, value);
        return ParseAmount(value, LargestPrincipal, r.DownPayment, name);
    }
    int32_t milli = 0;
    std::string problem = ParseMilli(value.substr(0, value.size() - 1), LargestShare, milli, name);
    if (problem.empty()) r.DownPayment = calc::Extended(milli);
    return problem;
}

std::string SetInsuranceRate(CalcRequest& r, std::string_view value, std::string_view name) {
    int32_t milli = 0;
    std::string problem = ParseMilli(value, LargestInsuranceRate, milli, name);
    if (problem.empty()) r.MortgageInsuranceMilli = milli;
    return problem;
}

// --mi-ends auto78, request80, N payments or life.
std::string SetInsuranceEnds(CalcRequest& r, std::string_view value, std::string_view) {
    constexpr WordValue<loan::MortgageInsuranceEnd> Words[] = {{"auto78", loan::MortgageInsuranceEnd::Automatic78},
                                                              {"request80", loan::MortgageInsuranceEnd::Requested80},
                                                              {"life", loan::MortgageInsuranceEnd::Life}};
    r.InsurancePayments = 0;
    if (ParseWord(value, Words, r.InsuranceEnds, "no word").empty()) return "";
    std::optional<int> count;
    if (!ParseCount(value, 1, count, "mi-ends").empty()) {
        return "--mi-ends takes auto78, request80, life or a number of payments from 1 to 32767";
    }
    r.InsuranceEnds = loan::MortgageInsuranceEnd::AfterPayments;
    r.InsurancePayments = *count;
    return "";
}

// --ratios H/T: the housing and the total ratio in percent.
std::string SetRatios(CalcRequest& r, std::string_view value, std::string_view name) {
    const size_t slash = value.find('/');
    std::pair<int32_t, int32_t> ratios;
    constexpr AmountLimit LargestRatio{100.0L, "100"};
    if (slash == std::string_view::npos ||
        !ParseMilli(value.substr(0, slash), LargestRatio, ratios.first, name).empty() ||
        !ParseMilli(value.substr(slash + 1), LargestRatio, ratios.second, name).empty() || ratios.first == 0 ||
        ratios.second == 0) {
        return "--ratios takes the housing and the total ratio in percent, above 0 and at most 100, as 28/36";
    }
    r.RatiosMilli = ratios;
    return "";
}

// --rate-change R@K: the annual rate from payment K on.
std::string ParseRateChange(std::string_view text, CalcRequest& r) {
    const size_t at = text.find('@');
    constexpr const char* wrong = "--rate-change needs a rate and a payment number, as 7.25@61";
    if (at == std::string_view::npos) return wrong;
    std::optional<int> number;
    if (!ParseCount(text.substr(at + 1), 1, number, "rate-change").empty()) return wrong;
    int32_t milli = 0;
    std::string problem = ParseMilli(text.substr(0, at), LargestRate, milli, "rate-change");
    if (!problem.empty()) return problem;
    if (r.RateChanges.size() >= loan::MaxRateChanges) return "at most 100 rate changes";
    r.RateChanges.push_back({*number, uint32_t(milli)});
    return "";
}

constexpr WordValue<loan::RateChangeRule> RateChangeRuleWords[] = {{"payment", loan::RateChangeRule::NewPayment},
                                                                   {"term", loan::RateChangeRule::KeepPayment}};

std::string SetSolve(CalcRequest& r, std::string_view value, std::string_view) {
    // The extra is solved on the loan's payment, which is solved first.
    r.SolveExtra = value == "extra";
    r.SolveStream = value == "apr-stream";
    r.ComputedField = r.SolveExtra ? uint8_t(loan::CfPayment) : ComputedFieldOfWord(value);
    return r.ComputedField || r.SolveStream
               ? ""
               : "--solve takes payment, principal, payments, apr, deferred, balance, extra or apr-stream";
}

constexpr const char* StreamForm = "--stream needs AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL, as 230x24@1978-02-10/month";

// One stream written AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL.
std::string ParseStreamText(std::string_view text, calc::PaymentStream& stream) {
    const size_t times = text.find('x'), at = text.find('@'), slash = text.find('/');
    if (times == std::string_view::npos || at == std::string_view::npos || slash == std::string_view::npos ||
        !(times < at && at < slash)) {
        return StreamForm;
    }
    std::optional<calc::Extended> amount;
    std::optional<int> count;
    std::optional<CalendarDate> first;
    std::string problem = ParseAmount(text.substr(0, times), LargestAmount, amount, "stream");
    if (problem.empty()) problem = ParseCount(text.substr(times + 1, at - times - 1), 1, count, "stream");
    if (problem.empty()) problem = ParseDate(text.substr(at + 1, slash - at - 1), first, "stream");
    if (!problem.empty()) return problem + "; the form is AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL";
    std::string error;
    if (!calc::ParseInterval(text.substr(slash + 1), stream.Every, error)) return "--stream: " + error;
    stream.Amount = *amount;
    stream.Count = *count;
    stream.First = *first;
    return "";
}

// A batch line's streams: an array of {"amount":A,"count":N,"first":"YYYY-MM-DD","every":"month"}.
std::string ParseStreamArray(std::string_view text, std::vector<calc::PaymentStream>& streams) {
    std::vector<std::string_view> objects;
    std::string error;
    if (!SplitArrayOfObjects(text, objects, error)) return "\"stream\" " + error;
    for (std::string_view object : objects) {
        std::vector<JsonMember> members;
        if (!ParseFlatObject(object, members, error)) return "\"stream\": " + error;
        std::string amount, count, first, every;
        for (const JsonMember& member : members) {
            std::string* part = member.Key == "amount" ? &amount
                                : member.Key == "count" ? &count
                                : member.Key == "first" ? &first
                                : member.Key == "every" ? &every
                                                        : nullptr;
            if (!part) return "\"stream\" takes amount, count, first and every, not \"" + ShortInput(member.Key) + "\"";
            *part = std::string(member.Value);
        }
        if (amount.empty() || count.empty() || first.empty() || every.empty())
            return "\"stream\" needs amount, count, first and every in each object";
        calc::PaymentStream stream;
        std::string problem = ParseStreamText(amount + "x" + count + "@" + first + "/" + every, stream);
        if (!problem.empty()) return problem;
        streams.push_back(stream);
    }
    return "";
}

std::string SetStream(CalcRequest& r, std::string_view value, std::string_view) {
    if (!value.empty() && value.front() == '[') return ParseStreamArray(value, r.Streams);
    calc::PaymentStream stream;
    std::string problem = ParseStreamText(value, stream);
    if (problem.empty()) r.Streams.push_back(stream);
    return problem;
}

std::string SetDisclosure(CalcRequest& r, std::string_view value, std::string_view) {
    if (value != "" && value != "true" && value != "false") return "\"disclosure\" takes true or false";
    r.Disclosure = value != "false";
    return "";
}

std::string SetCurrency(CalcRequest& r, std::string_view value, std::string_view) {
    if (value.size() > 2) return "--currency takes at most 2 characters";
    r.Currency = std::string(value);
    return "";
}

std::string SetCurrencyAfter(CalcRequest& r, std::string_view value, std::string_view) {
    if (value != "" && value != "true" && value != "false") return "\"currency-after\" takes true or false";
    r.CurrencyAfter = value != "false";
    return "";
}

// The command line's currency: any characters a terminal shows, up to 4 of them, kept as typed;
// the record gets its own 2 bytes when code page 437 has them.
std::string SetCurrencyText(CalcRequest& r, std::string_view utf8) {
    const std::string problem = CurrencyTextProblem(utf8);
    if (!problem.empty()) return "--currency " + ShortInput(utf8) + ": " + problem;
    r.CurrencyText = std::string(utf8);
    std::string cp437;
    if (Utf8ToCp437(utf8, cp437) && cp437.size() <= 2) r.Currency = cp437;
    return "";
}

// What an option does with its value; name is the option's, for the messages.
using OptionSetter = std::string (*)(CalcRequest& r, std::string_view value, std::string_view name);

template <const AmountLimit& Largest, std::optional<calc::Extended> CalcRequest::*Field>
std::string SetAmount(CalcRequest& r, std::string_view value, std::string_view name) {
    return ParseAmount(value, Largest, r.*Field, name);
}
template <int Smallest, std::optional<int> CalcRequest::*Field>
std::string SetCount(CalcRequest& r, std::string_view value, std::string_view name) {
    return ParseCount(value, Smallest, r.*Field, name);
}
template <std::optional<CalendarDate> CalcRequest::*Field>
std::string SetDate(CalcRequest& r, std::string_view value, std::string_view name) {
    return ParseDate(value, r.*Field, name);
}
// A file name, which must not be empty.
template <std::string CalcRequest::*Field>
std::string SetPath(CalcRequest& r, std::string_view value, std::string_view name) {
    r.*Field = std::string(value);
    return value.empty() ? "--" + std::string(name) + " needs a file name" : "";
}
template <bool CalcRequest::*Field>
std::string SetFlag(CalcRequest& r, std::string_view, std::string_view) {
    r.*Field = true;
    return "";
}

struct OptionRule {
    std::string_view Name;
    OptionSetter Set;
    bool TakesValue = true;
    bool InBatch = true;      // may stand in a --batch line: what describes one loan
    bool WholeCents = false;  // an amount of money, given in whole cents as the program's fields take it
};
constexpr OptionRule Money(std::string_view name, OptionSetter set) { return {name, set, true, true, true}; }
constexpr OptionRule Options[] = {
    {"solve", SetSolve},
    Money("principal", SetAmount<LargestPrincipal, &CalcRequest::Principal>),
    Money("costs", SetAmount<LargestAmount, &CalcRequest::Costs>),
    {"points", SetAmount<LargestPoints, &CalcRequest::Points>},
    Money("deferred", SetAmount<LargestAmount, &CalcRequest::Deferred>),
    {"apr", SetAmount<LargestRate, &CalcRequest::Apr>},
    Money("payment", SetAmount<LargestAmount, &CalcRequest::Payment>),
    {"per-year", [](CalcRequest& r, std::string_view value, std::string_view) { return ParsePerYear(value, r.PerYear); }},
    {"years", SetCount<1, &CalcRequest::Years>},
    {"payments", SetCount<1, &CalcRequest::Payments>},
    {"balance-at", SetCount<0, &CalcRequest::BalanceAt>},
    {"first-payment", SetDate<&CalcRequest::FirstPayment>},
    {"currency", SetCurrency},
    {"load", SetPath<&CalcRequest::LoadPath>},
    {"save", SetPath<&CalcRequest::SavePath>},
    Money("extra", SetAmount<LargestPrincipal, &CalcRequest::Extra>),
    {"extra-from", SetCount<1, &CalcRequest::ExtraFrom>},
    {"extra-to", SetCount<1, &CalcRequest::ExtraTo>},
    {"lump", [](CalcRequest& r, std::string_view value, std::string_view) { return ParseLump(value, r); }},
    {"rate-change", [](CalcRequest& r, std::string_view value, std::string_view) { return ParseRateChange(value, r); }},
    {"on-rate-change", [](CalcRequest& r, std::string_view value, std::string_view) {
         return ParseWord(value, RateChangeRuleWords, r.OnRateChange, "--on-rate-change takes payment or term");
     }},
    {"target-payments", SetCount<1, &CalcRequest::TargetPayments>},
    {"refinance-at", SetCount<0, &CalcRequest::RefinanceAt>},
    {"compare", SetPath<&CalcRequest::ComparePath>},
    {"due", [](CalcRequest& r, std::string_view value, std::string_view) {
         return ParseWord(value, DueWords, r.Due, "--due takes end or start");
     }},
    {"compounding", [](CalcRequest& r, std::string_view value, std::string_view) { return ParseCompounding(value, r.Compounding); }},
    {"loan-date", SetDate<&CalcRequest::LoanDate>},
    {"odd-period", [](CalcRequest& r, std::string_view value, std::string_view) {
         return ParseWord(value, OddPeriodWords, r.OddPeriod, "--odd-period takes none, add or capitalise");
     }},
    {"day-count", [](CalcRequest& r, std::string_view value, std::string_view) {
         return ParseWord(value, DayCountWords, r.DayCount, "--day-count takes actual, 30/360 or 30E/360");
     }},
    {"advance", SetAmount<LargestAmount, &CalcRequest::Advance>},
    {"advance-date", SetDate<&CalcRequest::AdvanceDate>},
    {"stream", SetStream},
    {"disclosure", SetDisclosure, false},
    {"currency-after", SetCurrencyAfter, false},
    {"check-apr", SetAmount<LargestRate, &CalcRequest::CheckApr>},
    Money("home-value", SetAmount<LargestPrincipal, &CalcRequest::HomeValue>),
    {"down-payment", SetDownPayment},
    Money("property-tax", SetAmount<LargestPrincipal, &CalcRequest::PropertyTax>),
    Money("insurance", SetAmount<LargestPrincipal, &CalcRequest::Insurance>),
    Money("hoa", SetAmount<LargestPrincipal, &CalcRequest::Hoa>),
    {"mortgage-insurance", SetInsuranceRate},
    {"mi-ends", SetInsuranceEnds},
    Money("housing-budget", SetAmount<LargestPrincipal, &CalcRequest::HousingBudget>),
    Money("income", SetAmount<LargestPrincipal, &CalcRequest::Income>),
    Money("debts", SetAmount<LargestPrincipal, &CalcRequest::Debts>),
    {"ratios", SetRatios},
    // How the program runs, not the loan: the command line's only.
    {"schedule", [](CalcRequest& r, std::string_view value, std::string_view) { return ParseSchedule(value, r.Schedule); },
     true, false},
    {"report", [](CalcRequest& r, std::string_view value, std::string_view) -> std::string {
         r.Report = value == "html";
         return r.Report ? "" : "--report takes html";
     },
     true, false},
    {"output", SetPath<&CalcRequest::OutputPath>, true, false},
    {"jobs", SetCount<0, &CalcRequest::Jobs>, true, false},
    {"json", SetFlag<&CalcRequest::Json>, false, false},
    {"help", SetFlag<&CalcRequest::Help>, false, false},
    {"version", SetFlag<&CalcRequest::Version>, false, false},
    {"batch", SetFlag<&CalcRequest::Batch>, false, false},
};

// The options by name in an open-addressed table built at compile time: a batch line looks up
// every key, and one probe nearly always finds it.
constexpr size_t OptionSlots = 128;
static_assert(std::size(Options) * 2 <= OptionSlots);
constexpr size_t SlotOf(std::string_view name) {
    return (name.size() * 31 + uint8_t(name.front()) * 7 + uint8_t(name.back())) & (OptionSlots - 1);
}
constexpr auto OptionIndex = [] {
    std::array<int8_t, OptionSlots> slots{};
    slots.fill(-1);
    for (size_t i = 0; i < std::size(Options); ++i) {
        size_t slot = SlotOf(Options[i].Name);
        while (slots[slot] >= 0) slot = (slot + 1) & (OptionSlots - 1);
        slots[slot] = int8_t(i);
    }
    return slots;
}();

constexpr auto OptionNames = [] {
    std::array<std::string_view, std::size(Options)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = Options[i].Name;
    return names;
}();

const OptionRule* FindOption(std::string_view name) {
    if (name.empty()) return nullptr;
    for (size_t slot = SlotOf(name); OptionIndex[slot] >= 0; slot = (slot + 1) & (OptionSlots - 1)) {
        const OptionRule& rule = Options[size_t(OptionIndex[slot])];
        if (rule.Name == name) return &rule;
    }
    return nullptr;
}

}  // namespace

uint8_t ComputedFieldOfWord(std::string_view word) {
    for (const SolveWord& entry : SolveWords) {
        if (word == entry.Word) return entry.Code;
    }
    return 0;
}

const char* WordOfComputedField(uint8_t code) {
    for (const SolveWord& entry : SolveWords) {
        if (entry.Code == code) return entry.Word;
    }
    return "";
}

bool IsFlagOption(std::string_view name) {
    const OptionRule* rule = FindOption(name);
    return rule && !rule->TakesValue;
}

bool TakesJsonValue(std::string_view name) {
    return name == "stream" || name == "disclosure" || name == "currency-after";
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string SetOption(CalcRequest& request, std::string_view name, std::string_view value, OptionSource source) {
    const OptionRule* rule = FindOption(name);
    if (!rule) return "unknown option --" + ShortInput(name);
    if (source != OptionSource::CommandLine && !rule->InBatch) {
        return "\"" + std::string(name) + "\" is not available in --batch";
    }
    // More decimals would be rounded away unseen. An answer's own fields go back as the record
    // holds them: a solved principal keeps all its decimals.
    if (rule->WholeCents && source != OptionSource::AnswerField && HasSubCents(value)) {
        return SubCentsProblem(name, value);
    }
    return rule->Set(request, value, name);
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string CheckRequest(const CalcRequest& request) {
    if (request.SolveStream) {
        if (!request.Advance || !request.AdvanceDate || request.Streams.empty())
            return "--solve apr-stream needs --advance, --advance-date and at least one --stream";
        return "";
    }
    if (request.Advance || request.AdvanceDate || !request.Streams.empty())
        return "--advance, --advance-date and --stream go with --solve apr-stream";
    if (request.ComputedField == 0) return "--solve FIELD is required";
    if (request.Years && request.Payments) return "give --years or --payments, not both";
    if (request.SolveExtra != request.TargetPayments.has_value()) return "--solve extra goes with --target-payments N";
    if (request.RefinanceAt && request.ComparePath.empty()) return "--refinance-at goes with --compare FILE.KLD";
    if (request.LoadPath == StandardStreamName && request.ComparePath == StandardStreamName) {
        return "--load and --compare cannot both read standard input";
    }
    if (request.Report && request.Schedule != ScheduleFormat::None) return "give --schedule or --report, not both";
    if (!request.OutputPath.empty() && !request.Report) return "--output goes with --report html";
    if (request.ExtraTo && *request.ExtraTo < request.ExtraFrom.value_or(1)) {
        return "--extra-to must not come before --extra-from";
    }
    if (request.AsksAffordability() && (request.ComputedField != loan::CfPrincipal || request.SolveExtra)) {
        return "--housing-budget and --income go with --solve principal";
    }
    if ((request.Debts || request.RatiosMilli) && !request.Income) return "--debts and --ratios go with --income";
    if (request.AsksAffordability() && request.HomeValue) {
        return "--solve principal with a budget finds the price: leave out --home-value";
    }
    return "";
}

std::string ParseArguments(int argc, const char* const argv[], CalcRequest& request) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == EndOfOptions) {
            // kestryn-calc takes no argument that is not an option.
            if (i + 1 < argc) return "unexpected argument \"" + ShortInput(argv[i + 1]) + "\"";
            break;
        }
        if (arg == "-h") arg = "--help";
        if (arg.size() < 3 || arg.substr(0, 2) != "--") return "unexpected argument \"" + ShortInput(arg) + "\"";
        std::string_view name = arg.substr(2);
        std::string_view value;
        size_t equals = name.find('=');
        bool inlineValue = equals != std::string_view::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        std::string_view full;
        std::string candidates;
        switch (MatchLongOption(name, OptionNames, full, candidates)) {
            case LongOptionMatch::Found: break;
            case LongOptionMatch::Unknown: return "unknown option --" + ShortInput(name);
            case LongOptionMatch::Ambiguous: return "option --" + ShortInput(name) + " is ambiguous (" + candidates + ")";
        }
        name = full;
        const OptionRule* rule = FindOption(name);
        if (name != "jobs") ++request.OptionsBesideJobs;
        if (!rule->TakesValue) {
            if (inlineValue) return "--" + std::string(name) + " takes no value";
        } else if (!inlineValue) {
            if (i + 1 >= argc) return "--" + std::string(name) + " needs a value";
            value = argv[++i];
        }
        std::string problem = name == "currency" ? SetCurrencyText(request, value)
                                                 : SetOption(request, name, value, OptionSource::CommandLine);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace kestryn::cli
