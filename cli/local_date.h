#pragma once
// kestryn-calc has no terminal: today's date is the local one, read once when it starts.
#include "calc/dates.h"

namespace kestryn::cli {

calc::CalendarDate LocalToday();

}  // namespace kestryn::cli
