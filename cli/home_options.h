#pragma once
// kestryn-calc's home costs: the options set on the loan's home costs (the principal from the
// home's value less the down payment), the affordability solve, and the figures of the answer.
#include <string>

#include "base/loan_record.h"
#include "cli/calc_request.h"
#include "cli/run_request.h"

namespace kestryn::cli {

// Sets the request's home costs on the loan; with --home-value (and no principal to solve) the
// principal is the value less the down payment. "" or what is wrong.
std::string ApplyHomeOptions(const CalcRequest& request, loan::LoanState& state);
// For --solve principal with a budget or an income: the largest principal within the limits
// becomes the loan's, the price it buys the home's value, and the payment is solved on it.
// "" or why no principal fits.
std::string SolveAffordablePrincipal(const CalcRequest& request, loan::LoanState& state, CalcResult& result);
// The home-cost figures of a solved loan that has home costs; "" or why there are none.
std::string AddHomeResults(const loan::LoanExtension& extension, CalcResult& result);

}  // namespace kestryn::cli
