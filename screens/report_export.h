#pragma once
// File > Export report: the loan report (loan/loan_report.h) written as an HTML file, under a
// name asked for as the CSV export asks for it.
#include "loan/loan_report.h"

namespace kestryn::screens {

// A schedule that stops early makes no report: the error line says why.
void ExportLoanReport(const loan::ReportInput& input, const loan::PString<80>& loanFileName);

}  // namespace kestryn::screens
