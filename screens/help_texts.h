#pragma once
// The help pages drawn into the help window: the line-editor topics of the input library and one
// page per field and dialog, written for someone who does not know the terms.
#include <cstdint>

namespace kestryn::screens {

// The help window's text area: rows 8-22, columns 7-74.
constexpr int HelpTextRows = 15;
constexpr int HelpTextWidth = 68;

// Help pages of the hints: a hint topic plus this offset.
constexpr uint8_t HelpPageOffset = 100;
// The page with what "NO SOLUTION" means and what to do about it.
constexpr uint8_t HelpNoSolution = 99;
// "About KESTRYN".
constexpr uint8_t HelpAbout = 98;
// The keys of the amortization table and of the comparison table.
constexpr uint8_t HelpTable = 97;
constexpr uint8_t HelpComparisons = 96;
// The extra-payments dialog and the comparison with a loan file.
constexpr uint8_t HelpExtraPayments = 95;
constexpr uint8_t HelpLoanComparison = 94;
// The chart of the amortization table.
constexpr uint8_t HelpChart = 93;
// The home-costs dialog.
constexpr uint8_t HelpHomeCosts = 92;
// Table > Disclosure.
constexpr uint8_t HelpDisclosure = 91;

// The screen routine: writes the topic's text into the help window's text area.
void ShowHelpText(uint8_t topic);
// The topic's lines (nullptr-terminated), or nullptr for a topic without a page.
const char* const* HelpPage(uint8_t topic);

}  // namespace kestryn::screens
