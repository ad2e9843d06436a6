#include "screens/schedule_csv.h"

#include "calc/extra_payments.h"
#include "loan/schedule_csv.h"
#include "screen/conversions.h"
#include "screens/amortization_table.h"
#include "screens/export_file.h"

namespace kestryn::screens {
namespace {

constexpr char CsvExtension[] = ".CSV";
constexpr char DefaultCsvName[] = "SCHEDULE.CSV";
constexpr char CsvTitle[] = "Export schedule as CSV";
constexpr char CsvHint[] = "Enter the file name; .CSV is added when no extension is given";

}  // namespace

void ExportScheduleCsv(const loan::LoanRecord& loan, const loan::PString<80>& loanFileName,
                       const loan::ExtraPaymentPlan& plan) {
    const loan::LoanExtension& extension = loan::LoanGlobals.Extension;
    calc::Schedule schedule;
    calc::BuildScheduleWithExtras(loan, extension.Conventions, extension.RateChanges, plan, schedule);
    if (schedule.Stopped != calc::ScheduleStop::None) {
        ShowScheduleStop(schedule);
        return;
    }
    // The costs of the home, when it has monthly ones.
    loan::LoanExtension withPlan = extension;
    withPlan.Extras = plan;
    const calc::HomeCostFigures figures = calc::ComputeHomeCosts(loan, withPlan);
    const bool home = extension.Home.HasMonthlyCosts() && figures.Problem.empty();
    ExportText({CsvTitle, CsvHint, CsvExtension, DefaultCsvName, "CSV file"}, loanFileName,
               loan::ScheduleCsvText(loan, plan, extension.RateChanges, schedule, home ? &figures : nullptr,
                                     extension.Numbers),
               "The schedule (" + screen::CountText(long(schedule.Rows.size()), "payment") + ") is in ");
}

}  // namespace kestryn::screens
