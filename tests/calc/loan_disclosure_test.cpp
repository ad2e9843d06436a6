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
    EXPECT_EQ(AprDifferenceReason(loan(5), {}, {}, d),
              "The first period is not a regular one: the APR counts its odd days.");
    d.Summary = {{888.49L, 11, {2031, 4, 23}, {}}, {888.47L, 1, {2032, 3, 23}, {}}};
    EXPECT_EQ(AprDifferenceReason(loan(23), {}, {}, d),
              "The payment is rounded to the cent: the APR is the rate of the payments as paid.");
    d.Apr.AprUs = 12;
    EXPECT_EQ(AprDifferenceReason(loan(23), {}, {}, d), "");
}

// Payments in advance, compounding apart from the payments and rate changes are named when the
// loan has them, each beside the others; payments in advance make a first payment on the loan
// date the regular one, and compounding with each payment is no reason.
TEST(LoanDisclosureTest, TheReasonNamesEveryTermThatMakesTheRatesDiffer) {
    const auto loan = [](uint16_t firstMonth, uint16_t firstDay, long double costs) {
        return testsupport::LoanBuilder()
            .Principal(10000)
            .Costs(costs)
            .AnnualRate(12)
            .Count(12, 1)
            .Payment(888.49L, 2)
            .LoanDate(3, 23, 2031)
            .FirstPayment(firstMonth, firstDay, 2031)
            .Build();
    };
    Disclosure d;
    d.Ok = true;
    d.Apr.AprUs = 11.88L;
    d.Summary = {{888.49L, 11, {2031, 4, 23}, {}}, {888.47L, 1, {2032, 3, 23}, {}}};
    loan::PaymentConventions inAdvance;
    inAdvance.Due = loan::PaymentTiming::StartOfPeriod;
    loan::PaymentConventions quarterly;
    quarterly.CompoundingPerYear = 4;
    loan::PaymentConventions monthly;
    monthly.CompoundingPerYear = 12;
    loan::RateChangePlan changes;
    changes.Changes = {{6, 15000}};
    const std::string costs = "Costs and points are finance charges: the APR counts them, the note rate does not.";
    const std::string advance =
        "The payments are in advance, so a regular first one falls on the loan date: the APR counts the odd days "
        "before this one.";
    const std::string compounds =
        "Interest compounds quarterly, apart from the payments: the APR is the rate of a payment period times the "
        "periods in a year.";
    const std::string rates =
        "The rate changes during the loan: the form shows the first rate, the APR is one rate over all the payments.";
    const std::string rounded = "The payment is rounded to the cent: the APR is the rate of the payments as paid.";
    struct Case {
        uint16_t FirstMonth, FirstDay;
        long double Costs;
        loan::PaymentConventions Conventions;
        bool RateChanges;
        std::string Expected;
    };
    for (const Case& c : {Case{4, 23, 0, inAdvance, false, advance}, Case{3, 23, 0, inAdvance, false, rounded},
                          Case{3, 23, 300, inAdvance, false, costs}, Case{4, 23, 0, quarterly, false, compounds},
                          Case{4, 23, 0, monthly, false, rounded}, Case{4, 23, 0, {}, true, rates},
                          Case{4, 23, 300, quarterly, true, costs + " " + compounds + " " + rates},
                          Case{5, 23, 0, inAdvance, true, advance + " " + rates}}) {
        EXPECT_EQ(AprDifferenceReason(loan(c.FirstMonth, c.FirstDay, c.Costs), c.Conventions,
                                      c.RateChanges ? changes : loan::RateChangePlan{}, d),
                  c.Expected)
            << c.FirstMonth << "/" << c.FirstDay;
    }
}

}  // namespace
}  // namespace kestryn::calc
