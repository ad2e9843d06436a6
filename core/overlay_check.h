#pragma once
// Before each screen the program checks that the overlay file can still be reached; when it
// cannot, a dialog explains the problem and offers Continue or Quit.
#include <cstdint>

namespace kestryn::core {

// True when the screen routines can be reached: the overlay manager started, and the module is in
// expanded memory or its file opens at the path it was loaded from. code := the DOS error code of
// the step that failed, 0 when the check did not touch the file.
bool OverlayFileAvailable(uint16_t& code);

// The Continue/Quit dialog for an overlay file that cannot be reached: status 8 = continue,
// 9 = quit. Without memory for the screen copy, the same choice on the error line.
void ReportOverlayFileMissing(uint16_t code, uint8_t& status);

// The two push buttons on row 20; focus 1 = Continue, 0 = Quit.
void DrawContinueQuitButtons(uint8_t& focus);
void ShowContinueQuitFocus(uint8_t focus);
void ToggleContinueQuit(uint8_t& focus);
// Animate a press of a button with the mouse; the result is "C" or "Q".
char PressContinueButton(uint8_t& focus);
char PressQuitButton(uint8_t& focus);
// Turns a left click (status 24) into a key ("C", "Q", 0) or a status (9 close mark, 25 ignored).
void HandleContinueQuitClick(char& key, uint8_t& status, uint8_t& focus);

}  // namespace kestryn::core
