#include "settings/loan_display_settings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "iolib/field_editors.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "loan/form_colours.h"
#include "loan/loan_codes.h"
#include "loan/main_form.h"
#include "loan/value_lines.h"
#include "screen/boxes.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/date_format.h"
#include "settings/date_typing.h"
#include "settings/dialog_area.h"
#include "settings/payment_conventions_settings.h"
#include "settings/pick_list.h"

namespace kestryn::settings {
namespace {

using loan::LoanRecord;

// The label areas (with the blank in front) of the quantities that can be computed on the form.
struct LabelArea {
    uint8_t Field, Column, Row, Length;
};
constexpr LabelArea ComputedLabels[] = {
    {loan::CfPrincipal, 2, 11, 16}, {loan::CfDeferredPrincipal, 40, 13, 20}, {loan::CfAnnualRate, 2, 14, 28},
    {loan::CfDuration, 2, 15, 30},  {loan::CfPayment, 2, 17, 9},
};

constexpr int ComputedNameColumn = 19, ComputedNameRow = 5;
constexpr int ComputedNameWidth = 79 - ComputedNameColumn + 1;

// The pick list of the computed field: box at (24, 7), six entries from row 8.
constexpr uint8_t ChoiceCodes[] = {loan::CfPayment, loan::CfPrincipal, loan::CfDuration,
                                   loan::CfAnnualRate, loan::CfDeferredPrincipal, loan::CfBalance};
constexpr int ChoiceCount = 6;
constexpr int ListColumn = 24, ListRow = 7;

void PaintLabelAs(uint8_t field, uint8_t attribute) {
    for (const LabelArea& area : ComputedLabels)
        if (area.Field == field) screen::SetAttrAt(area.Column, area.Row, attribute, area.Length);
}

void ShowComputedFieldName(uint8_t field) {
    screen::WriteAt(ComputedNameColumn, ComputedNameRow, loan::FormColours.AttrLabel,
                    std::string(size_t(ComputedNameWidth), ' '));
    screen::WriteAt(ComputedNameColumn, ComputedNameRow, screen::Palette.AttrNormal, loan::ComputedFieldName(field));
}

int IndexOfCode(uint8_t code) {
    for (int i = 0; i < ChoiceCount; ++i)
        if (ChoiceCodes[i] == code) return i;
    return 0;
}

constexpr char ComputedFieldPrompt[] = "Choose the quantity to compute: digit, arrows and Enter, or a click";
constexpr char NoRoomText[] = "Not enough RAM available for the list.";
constexpr uint8_t NoCurrentField = 0xFF;

// Makes the context's computed field the one on the form (labels, colours, row 5, values).
void ApplyComputedField(const SettingsContext& c, uint8_t oldField) {
    if (oldField == loan::CfBalance) c.ClearBalanceLabels();
    // The old quantity becomes an input again: its label back in the label colours (no field is
    // the current one while a menu is open).
    loan::HighlightFieldLabel(oldField, NoCurrentField, c.ComputedField);
    PaintLabelAs(c.ComputedField, loan::FormColours.AttrComputed);
    ShowComputedFieldName(c.ComputedField);
    c.NoSolution = 0;
    loan::ShowLoanFields(c.Loan, c.DurationInPayments);
    if (c.ComputedField == loan::CfBalance) {
        c.ShowBalanceLabels();
        loan::ShowBalancePaymentNumber(c.BalancePaymentNumber);
        loan::ShowBalance(c.BalanceAtPayment);
    }
    loan::ShowFileKeysLine(c.NoSolution);
}

}  // namespace

void ChooseComputedField(const SettingsContext& context, uint8_t hint) {
    PickList list;
    list.Title = " Computed field ";
    list.Prompt = ComputedFieldPrompt;
    list.NoRoomText = NoRoomText;
    list.HintTopic = hint;
    for (uint8_t code : ChoiceCodes) list.Entries.push_back(loan::ComputedFieldName(code));
    int chosen = RunPickList(list, IndexOfCode(context.ComputedField), context);
    if (chosen < 0 || ChoiceCodes[chosen] == context.ComputedField) return;
    uint8_t oldField = context.ComputedField;
    context.ComputedField = ChoiceCodes[chosen];
    ApplyComputedField(context, oldField);
}

void ToggleDurationUnit(const SettingsContext& context, uint8_t) {
    LoanRecord& loan = context.Loan;
    const uint8_t computedField = context.ComputedField;
    uint8_t& durationInPayments = context.DurationInPayments;
    int16_t count = loan.PaymentCount;
    int perYear = loan.PaymentsPerYear == 0 ? 1 : loan.PaymentsPerYear;
    const bool computed = computedField == loan::CfDuration;
    if (durationInPayments != 0 && computed && count % perYear != 0) {
        // The calculation would put it back at once: a computed count is shown in payments when it
        // is no whole number of years.
        screen::ShowMessage("Stays in payments: the computed " + screen::CountText(count, "payment") +
                            (count == 1 ? " is" : " are") + " no whole number of years.");
        context.KeepMessage = 1;
        return;
    }
    durationInPayments = durationInPayments != 0 ? 0 : 1;
    std::string message = durationInPayments != 0 ? "The duration is now entered in payments."
                                                  : "The duration is now entered in years.";
    if (durationInPayments == 0) {
        // Years hold whole years only: a count in between goes to the nearest year, and says so.
        int years = calc::NearestWholeYears(count, perYear);
        if (years * perYear != count && !computed) {
            message = screen::CountText(count, "payment") + (count == 1 ? " is" : " are") + " now " +
                      screen::CountText(years, "year") + " (" + screen::CountText(years * perYear, "payment") + ").";
            loan.PaymentCount = int16_t(years * perYear);
            context.NoteLoanChanged();
        }
        loan.DurationYears = years;
        context.SkipCalculation = 0;
    }
    uint8_t recheck = 0;
    loan::ShowDuration(recheck, loan.DurationYears, loan.PaymentCount, loan.PaymentsPerYear, durationInPayments);
    screen::ShowMessage(message);
    context.KeepMessage = 1;
}

namespace {
constexpr int SmallBoxColumn = 25, SmallBoxRow = 10, SmallBoxHeight = 3;
// The symbol fills the two cells before each amount, with no space of its own after it.
constexpr char CurrencyPrompt[] = "At most 2 characters, right before each amount: $ shows $100, EU shows EU100.";
constexpr char LoanDateLabel[] = "Loan date:";
constexpr uint8_t LoanDateWidth = 11;

// A box of one field over the form: its label, then the text edited in place at fieldColumn.
struct SmallBox {
    int Width;
    const char* Label;
    int FieldColumn;
};

// Opens the box; false (and said) when the rows under it cannot be kept.
bool OpenSmallBox(const SmallBox& box, uint8_t& keepMessage) {
    uint16_t status = 0;
    screen::SaveRows(SmallBoxRow, SmallBoxRow + SmallBoxHeight, status);
    if (!SavedOrReported(status, NoRoomText, keepMessage)) return false;
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(SmallBoxColumn, SmallBoxRow, SmallBoxHeight, box.Width, palette.AttrDialog,
                          palette.AttrDialog);
    screen::WriteAt(SmallBoxColumn + 2, SmallBoxRow + 1, palette.AttrDialog, box.Label);
    return true;
}

// Edits the text in the box; true when it was accepted (Enter, Tab or Down).
bool EditInSmallBox(const SmallBox& box, iolib::FieldText& text, uint8_t width) {
    uint8_t hotKey = 0, exitCode = 0;
    iolib::EditText(uint8_t(box.FieldColumn), SmallBoxRow + 1, text, width, hotKey, exitCode);
    return exitCode == iolib::ExitAccept || exitCode == iolib::ExitTab || exitCode == iolib::ExitDown;
}

void CloseSmallBox() {
    screen::RestoreScreen();
    screen::ShowMessage("");
}

// Why the loan cannot have this loan date (its odd first period would not open at the date of
// first payment), or "".
std::string LoanDateProblem(const SettingsContext& context, uint16_t month, uint16_t day, uint16_t year) {
    loan::LoanRecord terms = context.Loan;
    terms.LoanMonth = month;
    terms.LoanDay = day;
    terms.LoanYear = year;
    return OddPeriodProblem(terms, context.Extension.Conventions);
}

}  // namespace

bool TypingReplacesIsOn() { return iolib::IOLib.TypingReplaces; }

void ToggleTypingReplaces(const SettingsContext& context, uint8_t) {
    bool& replaces = iolib::IOLib.TypingReplaces;
    replaces = !replaces;
    screen::ShowMessage(replaces ? "Typing now replaces the whole value of a field."
                                 : "Typing now changes the value at the cursor (Ctrl+Y clears a field).");
    context.KeepMessage = 1;
}

void EditCurrencySymbol(const SettingsContext& context, uint8_t) {
    LoanRecord& loan = context.Loan;
    const SmallBox box{30, "Currency symbol:", SmallBoxColumn + 20};
    if (!OpenSmallBox(box, context.KeepMessage)) return;
    iolib::FieldText text;
    text.Set(loan.CurrencySymbol.Str());
    screen::ShowMessage(CurrencyPrompt);
    const bool accepted = EditInSmallBox(box, text, 2);
    CloseSmallBox();
    if (!accepted) return;
    // Right-aligned in its two cells, like the default " $": a shorter symbol overwrites both.
    std::string symbol(text.Str().substr(0, 2));
    symbol.insert(0, 2 - std::min<size_t>(symbol.size(), 2), ' ');
    if (symbol == loan.CurrencySymbol.Str()) return;
    loan.CurrencySymbol = loan::PString<2>{};
    loan.CurrencySymbol.Set(symbol);
    // The symbol typed is the loan's currency now: a longer one it carried from a file goes.
    context.Extension.Currency = loan::CurrencyStyle{};
    loan::ShowCurrencySymbols(loan.CurrencySymbol.Str());
    context.NoteLoanChanged();
}

void EditLoanDate(const SettingsContext& context, uint8_t) {
    LoanRecord& loan = context.Loan;
    const SmallBox box{int(std::strlen(LoanDateLabel)) + LoanDateWidth + 6, LoanDateLabel,
                       SmallBoxColumn + 3 + int(std::strlen(LoanDateLabel))};
    if (!OpenSmallBox(box, context.KeepMessage)) return;
    const std::string shown = calc::FormatDate(loan.LoanMonth, loan.LoanDay, loan.LoanYear, loan.DateFormat, 0);
    iolib::FieldText text;
    text.Set(shown);
    screen::ShowMessage("The day the loan is made; the odd first period counts from it (" +
                        DatePattern(loan.DateFormat) + ").");
    uint16_t month = 0, day = 0, year = 0;
    bool changed = false;
    while (!changed && EditInSmallBox(box, text, LoanDateWidth)) {
        const std::string typed = screen::TrimmedText(text.Str());
        if (typed == shown) break;
        std::string problem = ParseDate(typed, loan.DateFormat, month, day, year);
        if (problem.empty()) problem = LoanDateProblem(context, month, day, year);
        changed = problem.empty();
        if (!changed) screen::ShowError(problem);
    }
    CloseSmallBox();
    if (!changed) return;
    loan.LoanMonth = month;
    loan.LoanDay = day;
    loan.LoanYear = year;
    context.NoteLoanChanged();
    context.SkipCalculation = 0;
    screen::ShowMessage("The loan date is now " + calc::FormatDate(month, day, year, loan.DateFormat, 0) +
                        "; the date of first payment stays as it was.");
    context.KeepMessage = 1;
}

void ChooseDateFormat(const SettingsContext& context, uint8_t) {
    LoanRecord& loan = context.Loan;
    uint16_t format = loan.DateFormat;
    SelectDateFormat(ListColumn, ListRow, format, context.ShowHint);
    if (format == uint16_t(loan.DateFormat)) return;
    loan.DateFormat = format;
    loan::ShowDateFormatLabel(format);
    loan::ShowFirstPaymentDate(loan);
    context.NoteLoanChanged();
}

}  // namespace kestryn::settings
