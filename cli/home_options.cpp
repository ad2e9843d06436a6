#include "cli/home_options.h"

#include <tuple>

#include "calc/hint_text.h"
#include "calc/real_support.h"

namespace kestryn::cli {

namespace {

int64_t CentsOf(calc::Extended amount) { return calc::WholeCents(amount); }

void SetCents(int64_t& field, const std::optional<calc::Extended>& value) {
    if (value) field = CentsOf(*value);
}

// The down payment in cents of a home's value.
int64_t DownPaymentCents(const loan::HomeCosts& home) {
    if (!home.DownInPercent) return home.DownPayment;
    return (home.HomeValueCents * home.DownPayment * 2 + loan::MaxDownPaymentMilli) / (2 * loan::MaxDownPaymentMilli);
}

}  // namespace

std::string ApplyHomeOptions(const CalcRequest& request, loan::LoanState& state) {
    loan::HomeCosts& home = state.Extension.Home;
    SetCents(home.HomeValueCents, request.HomeValue);
    if (request.DownPayment) {
        home.DownInPercent = request.DownInPercent;
        home.DownPayment = request.DownInPercent ? int64_t(*request.DownPayment) : CentsOf(*request.DownPayment);
    }
    SetCents(home.PropertyTaxCents, request.PropertyTax);
    SetCents(home.InsuranceCents, request.Insurance);
    SetCents(home.DuesCents, request.Hoa);
    if (request.MortgageInsuranceMilli) home.InsuranceRateMilli = *request.MortgageInsuranceMilli;
    if (request.InsuranceEnds) {
        home.InsuranceEnds = *request.InsuranceEnds;
        home.InsurancePayments = request.InsurancePayments;
    }
    // Affordability finds the home's value, and checks the rest itself.
    if (request.AsksAffordability()) return "";
    std::string problem = calc::HomeCostsLoanProblem(state.Loan, home);
    if (!problem.empty()) return "the home costs cannot be kept: " + problem;
    if (!request.HomeValue || request.ComputedField == loan::CfPrincipal) return "";
    const int64_t principal = home.HomeValueCents - DownPaymentCents(home);
    if (request.Principal && CentsOf(*request.Principal) != principal) {
        return "--principal differs from --home-value less the down payment (" +
               calc::MoneyText(calc::Extended(principal) / 100) + ")";
    }
    state.Loan.LoanPrincipal = calc::ToReal6(calc::Extended(principal) / 100);
    state.Loan.PrincipalDecimals = 2;
    return "";
}

std::string SolveAffordablePrincipal(const CalcRequest& request, loan::LoanState& state, CalcResult& result) {
    if (!request.AsksAffordability()) return "";
    calc::AffordabilityLimits limits;
    if (request.HousingBudget) limits.BudgetCents = CentsOf(*request.HousingBudget);
    if (request.Income) limits.IncomeCents = CentsOf(*request.Income);
    if (request.Debts) limits.DebtsCents = CentsOf(*request.Debts);
    if (request.RatiosMilli) std::tie(limits.HousingRatioMilli, limits.TotalRatioMilli) = *request.RatiosMilli;
    const calc::Affordability answer = calc::SolveAffordable(state.Loan, state.Extension, limits);
    if (!answer.Problem.empty()) return "no principal is affordable: " + answer.Problem;
    state.Loan.LoanPrincipal = calc::ToReal6(calc::Extended(answer.MaxPrincipalCents) / 100);
    state.Loan.PrincipalDecimals = 2;
    state.Extension.Home.HomeValueCents = answer.MaxPriceCents;
    state.ComputedField = loan::CfPayment;
    result.Affordable = answer;
    return "";
}

std::string AddHomeResults(const loan::LoanExtension& extension, CalcResult& result) {
    result.Home = extension.Home;
    if (extension.Home.IsDefault() || result.NoSolution != 0) return "";
    loan::LoanExtension solved = extension;
    solved.Extras = result.Plan;
    calc::HomeCostFigures figures = calc::ComputeHomeCosts(result.Loan, solved);
    if (!figures.Problem.empty()) return "no home costs: " + figures.Problem;
    result.HomeFigures = figures;
    return "";
}

}  // namespace kestryn::cli
