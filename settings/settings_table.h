#pragma once
// The Settings menu: one row for each entry, in the menu's order. The pull-down, its hot letters,
// the messages of its entries and what they run all come from here.
#include <array>

#include "settings/comparison_increments.h"
#include "settings/loan_display_settings.h"
#include "settings/number_format_setting.h"
#include "settings/payment_conventions_settings.h"
#include "settings/settings_entry.h"

namespace kestryn::settings {

inline constexpr std::array SettingsTable{
    ComputedFieldSetting, DurationUnitSetting, DateFormatSetting, NumberFormatSetting,   CurrencySymbolSetting,
    ComparisonIncrementsSetting, PaymentsDueSetting, CompoundingSetting, OddPeriodSetting, LoanDateSetting,
    TypingReplacesSetting,
};

}  // namespace kestryn::settings
