#pragma once
// kestryn-calc --batch: one JSON object per input line, one result object per output line.
#include <cstdio>

namespace kestryn::cli {

// Reads every line of in and answers each on out, in order; blank lines are skipped. A line that
// cannot run gives {"error": "..."} and the run goes on.
void RunBatch(std::FILE* in, std::FILE* out);

}  // namespace kestryn::cli
