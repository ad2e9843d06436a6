#include "cli/batch.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/calc_output.h"
#include "cli/calc_request.h"
#include "cli/json_text.h"
#include "cli/run_request.h"

namespace kestryn::cli {

namespace {

// A loan needs a few hundred characters; anything far longer is refused rather than held.
constexpr size_t LongestLine = 65536;

std::string AnswerLine(const std::string& line) {
    std::vector<JsonMember> members;
    std::string problem;
    if (!ParseFlatObject(line, members, problem)) return ErrorJson(problem);
    CalcRequest request;
    for (const JsonMember& member : members) {
        problem = SetOption(request, member.Key, member.Value, OptionSource::BatchLine);
        if (!problem.empty()) return ErrorJson(problem);
    }
    problem = CheckRequest(request);
    if (!problem.empty()) return ErrorJson(problem);
    CalcResult result;
    problem = RunRequest(request, result);
    return problem.empty() ? ResultJson(result) : ErrorJson(problem);
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The next line without its line end; false at the end of the input. A line longer than
// LongestLine is read to its end but kept empty, with tooLong set.
bool ReadLine(std::FILE* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < LongestLine) {
            line += char(c);
        } else {
            tooLong = true;
        }
    }
    return any;
}

}  // namespace

void RunBatch(std::FILE* in, std::FILE* out) {
    std::string line;
    bool tooLong = false;
    while (ReadLine(in, line, tooLong)) {
        if (!tooLong && IsBlank(line)) continue;
        std::string answer = tooLong ? ErrorJson("the line is longer than 65536 characters") : AnswerLine(line);
        answer += "\n";
        std::fputs(answer.c_str(), out);
    }
    std::fflush(out);
}

}  // namespace kestryn::cli
