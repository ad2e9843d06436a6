#pragma once
// What kestryn-calc adds to a solved loan: the extra-payment plan of the options (and the solved
// extra), what the plan saves, the APR with costs, and the comparison with another loan file.
#include <string>

#include "cli/calc_request.h"
#include "cli/run_request.h"
#include "base/loan_extension.h"

namespace kestryn::cli {

// The plan options on top of the plan the loan already has; "" or why the plan cannot be.
std::string ApplyPlanOptions(const CalcRequest& request, loan::ExtraPaymentPlan& plan);

// Fills the plan's results in after the calculation; "" or why the compared file cannot be read.
std::string AddPlanResults(const CalcRequest& request, CalcResult& result);

}  // namespace kestryn::cli
