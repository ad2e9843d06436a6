#pragma once
// What kestryn-calc adds to a solved loan: the extra-payment plan of the options (and the solved
// extra), the rate changes, what the plan saves, the APR with costs, and the comparison with another loan file.
#include <string>

#include "cli/calc_request.h"
#include "cli/run_request.h"
#include "base/loan_extension.h"

namespace kestryn::cli {

// The plan options on top of the plan the loan already has; "" or why the plan cannot be.
std::string ApplyPlanOptions(const CalcRequest& request, loan::ExtraPaymentPlan& plan);

// The rate-change options on top of the changes the loan already has, in the order of their
// payments; "" or why they cannot be.
std::string ApplyRateChangeOptions(const CalcRequest& request, loan::RateChangePlan& changes);
// Why the request's field cannot be solved with the rate changes ("" when it can: on the initial
// terms).
std::string RateChangeSolveProblem(const CalcRequest& request, const loan::RateChangePlan& changes);

// Fills the plan's results in after the calculation; "" or why the compared file cannot be read.
std::string AddPlanResults(const CalcRequest& request, CalcResult& result);

}  // namespace kestryn::cli
