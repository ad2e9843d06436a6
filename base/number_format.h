#pragma once
// How numbers are written for the user: the decimal mark and the mark between groups of three
// digits. The program works with [-]digits[.digits] texts ("," between the thousands where they
// are grouped) and turns them into the chosen format only where the user reads or types them;
// JSON answers and the loan file keep the point.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestryn::base {

enum class NumberFormat : uint8_t {
    PointDecimal = 0,      // 1,234.56 (the default)
    CommaDecimal = 1,      // 1.234,56
    SpaceGroups = 2,       // 1 234,56
    ApostropheGroups = 3,  // 1'234.56
};
inline constexpr NumberFormat NumberFormats[] = {NumberFormat::PointDecimal, NumberFormat::CommaDecimal,
                                                 NumberFormat::SpaceGroups, NumberFormat::ApostropheGroups};

// The format's name, which is how it writes one thousand two hundred and thirty-four and a bit:
// "1,234.56", "1.234,56", "1 234,56", "1'234.56".
std::string_view NumberFormatName(NumberFormat format);
// The format of that name; false (format unchanged) for any other text.
bool NumberFormatNamed(std::string_view name, NumberFormat& format);
bool IsNumberFormatCode(uint8_t code);

char DecimalMark(NumberFormat format);
char GroupMark(NumberFormat format);
// The field separator of CSV text in this format: a semicolon where the decimal mark is a comma.
char CsvSeparator(NumberFormat format);

// A number's text ("-1,234,567.50", "8.5") in the format: the point becomes the decimal mark and
// each comma the group mark; every other character stays. For a number's text only, never prose.
std::string InFormat(NumberFormat format, std::string_view number);

}  // namespace kestryn::base
