#pragma once
// Numbers to their screen texts and back.
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/real6.h"

namespace kestryn::screen {

// Right-aligned in width characters (width above 10 counts as 10); never cut.
std::string IntToText(int16_t value, uint8_t width);
std::string WordToText(uint16_t value, uint8_t width);
// Fixed point with up to 11 decimals, rounded half away from zero, right-aligned, at most 20
// characters.
std::string RealToText(const calc::Real6& value, uint8_t width, uint8_t decimals);
// Reads a whole number (spaces read as 0, "$" for hexadecimal); on a bad text or a value
// outside the 16-bit range it returns 0 and shows the position of the fault on the error line.
int16_t IVal_Str(std::string_view text);

}  // namespace kestryn::screen
