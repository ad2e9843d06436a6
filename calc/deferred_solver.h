#pragma once
// How much of the amount financed must be deferred so that the entered payment supports the
// entered principal, found by bisection over the deferred principal.
#include "base/loan_record.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

inline constexpr char ComputingDeferredMessage[] = "Computing Deferred Principal . . .";

// Replaces the loan by the working copy of the last trial; DeferredDecimals := 2. The search
// ends like the rate search (calc/apr_solver.h); a trial principal beyond the limit reports
// through the context, and the loan then keeps its own amounts. Under the loan's terms; returns the
// number of bisection steps taken.
int SolveDeferredPrincipal(loan::LoanRecord& loan, const ConventionTerms& terms, SolveContext& context);

}  // namespace kestryn::calc
