// Main state 12: the date of first payment, typed in the current date format.
#include <string>

#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"
#include "screens/loan_files.h"
#include "settings/date_typing.h"
#include "settings/payment_conventions_settings.h"

namespace kestryn::screens {

namespace {

constexpr const loan::LoanField& DateField = loan::FieldOf(loan::FieldFirstPayment);
constexpr FieldPlace DatePlace = PlaceOf(DateField);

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

// The loan's payments, from this first one, must all fall within the calendar.
std::string FirstPaymentProblem(uint16_t month, uint16_t day, uint16_t year) {
    const loan::LoanRecord terms = WithFirstPayment(month, day, year);
    if (calc::LastPaymentYear(terms) > calc::LastCalendarYear) {
        return "The last payment would fall after the year " + std::to_string(calc::LastCalendarYear) +
               ": enter an earlier date.";
    }
    return settings::OddPeriodProblem(terms, loan::LoanGlobals.Extension.Conventions);
}

}  // namespace

void EditFirstPaymentDate(WordLE& month, WordLE& day, WordLE& paymentDay, WordLE& year, WordLE& dateFormat,
                          uint8_t& lastKey, uint8_t& status, uint8_t&) {
    if (HandOverPendingKey(DateField.HotKey, lastKey, status)) return;
    const std::string shown = calc::FormatDate(month, day, year, dateFormat, 0);
    const std::string prompt = "Enter the date of first payment as " + settings::DatePattern(dateFormat) + ".";
    iolib::FieldText work;
    work.Set(shown);
    bool skipOnce = false;
    uint8_t hotKey = 0;
    uint8_t exitCode = iolib::ExitNone;
    for (;;) {
        ShowFieldPrompt(prompt, skipOnce, true);
        hotKey = iolib::HotKeyRequest;
        iolib::EditText(DatePlace.Column, DatePlace.Row, work, DatePlace.Width, hotKey, exitCode);
        const std::string typed = screen::TrimmedText(work.Str());
        if (exitCode == iolib::ExitEscape || typed == shown) {
            WriteFieldText(DatePlace, shown);
            break;
        }
        uint16_t m = 0, d = 0, y = 0;
        std::string problem = settings::ParseDate(typed, dateFormat, m, d, y);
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
