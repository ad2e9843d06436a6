#pragma once
// Dates as the user types them, in the loan's date format.
#include <cstdint>
#include <string>

namespace kestryn::settings {

// Reads a date typed in the date format (the month also by its name); the problem is "" when it
// is a real date from 1900 to 2199, and then month, day and year are set.
std::string ParseDate(const std::string& text, uint16_t format, uint16_t& month, uint16_t& day, uint16_t& year);
// How a date is typed in the format: "MM/DD/YYYY", "DD-Mon-YYYY" or "DD.MM.YYYY".
std::string DatePattern(uint16_t format);

}  // namespace kestryn::settings
