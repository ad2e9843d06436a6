#pragma once
// The loan report: one self-contained HTML page that a browser shows and prints. It holds the
// loan's terms and conventions, the figures a borrower asks first, a chart of the balance and one
// of principal and interest per year, the yearly totals and the whole schedule, with a print style
// sheet (the schedule's heading on every page, no row cut across pages, page numbers). It needs
// no script and names nothing outside itself; every text the user typed is escaped.
#include <cstdint>
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::loan {

struct ReportInput {
    const LoanRecord& Loan;
    const LoanExtension& Extension;       // the extra-payment plan and the conventions
    uint8_t ComputedField = CfPayment;
    int16_t BalancePaymentNumber = 1;     // with the computed balance: after which payment
    Real6 BalanceAtPayment{};
    std::string FileName;                 // the loan file's name (CP437), "" when it has none
};

struct Report {
    std::string Html;      // empty when the schedule stops early
    std::string Stop;      // why it stopped ("" when it did not)
    int32_t Payments = 0;  // rows of the schedule
};

// The report of the loan, computed under its conventions, with its plan.
Report MakeLoanReport(const ReportInput& input);

}  // namespace kestryn::loan
