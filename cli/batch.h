#pragma once
// kestryn-calc --batch: one JSON object per input line, one result object per output line.
namespace kestryn::cli {

// Reads every line of the file descriptor in and answers each on out, in order; blank lines are
// skipped. A line that cannot run gives {"error": "..."} and the run goes on. Every answer held is
// written before the input is waited for, so the program can serve as a co-process.
void RunBatch(int in, int out);

}  // namespace kestryn::cli
