#pragma once
// Numbers to their screen texts (the way back is screen/text_to_number.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real6.h"

namespace kestryn::screen {

// The text with blanks before it to fill width characters; never cut.
std::string RightAligned(std::string text, int width);
// Right-aligned in width characters (width above 10 counts as 10); never cut.
std::string IntToText(int16_t value, uint8_t width);
std::string WordToText(uint16_t value, uint8_t width);
// A count with its noun: "1 payment", "12 payments".
std::string CountText(long count, std::string_view noun);
// Fixed point with up to 11 decimals, rounded half away from zero, right-aligned, at most 20
// characters.
std::string RealToText(const calc::Real6& value, uint8_t width, uint8_t decimals);
// A figure of long double with a fixed number of decimals, rounded as printf rounds; a figure
// that rounds to zero has no sign ("0.0000", never "-0.0000").
std::string FixedText(long double value, int decimals);
// A decimal text ("-1234567.5") with "," between the thousands of its whole part.
std::string GroupedThousands(std::string text);
// The text without the blanks around it.
std::string TrimmedText(std::string_view text);

}  // namespace kestryn::screen
