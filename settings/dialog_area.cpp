#include "settings/dialog_area.h"

#include "iolib/input_loop.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"

namespace kestryn::settings {

bool SaveDialogRows(uint8_t top, uint8_t bottom, std::string_view noMemoryText) {
    uint16_t status = 0;
    screen::SaveRows(top, bottom, status);
    if (status == 0) return true;
    screen::ShowError(noMemoryText);
    iolib::WaitForEscape();
    screen::ShowMessage(" ");
    return false;
}

void ReportNoRoom(std::string_view text, uint8_t& keepMessage) {
    screen::ShowError(text);
    keepMessage = 1;
}

bool SavedOrReported(uint16_t saveStatus, std::string_view noRoomText, uint8_t& keepMessage) {
    if (saveStatus == 0) return true;
    ReportNoRoom(noRoomText, keepMessage);
    return false;
}

}  // namespace kestryn::settings
