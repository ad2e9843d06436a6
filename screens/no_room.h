#pragma once
// A screen that cannot save the area it would cover does not open: it says so on the error line,
// and the message stays there through the next prompt.
#include <cstdint>
#include <string_view>

namespace kestryn::screens {

void ReportNoRoom(std::string_view text);
// True when the save reported status 0; otherwise reports the text and returns false.
bool SavedOrReported(uint16_t saveStatus, std::string_view noRoomText);

}  // namespace kestryn::screens
