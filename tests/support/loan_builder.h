#pragma once
// One way for tests to set up a loan record: a builder that starts from a signed, empty monthly
// loan in " $" with the first date format, and sets exactly the fields it is told.
//   LoanRecord loan = LoanBuilder().Principal(10000).AnnualRate(12).Count(12, 1).Payment(888.49L, 2);
#include <cstdint>
#include <string>

#include "base/loan_record.h"
#include "base/real6.h"

namespace kestryn::testsupport {

class LoanBuilder {
public:
    LoanBuilder();

    // LoanPrincipal and AmountFinanced; AmountFinanced alone after it where the two differ.
    LoanBuilder& Principal(calc::Extended amount, uint8_t decimals = 0);
    LoanBuilder& AmountFinanced(calc::Extended amount);
    LoanBuilder& Payment(calc::Extended amount, uint8_t decimals = 0);
    LoanBuilder& Costs(calc::Extended amount, uint8_t decimals = 0);
    LoanBuilder& Points(calc::Extended percent, uint8_t decimals = 0);
    LoanBuilder& Deferred(calc::Extended amount, uint8_t decimals = 0);
    LoanBuilder& AnnualRate(calc::Extended percent, uint8_t decimals = 0);
    LoanBuilder& PeriodicRate(calc::Extended rate);
    // PaymentCount and DurationYears.
    LoanBuilder& Count(int16_t payments, int16_t years);
    LoanBuilder& PerYear(uint8_t paymentsPerYear);
    LoanBuilder& LoanDate(uint16_t month, uint16_t day, uint16_t year);
    // The first payment's date; its day is also the payment day.
    LoanBuilder& FirstPayment(uint16_t month, uint16_t day, uint16_t year);
    LoanBuilder& Version(calc::Extended version);
    LoanBuilder& Company(const std::string& text);
    LoanBuilder& Borrower(const std::string& text);
    LoanBuilder& Comment(const std::string& text);
    LoanBuilder& DateFormat(uint16_t format);

    loan::LoanRecord Build() const { return Loan; }
    operator loan::LoanRecord() const { return Loan; }

private:
    loan::LoanRecord Loan{};
};

}  // namespace kestryn::testsupport
