// Main state 12: the date of first payment, typed in the current date format.
#include <cctype>
#include <string>
#include <vector>

#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"
#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "screen/message_lines.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"
#include "screens/loan_files.h"

namespace kestryn::screens {

namespace {

constexpr const loan::LoanField& DateField = loan::FieldOf(loan::FieldFirstPayment);
constexpr FieldPlace DatePlace = PlaceOf(DateField);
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

namespace {

// The loan with this first payment.
loan::LoanRecord WithFirstPayment(uint16_t month, uint16_t day, uint16_t year) {
    loan::LoanRecord terms = loan::LoanGlobals.Loan;
    terms.FirstPaymentMonth = month;
    terms.FirstPaymentDay = day;
    terms.FirstPaymentYear = year;
    terms.PaymentDay = calc::PaymentDayOf(month, day, year);
    calc::MakeDurationPairConsistent(terms, loan::LoanGlobals.DurationInPayments);
    return terms;
}

// With an odd first period, the loan date and the first payment must open one.
std::string OddPeriodProblem(const loan::LoanRecord& terms) {
    const std::string odd = calc::OddPeriodDateProblem(terms, loan::LoanGlobals.Extension.Conventions);
    return odd.empty() ? odd : calc::Capitalised(odd) + ".";
}

// The loan's payments, from this first one, must all fall within the calendar.
std::string FirstPaymentProblem(uint16_t month, uint16_t day, uint16_t year) {
    const loan::LoanRecord terms = WithFirstPayment(month, day, year);
    if (calc::LastPaymentYear(terms) > calc::LastCalendarYear) {
        return "The last payment would fall after the year " + std::to_string(calc::LastCalendarYear) +
               ": enter an earlier date.";
    }
    return OddPeriodProblem(terms);
}

}  // namespace

std::string DatePattern(uint16_t format) { return TextsOf(format).Pattern; }

std::string LoanDateProblem(const LoanRecord& loan, uint16_t month, uint16_t day, uint16_t year) {
    loan::LoanRecord terms = loan;
    terms.LoanMonth = month;
    terms.LoanDay = day;
    terms.LoanYear = year;
    return OddPeriodProblem(terms);
}

void EditFirstPaymentDate(WordLE& month, WordLE& day, WordLE& paymentDay, WordLE& year, WordLE& dateFormat,
                          uint8_t& lastKey, uint8_t& status, uint8_t&) {
    if (HandOverPendingKey(DateField.HotKey, lastKey, status)) return;
    const std::string shown = calc::FormatDate(month, day, year, dateFormat, 0);
    const std::string prompt = std::string("Enter the date of first payment as ") + TextsOf(dateFormat).Pattern + ".";
    iolib::FieldText work;
    work.Set(shown);
    bool skipOnce = false;
    uint8_t hotKey = 0;
    uint8_t exitCode = iolib::ExitNone;
    for (;;) {
        ShowFieldPrompt(prompt, skipOnce, true);
        hotKey = iolib::HotKeyRequest;
        iolib::EditText(DatePlace.Column, DatePlace.Row, work, DatePlace.Width, hotKey, exitCode);
        const std::string typed = TrimmedText(work.Str());
        if (exitCode == iolib::ExitEscape || typed == shown) {
            WriteFieldText(DatePlace, shown);
            break;
        }
        uint16_t m = 0, d = 0, y = 0;
        std::string problem = ParseDate(typed, dateFormat, m, d, y);
        if (problem.empty()) problem = FirstPaymentProblem(m, d, y);
        if (problem.empty()) {
            month = m;
            day = d;
            year = y;
            paymentDay = calc::PaymentDayOf(m, d, y);
            WriteFieldText(DatePlace, calc::FormatDate(m, d, y, dateFormat, 0));
            NoteLoanChanged();
            break;
        }
        screen::ShowError(problem);
        skipOnce = true;
    }
    status = exitCode;
    lastKey = hotKey;
}

}  // namespace kestryn::screens
