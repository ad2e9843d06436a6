#include "cli/local_date_console.h"

namespace kestryn::cli {

void LocalDateConsole::Today(int& year, int& month, int& day) {
    // A batch asks for every line: the date is worked out again only when the second has changed.
    const std::time_t now = std::time(nullptr);
    if (!Known || now != TakenAt) {
        std::tm local{};
        localtime_r(&now, &local);
        Known = true;
        TakenAt = now;
        Year = local.tm_year + 1900;
        Month = local.tm_mon + 1;
        Day = local.tm_mday;
    }
    year = Year;
    month = Month;
    day = Day;
}

}  // namespace kestryn::cli
