#pragma once
// The schedule as a CSV file (loan/schedule_csv.h), written through a temporary file so that a
// failed export leaves any old file intact.
#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::screens {

// The File menu's export of the schedule with the plan's extras: asks for the file name (proposed
// from the loan file's name), asks before replacing a file, writes it and reports the outcome on
// the message line.
void ExportScheduleCsv(const loan::LoanRecord& loan, const loan::PString<80>& loanFileName,
                       const loan::ExtraPaymentPlan& plan = {});

}  // namespace kestryn::screens
