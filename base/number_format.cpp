#include "base/number_format.h"

#include <iterator>

namespace kestryn::base {

namespace {

struct FormatMarks {
    NumberFormat Format;
    std::string_view Name;
    char Decimal, Group;
};

constexpr FormatMarks Marks[] = {
    {NumberFormat::PointDecimal, "1,234.56", '.', ','},
    {NumberFormat::CommaDecimal, "1.234,56", ',', '.'},
    {NumberFormat::SpaceGroups, "1 234,56", ',', ' '},
    {NumberFormat::ApostropheGroups, "1'234.56", '.', '\''},
};

const FormatMarks& MarksOf(NumberFormat format) {
    for (const FormatMarks& m : Marks) {
        if (m.Format == format) return m;
    }
    return Marks[0];
}

}  // namespace

std::string_view NumberFormatName(NumberFormat format) { return MarksOf(format).Name; }

bool NumberFormatNamed(std::string_view name, NumberFormat& format) {
    for (const FormatMarks& m : Marks) {
        if (m.Name == name) {
            format = m.Format;
            return true;
        }
    }
    return false;
}

bool IsNumberFormatCode(uint8_t code) { return code < std::size(Marks); }

char DecimalMark(NumberFormat format) { return MarksOf(format).Decimal; }
char GroupMark(NumberFormat format) { return MarksOf(format).Group; }
char CsvSeparator(NumberFormat format) { return DecimalMark(format) == ',' ? ';' : ','; }

std::string InFormat(NumberFormat format, std::string_view number) {
    const FormatMarks& m = MarksOf(format);
    std::string out(number);
    if (m.Format == NumberFormat::PointDecimal) return out;
    for (char& c : out) {
        if (c == '.') c = m.Decimal;
        else if (c == ',') c = m.Group;
    }
    return out;
}

}  // namespace kestryn::base
