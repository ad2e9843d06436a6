#include "calc/loan_comparison.h"

#include "mortgage_fixture.h"

namespace kestryn::calc {
namespace {

// 5.5 % over 300 payments with 3,000.00 of costs; its principal is what it refinances.
loan::LoanRecord NewLoan() {
    loan::LoanRecord loan = Mortgage();
    loan.AnnualRate = R(5.5L);
    loan.PaymentCount = 300;
    loan.DurationYears = 25;
    loan.AdditionalCosts = R(3000);
    loan.CostsDecimals = 2;
    return loan;
}

TEST(LoanComparison, FiguresOfALoanWithAndWithoutAPlan) {
    const LoanFigures plain = FiguresOf(Mortgage(), loan::ExtraPaymentPlan{});
    EXPECT_EQ(plain.PaymentCents, 126414);
    EXPECT_EQ(plain.PaymentCount, 360);
    EXPECT_EQ((std::array<uint16_t, 3>{plain.PayoffMonth, plain.PayoffDay, plain.PayoffYear}),
              (std::array<uint16_t, 3>{1, 15, 2057}));
    EXPECT_EQ(plain.TotalInterestCents, 25508582);
    EXPECT_EQ(plain.TotalPaidCents, 20000000 + 25508582);
    EXPECT_EQ(X(plain.Apr.AnnualRate), X(R(6.5L)));
    loan::ExtraPaymentPlan plan;
    plan.ExtraCents = 20000;
    const LoanFigures planned = FiguresOf(Mortgage(), plan);
    EXPECT_EQ(planned.PaymentCount, 250);
    EXPECT_EQ(planned.TotalInterestCents, 16501116);
}

// By hand: after 60 payments 187,221.64 are owed; with the 3,000.00 of costs financed, 190,221.64
// at 5.5 % over 300 payments cost 1,168.13 a month, 96.01 less than today. 31 months save
// 2,976.31, 32 months 3,072.32: the costs are recovered after month 32.
TEST(LoanComparison, RefinanceBreaksEvenInMonth32) {
    const BreakEven even = RefinanceBreakEven(Mortgage(), NewLoan(), {}, 60);
    EXPECT_EQ(even.BalanceCents, 18722164);
    EXPECT_EQ(even.CostsCents, 300000);
    EXPECT_EQ(even.NewPaymentCents, 116813);
    EXPECT_EQ(even.Month, 32);
    EXPECT_EQ(even.SavedByThenCents, 32 * 9601);
    const loan::LoanRecord refinance = RefinanceLoan(Mortgage(), NewLoan(), {}, 60);
    EXPECT_EQ((std::array<uint16_t, 3>{refinance.FirstPaymentMonth, refinance.FirstPaymentDay, refinance.FirstPaymentYear}),
              (std::array<uint16_t, 3>{2, 15, 2032}));
}

TEST(LoanComparison, ARefinanceThatCostsMoreNeverBreaksEven) {
    loan::LoanRecord dearer = NewLoan();
    dearer.AnnualRate = R(7.5L);
    dearer.PaymentCount = 300;
    EXPECT_EQ(RefinanceBreakEven(Mortgage(), dearer, {}, 60).Month, 0);
    // Lower payments over many more months: the savings are eaten up after the old loan ends.
    loan::LoanRecord longer = NewLoan();
    longer.AnnualRate = R(6.5L);
    longer.PaymentCount = 360;
    longer.AdditionalCosts = R(100000);
    EXPECT_EQ(RefinanceBreakEven(Mortgage(), longer, {}, 60).Month, 0);
}

}  // namespace
}  // namespace kestryn::calc
