#pragma once
// What a lender discloses of a loan or of an advance repaid by payment streams: the amount
// financed, the finance charge, the total of payments, the regulatory APRs and the payment
// schedule in runs of equal payments. From the loan's real schedule: the loan date starts the
// term, the first payment falls where the loan says (an odd first period counts), the last
// payment is what the schedule makes it, and costs and points financed are prepaid finance
// charges, so the amount financed is the principal the borrower receives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/regulatory_apr.h"
#include "calc/schedule.h"

namespace kestryn::calc {

struct Disclosure {
    bool Ok = false;
    std::string Problem;                 // why there is none, when not Ok
    long double AmountFinanced = 0;      // what the borrower receives
    long double FinanceCharge = 0;       // TotalOfPayments - AmountFinanced
    long double TotalOfPayments = 0;
    RegulatoryAprResult Apr;
    std::vector<PaymentStream> Summary;  // runs of equal payments, in date order
};

// The payment interval of a loan's schedule code: 12 a month, 4 three months, 24 a semimonth on
// the loan's payment days, 26 two weeks ...
PaymentInterval LoanInterval(const loan::LoanRecord& loan);
// The disclosure of a loan from its schedule (BuildSchedule of the same loan).
Disclosure DiscloseLoan(const loan::LoanRecord& loan, const Schedule& schedule);
// The disclosure of an advance repaid by streams.
Disclosure DiscloseStreams(const CashFlow& advance, const std::vector<PaymentStream>& streams);

// "11 payments of $888.49 monthly from 02/02/2027, 1 payment of $888.47 on 01/02/2028" (currency
// " $", whose blanks in front are left out), dates in a date format of FormatDate (0: YYYY-MM-DD),
// amounts in the number format.
std::string PaymentSummaryText(const std::vector<PaymentStream>& summary, uint16_t dateFormat,
                               const loan::CurrencyStyle& currency,
                               base::NumberFormat numbers = base::NumberFormat::PointDecimal);

// Why a loan's note rate differs from its regulatory APR, for the user: each of costs and points,
// an odd first period (for payments in advance, a first payment after the loan date), compounding
// apart from the payments and rate changes that the loan has, or else unequal or rounded payments ("" when they do not differ by 0.0001
// point or more). The conventions and rate changes are those its schedule was built with.
std::string AprDifferenceReason(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                const loan::RateChangePlan& rateChanges, const Disclosure& disclosure);

}  // namespace kestryn::calc
