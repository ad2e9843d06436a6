#pragma once
// kestryn-calc --batch --jobs N: the same answers from N worker processes, in input order.
#include "calc/dates.h"

namespace kestryn::cli {

// The number of cores this process may run on (for --jobs 0).
int UsableCores();
// Answers every line of in on out as RunBatch does, the lines shared among jobs worker processes;
// the answers keep the order of the lines. 0 when it ran to the end, else 2 (with the reason on
// standard error) when the workers could not be started, one ended early or the input could not
// be read. A loan without dates of its own is dated today.
int RunBatchJobs(int in, int out, int jobs, const calc::CalendarDate& today);

}  // namespace kestryn::cli
