// Main states 9 and 10: the duration of the loan, and the payment number of the balance with its
// labels.
#include <algorithm>
#include <functional>

#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "loan/form_colours.h"
#include "loan/form_layout.h"
#include "loan/main_form.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/video.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"

namespace kestryn::screens {

namespace {

constexpr const loan::LoanField& DurationField = loan::FieldOf(loan::FieldDuration);
constexpr const loan::LoanField& BalanceNumberField = loan::FieldOf(loan::FieldBalanceNumber);
constexpr int MostPayments = int(DurationField.Limit.Units);
constexpr auto MostPaymentsText = loan::GroupedText(DurationField.Limit);
constexpr FieldPlace DurationPlace = PlaceOf(DurationField);
constexpr FieldPlace BalanceNumberPlace = PlaceOf(BalanceNumberField);

// Label places of computed field 14: the number's label starts with its hot letter.
constexpr int BalanceNumberLabelColumn = BalanceNumberField.Highlight.HotCol;
constexpr int BalanceNumberLabelRow = BalanceNumberField.Highlight.Row;
constexpr int BalanceValueLabelColumn = 30;
constexpr int BalanceValueLabelRow = 17;

// What a key other than a digit hears in each count field: a point or a comma would otherwise be
// dropped without a word, and 2.5 years become 25.
constexpr char YearsRefusal[] = "Whole years only. For part of a year, Settings > Duration in years or payments.";
constexpr char PaymentsRefusal[] = "Whole payments only: the number of payments takes the digits 0 to 9.";
constexpr char BalanceNumberRefusal[] = "Whole payments only: the payment number takes the digits 0 to 9.";

using WordCheck = std::function<std::string(uint16_t value)>;

// Edits a whole number until it passes its check; Escape puts back the value on entry. A key
// other than a digit is refused with the refusal text.
uint8_t EditCheckedWord(const FieldPlace& place, std::string_view prompt, std::string_view refusal,
                        const WordCheck& check, uint16_t& value, uint8_t& hotKey) {
    const uint16_t entryValue = value;
    bool skipOnce = false;
    uint8_t exitCode = iolib::ExitNone;
    for (;;) {
        ShowFieldPrompt(prompt, skipOnce, value != 0);
        hotKey = iolib::HotKeyRequest;
        iolib::EditWord(place.Column, place.Row, value, place.Width, hotKey, exitCode, refusal);
        if (exitCode == iolib::ExitEscape) {
            value = entryValue;
            WriteFieldText(place, screen::WordToText(value, 1));
            break;
        }
        const std::string problem = check(value);
        if (problem.empty()) {
            KeepRefusalSaid();
            break;
        }
        screen::ShowError(problem);
        skipOnce = true;
    }
    return exitCode;
}

std::string YearsProblem(uint16_t years, int paymentsPerYear) {
    const int mostYears = MostPayments / paymentsPerYear;
    if (years < 1 || years > mostYears) {
        return "The duration must be from 1 to " + std::to_string(mostYears) + " years (at most " +
               std::string(MostPaymentsText.View()) + " payments).";
    }
    return "";
}

std::string PaymentsProblem(uint16_t payments) {
    if (payments < 1 || payments > MostPayments) {
        return "The number of payments must be from 1 to " + std::string(MostPaymentsText.View()) + ".";
    }
    return "";
}

uint16_t NonNegative(int16_t value) { return static_cast<uint16_t>(std::max<int>(value, 0)); }

}  // namespace

void EditDuration(LoanRecord& loan, uint8_t durationInPayments, uint8_t, uint8_t& lastKey, uint8_t& status,
                  uint8_t& skipCalculation, uint8_t&) {
    if (HandOverPendingKey(DurationField.HotKey, lastKey, status)) {
        EndCalculatedFieldScreen(false, status, lastKey, lastKey, status, skipCalculation);
        return;
    }
    const int perYear = std::max<int>(loan.PaymentsPerYear, 1);
    const bool inPayments = durationInPayments != 0;
    uint16_t value = NonNegative(inPayments ? loan.PaymentCount : loan.DurationYears);
    const uint16_t entryValue = value;
    uint8_t hotKey = 0;
    uint8_t exitCode = 0;
    if (inPayments) {
        exitCode = EditCheckedWord(DurationPlace, "Enter the duration of the loan as a number of payments.",
                                   PaymentsRefusal, PaymentsProblem, value, hotKey);
    } else {
        exitCode = EditCheckedWord(DurationPlace, "Enter the duration of the loan in years.", YearsRefusal,
                                   [perYear](uint16_t years) { return YearsProblem(years, perYear); }, value, hotKey);
    }
    const bool changed = value != entryValue;
    if (changed && inPayments) {
        loan.PaymentCount = value;
        loan.DurationYears = std::max<int>(value / perYear, 1);
    } else if (changed) {
        loan.DurationYears = value;
        loan.PaymentCount = value * perYear;
    }
    EndCalculatedFieldScreen(changed, exitCode, hotKey, lastKey, status, skipCalculation);
}

void EditBalancePaymentNumber(int16_t& balancePaymentNumber, int16_t paymentCount, uint8_t& skipCalculation,
                              uint8_t& lastKey, uint8_t& status) {
    if (HandOverPendingKey(BalanceNumberField.HotKey, lastKey, status)) {
        EndCalculatedFieldScreen(false, status, lastKey, lastKey, status, skipCalculation);
        return;
    }
    ShowBalanceLabels();
    loan::HighlightFieldLabel(loan::FieldBalanceNumber, loan::FieldBalanceNumber, loan::CfBalance);
    const uint16_t most = NonNegative(paymentCount);
    const auto check = [most](uint16_t number) {
        if (number <= most) return std::string();
        return "The payment number must be from 0 to " + std::to_string(most) + ", the number of payments.";
    };
    uint16_t value = NonNegative(balancePaymentNumber);
    const uint16_t entryValue = value;
    uint8_t hotKey = 0;
    const uint8_t exitCode = EditCheckedWord(
        BalanceNumberPlace, "Enter the number of payments made; the balance after them is computed.",
        BalanceNumberRefusal, check, value, hotKey);
    const bool changed = value != entryValue;
    if (changed) balancePaymentNumber = static_cast<int16_t>(value);
    EndCalculatedFieldScreen(changed, exitCode, hotKey, lastKey, status, skipCalculation);
}

void ShowBalanceLabels() {
    const loan::FormColourRoles& colours = loan::FormColours;
    screen::WriteAt(BalanceNumberLabelColumn, BalanceNumberLabelRow, colours.AttrLabel, BalanceNumberLabel);
    screen::SetAttrAt(BalanceNumberLabelColumn, BalanceNumberLabelRow, screen::Palette.AttrHotKey, 1);
    screen::WriteAt(BalanceValueLabelColumn, BalanceValueLabelRow, colours.AttrComputed, BalanceValueLabel);
}

void ClearBalanceLabels() {
    const uint8_t attr = loan::FormColours.AttrLabel;
    const int numberEnd = BalanceNumberPlace.Column + BalanceNumberPlace.Width;
    screen::WriteAt(BalanceNumberLabelColumn, BalanceNumberLabelRow, attr,
                    std::string(numberEnd - BalanceNumberLabelColumn, ' '));
    const int balanceEnd = loan::BalanceArea.Col + loan::BalanceArea.Width;
    screen::WriteAt(BalanceValueLabelColumn, BalanceValueLabelRow, attr,
                    std::string(balanceEnd - BalanceValueLabelColumn, ' '));
}

}  // namespace kestryn::screens
