#pragma once
// The Yes/No prompt: a framed dialog with two push buttons, or, when the screen under it cannot
// be saved, a one-character answer on the bottom line.
#include <cstdint>
#include <string_view>

namespace kestryn::iolib {

// answer in: the default ("Y"/"y" focuses Yes); out: "Y" or "N", or unchanged after Esc or F1.
// exitCode: 8 answered, 9 Esc or the close mark, 12 F1.
void AskYesNo(uint8_t column, uint8_t row, std::string_view line1, std::string_view line2, uint8_t& answer,
              uint8_t& exitCode);

// The dialog's parts; (column, row) is the box's top-left cell.
void DrawYesButton(uint8_t column, uint8_t row);
void DrawNoButton(uint8_t column, uint8_t row);
void ShowYesNoFocus(uint8_t column, uint8_t row, bool yes);
// Draws the button pushed until the mouse button is released; returns 'Y' or 'N'.
uint8_t PressButton(uint8_t column, uint8_t row, bool yes);

}  // namespace kestryn::iolib
