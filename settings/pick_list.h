#pragma once
// A framed list of numbered choices over the form: a digit, the arrows and Enter, or a click pick
// one; Escape or a click outside closes it without a choice.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_entry.h"

namespace kestryn::settings {

struct PickList {
    int Column = 24, Row = 7, Width = 32;  // the box; one row per entry between its frame rows
    const char* Title = "";                // on the top frame, e.g. " Computed field "
    const char* Prompt = "";               // on the message line while the list is open
    const char* NoRoomText = "";           // when the rows under the list cannot be saved
    std::vector<std::string> Entries;      // shown as " 1) entry"
    uint8_t HintTopic = 0;                 // what F1 shows
};

// The index chosen, or -1 when the list was closed without a choice or could not open (said
// with the list's NoRoomText, kept for the next prompt). F1 shows the list's hint.
int RunPickList(const PickList& list, int current, const SettingsContext& context);

}  // namespace kestryn::settings
