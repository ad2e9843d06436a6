#include "screens/no_room.h"


#include "core/dispatch_state.h"
#include "screen/message_lines.h"

namespace kestryn::screens {

void ReportNoRoom(std::string_view text) {
    screen::ShowError(text);
    core::Dispatch.KeepMessage = 1;
}

bool SavedOrReported(uint16_t saveStatus, std::string_view noRoomText) {
    if (saveStatus == 0) return true;
    ReportNoRoom(noRoomText);
    return false;
}

}  // namespace kestryn::screens
