#include "screens/main_menu_settings.h"

#include <algorithm>
#include <string>

#include "calc/calculation_step.h"
#include "core/dispatch_state.h"
#include "core/navigation.h"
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
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/field_screens.h"
#include "screens/hints.h"
#include "screens/loan_files.h"
#include "screens/no_room.h"
#include "screens/pick_list.h"
#include "settings/date_format.h"

namespace kestryn::screens {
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

}  // namespace

void ApplyComputedField(LoanRecord& loan, uint8_t oldField, uint8_t& computedField, uint8_t& durationInPayments) {
    if (oldField == loan::CfBalance) ClearBalanceLabels();
    // The old quantity becomes an input again: its label back in the label colours.
    loan::HighlightFieldLabel(oldField, core::StateMenu, computedField);
    PaintLabelAs(computedField, loan::FormColours.AttrComputed);
    ShowComputedFieldName(computedField);
    core::Dispatch.NoSolution = 0;
    loan::ShowLoanFields(loan, durationInPayments);
    if (computedField == loan::CfBalance) {
        ShowBalanceLabels();
        loan::ShowBalancePaymentNumber(loan::LoanGlobals.BalancePaymentNumber);
        loan::ShowBalance(loan::LoanGlobals.BalanceAtPayment);
    }
    loan::ShowFileKeysLine(core::Dispatch.NoSolution);
}

void ChooseComputedField(LoanRecord& loan, uint8_t& computedField, uint8_t& durationInPayments) {
    PickList list;
    list.Title = " Computed field ";
    list.Prompt = ComputedFieldPrompt;
    list.NoRoomText = NoRoomText;
    list.HintTopic = HintComputedField;
    for (uint8_t code : ChoiceCodes) list.Entries.push_back(loan::ComputedFieldName(code));
    int chosen = RunPickList(list, IndexOfCode(computedField));
    if (chosen < 0 || ChoiceCodes[chosen] == computedField) return;
    uint8_t oldField = computedField;
    computedField = ChoiceCodes[chosen];
    ApplyComputedField(loan, oldField, computedField, durationInPayments);
}

void ToggleDurationUnit(LoanRecord& loan, uint8_t computedField, uint8_t& durationInPayments) {
    int16_t count = loan.PaymentCount;
    int perYear = loan.PaymentsPerYear == 0 ? 1 : loan.PaymentsPerYear;
    const bool computed = computedField == loan::CfDuration;
    if (durationInPayments != 0 && computed && count % perYear != 0) {
        // The calculation would put it back at once: a computed count is shown in payments when it
        // is no whole number of years.
        screen::ShowMessage("Stays in payments: the computed " + screen::CountText(count, "payment") +
                            (count == 1 ? " is" : " are") + " no whole number of years.");
        core::Dispatch.KeepMessage = 1;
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
            NoteLoanChanged();
        }
        loan.DurationYears = years;
        core::Dispatch.SkipCalculation = 0;
    }
    uint8_t recheck = 0;
    loan::ShowDuration(recheck, loan.DurationYears, loan.PaymentCount, loan.PaymentsPerYear, durationInPayments);
    screen::ShowMessage(message);
    core::Dispatch.KeepMessage = 1;
}

namespace {
constexpr int CurrencyBoxColumn = 25, CurrencyBoxRow = 10, CurrencyBoxWidth = 30, CurrencyBoxHeight = 3;
constexpr int CurrencyFieldColumn = CurrencyBoxColumn + 20;
// The symbol fills the two cells before each amount, with no space of its own after it.
constexpr char CurrencyPrompt[] = "At most 2 characters, right before each amount: $ shows $100, EU shows EU100.";
}  // namespace

void ToggleTypingReplaces() {
    bool& replaces = iolib::IOLib.TypingReplaces;
    replaces = !replaces;
    screen::ShowMessage(replaces ? "Typing now replaces the whole value of a field."
                                 : "Typing now changes the value at the cursor (Ctrl+Y clears a field).");
    core::Dispatch.KeepMessage = 1;
}

void EditCurrencySymbol(LoanRecord& loan) {
    uint16_t status = 0;
    screen::SaveRows(CurrencyBoxRow, CurrencyBoxRow + CurrencyBoxHeight, status);
    if (!SavedOrReported(status, NoRoomText)) return;
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(CurrencyBoxColumn, CurrencyBoxRow, CurrencyBoxHeight, CurrencyBoxWidth, palette.AttrDialog,
                          palette.AttrDialog);
    screen::WriteAt(CurrencyBoxColumn + 2, CurrencyBoxRow + 1, palette.AttrDialog, "Currency symbol:");
    iolib::FieldText text;
    text.Set(loan.CurrencySymbol.Str());
    screen::ShowMessage(CurrencyPrompt);
    uint8_t hotKey = 0, exitCode = 0;
    iolib::EditText(CurrencyFieldColumn, CurrencyBoxRow + 1, text, 2, hotKey, exitCode);
    screen::RestoreScreen();
    screen::ShowMessage("");
    if (exitCode != iolib::ExitAccept && exitCode != iolib::ExitTab && exitCode != iolib::ExitDown) return;
    // Right-aligned in its two cells, like the default " $": a shorter symbol overwrites both.
    std::string symbol(text.Str().substr(0, 2));
    symbol.insert(0, 2 - std::min<size_t>(symbol.size(), 2), ' ');
    if (symbol == loan.CurrencySymbol.Str()) return;
    loan.CurrencySymbol = loan::PString<2>{};
    loan.CurrencySymbol.Set(symbol);
    loan::ShowCurrencySymbols(loan.CurrencySymbol.Str());
    NoteLoanChanged();
}

void ChooseDateFormat(LoanRecord& loan) {
    uint16_t format = loan.DateFormat;
    settings::SelectDateFormat(ListColumn, ListRow, format, ShowHint);
    if (format == uint16_t(loan.DateFormat)) return;
    loan.DateFormat = format;
    loan::ShowDateFormatLabel(format);
    loan::ShowFirstPaymentDate(loan);
    NoteLoanChanged();
}

}  // namespace kestryn::screens
