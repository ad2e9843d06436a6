#pragma once
// The Settings entries of the loan's payment conventions: payments at the end or the start of
// each period, how often the interest compounds, and an odd first period. A change is kept with
// the loan (its extension block), said on the message line and followed by a calculation.
#include <string>

#include "base/loan_record.h"
#include "settings/settings_entry.h"

namespace kestryn::settings {

void ChoosePaymentTiming(const SettingsContext& context, uint8_t hint);
void ChooseCompounding(const SettingsContext& context, uint8_t hint);
void ChooseOddPeriod(const SettingsContext& context, uint8_t hint);

inline constexpr SettingsEntry PaymentsDueSetting{"~P~ayments due...",
                                                  "Payments at the end or at the start of each period",
                                                  PaymentsDueHint, ChoosePaymentTiming};
inline constexpr SettingsEntry CompoundingSetting{
    "~R~ate compounding...", "How often the interest compounds: with the payments or on its own", CompoundingHint,
    ChooseCompounding};
inline constexpr SettingsEntry OddPeriodSetting{"~O~dd first period...",
                                                "Interest of a first period longer or shorter than the others",
                                                OddPeriodHint, ChooseOddPeriod};

// Why the loan's terms cannot have these conventions (an odd first period that would not open at
// the date of first payment), as a sentence; "" when they can.
std::string OddPeriodProblem(const loan::LoanRecord& terms, const loan::PaymentConventions& conventions);

}  // namespace kestryn::settings
