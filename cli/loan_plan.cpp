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
    const auto byPayment = [](const auto& a, const auto& b) { return a.FromPayment < b.FromPayment; };
    changes.Changes.insert(changes.Changes.end(), request.RateChanges.begin(), request.RateChanges.end());
    std::stable_sort(changes.Changes.begin(), changes.Changes.end(), byPayment);
    if (request.Adjustable) changes.Adjustable = *request.Adjustable;
    if (request.InterestOnly) changes.InterestOnlyPayments = *request.InterestOnly;
    changes.Holidays.insert(changes.Holidays.end(), request.Holidays.begin(), request.Holidays.end());
    std::stable_sort(changes.Holidays.begin(), changes.Holidays.end(), byPayment);
    if (request.Recast) changes.Recast = *request.Recast;
    std::string problem = loan::RateChangesProblem(changes);
    return problem.empty() ? "" : "the terms that change the payment cannot be kept: " + problem;
}

std::string RateChangeSolveProblem(const CalcRequest& request, const loan::RateChangePlan& changes) {
    if (!changes.Varies()) return "";
    const std::string with = std::string(" cannot be solved with ") + calc::ChangingTermsName(changes);
    if (request.SolveExtra) return "--solve extra" + with;
    if (request.ComputedField == loan::CfBalance) return "--solve balance" + with;
    if (request.ComputedField == loan::CfDeferredPrincipal) return "--solve deferred" + with;
    return "";
}

// The schedule with the changing terms: the payment after each change, the highest, the interest
// and the payoff.
std::string AddRateChangeResults(CalcResult& result) {
    if (!result.RateChanges.Varies()) return "";
    const std::string problem = calc::RateChangesLoanProblem(result.RateChanges, result.Loan, result.Plan);
    if (!problem.empty()) return "the terms that change the payment cannot be kept: " + problem;
    const calc::RateChangeSummary summary =
        calc::SummarizeRateChanges(result.Loan, result.Conventions, result.RateChanges, result.Plan);
    if (summary.Stopped == calc::ScheduleStop::None) result.ChangeSummary = summary;
    else result.ChangesProblem = calc::ScheduleStopText(summary.Stopped, summary.StoppedAt);
    return "";
}

// Half the monthly payment every two weeks, against the monthly loan.
std::string AddBiweeklyResults(CalcResult& result) {
    if (!result.AcceleratedBiweekly) return "";
    const std::string problem = calc::AcceleratedBiweeklyProblem(
        result.Loan, loan::LoanExtension{result.Plan, result.Conventions, {}, result.RateChanges, {}});
    if (!problem.empty()) return "--accelerated-biweekly: " + problem;
    const calc::BiweeklySummary summary = calc::SummarizeAcceleratedBiweekly(result.Loan, result.Conventions);
    if (summary.Stopped == calc::ScheduleStop::None) result.Biweekly = summary;
    else result.ChangesProblem = calc::ScheduleStopText(summary.Stopped, summary.StoppedAt);
    return "";
}

std::string AddPlanResults(const CalcRequest& request, CalcResult& result) {
    if (result.NoSolution != 0) return "";
    const std::string past = calc::PlanPastLastPayment(result.Plan, result.Loan.PaymentCount);
    if (!past.empty()) return "the extra-payment plan cannot be kept: " + past;
    std::string changes = AddRateChangeResults(result);
    if (changes.empty()) changes = AddBiweeklyResults(result);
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
