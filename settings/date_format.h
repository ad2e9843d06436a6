#pragma once
// The pick list of the three date formats: 1) MM/DD/YY, 2) DD-Mon-YY, 3) DD.MM.YY.
#include <cstdint>

#include "settings/dialog_area.h"

namespace kestryn::settings {

// (column, row): the top left cell of the list. format: the code chosen with Enter, a digit or a
// click; unchanged after Escape or a click outside the list. F1 shows the list's hint with showHint.
void SelectDateFormat(uint8_t column, uint8_t row, uint16_t& format, ShowHintRoutine showHint);

}  // namespace kestryn::settings
