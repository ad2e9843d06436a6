#include "cli/local_date.h"

#include <ctime>

namespace kestryn::cli {

calc::CalendarDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday)};
}

}  // namespace kestryn::cli
