#pragma once
// The hand-checkable mortgage of the extra-payment, APR-with-costs and comparison tests.
#include "engine_fixture.h"

namespace kestryn::calc {

// 200,000.00 at 6.5 % over 360 monthly payments of 1,264.14, the first on 15 February 2027; no
// costs, no points.
inline loan::LoanRecord Mortgage() {
    loan::LoanRecord loan{};
    loan.Signature.Set("KESTRYN");
    loan.LoanPrincipal = loan.AmountFinanced = R(200000);
    loan.PrincipalDecimals = 2;
    loan.Payment = R(1264.14L);
    loan.PaymentDecimals = 2;
    loan.AnnualRate = R(6.5L);
    loan.RateDecimals = 1;
    loan.PaymentsPerYear = 12;
    loan.PaymentCount = 360;
    loan.DurationYears = 30;
    loan.LoanMonth = 1;
    loan.LoanDay = 15;
    loan.LoanYear = 2027;
    loan.FirstPaymentMonth = 2;
    loan.FirstPaymentDay = 15;
    loan.FirstPaymentYear = 2027;
    loan.PaymentDay = 15;
    loan.CurrencySymbol.Set(" $");
    loan.DateFormat = 1;
    return loan;
}

}  // namespace kestryn::calc
