#include "settings/date_typing.h"

#include <cctype>
#include <vector>

#include "calc/dates.h"

namespace kestryn::settings {

namespace {

constexpr uint16_t EarliestYear = 1900;
constexpr uint16_t LatestYear = 2199;
// Two-digit years below this are in the 2000s, the others in the 1900s.
constexpr int CenturyPivot = 80;

constexpr const char* MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

struct FormatTexts {
    const char* Pattern;   // how the date is typed
    const char* Example;
};

FormatTexts TextsOf(uint16_t format) {
    switch (format) {
        case calc::DateDdMonYy: return {"DD-Mon-YYYY", "15-Jan-2027"};
        case calc::DateDdMmYy: return {"DD.MM.YYYY", "15.01.2027"};
        default: return {"MM/DD/YYYY", "01/15/2027"};
    }
}

std::vector<std::string> SplitDateParts(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == '/' || ch == '-' || ch == '.' || ch == ' ') {
            parts.emplace_back();
        } else {
            parts.back() += ch;
        }
    }
    return parts;
}

// A number of one to four digits; -1 for anything else.
int NumberOf(const std::string& part) {
    if (part.empty() || part.size() > 4) return -1;
    int n = 0;
    for (char ch : part) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// A month as a number or as its name's first three letters (any case); -1 for anything else.
int MonthOf(const std::string& part) {
    const int n = NumberOf(part);
    if (n >= 0) return n;
    if (part.size() != 3) return -1;
    for (int m = 0; m < 12; ++m) {
        const std::string name = MonthNames[m];
        bool same = true;
        for (int i = 0; i < 3; ++i) {
            same = same && std::tolower(static_cast<unsigned char>(part[i])) ==
                               std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) return m + 1;
    }
    return -1;
}

int FullYear(const std::string& part) {
    const int n = NumberOf(part);
    if (n < 0 || part.size() > 2) return n;
    return n < CenturyPivot ? 2000 + n : 1900 + n;
}

}  // namespace

std::string ParseDate(const std::string& text, uint16_t format, uint16_t& month, uint16_t& day, uint16_t& year) {
    const FormatTexts texts = TextsOf(format);
    const std::string notADate = std::string("Not a date: type it as ") + texts.Pattern + ", for example " +
                                 texts.Example + ".";
    const std::vector<std::string> parts = SplitDateParts(text);
    if (parts.size() != 3) return notADate;
    const bool monthFirst = format != calc::DateDdMonYy && format != calc::DateDdMmYy;
    const int m = MonthOf(parts[monthFirst ? 0 : 1]);
    const int d = NumberOf(parts[monthFirst ? 1 : 0]);
    const int y = FullYear(parts[2]);
    if (m < 1 || m > 12 || d < 1 || y < 0) return notADate;
    if (y < EarliestYear || y > LatestYear) return "The year must be from 1900 to 2199.";
    uint16_t days = 0;
    calc::DaysInMonth(static_cast<uint16_t>(m), days, static_cast<uint16_t>(y));
    if (d > days) {
        return std::string(MonthNames[m - 1]) + " " + std::to_string(y) + " has " + std::to_string(days) + " days.";
    }
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(d);
    year = static_cast<uint16_t>(y);
    return "";
}

std::string DatePattern(uint16_t format) { return TextsOf(format).Pattern; }

}  // namespace kestryn::settings
