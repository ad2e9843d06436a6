#include "calc/apr_with_costs.h"

#include "calc/apr_solver.h"
#include "calc/real_support.h"

namespace kestryn::calc {

bool HasFinancedCosts(const loan::LoanRecord& loan) {
    return Cents(ToExtended(loan.AdditionalCosts)) != 0 || Cents(ToExtended(loan.PointsAmount)) != 0;
}

AprWithCostsResult AprWithCosts(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions) {
    const RateSearch search = SearchAnnualRate(loan.Payment, loan.LoanPrincipal, loan.DeferredPrincipal,
                                               loan.PaymentCount, loan.PaymentsPerYear, TermsOf(loan, conventions));
    AprWithCostsResult result;
    result.Found = search.End == RateSearchEnd::Found;
    if (result.Found) {
        result.AnnualRate = search.AnnualRate;
        result.Decimals = search.Decimals;
    }
    return result;
}

}  // namespace kestryn::calc
