#pragma once
// The Settings entries that change how the loan is shown and typed: the computed field, the unit
// of the duration, the date format, the currency symbol, the loan date, and typing that replaces
// a value.
#include <cstdint>

#include "settings/settings_entry.h"

namespace kestryn::settings {

// The pick list of the six computed quantities. A new choice updates the labels, their colours,
// row 5 and every value, and clears NO SOLUTION.
void ChooseComputedField(const SettingsContext& context, uint8_t hint);
// Switches the duration between years and payments. A count that is not a whole number of years
// stays in payments (with a message) unless the duration itself is computed.
void ToggleDurationUnit(const SettingsContext& context, uint8_t hint);
// The date-format pick list; the date label and the date are redrawn.
void ChooseDateFormat(const SettingsContext& context, uint8_t hint);
// A small dialog that edits the currency symbol (at most 2 characters). A symbol typed there
// replaces the wider currency (up to 4 characters, before or after) a loan file may have carried.
void EditCurrencySymbol(const SettingsContext& context, uint8_t hint);
// A small dialog that shows the loan date and edits it, in the date format; a date the odd first
// period cannot start from is refused with the reason. The date of first payment stays.
void EditLoanDate(const SettingsContext& context, uint8_t hint);
// Switches between typing over a value (overwrite or insert at the cursor) and typing that
// replaces the whole value, for the rest of the run, and says which is on.
void ToggleTypingReplaces(const SettingsContext& context, uint8_t hint);
bool TypingReplacesIsOn();

inline constexpr SettingsEntry ComputedFieldSetting{"~C~omputed field...", "Choose the quantity KESTRYN works out",
                                                    ComputedFieldHint, ChooseComputedField};
inline constexpr SettingsEntry DurationUnitSetting{"~D~uration in years or payments",
                                                   "Switch the duration between years and payments", 0,
                                                   ToggleDurationUnit};
inline constexpr SettingsEntry DateFormatSetting{"Date ~f~ormat...", "How dates are shown and typed", DateFormatHint,
                                                 ChooseDateFormat};
inline constexpr SettingsEntry CurrencySymbolSetting{"Currency ~s~ymbol...", "The text shown before money amounts", 0,
                                                     EditCurrencySymbol};
inline constexpr SettingsEntry LoanDateSetting{"~L~oan date...",
                                               "The day the loan is made: the odd first period counts from it", 0,
                                               EditLoanDate};
inline constexpr SettingsEntry TypingReplacesSetting{
    "~T~yping replaces the value", "On or off: the first key typed in a field clears it, until KESTRYN ends", 0,
    ToggleTypingReplaces, TypingReplacesIsOn};

}  // namespace kestryn::settings
