#include "cli/loan_plan.h"

#include <algorithm>

#include "calc/real_support.h"
#include "cli/loan_arguments.h"

namespace kestryn::cli {

namespace {

int64_t CentsOf(calc::Extended amount) { return calc::Cents(amount); }

std::string CompareWith(const CalcRequest& request, CalcResult& result) {
    loan::LoanRecord other{};
    loan::LoanExtension otherExtension;
    loan::LoanFileReport report;
    ReadLoanArgument(request.ComparePath, other, otherExtension, report);
    if (report.Status != loan::LoanFileStatus::Ok) return report.Problem;
    const std::string problem = calc::ComparisonProblem(other);
    if (!problem.empty()) return request.ComparePath + " cannot be compared: " + problem;
    CalcResult::Comparison compared;
    compared.File = request.ComparePath;
    compared.RefinanceAt = request.RefinanceAt.value_or(0);
    // After the last payment nothing is owed, so nothing can be refinanced.
    const int32_t lastRefinance = std::max(0, int32_t(result.Loan.PaymentCount) - 1);
    if (compared.RefinanceAt > lastRefinance) {
        return "--refinance-at " + std::to_string(compared.RefinanceAt) + " lies beyond the last payment but one (" +
               std::to_string(lastRefinance) + ")";
    }
    compared.This =
        calc::FiguresOf(result.Loan, loan::LoanExtension{result.Plan, result.Conventions, {}, result.RateChanges, {}});
    compared.Other = calc::FiguresOf(other, otherExtension);
    compared.Even = calc::RefinanceBreakEven(result.Loan, result.Conventions, other, otherExtension.Conventions,
                                             compared.RefinanceAt);
    result.Compared = compared;
    return "";
}

}  // namespace

std::string ApplyPlanOptions(const CalcRequest& request, loan::ExtraPaymentPlan& plan) {
    if (request.Extra) plan.ExtraCents = CentsOf(*request.Extra);
    if (request.ExtraFrom) plan.FromPayment = *request.ExtraFrom;
    if (request.ExtraTo) plan.ToPayment = *request.ExtraTo;
    for (const auto& [amount, number] : request.Lumps) plan.Lumps.push_back({CentsOf(amount), number});
    std::string problem = loan::ExtraPlanProblem(plan);
    return problem.empty() ? "" : "the extra-payment plan cannot be kept: " + problem;
}

std::string ApplyRateChangeOptions(const CalcRequest& request, loan::RateChangePlan& changes) {
    if (request.OnRateChange) changes.Rule = *request.OnRateChange;
    changes.Changes.insert(changes.Changes.end(), request.RateChanges.begin(), request.RateChanges.end());
    std::stable_sort(changes.Changes.begin(), changes.Changes.end(),
                     [](const loan::RateChange& a, const loan::RateChange& b) { return a.FromPayment < b.FromPayment; });
    std::string problem = loan::RateChangesProblem(changes);
    return problem.empty() ? "" : "the rate changes cannot be kept: " + problem;
}

std::string RateChangeSolveProblem(const CalcRequest& request, const loan::RateChangePlan& changes) {
    if (changes.Changes.empty()) return "";
    if (request.SolveExtra) return "--solve extra cannot be solved with rate changes";
    if (request.ComputedField == loan::CfBalance) return "--solve balance cannot be solved with rate changes";
    if (request.ComputedField == loan::CfDeferredPrincipal) return "--solve deferred cannot be solved with rate changes";
    return "";
}

// The schedule with the rate changes: the payment after each, the interest and the payoff.
std::string AddRateChangeResults(CalcResult& result) {
    if (result.RateChanges.Changes.empty()) return "";
    const std::string problem = calc::RateChangesLoanProblem(result.RateChanges, result.Loan);
    if (!problem.empty()) return "the rate changes cannot be kept: " + problem;
    const calc::RateChangeSummary summary =
        calc::SummarizeRateChanges(result.Loan, result.Conventions, result.RateChanges, result.Plan);
    if (summary.Stopped == calc::ScheduleStop::None) result.ChangeSummary = summary;
    else result.ChangesProblem = calc::ScheduleStopText(summary.Stopped, summary.StoppedAt);
    return "";
}

std::string AddPlanResults(const CalcRequest& request, CalcResult& result) {
    if (result.NoSolution != 0) return "";
    const std::string past = calc::PlanPastLastPayment(result.Plan, result.Loan.PaymentCount);
    if (!past.empty()) return "the extra-payment plan cannot be kept: " + past;
    const std::string changes = AddRateChangeResults(result);
    if (!changes.empty()) return changes;
    result.SolvedExtra = request.SolveExtra;
    result.TargetPayments = request.TargetPayments.value_or(0);
    if (request.SolveExtra) {
        const calc::ExtraSolution solution =
            calc::SolveExtraPayment(result.Loan, result.Conventions, result.Plan, *request.TargetPayments);
        result.ExtraProblem = solution.Problem;
        if (solution.Problem.empty()) result.Plan.ExtraCents = solution.ExtraCents;
    }
    if (result.Plan.PaysExtra() && result.ExtraProblem.empty()) {
        const calc::ExtraPlanSummary summary =
            calc::SummarizeExtraPlan(result.Loan, result.Conventions, result.RateChanges, result.Plan);
        // What a plan saves is told of whole schedules only.
        if (summary.Stopped == calc::ScheduleStop::None) result.PlanSummary = summary;
        else result.ExtraProblem = "no summary of the plan: " + calc::ScheduleStopText(summary.Stopped, summary.StoppedAt);
    }
    if (calc::HasFinancedCosts(result.Loan)) result.AprWithCosts = calc::AprWithCosts(result.Loan, result.Conventions);
    return request.ComparePath.empty() ? "" : CompareWith(request, result);
}

}  // namespace kestryn::cli
