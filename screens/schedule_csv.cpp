#include "screens/schedule_csv.h"

#include <filesystem>
#include <span>
#include <vector>

#include "calc/dates.h"
#include "calc/extra_payments.h"
#include "core/dispatch_state.h"
#include "loan/loan_file.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screens/amortization_table.h"
#include "screens/file_name_box.h"

namespace kestryn::screens {
namespace {

namespace fs = std::filesystem;

constexpr char CsvExtension[] = ".CSV";
constexpr char DefaultCsvName[] = "SCHEDULE.CSV";
constexpr char CsvTitle[] = "Export schedule as CSV";
constexpr char CsvHint[] = "Enter the file name; .CSV is added when no extension is given";
constexpr char LineEnd[] = "\r\n";

// One line of the fields of the three parts, in order, separated by commas.
std::string CsvLine(std::initializer_list<std::string> first, const std::vector<std::string>& middle,
                    std::initializer_list<std::string> last) {
    std::string line;
    auto add = [&](const std::string& field) { line += (line.empty() ? "" : ",") + field; };
    for (const std::string& field : first) add(field);
    for (const std::string& field : middle) add(field);
    for (const std::string& field : last) add(field);
    return line + LineEnd;
}

bool HasExtension(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The loan file's name with the CSV extension, or the default name.
std::string ProposedName(const loan::PString<80>& loanFileName) {
    std::string name = loanFileName.Str();
    if (name.empty()) return DefaultCsvName;
    if (HasExtension(name)) name.erase(name.find_last_of('.'));
    return name + CsvExtension;
}

// The box closes after each entry: the problem stays on the error line while it opens again.
void ShowProblem(const std::string& text) {
    screen::ShowError(text);
    core::Dispatch.KeepMessage = 1;
}

// Where the question before replacing a file opens.
constexpr uint8_t ReplaceColumn = 27, ReplaceRow = 8;

}  // namespace

std::string ScheduleCsvText(const loan::LoanRecord& loan, const calc::Schedule& schedule) {
    const bool extras = schedule.Totals.ExtraCents != 0;
    // The extra column, when the schedule has one: after the payment, empty where a line has none.
    auto extra = [&](const std::string& text) { return extras ? std::vector<std::string>{text} : std::vector<std::string>{}; };
    std::string text = CsvLine({"Number", "Date", "Payment"}, extra("Extra"), {"Interest", "Principal", "Balance"});
    for (const calc::ScheduleRow& row : schedule.Rows)
        text += CsvLine({std::to_string(row.Number), calc::FormatDate(row.Month, row.Day, row.Year, loan.DateFormat, 0),
                         CentsText(row.PaymentCents, false)},
                        extra(CentsText(row.ExtraCents, false)),
                        {CentsText(row.InterestCents, false), CentsText(row.PrincipalCents, false),
                         CentsText(row.BalanceCents, false)});
    if (schedule.BalloonCents > 0 && !schedule.Rows.empty())
        text += CsvLine({"Deferred principal", "", CentsText(schedule.BalloonCents, false)}, extra(""), {"", "", ""});
    text += CsvLine({"Totals", "", CentsText(schedule.Totals.PaymentCents, false)},
                    extra(CentsText(schedule.Totals.ExtraCents, false)),
                    {CentsText(schedule.Totals.InterestCents, false), CentsText(schedule.Totals.PrincipalCents, false), ""});
    return text;
}

bool WriteTextFile(const std::string& path, const std::string& text, loan::LoanFileReport& report) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return loan::ReplaceFileContents(path, bytes, report);
}

void ExportScheduleCsv(const loan::LoanRecord& loan, const loan::PString<80>& loanFileName,
                       const loan::ExtraPaymentPlan& plan) {
    calc::Schedule schedule;
    calc::BuildScheduleWithExtras(loan, loan::LoanGlobals.Extension.Conventions, plan, schedule);
    if (schedule.Stopped != calc::ScheduleStop::None) {
        ShowScheduleStop(schedule);
        return;
    }
    std::string name = ProposedName(loanFileName);
    for (;;) {
        if (!AskFileName(CsvTitle, CsvHint, name)) return;
        if (HasFilePart(name) && !HasExtension(name)) name += CsvExtension;
        const std::string problem = SaveNameProblem(name, name, "CSV file");
        if (!problem.empty()) {
            ShowProblem(problem);
            continue;
        }
        std::error_code ignored;
        if (fs::exists(name, ignored) && !ConfirmReplace(ReplaceColumn, ReplaceRow)) continue;
        loan::LoanFileReport report;
        if (!WriteTextFile(name, ScheduleCsvText(loan, schedule), report)) {
            ShowProblem(NotSavedText(report, name));
            continue;
        }
        screen::ShowMessage("The schedule (" + screen::CountText(long(schedule.Rows.size()), "payment") + ") is in " +
                            name);
        core::Dispatch.KeepMessage = 1;
        return;
    }
}

}  // namespace kestryn::screens
