// What a home costs each month: escrow, dues and mortgage insurance, the payment after which the
// insurance ends, and the largest loan a budget or a lender's ratios allow. Every figure is checked
// against a running balance in whole cents written here, interest rounded halves up.
#include "calc/home_costs.h"

#include <gtest/gtest.h>

#include "calc/schedule_years.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/loan_builder.h"

namespace kestryn::calc {
namespace {

using loan::HomeCosts;
using loan::LoanExtension;
using loan::MortgageInsuranceEnd;

constexpr int64_t PaymentCents = 227544;  // 360,000.00 at 6.5 % over 360 months

// 400,000 home, 10 % down: 360,000.00 at 6.5 % over 360 monthly payments, the first on 1 March 2027.
loan::LoanRecord HomeLoan() {
    return testsupport::LoanBuilder().Principal(360000, 2).Payment(2275.44L, 2).AnnualRate(6.5L, 1).Count(360, 30)
        .LoanDate(2, 1, 2027).FirstPayment(3, 1, 2027);
}

LoanExtension HomeExtension(MortgageInsuranceEnd ends = MortgageInsuranceEnd::Automatic78) {
    LoanExtension e;
    HomeCosts& h = e.Home;
    h.HomeValueCents = 40'000'000;
    h.DownPayment = 10'000;  // 10.000 %
    h.DownInPercent = true;
    h.PropertyTaxCents = 480'000;
    h.InsuranceCents = 120'000;
    h.DuesCents = 5'000;
    h.InsuranceRateMilli = 500;  // 0.5 % a year
    h.InsuranceEnds = ends;
    return e;
}

// The level payment of a principal at 6.5 % over 360 months, to the cent.
int64_t LevelPayment(int64_t principalCents) {
    const long double r = 0.065L / 12;
    return std::llround(static_cast<long double>(principalCents) * r / (1 - std::pow(1 + r, -360.0L)));
}

// The first payment after which the balance, paid down with the extra, is at most share % of
// 400,000.00, or the midpoint (180), whichever comes first.
int32_t PaymentAtShare(int64_t share, int64_t extraCents) {
    int64_t balance = 36'000'000;
    for (int32_t n = 1; n <= 180; ++n) {
        const int64_t interest = (balance * 65 * 2 + 12'000) / 24'000;  // balance x 6.5 % / 12, halves up
        balance -= PaymentCents + extraCents - interest;
        if (balance * 100 <= 40'000'000 * share) return n;
    }
    return 180;
}

TEST(HomeCosts, MonthlyFiguresAndWhereMortgageInsuranceEnds) {
    ASSERT_EQ(LevelPayment(36'000'000), PaymentCents);
    struct Case {
        MortgageInsuranceEnd Ends;
        int64_t Share;
        int64_t ExtraCents;
    };
    for (const Case& c : {Case{MortgageInsuranceEnd::Automatic78, 78, 0}, Case{MortgageInsuranceEnd::Requested80, 80, 0},
                          Case{MortgageInsuranceEnd::Automatic78, 78, 20'000},
                          Case{MortgageInsuranceEnd::Requested80, 80, 20'000}}) {
        LoanExtension e = HomeExtension(c.Ends);
        e.Extras.ExtraCents = c.ExtraCents;
        const HomeCostFigures f = ComputeHomeCosts(HomeLoan(), e);
        const std::string what = std::to_string(c.Share) + " % with " + std::to_string(c.ExtraCents);
        ASSERT_EQ(f.Problem, "") << what;
        EXPECT_EQ(f.PrincipalInterestCents, PaymentCents);
        EXPECT_EQ(f.EscrowCents, 50'000);           // (4,800 + 1,200) / 12
        EXPECT_EQ(f.DuesCents, 5'000);
        EXPECT_EQ(f.InsuranceCents, 15'000);        // 360,000 x 0.5 % / 12
        EXPECT_EQ(f.TotalCents, PaymentCents + 50'000 + 5'000 + 15'000);
        const int32_t end = PaymentAtShare(c.Share, c.ExtraCents);
        EXPECT_EQ(f.InsuranceEndsAfter, end) << what;
        EXPECT_EQ(f.InsuranceTotalCents, 15'000 * end) << what;
        // Payment 1 falls in March 2027: payment n in month 3 + n - 1.
        EXPECT_EQ(f.EndYear * 12 + f.EndMonth - 1, 2027 * 12 + 2 + end - 1) << what;
        EXPECT_EQ(f.EndDay, 1);
    }
    // Without the extra, the 80 % comes before the 78 %; with it, both come sooner.
    EXPECT_LT(PaymentAtShare(80, 0), PaymentAtShare(78, 0));
    EXPECT_LT(PaymentAtShare(78, 20'000), PaymentAtShare(78, 0));
    EXPECT_LT(PaymentAtShare(78, 0), 180);
}

TEST(HomeCosts, InsuranceForACountForTheLifeAndNotAtAll) {
    LoanExtension e = HomeExtension(MortgageInsuranceEnd::AfterPayments);
    e.Home.InsurancePayments = 84;
    EXPECT_EQ(ComputeHomeCosts(HomeLoan(), e).InsuranceEndsAfter, 84);
    EXPECT_EQ(ComputeHomeCosts(HomeLoan(), e).InsuranceTotalCents, 84 * 15'000);
    e.Home.InsuranceEnds = MortgageInsuranceEnd::Life;
    e.Home.InsurancePayments = 0;
    EXPECT_EQ(ComputeHomeCosts(HomeLoan(), e).InsuranceEndsAfter, 360);
    // A loan at 75 % of the value starts below the 78 %: no insurance, and none in the total.
    e = HomeExtension();
    e.Home.HomeValueCents = 48'000'000;
    const HomeCostFigures f = ComputeHomeCosts(HomeLoan(), e);
    EXPECT_EQ(f.InsuranceEndsAfter, 0);
    EXPECT_EQ(f.InsuranceTotalCents, 0);
    EXPECT_EQ(f.TotalCents, PaymentCents + 55'000);
    // Escrow of a tax that twelve does not divide: halves up.
    e.Home.PropertyTaxCents = 6;
    e.Home.InsuranceCents = 0;
    EXPECT_EQ(ComputeHomeCosts(HomeLoan(), e).EscrowCents, 1);
}

// The independent total payment of a principal with the example's costs (90 % of the price
// borrowed: always insured).
int64_t TotalOf(int64_t principalCents) {
    return LevelPayment(principalCents) + 50'000 + 5'000 + (principalCents * 500 * 2 + 1'200'000) / 2'400'000;
}

// Each year's escrow and mortgage insurance: 10 payments in 2027 (from 1 March), 12 a year after,
// 2 in 2057; 500.00 of escrow with every payment, 150.00 of insurance with each up to its end.
TEST(HomeCosts, TheYearsAddTheEscrowAndTheMortgageInsurancePaidInThem) {
    const LoanExtension e = HomeExtension();
    const HomeCostFigures f = ComputeHomeCosts(HomeLoan(), e);
    Schedule schedule;
    BuildSchedule(HomeLoan(), e.Conventions, e.RateChanges, schedule);
    std::vector<YearTotal> years;
    SumByYear(schedule, years);
    AddHomeCostsByYear(schedule, f, years);
    ASSERT_EQ(years.size(), 31u);
    const int end = PaymentAtShare(78, 0);
    int before = 0;   // payments in the years before
    for (const YearTotal& year : years) {
        const int count = year.Year == 2027 ? 10 : year.Year == 2057 ? 2 : 12;
        EXPECT_EQ(year.Payments, count) << year.Year;
        EXPECT_EQ(year.EscrowCents, 50'000LL * count) << year.Year;
        const int insured = std::clamp(end - before, 0, count);
        EXPECT_EQ(year.InsuranceCents, 15'000LL * insured) << year.Year;
        before += count;
    }
}

TEST(HomeCosts, AffordabilityIsTheLargestPrincipalOneCentMorePassesTheLimit) {
    struct Case {
        AffordabilityLimits Limits;
        int64_t LimitCents;
        BindingLimit Binding;
    };
    const Case cases[] = {
        {{.BudgetCents = 300'000}, 300'000, BindingLimit::Budget},
        {{.IncomeCents = 1'000'000, .DebtsCents = 50'000}, 280'000, BindingLimit::HousingRatio},
        {{.IncomeCents = 1'000'000, .DebtsCents = 100'000}, 260'000, BindingLimit::TotalRatio},
        {{.IncomeCents = 1'000'000, .DebtsCents = 0, .HousingRatioMilli = 31'000, .TotalRatioMilli = 43'000},
         310'000, BindingLimit::HousingRatio},
    };
    for (const Case& c : cases) {
        const Affordability a = SolveAffordable(HomeLoan(), HomeExtension(), c.Limits);
        ASSERT_EQ(a.Problem, "") << c.LimitCents;
        EXPECT_EQ(a.LimitCents, c.LimitCents);
        EXPECT_EQ(a.Binding, c.Binding) << c.LimitCents;
        EXPECT_LE(TotalOf(a.MaxPrincipalCents), c.LimitCents);
        EXPECT_GT(TotalOf(a.MaxPrincipalCents + 1), c.LimitCents) << a.MaxPrincipalCents;
        EXPECT_EQ(a.TotalCents, TotalOf(a.MaxPrincipalCents));
        // 10 % down: the price is the principal / 0.9, to the cent below.
        EXPECT_EQ(a.MaxPriceCents, a.MaxPrincipalCents * 10 / 9);
    }
}

TEST(HomeCosts, ADownPaymentAmountBuysAPriceAboveThePrincipalAndInsuranceStopsAtTheShare) {
    LoanExtension e = HomeExtension();
    e.Home.DownInPercent = false;
    e.Home.DownPayment = 9'000'000;  // 90,000.00 down
    const Affordability a = SolveAffordable(HomeLoan(), e, {.BudgetCents = 300'000});
    ASSERT_EQ(a.Problem, "");
    EXPECT_EQ(a.MaxPriceCents, a.MaxPrincipalCents + 9'000'000);
    // Insured only while the principal is above 78 % of the price.
    const auto total = [](int64_t p) {
        const bool insured = p * 100 > (p + 9'000'000) * 78;
        return LevelPayment(p) + 55'000 + (insured ? (p * 1000 + 1'200'000) / 2'400'000 : 0);
    };
    EXPECT_LE(total(a.MaxPrincipalCents), 300'000);
    EXPECT_GT(total(a.MaxPrincipalCents + 1), 300'000);
}

TEST(HomeCosts, BadInputGetsAClearMessage) {
    struct Case {
        const char* What;
        void (*Change)(LoanExtension&);
        const char* Problem;
    };
    const Case cases[] = {
        {"down payment above the value", [](LoanExtension& e) { e.Home.DownInPercent = false; e.Home.DownPayment = 40'000'001; },
         "the down payment is more than the home's value"},
        {"down payment above 100 %", [](LoanExtension& e) { e.Home.DownPayment = 100'001; }, "down payment is not 0 to 100 %"},
        {"negative tax", [](LoanExtension& e) { e.Home.PropertyTaxCents = -1; }, "the property tax"},
        {"negative insurance", [](LoanExtension& e) { e.Home.InsuranceCents = -100; }, "the home insurance"},
        {"negative dues", [](LoanExtension& e) { e.Home.DuesCents = -5; }, "the association dues"},
        {"negative rate", [](LoanExtension& e) { e.Home.InsuranceRateMilli = -1; }, "mortgage insurance is not"},
        {"count of 0", [](LoanExtension& e) { e.Home.InsuranceEnds = MortgageInsuranceEnd::AfterPayments; },
         "payments with mortgage insurance"},
    };
    for (const Case& c : cases) {
        LoanExtension e = HomeExtension();
        c.Change(e);
        EXPECT_NE(ComputeHomeCosts(HomeLoan(), e).Problem.find(c.Problem), std::string::npos) << c.What;
        EXPECT_NE(SolveAffordable(HomeLoan(), e, {.BudgetCents = 300'000}).Problem.find(c.Problem), std::string::npos)
            << c.What;
    }
    // The 78 % needs the home's value; affordability finds it.
    LoanExtension noValue = HomeExtension();
    noValue.Home.HomeValueCents = 0;
    EXPECT_NE(ComputeHomeCosts(HomeLoan(), noValue).Problem.find("needs a home value"), std::string::npos);
    EXPECT_EQ(SolveAffordable(HomeLoan(), noValue, {.BudgetCents = 300'000}).MaxPrincipalCents,
              SolveAffordable(HomeLoan(), HomeExtension(), {.BudgetCents = 300'000}).MaxPrincipalCents);
    EXPECT_EQ(SolveAffordable(HomeLoan(), HomeExtension(), {.BudgetCents = 54'999}).Problem,
              "the budget's limit (549.99) is below the taxes, insurance and dues alone (550.00)");
    // A budget of the costs alone still buys the few cents whose payment rounds to nothing.
    const int64_t least = SolveAffordable(HomeLoan(), HomeExtension(), {.BudgetCents = 55'000}).MaxPrincipalCents;
    EXPECT_EQ(TotalOf(least), 55'000);
    EXPECT_GT(TotalOf(least + 1), 55'000);
    EXPECT_NE(SolveAffordable(HomeLoan(), HomeExtension(), {.IncomeCents = 100'000, .DebtsCents = 40'000}).Problem.find(
                  "other debts"),
              std::string::npos);
    EXPECT_NE(SolveAffordable(HomeLoan(), HomeExtension(), {}).Problem.find("budget or a gross monthly income"),
              std::string::npos);
    loan::LoanRecord weekly = HomeLoan();
    weekly.PaymentsPerYear = 52;
    EXPECT_NE(ComputeHomeCosts(weekly, HomeExtension()).Problem.find("12 payments a year"), std::string::npos);
}

}  // namespace
}  // namespace kestryn::calc
