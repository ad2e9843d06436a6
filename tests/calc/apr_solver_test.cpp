#include "calc/apr_solver.h"

#include "calc/hint_text.h"
#include "engine_fixture.h"

namespace kestryn::calc {
namespace {

class AprTest : public EngineTest {
protected:
    // Solves the rate of 10,000.00 over 12 monthly payments for a payment.
    void Solve(Extended payment, bool show = true, Extended deferred = 0) {
        rate = R(0.5L);
        annualRate = R(-1);
        decimals = 9;
        interest = R(-1);
        steps = SolveAnnualRate(rate, annualRate, decimals, R(payment), R(10000), R(deferred), interest, 12, 12,
                                " $xyz", status, show, {}, Context);
    }

    Real6 rate, annualRate, interest;
    uint8_t decimals = 0;
    AprStatus status = AprStatus::Solved;
    int steps = 0;
};

TEST_F(AprTest, RateToTheThousandthOfAPercent) {
    struct Case {
        Extended Payment, AnnualRate;
        uint8_t Decimals;
    };
    const Case cases[] = {
        {888.49L, 11.999L, 3}, {900, 14.453L, 3}, {833.33L, 0, 0}, {1349.95L, 99.999L, 3},
    };
    for (const Case& c : cases) {
        Solve(c.Payment);
        EXPECT_EQ(annualRate, R(c.AnnualRate)) << (double)c.Payment;
        EXPECT_EQ(decimals, c.Decimals) << (double)c.Payment;
        EXPECT_EQ(status, AprStatus::Solved);
        EXPECT_EQ(Context.NoSolution, 0);
    }
}

TEST_F(AprTest, ShowsTheRateAndTheProgressMessage) {
    Solve(888.49L);
    EXPECT_EQ(Seen.Rates, (std::vector<ShownValue>{{R(11.999L), 3}}));
    EXPECT_EQ(Seen.Progress, std::vector<std::string>{ComputingAprMessage});
    EXPECT_TRUE(Seen.Markers.empty());
    EXPECT_EQ(interest, Real6{});
    EXPECT_GT(steps, 5);
}

TEST_F(AprTest, KeptMessageIsNotReplaced) {
    Context.KeepMessage = 1;
    Solve(888.49L);
    EXPECT_TRUE(Seen.Progress.empty());
    EXPECT_EQ(Seen.Rates.size(), 1u);
}

TEST_F(AprTest, AFlagAlreadySetShowsTheMarkerInsteadOfTheRate) {
    Context.NoSolution = 1;
    Solve(888.49L);
    EXPECT_EQ(annualRate, R(11.999L));
    EXPECT_TRUE(Seen.Rates.empty());
    EXPECT_EQ(Seen.Markers, (std::vector<ShownMarker>{{loan::CfAnnualRate, 1}}));
}

TEST_F(AprTest, RateBelowZeroIsACalcErrorEvenWithoutDisplay) {
    Solve(833.32L, false);
    EXPECT_EQ(status, AprStatus::CalcError);
    EXPECT_EQ(Context.NoSolution, 1);
    EXPECT_EQ(Seen.Markers, (std::vector<ShownMarker>{{loan::CfAnnualRate, 1}}));
    EXPECT_TRUE(Seen.Rates.empty());
    EXPECT_EQ(Hint(), std::string(AprBelowZeroHint) + " $833.32");
    EXPECT_EQ(annualRate, Real6{});
    EXPECT_EQ(rate, Real6{});
    EXPECT_EQ(interest, R(-1));  // not written
}

TEST_F(AprTest, ZeroPaymentOnAnAmountIsACalcError) {
    // 593.06 with 214.07 deferred over 2 yearly payments: no rate lets a payment of 0 repay it.
    for (bool show : {true, false}) {
        Context = Shows();
        Seen = Shown{};
        rate = R(0.5L);
        SolveAnnualRate(rate, annualRate, decimals, R(0), R(593.06L), R(214.07L), interest, 2, 1, " $", status, show,
                        {}, Context);
        EXPECT_EQ(status, AprStatus::CalcError);
        EXPECT_EQ(Context.NoSolution, 1);
        EXPECT_EQ(Seen.Markers, (std::vector<ShownMarker>{{loan::CfAnnualRate, 1}}));
        // 189.49 at 0 % (378.99 / 2, the half to even): any payment above 189.48 has a rate.
        EXPECT_EQ(Hint(), std::string(PaymentTooSmallHint) + " $189.48");
        EXPECT_EQ(annualRate, Real6{});
    }
    // Without an amount there is nothing to repay: 0 %, as before.
    Context = Shows();
    SolveAnnualRate(rate, annualRate, decimals, R(0), R(0), R(0), interest, 12, 12, " $", status, true, {}, Context);
    EXPECT_EQ(status, AprStatus::Solved);
    EXPECT_EQ(Context.NoSolution, 0);
    EXPECT_EQ(annualRate, Real6{});
    EXPECT_EQ(decimals, 0);
}

TEST_F(AprTest, RateAboveTheLimitIsACalcErrorOnlyWithDisplay) {
    Solve(1349.96L);
    EXPECT_EQ(status, AprStatus::CalcError);
    EXPECT_EQ(Hint(), "CALC ERROR==Computed APR exceeds 99.999%  Enter payment less than  $1349.96");
    EXPECT_EQ(annualRate, R(99.999L));

    Context = Shows();
    Seen = Shown{};
    Solve(1349.96L, false);
    EXPECT_EQ(status, AprStatus::Solved);
    EXPECT_EQ(Context.NoSolution, 0);
    EXPECT_TRUE(Seen.Markers.empty());
    EXPECT_EQ(annualRate, R(99.999L));
    EXPECT_EQ(rate, R(99.999L * 0.01L / 12));
}

TEST_F(AprTest, DeferredInterestOfTheLastTrial) {
    Solve(494.24L, true, 5000);
    EXPECT_EQ(annualRate, R(11.999L));
    EXPECT_EQ(interest, R(50));
}

TEST_F(AprTest, SearchEndsWhenTheCentsCannotBeHit) {
    // A payment with a fraction of a cent between two reachable amounts still ends the search.
    rate = R(0);
    steps = SolveAnnualRate(rate, annualRate, decimals, R(20000000.005L), R(20000000), R(0), interest, 1, 1, " $",
                            status, false, {}, Context);
    EXPECT_LE(steps, MaxBisectionSteps);
    EXPECT_EQ(status, AprStatus::Solved);
}

}  // namespace
}  // namespace kestryn::calc
