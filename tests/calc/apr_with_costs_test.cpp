#include "calc/apr_with_costs.h"

#include <cmath>

#include "calc/payment.h"
#include "calc/real_support.h"
#include "mortgage_fixture.h"

namespace kestryn::calc {
namespace {

// The loan with financed costs and the payment they lead to.
loan::LoanRecord WithCosts(Extended costs, Extended points = 0) {
    loan::LoanRecord loan = Mortgage();
    loan.AdditionalCosts = R(costs);
    loan.LoanPoints = R(points);
    SumAmountFinanced(loan);
    loan.PeriodicRate = R(6.5L * 0.01L / 12);
    loan.Payment = PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal, loan.PaymentCount, {});
    return loan;
}

TEST(AprWithCosts, CostsThatRaiseThePaymentTo1286_26GiveAbout6_668) {
    const loan::LoanRecord loan = WithCosts(3500);
    ASSERT_EQ(Cents(X(loan.Payment)), 128626);
    EXPECT_TRUE(HasFinancedCosts(loan));
    const AprWithCostsResult apr = AprWithCosts(loan, {});
    ASSERT_TRUE(apr.Found);
    EXPECT_EQ(X(apr.AnnualRate), X(R(6.668L)));
    EXPECT_EQ(apr.Decimals, 3);
    // By hand: 360 payments of 1,286.26 are worth 200,000 at a rate between 6.6675 % and 6.6685 %.
    auto worth = [](Extended annual) {
        const Extended r = annual / 1200;
        return 1286.26L * (1 - std::pow(1 + r, -360.0L)) / r;
    };
    EXPECT_GT(worth(6.6675L), 200000);
    EXPECT_LT(worth(6.6685L), 200000);
}

TEST(AprWithCosts, PointsCountAsCostsAndNoCostsGiveTheNoteRate) {
    struct Case {
        const char* What;
        loan::LoanRecord Loan;
        bool Costs;
        Extended Expected;
    };
    // By hand: one point finances 202,000.00 for 1,276.78 a month, which repays 200,000 at
    // 6.5959 %; with 3,500.00 of costs too, 1,298.90 a month repay it at 6.7628 %.
    const Case cases[] = {
        {"no costs", Mortgage(), false, 6.5L},
        {"one point", WithCosts(0, 1), true, 6.596L},
        {"points and costs", WithCosts(3500, 1), true, 6.763L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasFinancedCosts(c.Loan), c.Costs) << c.What;
        const AprWithCostsResult apr = AprWithCosts(c.Loan, {});
        ASSERT_TRUE(apr.Found) << c.What;
        EXPECT_EQ(X(apr.AnnualRate), X(R(c.Expected))) << c.What;
    }
}

TEST(AprWithCosts, NoAnswerOutsideTheSearchRange) {
    loan::LoanRecord none = Mortgage();
    none.Payment = R(0);
    EXPECT_FALSE(AprWithCosts(none, {}).Found);
    loan::LoanRecord tooHigh = Mortgage();
    tooHigh.Payment = R(20000);   // beyond what 99.999 % asks of 200,000
    EXPECT_FALSE(AprWithCosts(tooHigh, {}).Found);
    loan::LoanRecord belowZero = Mortgage();
    belowZero.Payment = R(500);   // 360 x 500 do not even repay the principal
    EXPECT_FALSE(AprWithCosts(belowZero, {}).Found);
}

}  // namespace
}  // namespace kestryn::calc
