// kestryn-calc: the loan calculator's engine from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/version.h"
#include "cli/batch.h"
#include "cli/batch_jobs.h"
#include "cli/calc_options.h"
#include "cli/calc_output.h"
#include "cli/calc_request.h"
#include "cli/json_text.h"
#include "cli/loan_arguments.h"
#include "cli/local_date.h"
#include "cli/run_request.h"
#include "loan/loan_file.h"
#include "loan/loan_report.h"

namespace {

using namespace kestryn::cli;

// These three values are the exit status that the end of Usage promises, so a change here needs
// the same change in that text.
constexpr int ExitSolved = 0;
constexpr int ExitNoSolution = 1;
constexpr int ExitUsage = 2;

// One line that says what is wrong; the whole text is one --help away.
int UsageError(const std::string& problem) {
    // The problem goes in as an argument and not as the format, so a percent sign in it prints as
    // it stands.
    std::fprintf(stderr, "kestryn-calc: %s; try --help\n", problem.c_str());
    return ExitUsage;
}

// The answer must have reached standard output: a full disk is an error, not a result.
int Written(int status) {
    // Short output may sit in the stdio buffer until this flush, so a failed write can first show
    // here. ferror also catches a write that failed earlier although the last flush went through.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    // errno is read before fprintf runs, since that call may change it.
    std::fprintf(stderr, "kestryn-calc: %s\n", OutputProblem(errno).c_str());
    // A failed output overrides the status passed in: a solved loan whose text was lost ends with
    // 2, not 0.
    return ExitUsage;
}

// The loan report, to the --output file (replaced whole, or left as it was when the write fails)
// or to standard output.
int WriteReport(const CalcRequest& request, const CalcResult& result, FILE* out) {
    kestryn::loan::LoanExtension extension;
    extension.Extras = result.Plan;
    extension.Conventions = result.Conventions;
    extension.Home = result.Home;
    extension.RateChanges = result.RateChanges;
    extension.Numbers = result.Numbers;
    extension.AcceleratedBiweekly = result.AcceleratedBiweekly;
    std::string fileName;
    if (!Utf8ToCp437(request.LoadPath, fileName)) fileName.clear();
    const kestryn::loan::Report report = kestryn::loan::MakeLoanReport(
        {result.Loan, extension, result.ComputedField, result.BalancePaymentNumber, result.BalanceAtPayment, fileName});
    if (!report.Stop.empty()) {
        std::fprintf(stderr, "kestryn-calc: NO SCHEDULE: %s\n", report.Stop.c_str());
        return ExitNoSolution;
    }
    if (request.OutputPath.empty() || request.OutputPath == StandardStreamName) {
        std::fwrite(report.Html.data(), 1, report.Html.size(), out);
        return ExitSolved;
    }
    kestryn::loan::LoanFileReport written;
    if (kestryn::loan::ReplaceFileText(request.OutputPath, report.Html, written)) return ExitSolved;
    std::fprintf(stderr, "kestryn-calc: %s\n", written.Problem.c_str());
    return ExitUsage;
}

int RunSingle(const CalcRequest& request, const kestryn::calc::CalendarDate& today) {
    // A loan file written to standard output leaves the answer to standard error.
    FILE* out = request.SavePath == StandardStreamName ? stderr : stdout;
    CalcResult result;
    std::string problem = RunRequest(request, today, result);
    if (!problem.empty()) {
        std::fprintf(stderr, "kestryn-calc: %s\n", problem.c_str());
        return ExitUsage;
    }
    if (request.Schedule != ScheduleFormat::None || request.Report) {
        if (result.NoSolution != 0) {
            std::fprintf(stderr, "kestryn-calc: NO SOLUTION: %s\n", Cp437ToUtf8(result.HintText).c_str());
            return ExitNoSolution;
        }
        // The schedule says for itself where it stops; a plan without a summary still has one.
        if (result.SolvedExtra && !result.ExtraProblem.empty()) {
            std::fprintf(stderr, "kestryn-calc: NO SOLUTION: %s\n", result.ExtraProblem.c_str());
            return ExitNoSolution;
        }
        if (request.Report) return WriteReport(request, result, out);
        const std::string stop = request.Schedule == ScheduleFormat::Csv
                                     ? WriteScheduleCsv(result, out)
                                     : WriteScheduleJson(result, out);
        if (stop.empty()) return ExitSolved;
        std::fprintf(stderr, "kestryn-calc: NO SCHEDULE: %s\n", stop.c_str());
        return ExitNoSolution;
    }
    std::string text;
    if (request.Json) {
        ResultJson(result, {}, text);
        text += '\n';
    } else {
        text = ResultText(result);
    }
    std::fputs(text.c_str(), out);
    const bool solved = result.NoSolution == 0 && result.ExtraProblem.empty() && result.ChangesProblem.empty();
    return solved ? ExitSolved : ExitNoSolution;
}

}  // namespace

int main(int argc, char** argv) {
    const kestryn::calc::CalendarDate today = LocalToday();
    CalcRequest request;
    std::string problem = ParseArguments(argc, argv, request);
    if (!problem.empty()) return UsageError(problem);
    if (request.Help) {
        std::fputs(UsageText().c_str(), stdout);
        std::fputs(kestryn::FaultReportLine().c_str(), stdout);
        return Written(ExitSolved);
    }
    if (request.Version) {
        std::fputs(kestryn::VersionAnswer("kestryn-calc").c_str(), stdout);
        return Written(ExitSolved);
    }
    if (request.Jobs && !request.Batch) return UsageError("--jobs goes with --batch");
    if (request.Batch) {
        if (request.OptionsBesideJobs != 1) {
            return UsageError("--batch takes its requests from standard input, not from options");
        }
        const int jobs = request.Jobs.value_or(1) == 0 ? UsableCores() : request.Jobs.value_or(1);
        // A closed standard input is refused before any file or pipe can be opened in its place.
        if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
            problem = InputProblem(errno);
        } else if (jobs > 1) {
            return RunBatchJobs(STDIN_FILENO, STDOUT_FILENO, jobs, today);
        } else {
            problem = RunBatch(STDIN_FILENO, STDOUT_FILENO, today);
        }
        if (problem.empty()) return ExitSolved;
        std::fprintf(stderr, "kestryn-calc: %s\n", problem.c_str());
        return ExitUsage;
    }
    problem = CheckRequest(request);
    if (!problem.empty()) return UsageError(problem);
    return Written(RunSingle(request, today));
}
