#pragma once
// Runs one request the way the program does: the amount financed from principal, costs and
// points, then the calculation step for the computed field.
#include <cstdint>
#include <string>

#include "cli/calc_request.h"
#include "loan/loan_record.h"

namespace kestryn::cli {

// The loan and the loan's globals after the calculation.
struct CalcResult {
    loan::LoanRecord Loan{};
    uint8_t ComputedField = 0;
    uint8_t DurationInPayments = 0;
    int16_t BalancePaymentNumber = 1;
    calc::Real6 BalanceAtPayment{};
    uint8_t NoSolution = 0;
    std::string HintText;
};

// "" when the request ran (a CALC ERROR is a result too), else what stopped it: a loan file that
// cannot be read or written, a payment number beyond the loan, or a deferred principal beyond the
// amount financed.
std::string RunRequest(const CalcRequest& request, CalcResult& result);

}  // namespace kestryn::cli
