#pragma once
// The status row at the top of the screen: the help line (F1=HELP, the prefix indicator,
// F10=Menu, INSERT/OVERWRITE, ESC=QUIT) and the CAPS, NUM and SCROLL lock indicators.
#include <cstdint>

namespace kestryn::iolib {

// Redraws columns 64-80 when the keyboard flag byte changed since the last call; force first
// forgets the last byte.
void RefreshLockIndicators(bool force);
// Draws the help line items, INSERT or OVERWRITE lit by the argument; sets HelpLineShown.
void DrawHelpLine(bool insert);
// Blanks the whole row, then the help line and the lock indicators.
void DrawStatusRow();
// Flips InsertMode and shows it at once.
void ToggleInsertMode();
// The common start of the numeric and text editors: status row, cursor on the field, hot keys.
void BeginField(uint8_t column, uint8_t row, uint8_t width, uint8_t hotKeyRequest);
// A left click on the status row at this column: acts like the key the clicked item names.
void HelpLineClick(uint8_t column, uint8_t& key, uint8_t& exitCode);

// The prefix indicator at columns 9-11 ("^Q " or "^J " while a prefix command waits).
void ShowPrefixIndicator(const char* indicator);
void ClearPrefixIndicator();

// The help line alone when it is shown, else the whole status row.
void DrawHelpLineOrStatusRow();

}  // namespace kestryn::iolib
