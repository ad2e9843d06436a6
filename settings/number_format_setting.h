#pragma once
// Settings > Number format: how the form, the tables, the comparisons, the CSV export and the
// report write numbers, and how the number fields take them. Kept with the loan (its extension
// block); the form is shown again in the format chosen.
#include <cstdint>

#include "settings/settings_entry.h"

namespace kestryn::settings {

void ChooseNumberFormat(const SettingsContext& context, uint8_t hint);

inline constexpr SettingsEntry NumberFormatSetting{
    "~N~umber format...", "How numbers are shown and typed: 1,234.56, 1.234,56, 1 234,56 or 1'234.56",
    NumberFormatHint, ChooseNumberFormat};

}  // namespace kestryn::settings
