/*
 * Reads a short text as a 16-bit whole number. The text is cut to ten characters and its spaces
 * become zeros, then it is parsed as a 32-bit value and checked against the smaller range;
 * failures go to the error line.
 */
#include "screen/text_to_number.h"

#include <string>

#include "screen/conversions.h"
#include "screen/message_lines.h"

namespace kestryn::screen {

namespace {

constexpr int IValTextMax = 10;
constexpr const char* IValErrorText = "IVal_Str conversion error #";

// Reads optional sign, then decimal digits or "$" and hexadecimal digits, as a 32-bit integer.
// errorPosition is the 1-based position of the first character that does not fit, else 0.
void ReadLongInt(const std::string& text, int32_t& value, int& errorPosition) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    // Hexadecimal may use all 32 bits, so "$FFFFFFFF" reads as -1.
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    errorPosition = 0;
    // A lone sign or "$" is faulted just past its end: "+" gives position 2.
    if (i == text.size()) errorPosition = int(i) + 1;
    for (; i < text.size() && errorPosition == 0; ++i) {
        int digit = -1;
        char ch = text[i];
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (hex && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (hex && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        magnitude = magnitude * (hex ? 16 : 10) + uint64_t(digit);
        // Stopping at the first digit over the limit also keeps the 64-bit magnitude from
        // overflowing.
        if (digit < 0 || magnitude > limit) errorPosition = int(i) + 1;
    }
    int64_t signedValue = hex ? int64_t(int32_t(uint32_t(magnitude))) : int64_t(magnitude);
    value = errorPosition ? 0 : int32_t(negative ? -signedValue : signedValue);
}

}  // namespace

int16_t IVal_Str(std::string_view text) {
    std::string digits(text.substr(0, IValTextMax));
    if (digits.empty()) return 0;
    // "1 2" reads as 102, while " -5" becomes "0-5" and fails at position 2.
    for (char& ch : digits)
        if (ch == ' ') ch = '0';
    int32_t value = 0;
    int errorPosition = 0;
    ReadLongInt(digits, value, errorPosition);
    // A well-formed number out of range, such as 40000, has no fault position and is reported with
    // #0.
    if (errorPosition != 0 || value < INT16_MIN || value > INT16_MAX) {
        ShowError(std::string(IValErrorText) + IntToText(int16_t(errorPosition), 1));
        return 0;
    }
    return int16_t(value);
}

}  // namespace kestryn::screen
