#pragma once
// The schedule as a CSV file (loan/schedule_csv.h), written through a temporary file so that a
// failed export leaves any old file intact.
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/schedule.h"
#include "loan/loan_file.h"

namespace kestryn::screens {

// Writes text to path through a temporary file and a rename (loan::ReplaceFileContents); false
// with report saying why when it failed.
bool WriteTextFile(const std::string& path, const std::string& text, loan::LoanFileReport& report);

// The File menu's export of the schedule with the plan's extras: asks for the file name (proposed
// from the loan file's name), asks before replacing a file, writes it and reports the outcome on
// the message line.
void ExportScheduleCsv(const loan::LoanRecord& loan, const loan::PString<80>& loanFileName,
                       const loan::ExtraPaymentPlan& plan = {});

}  // namespace kestryn::screens
