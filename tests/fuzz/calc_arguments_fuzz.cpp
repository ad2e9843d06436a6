// kestryn-calc's command line from any bytes (arguments split at NUL bytes): it either names what
// is wrong, in a message of bounded length, or the request runs and its answer is written. Loan
// files are left out: the loan-file target reads those, and a fuzzer must not write files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/calc_output.h"
#include "cli/calc_request.h"
#include "cli/run_request.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace kestryn::cli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kestryn::fuzz::QuietEngine engine;
    std::vector<std::string> words{"kestryn-calc"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    CalcRequest request;
    std::string problem = ParseArguments(int(argv.size()), argv.data(), request);
    if (problem.empty()) problem = CheckRequest(request);
    if (!problem.empty()) {
        kestryn::fuzz::CheckMessage(problem);
        return 0;
    }
    request.LoadPath.clear();
    request.SavePath.clear();
    request.ComparePath.clear();
    CalcResult result;
    problem = RunRequest(request, engine.Today, result);
    if (!problem.empty()) {
        kestryn::fuzz::CheckMessage(problem);
        return 0;
    }
    std::string json;
    ResultJson(result, "", json);
    kestryn::fuzz::CheckJsonObject(json);
    std::string text = ResultText(result);
    if (text.empty()) std::abort();
    if (request.Schedule == ScheduleFormat::Csv) WriteScheduleCsv(result, engine.Sink);
    if (request.Schedule == ScheduleFormat::Json) WriteScheduleJson(result, engine.Sink);
    return 0;
}
