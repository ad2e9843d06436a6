#include "screens/no_room.h"


#include "core/dispatch_state.h"
#include "settings/dialog_area.h"

namespace kestryn::screens {

void ReportNoRoom(std::string_view text) { settings::ReportNoRoom(text, core::Dispatch.KeepMessage); }

bool SavedOrReported(uint16_t saveStatus, std::string_view noRoomText) {
    return settings::SavedOrReported(saveStatus, noRoomText, core::Dispatch.KeepMessage);
}

}  // namespace kestryn::screens
