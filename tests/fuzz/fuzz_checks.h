#pragma once
// What the kestryn-calc fuzz targets check of every answer, and the engine set up as
// kestryn-calc sets it up.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/dates.h"
#include "cli/json_text.h"

namespace kestryn::fuzz {

// The date kestryn-calc is given as today (a fixed one: the runs repeat) and a sink for schedules.
struct QuietEngine {
    calc::CalendarDate Today{2026, 12, 20};
    std::FILE* Sink = std::fopen("/dev/null", "w");
    QuietEngine() {
        if (Sink == nullptr) std::abort();
    }
};

// A message names what is wrong in a line a terminal shows whole: however long the input, the
// message stays short.
inline void CheckMessage(const std::string& message) {
    if (message.empty() || message.size() > 200) std::abort();
}

// One flat JSON object, as the batch's own reader reads it.
inline void CheckJsonObject(const std::string& line) {
    std::vector<cli::JsonMember> members;
    std::string error;
    if (!cli::ParseFlatObject(line, members, error) || members.empty()) std::abort();
}

}  // namespace kestryn::fuzz
