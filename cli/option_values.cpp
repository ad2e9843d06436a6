#include "cli/option_values.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/json_text.h"

namespace kestryn::cli {

namespace {

// Digits with a sign, a point and an exponent at most: no hexadecimal, no "inf" or "nan".
bool IsDecimalText(std::string_view text) {
    return text.find_first_not_of("0123456789.+-eE") == std::string_view::npos &&
           text.find_first_of("0123456789") != std::string_view::npos;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

}  // namespace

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
        for (; at < text.size() && IsDigit(text[at]); ++at)
            exponent = std::min(exponent * 10 + (text[at] - '0'), 100000L);
        if (at == first) return false;
        if (down) exponent = -exponent;
    }
    return at == text.size() && decimals - trailingZeros - exponent > 2;
}

std::string SubCentsProblem(std::string_view name, std::string_view value) {
    return "--" + std::string(name) + " takes whole cents, at most 2 decimals, not \"" + ShortInput(value) + "\"";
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
        return "--" + std::string(name) + " must lie between 0 and " + std::string(largest.Text);
    }
    out = value;
    return "";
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
        return "--" + std::string(name) + " needs a whole number from " + std::to_string(smallest) + " to " +
               std::to_string(LargestCount);
    }
    out = static_cast<int>(value);
    return "";
}

std::string ParseDate(std::string_view text, std::optional<calc::CalendarDate>& out, std::string_view name) {
    int year = 0, month = 0, day = 0;
    auto wrong = [&] {
        return "--" + std::string(name) + " needs a date YYYY-MM-DD, not \"" + ShortInput(text) + "\"";
    };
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
    out = calc::CalendarDate{uint16_t(year), uint16_t(month), uint16_t(day)};
    return "";
}

std::string ParseMilli(std::string_view text, AmountLimit largest, int32_t& out, std::string_view name) {
    std::optional<calc::Extended> value;
    std::string problem = ParseAmount(text, largest, value, name);
    if (!problem.empty()) return problem;
    const calc::Extended milli = *value * 1000;
    out = int32_t(std::llround(milli));
    if (std::fabs(milli - out) > 1e-6L) return "--" + std::string(name) + " takes at most 3 decimals";
    return "";
}

}  // namespace kestryn::cli
