#include "loan/default_loan.h"

#include "calc/calculation_step.h"
#include "calc/dates.h"

namespace kestryn::loan {

void SetDefaultLoan(LoanRecord& loan, const calc::CalendarDate& today) {
    loan.Signature.Set("KESTRYN");
    loan.ProgramVersion = calc::ToReal6(ProgramVersionNumber);
    for (calc::Real6* amount : {&loan.AmountFinanced, &loan.LoanPrincipal, &loan.AdditionalCosts, &loan.LoanPoints,
                                &loan.PointsAmount, &loan.DeferredPrincipal, &loan.DeferredInterest, &loan.AnnualRate,
                                &loan.Payment})
        *amount = calc::Real6{};
    loan.PaymentDecimals = loan.PrincipalDecimals = loan.CostsDecimals = 0;
    loan.RateDecimals = loan.PointsDecimals = loan.DeferredDecimals = 0;
    loan.DurationYears = 1;
    loan.PaymentCount = 1;
    loan.PaymentsPerYear = 12;
    calc::SetPeriodicRate(loan, PaymentConventions{});
    loan.LoanCompany = PString<80>{};
    loan.Borrower = PString<80>{};
    loan.Comment = PString<80>{};
    calc::SetLoanDates(loan, today);
    loan.CurrencySymbol = PString<2>{};
    loan.CurrencySymbol.Set(" $");
    loan.DateFormat = 1;
}

}  // namespace kestryn::loan
