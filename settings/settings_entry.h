#pragma once
// One entry of the Settings menu: each settings dialog exports its row, and the Settings pull-down
// and what its entries do are built from the rows (settings/settings_table.h). A dialog runs on a
// context that holds what it uses of the program above it: the loan with the form's state, the
// dispatch loop's flags and the screens it hands on to.
#include <cstdint>

#include "base/loan_record.h"
#include "settings/comparison_settings.h"
#include "settings/dialog_area.h"

namespace kestryn::settings {

// The hints of the settings dialogs (F1 there; F1 in the hint opens the help page).
enum SettingsHint : uint8_t {
    DateFormatHint = 2,
    PrincipalIncrementHint = 30,
    AprIncrementHint = 33,
    ComputedFieldHint = 41,
    PaymentsDueHint = 42,
    CompoundingHint = 43,
    OddPeriodHint = 44,
    NumberFormatHint = 45,
};

struct SettingsContext {
    loan::LoanRecord& Loan;
    loan::LoanExtension& Extension;
    uint8_t& ComputedField;
    uint8_t& DurationInPayments;
    calc::Real6& BalanceAtPayment;
    int16_t& BalancePaymentNumber;
    ComparisonSettingsRecord& ComparisonSettings;
    // The dispatch loop's: the hot-key request and the key a field ended on, a message that stays
    // up for the next prompt, a calculation to run, and the NO SOLUTION flag.
    uint8_t& LastKey;
    uint8_t& KeepMessage;
    uint8_t& SkipCalculation;
    uint8_t& NoSolution;
    // The screens': the hint of a topic, the note that the loan has unsaved changes, the comparison
    // table, and the balance's two labels drawn or blanked.
    ShowHintRoutine ShowHint;
    void (*NoteLoanChanged)();
    void (*ShowComparisons)(const loan::LoanRecord& loanCopy, ComparisonSettingsRecord& settings, int32_t first,
                            int32_t second);
    void (*ShowBalanceLabels)();
    void (*ClearBalanceLabels)();
};

struct SettingsEntry {
    const char* Text;          // its hot letter between tildes: "Date ~f~ormat..."
    const char* Description;   // on the message line while the entry is selected
    uint8_t Hint;              // what F1 in the dialog shows, and through it the help page (0: none)
    void (*Run)(const SettingsContext& context, uint8_t hint);
    bool (*IsOn)() = nullptr;  // a setting switched on and off: the entry ends in ": on" or ": off"
};

}  // namespace kestryn::settings
