#pragma once
// Hints: a few lines about the field or dialog at hand, in a box over the form; F1 there opens
// the full help page on the same subject.
#include <cstdint>

#include "settings/settings_entry.h"

namespace kestryn::screens {

// The hint topics in use (the field states' topics, the main menu's, the settings dialogs' from
// settings/settings_entry.h).
enum HintTopic : uint8_t {
    HintDateFormat = settings::DateFormatHint,
    HintLoanCompany = 4,
    HintBorrower = 5,
    HintComment = 6,
    HintSchedule = 7,
    HintPrincipal = 8,
    HintRate = 9,
    HintDuration = 10,
    HintPayment = 11,          // also the date of first payment and loading
    HintBalanceNumber = 13,
    HintDeferred = 22,
    HintCosts = 23,
    HintPoints = 24,
    HintPrincipalIncrement = settings::PrincipalIncrementHint,
    HintAprIncrement = settings::AprIncrementHint,
    HintMenu = 40,
    HintComputedField = settings::ComputedFieldHint,
    HintPaymentsDue = settings::PaymentsDueHint,
    HintCompounding = settings::CompoundingHint,
    HintOddPeriod = settings::OddPeriodHint,
    HintNumberFormat = settings::NumberFormatHint,
};

// The screen routine: shows the topic's hint and returns when it is closed.
void ShowHint(uint8_t topic);
// The hint's lines (at most HintLines, each at most HintWidth characters); empty for an unknown
// topic.
constexpr int HintLines = 6;
constexpr int HintWidth = 60;
struct HintText {
    const char* Title;
    const char* Lines[HintLines];
};
const HintText* FindHint(uint8_t topic);
// The help page F1 in the topic's hint opens (0: none).
uint8_t HintHelpTopic(uint8_t topic);

}  // namespace kestryn::screens
