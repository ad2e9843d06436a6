#pragma once
// The bottom row: prompts on the message line, errors (with a beep) on the error line. Both are
// the same row, so the later one replaces the earlier one.
#include <string_view>

namespace kestryn::screen {

// A prompt centred on the message line; an empty text returns the row to the background.
void ShowMessage(std::string_view text);
// An error centred on the error line, then the warning beep.
void ShowError(std::string_view text);

}  // namespace kestryn::screen
