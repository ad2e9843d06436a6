#pragma once
// Whole numbers read back from their texts.
#include <cstdint>
#include <string_view>

namespace kestryn::screen {

// Reads a whole number (spaces read as 0, "$" for hexadecimal); on a bad text or a value
// outside the 16-bit range it returns 0 and shows the position of the fault on the error line.
int16_t IVal_Str(std::string_view text);

}  // namespace kestryn::screen
