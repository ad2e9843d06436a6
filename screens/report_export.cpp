#include "screens/report_export.h"

#include "core/dispatch_state.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screens/export_file.h"

namespace kestryn::screens {

void ExportLoanReport(const loan::ReportInput& input, const loan::PString<80>& loanFileName) {
    const loan::Report report = loan::MakeLoanReport(input);
    if (!report.Stop.empty()) {
        screen::ShowError(report.Stop);
        core::Dispatch.KeepMessage = 1;
        return;
    }
    ExportText({"Export report", "Enter the file name; .html is added when no extension is given", ".html",
                "REPORT.html", "report"},
               loanFileName, report.Html,
               "The report (" + screen::CountText(report.Payments, "payment") + ") is in ");
}

}  // namespace kestryn::screens
