// kestryn-calc: the loan calculator's engine from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/version.h"
#include "cli/batch.h"
#include "cli/batch_jobs.h"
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

constexpr int ExitSolved = 0;
constexpr int ExitNoSolution = 1;
constexpr int ExitUsage = 2;

constexpr const char Usage[] =
    "Usage: kestryn-calc --solve FIELD [options]\n"
    "  or:  kestryn-calc --batch [--jobs N] < requests.jsonl\n"
    "Solves one field of a loan as the loan calculator kestryn does, or one loan a line.\n"
    "\n"
    "FIELD: payment, principal, payments, apr, deferred, balance, extra or apr-stream\n"
    "\n"
    "  --principal X        loan principal (0 to 10000000)\n"
    "  --costs X            additional loan costs\n"
    "  --points X           loan points, in percent of the principal\n"
    "  --deferred X         deferred principal\n"
    "  --apr X              annual percentage rate, in percent (0 to 99.999)\n"
    "  --per-year N         payments per year: 1, 2, 4, 12, 24, 26 or 52 (default 12)\n"
    "  --years N            duration in years, or\n"
    "  --payments N         duration as a number of payments (default 1 payment)\n"
    "  --payment X          amount of each payment\n"
    "  --balance-at N       payment number for --solve balance (default 1); with an extra plan\n"
    "                       the balance is the schedule's under the plan\n"
    "  --first-payment D    date of first payment, YYYY-MM-DD (default one period from today;\n"
    "                       with --due start, the loan date)\n"
    "  --due end|start      payments at the end (default) or at the start of each period\n"
    "  --compounding M      interest compounded M times a year: 1, 2, 4, 12, 24, 26 or 52,\n"
    "                       or payments: once per payment period (default)\n"
    "  --loan-date D        date of the loan, YYYY-MM-DD; with --first-payment a first period\n"
    "                       longer or shorter than the others bears interest for its own days\n"
    "  --odd-period none|add|capitalise\n"
    "                       that interest paid with the first payment (the default with\n"
    "                       --loan-date) or added to the amount repaid\n"
    "  --day-count actual|30/360|30E/360\n"
    "                       days of the odd period: actual days of a 365-day year (default), or\n"
    "                       30-day months of a 360-day year; 30/360 (US): a 31st counts as the\n"
    "                       30th at the start, and at the end after a 30th or 31st; 30E/360: every\n"
    "                       31st counts as the 30th\n"
    "  --advance X          for --solve apr-stream: the amount advanced\n"
    "  --advance-date D     for --solve apr-stream: the date of the advance, YYYY-MM-DD\n"
    "  --stream AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL\n"
    "                       for --solve apr-stream (repeatable): COUNT payments from the date,\n"
    "                       one every day, week, N weeks, semimonth D1,D2, month, N months or year\n"
    "  --disclosure         add the amount financed, finance charge, total of payments, the US\n"
    "                       (Regulation Z) and EU APRs and the payment summary of the real schedule\n"
    "  --check-apr X        whether the APR X is within the US tolerance of the regulatory one\n"
    "  --home-value V       the home's value (or price); with no --principal the principal is\n"
    "                       the value less the down payment\n"
    "  --down-payment X|P%  the down payment, an amount or a percentage of the value\n"
    "  --property-tax X     property tax a year, paid monthly with the escrow\n"
    "  --insurance X        home insurance a year, paid monthly with the escrow\n"
    "  --hoa X              association dues a month\n"
    "  --mortgage-insurance P\n"
    "                       mortgage insurance, P % a year of the original principal\n"
    "  --mi-ends auto78|request80|N|life\n"
    "                       it ends after the payment that brings the scheduled balance to 78 %\n"
    "                       of the value (default) or to 80 % on request, at the term's midpoint\n"
    "                       at the latest; after N payments; or with the last payment\n"
    "  --housing-budget B   for --solve principal: the largest principal whose total monthly\n"
    "                       payment (with escrow, dues and mortgage insurance) is at most B\n"
    "  --income I           for --solve principal: ... within the lender's ratios of a gross\n"
    "                       monthly income I\n"
    "  --debts D            other monthly debts, with --income\n"
    "  --ratios H/T         the housing and the total ratio in percent (default 28/36)\n"
    "  --currency T         currency of up to 4 characters of any kind (default \" $\"); a blank\n"
    "                       on the amount's side puts a space between\n"
    "  --currency-after     the currency after the amount (\"10.00 kr\") rather than before\n"
    "  --load FILE.KLD      start from a loan file; - reads it from standard input\n"
    "  --save FILE.KLD      write the result to a loan file (.KLD added to a name without an\n"
    "                       extension); - writes it to standard output, the answer to\n"
    "                       standard error\n"
    "  --extra X            an extra paid with every payment, all to principal\n"
    "  --extra-from K       the first payment with the extra (default 1)\n"
    "  --extra-to M         the last payment with the extra (default the last)\n"
    "  --lump X@K           a lump sum X paid with payment K (as often as wanted)\n"
    "  --rate-change R@K    the annual rate R % from payment K on (as often as wanted)\n"
    "  --on-rate-change payment|term\n"
    "                       at a rate change the payment is worked out again over the payments\n"
    "                       left (payment, the default), or kept and the number of payments\n"
    "                       changes (term)\n"
    "  --target-payments N  for --solve extra: the smallest extra that pays off within N\n"
    "                       payments (the payment is solved first)\n"
    "  --compare FILE.KLD   compare the loan with a loan file, and the refinance break-even;\n"
    "                       - reads it from standard input\n"
    "  --refinance-at K     the payment after which the compared loan refinances\n"
    "                       (default 0; at most the last but one)\n"
    "  --schedule csv|json  print the amortization schedule\n"
    "  --report html        print the loan report: one HTML page with the terms, the charts,\n"
    "                       the yearly totals and the schedule, to read and print in a browser\n"
    "  --output FILE        with --report: write it to FILE instead of standard output\n"
    "                       (- is standard output)\n"
    "  --json               print the result as one JSON object\n"
    "  --batch              read one JSON object per line ({\"solve\":\"apr\",\"principal\":10000,...})\n"
    "                       and write one result object per line\n"
    "  --jobs N             with --batch: solve in N processes, answers in input order\n"
    "                       (default 1; 0 for one per core)\n"
    "  --help, -h           this text\n"
    "  --version            the version\n"
    "\n"
    "Long options may be shortened to any beginning no other option shares (--prin for\n"
    "--principal); \"--\" ends the options.\n"
    "\n"
    "Exit status: 0 solved, 1 no solution (CALC ERROR) or a schedule that stops early,\n"
    "2 bad arguments or loan file, output that could not be written or --batch input that\n"
    "could not be read.\n"
    "\n";

// One line that says what is wrong; the whole text is one --help away.
int UsageError(const std::string& problem) {
    std::fprintf(stderr, "kestryn-calc: %s; try --help\n", problem.c_str());
    return ExitUsage;
}

// The answer must have reached standard output: a full disk is an error, not a result.
int Written(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "kestryn-calc: %s\n", OutputProblem(errno).c_str());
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
        std::fputs(Usage, stdout);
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
