#include "calc/loan_disclosure.h"

#include <gtest/gtest.h>

#include "calc/regulatory_apr.h"
#include "tests/support/loan_builder.h"

namespace kestryn::calc {
namespace {

// Why the note rate differs from the US APR: a first payment on the 23rd after a loan made on the
// 5th opens an odd first period, though the payments keep the 23rd; the loan made on the 23rd
// does not, and its payments differ only by the rounded last one.
TEST(LoanDisclosureTest, TheReasonTellsAnOddFirstPeriodFromARoundedPayment) {
    const auto loan = [](uint16_t loanDay) {
        return testsupport::LoanBuilder()
            .Principal(10000)
            .AnnualRate(12)
            .Count(12, 1)
            .Payment(888.49L, 2)
            .LoanDate(3, loanDay, 2031)
            .FirstPayment(4, 23, 2031)
            .Build();
    };
    Disclosure d;
    d.Ok = true;
    d.Apr.AprUs = 11.9757L;
    d.Summary = {{947.67L, 1, {2031, 4, 23}, {}}, {888.49L, 10, {2031, 5, 23}, {}}, {888.47L, 1, {2032, 3, 23}, {}}};
    EXPECT_EQ(AprDifferenceReason(loan(5), d), "The first period is not a regular one: the APR counts its odd days.");
    d.Summary = {{888.49L, 11, {2031, 4, 23}, {}}, {888.47L, 1, {2032, 3, 23}, {}}};
    EXPECT_EQ(AprDifferenceReason(loan(23), d),
              "The payment is rounded to the cent: the APR is the rate of the payments as paid.");
    d.Apr.AprUs = 12;
    EXPECT_EQ(AprDifferenceReason(loan(23), d), "");
}

}  // namespace
}  // namespace kestryn::calc
