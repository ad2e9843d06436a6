#pragma once
// The screen rows a dialog covers, saved before it draws; the hint routine a dialog's F1 calls.
#include <cstdint>
#include <string_view>

namespace kestryn::settings {

inline constexpr char NoMemoryToContinue[] = "Not enough RAM available to continue, press ESC to continue";

// Saves rows top to bottom and returns true. When there is no memory for them, shows the text on
// the error line, waits for Escape, leaves a blank grey message line and returns false: the
// dialog does not open.
bool SaveDialogRows(uint8_t top, uint8_t bottom, std::string_view noMemoryText = NoMemoryToContinue);

// A dialog whose rows could not be saved (saveStatus not 0) does not open: it says so with the text
// on the error line, kept there for the next prompt. True when the rows were saved.
bool SavedOrReported(uint16_t saveStatus, std::string_view noRoomText, uint8_t& keepMessage);
void ReportNoRoom(std::string_view text, uint8_t& keepMessage);

// Shows the hint of a topic (the caller's hint screen, given to the dialog).
using ShowHintRoutine = void (*)(uint8_t topic);

}  // namespace kestryn::settings
