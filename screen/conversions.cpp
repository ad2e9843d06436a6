#include "screen/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/string_warnings.h"

namespace kestryn::screen {

namespace {

constexpr int IntegerWidthMax = 10;
constexpr int RealTextMax = 20;
constexpr int DecimalsMax = 11;
// A Real6 holds about 12 significant decimal digits; the digits after them are only the error
// of the binary form, so the value is read to 12 digits before it is rounded for display.
constexpr int SignificantDigits = 12;

std::string RightAlign(std::string number, int width, int widthMax) {
    return RightAligned(std::move(number), std::min(width, widthMax));
}

// Decimal digits of a non-negative value from position `top` (10^top) down to 10^bottom, read
// to SignificantDigits digits.
std::vector<int> DecimalDigits(calc::Extended magnitude, int& top, int bottom) {
    int exponent = 0;
    char mantissa[SignificantDigits + 1] = {};
    if (magnitude != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*Le", SignificantDigits - 1, magnitude);
        mantissa[0] = buffer[0];
        for (int i = 1; i < SignificantDigits; ++i) mantissa[i] = buffer[i + 1];
        exponent = std::atoi(buffer + SignificantDigits + 2);
    }
    top = exponent > 0 ? exponent : 0;
    std::vector<int> digits;
    for (int position = top; position >= bottom; --position) {
        int index = exponent - position;
        bool held = magnitude != 0 && index >= 0 && index < SignificantDigits;
        digits.push_back(held ? mantissa[index] - '0' : 0);
    }
    return digits;
}

// Rounds away the last digit (half up) and carries; the carry may add a leading digit.
void RoundOffLastDigit(std::vector<int>& digits) {
    bool up = digits.back() >= 5;
    digits.pop_back();
    for (size_t i = digits.size(); up && i-- > 0;) {
        up = digits[i] == 9;
        digits[i] = up ? 0 : digits[i] + 1;
    }
    if (up) digits.insert(digits.begin(), 1);
}

}  // namespace

std::string RightAligned(std::string text, int width) {
    if (text.size() < size_t(std::max(width, 0))) text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

std::string IntToText(int16_t value, uint8_t width) {
    return RightAlign(std::to_string(value), width, IntegerWidthMax);
}

std::string WordToText(uint16_t value, uint8_t width) {
    return RightAlign(std::to_string(value), width, IntegerWidthMax);
}

std::string RealToText(const calc::Real6& value, uint8_t width, uint8_t decimals) {
    const int shown = decimals > DecimalsMax ? DecimalsMax : decimals;
    const calc::Extended x = calc::ToExtended(value);
    int top = 0;
    std::vector<int> digits = DecimalDigits(std::fabs(x), top, -(shown + 1));
    RoundOffLastDigit(digits);
    const size_t integerDigits = digits.size() - size_t(shown);
    size_t first = 0;
    while (first + 1 < integerDigits && digits[first] == 0) ++first;
    bool nonZero = false;
    std::string number;
    for (size_t i = first; i < digits.size(); ++i) {
        if (i == integerDigits) number += '.';
        number += char('0' + digits[i]);
        nonZero = nonZero || digits[i] != 0;
    }
    // A value that rounds to zero is shown without a sign.
    if (x < 0 && nonZero) number.insert(0, 1, '-');
    return RightAlign(number, width, RealTextMax).substr(0, RealTextMax);
}

std::string CountText(long count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string GroupedThousands(std::string text) {
    const size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return text;
    const size_t end = text.find_first_not_of("0123456789", first);
    for (size_t i = (end == std::string::npos ? text.size() : end); i > first + 3; i -= 3) text.insert(i - 3, ",");
    return text;
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string TrimmedText(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string FixedText(long double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    std::string out = text;
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

}  // namespace kestryn::screen
