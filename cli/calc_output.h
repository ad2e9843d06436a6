#pragma once
// What kestryn-calc prints: the result as text or as one JSON object, and the amortization
// schedule as CSV or JSON.
#include <cstdio>
#include <string>

#include "cli/run_request.h"

namespace kestryn::cli {

std::string ResultText(const CalcResult& result);
// One line: the record's fields by name and the computed field's globals.
std::string ResultJson(const CalcResult& result);
// {"error": "..."} for a batch line that could not run.
std::string ErrorJson(const std::string& problem);

// The schedule of the loan, row by row, written to out.
void WriteScheduleCsv(const loan::LoanRecord& loan, std::FILE* out);
void WriteScheduleJson(const loan::LoanRecord& loan, std::FILE* out);

}  // namespace kestryn::cli
