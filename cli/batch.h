#pragma once
// kestryn-calc --batch: one JSON object per input line, one result object per output line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/dates.h"
#include "cli/json_text.h"

namespace kestryn::cli {

// A loan needs a few hundred characters; anything far longer is refused rather than held.
inline constexpr size_t LongestBatchLine = 65536;
inline constexpr std::string_view LineTooLongProblem = "the line is longer than 65536 characters";
// Writes all of text to fd, through interruptions; false when it cannot, with errno set.
bool WriteAll(int fd, std::string_view text);
// What to tell the user when the answers could not be written (error is an errno).
std::string OutputProblem(int error);
// What to tell the user when the requests could not be read (a folder, a closed input).
std::string InputProblem(int error);
// Blank lines (spaces, tabs, a carriage return) get no answer.
bool IsBlankLine(std::string_view line);

// Answers lines of input one at a time, keeping its working room from line to line; a loan
// without dates of its own is dated Today.
struct LineAnswerer {
    calc::CalendarDate Today;
    std::vector<JsonMember> Members;
    // Adds the answer to one line (without its line end) and a line end to answers; a blank line
    // gets none, a line longer than LongestBatchLine (tooLong) the error that says so.
    void Answer(std::string_view line, bool tooLong, std::string& answers);
};

// Reads every line of the file descriptor in and answers each on out, in order; blank lines are
// skipped. A line that cannot run gives {"error": "..."} and the run goes on. Every answer held is
// written before the input is waited for, so the program can serve as a co-process. "" when every
// answer was written, else the reason it stopped: output that could not be written (a full disk)
// or input that could not be read (after the answers to the lines read before).
std::string RunBatch(int in, int out, const calc::CalendarDate& today);

}  // namespace kestryn::cli
