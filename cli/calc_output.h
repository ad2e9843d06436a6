#pragma once
// What kestryn-calc prints: the result as text or as one JSON object, and the amortization
// schedule as CSV or JSON.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/run_request.h"

namespace kestryn::cli {

std::string ResultText(const CalcResult& result);
// Appends one line (without its end): the record's fields by name and the computed field's globals.
// A request's "id" (its JSON text) comes first when there is one. Every member of an answer, and
// every batch option, is described in doc/kestryn-calc.schema.json.
void ResultJson(const CalcResult& result, std::string_view id, std::string& out);
// Appends {"error": "..."}, for a batch line that could not run, after the "id" as above.
void ErrorJson(std::string_view problem, std::string_view id, std::string& out);

// The schedule of the result's loan under its conventions with its plan's extras, written to out
// row by row (an extras column only when there is a plan), then its totals; a schedule that
// stops early (the loan never amortizes, or a payment falls after 9999) ends with the statement
// instead, which is returned. The CSV is the program's export (loan/schedule_csv.h).
std::string WriteScheduleCsv(const CalcResult& result, std::FILE* out);
std::string WriteScheduleJson(const CalcResult& result, std::FILE* out);

}  // namespace kestryn::cli
