#pragma once
// Runs one request the way the program does: the amount financed from principal, costs and
// points, then the calculation step for the computed field.
#include <cstdint>
#include <optional>
#include <string>

#include "base/loan_record.h"
#include "calc/accelerated_biweekly.h"
#include "calc/apr_with_costs.h"
#include "calc/dates.h"
#include "calc/extra_payments.h"
#include "calc/home_costs.h"
#include "calc/loan_comparison.h"
#include "calc/loan_disclosure.h"
#include "calc/rate_changes.h"
#include "cli/calc_request.h"

namespace kestryn::cli {

// The loan and the state of its fields after the calculation.
struct CalcResult {
    loan::LoanRecord Loan{};
    uint8_t ComputedField = 0;
    uint8_t DurationInPayments = 0;
    int16_t BalancePaymentNumber = 1;
    calc::Real6 BalanceAtPayment{};
    uint8_t NoSolution = 0;
    std::string HintText;
    // Beyond the record, each only when asked for or when the loan has it.
    bool SolvedExtra = false;
    int32_t TargetPayments = 0;                            // of --solve extra
    loan::ExtraPaymentPlan Plan;
    std::optional<calc::ExtraPlanSummary> PlanSummary;     // a plan is in force
    std::string ExtraProblem;                              // --solve extra found no extra, or the plan has no summary
    std::optional<calc::AprWithCostsResult> AprWithCosts;  // costs or points are financed
    struct Comparison {
        std::string File;
        calc::LoanFigures This, Other;
        int32_t RefinanceAt = 0;
        calc::BreakEven Even;
    };
    std::optional<Comparison> Compared;                    // --compare
    loan::PaymentConventions Conventions;
    loan::CurrencyStyle Currency;   // beside the record's symbol
    base::NumberFormat Numbers = base::NumberFormat::PointDecimal;  // of the text and CSV output
    // --disclosure (or --check-apr) of the loan, or the answer of --solve apr-stream (StreamOnly:
    // no loan then).
    bool StreamOnly = false;
    std::optional<calc::Disclosure> Disclosure;
    std::optional<calc::AprToleranceCheck> AprCheck;  // --check-apr
    loan::HomeCosts Home;
    std::optional<calc::HomeCostFigures> HomeFigures;     // the loan has home costs
    std::optional<calc::Affordability> Affordable;        // --solve principal with a budget or an income
    loan::RateChangePlan RateChanges;
    std::optional<calc::RateChangeSummary> ChangeSummary;  // the loan's payment changes as it runs
    std::string ChangesProblem;                            // its schedule with the changes stopped
    bool AcceleratedBiweekly = false;
    std::optional<calc::BiweeklySummary> Biweekly;         // ... and its figures
};

// "" when the request ran (for --solve apr-stream: when its stream has an APR) (a CALC ERROR is a result too), else what stopped it: a loan file that
// cannot be read or written, a payment number beyond the loan, or a deferred principal beyond the
// amount financed, or a --first-payment whose last payment would fall after the year 9999. A loan
// without dates of its own is dated today.
std::string RunRequest(const CalcRequest& request, const calc::CalendarDate& today, CalcResult& result);

}  // namespace kestryn::cli
