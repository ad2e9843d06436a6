#include "screens/schedule_csv.h"

#include <filesystem>
#include <span>

#include "calc/extra_payments.h"
#include "core/dispatch_state.h"
#include "loan/loan_file.h"
#include "loan/schedule_csv.h"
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
        if (!WriteTextFile(name, loan::ScheduleCsvText(loan, plan, schedule), report)) {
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
