#pragma once
// The help pages drawn into the help window: the line-editor topics of the input library and one
// page per field and dialog, written for someone who does not know the terms.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace kestryn::screens {

// The help window's text area: rows 8-22, columns 7-74.
constexpr int HelpTextRows = 15;
constexpr int HelpTextWidth = 68;

// The help pages by name. A page's topic, the byte ShowHelpText is given, is its place in this list
// counted from 13, so that the input library's own pages (topics 13 to 16) come first.
inline constexpr std::string_view HelpPageNames[] = {
    "Ctrl+Q commands", "Ctrl+J hot keys", "Line edit keys", "Keyboard and mouse",
    "NO SOLUTION", "About", "Amortization table", "Chart", "Comparison table", "Extra payments",
    "Compare with a loan file", "Home costs", "Disclosure",
    "Date format", "Loan company", "Borrower", "Comment", "Payment schedule", "Loan principal",
    "Annual percentage rate", "Duration", "Payment", "Balance", "Deferred principal",
    "Additional loan costs", "Loan points", "Principal increment", "APR increment", "The menu",
    "Computed field", "Payments due", "Rate compounding", "Odd first period", "Rate changes", "Interest-only and holidays",
    "What can I afford",
    "Number format",
};
inline constexpr uint8_t FirstHelpTopic = 13;

// The topic of the page of that name; a name without a page does not compile.
consteval uint8_t HelpTopic(std::string_view name) {
    for (size_t i = 0; i < std::size(HelpPageNames); ++i)
        if (HelpPageNames[i] == name) return uint8_t(FirstHelpTopic + i);
    throw "no help page of that name";
}

// The screen routine: writes the topic's text into the help window's text area.
void ShowHelpText(uint8_t topic);
// The topic's lines (nullptr-terminated), or nullptr for a topic without a page.
const char* const* HelpPage(uint8_t topic);

}  // namespace kestryn::screens
