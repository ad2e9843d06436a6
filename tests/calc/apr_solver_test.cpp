#include "calc/apr_solver.h"

#include <vector>

#include "calc/hint_text.h"
#include "calc/payment.h"
#include "calc/real_support.h"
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


// The search as it is defined: a trial at 0 %, one at 99.999 %, then halving the interval, every
// midpoint tried, until a trial's payment has the entered payment's cents. The engine's search
// runs fewer trials; it must end where this one does, with the same last trial and step count.
RateSearch EveryTrialSearch(const Real6& payment, const Real6& amount, const Real6& deferred, int16_t count,
                            uint8_t perYear, const ConventionTerms& terms) {
    RateSearch search;
    const Extended entered = ToExtended(payment);
    const int32_t cents = Cents(entered);
    if (Cents(ToExtended(amount)) == 0) return search;
    Extended rate = 0, trialPayment = 0, interest = 0;
    auto trial = [&](Extended annualRate) {
        rate = PeriodicRateOf(annualRate, perYear, terms.Conventions);
        trialPayment = PaymentOf(rate, ToExtended(amount), ToExtended(deferred), count, interest, terms);
    };
    auto keep = [&](RateSearchEnd end) {
        search.End = end;
        search.Rate = ToReal6(rate);
        search.TrialPayment = ToReal6(trialPayment);
        search.DeferredInterest = ToReal6(interest);
    };
    trial(0);
    keep(RateSearchEnd::BelowZero);
    if (cents == 0 || cents < Cents(trialPayment)) return search;
    Extended annualRate = RoundToReal6(99.999L);
    search.AnnualRate = ToReal6(99.999L);
    trial(annualRate);
    keep(RateSearchEnd::AboveLimit);
    if (cents > Cents(trialPayment)) return search;
    Extended low = 0, high = annualRate;
    while (Cents(trialPayment) != cents && search.Steps < MaxBisectionSteps) {
        Extended newLow = low, newHigh = high;
        (trialPayment > entered ? newHigh : newLow) = annualRate;
        if (newHigh == high && newLow == low && search.Steps > 0) break;
        low = newLow;
        high = newHigh;
        annualRate = RoundToReal6((high - low) / 2 + low);
        trial(annualRate);
        ++search.Steps;
    }
    keep(RateSearchEnd::Found);
    search.AnnualRate = ToReal6(Round(annualRate * 1000) / 1000.0L);
    search.Decimals = CountDecimals(search.AnnualRate, 3);
    return search;
}

TEST(RateSearch, EndsWhereTryingEveryMidpointEnds) {
    // Payments at and beside the payment of a rate, on loans from a cent's interest a year to the
    // largest amounts, with and without a balloon, under each kind of convention; among them loans
    // at rates so small that the stored (1 + rate)^-count moves the payment by cents.
    struct Loan {
        Extended Amount, Deferred, Payment;
        int16_t Count;
        uint8_t PerYear;
    };
    std::vector<Loan> loans = {{346718.17L, 1396.91L, 345321.27L, 1, 12}, {8366097.98L, 0, 14228.38L, 588, 12},
                               {250000, 0, 1200, 32767, 12}, {9999999.99L, 0, 10004166.66L, 1, 12}};
    for (Extended amount : {1000.0L, 10000.0L, 346718.17L, 8366097.98L, 21474836.47L})
        for (Extended balloon : {0.0L, 0.25L, 1.0L})
            for (int16_t count : {1, 2, 12, 60, 360, 588, 32767})
                for (Extended annual : {0.0001L, 0.001L, 0.01L, 0.5L, 7.25L, 36.0L, 99.99L})
                    for (uint8_t perYear : {12, 52}) {
                        const Extended deferred = Cents(amount * balloon) / 100.0L;
                        const Extended level = ToExtended(PaymentOnly(R(annual / 100 / perYear), R(amount),
                                                                      R(deferred), count, {}));
                        for (Extended off : {0.0L, 0.01L, -0.02L, level * 0.003L})
                            loans.push_back({amount, deferred, Cents(level + off) / 100.0L, count, perYear});
                    }
    std::vector<ConventionTerms> kinds(5);
    kinds[1].Conventions.Due = PaymentTiming::StartOfPeriod;
    kinds[1].InAdvance = kinds[1].Precise = true;
    kinds[2].Conventions.CompoundingPerYear = 4;
    kinds[2].Precise = true;
    kinds[3].Conventions.OddPeriod = OddPeriodTreatment::Capitalised;
    kinds[3].Capitalise = kinds[3].Precise = true;
    kinds[3].OddFraction = 0.4L;
    kinds[4] = kinds[3];
    kinds[4].OddFraction = -0.3L;
    int found = 0;
    for (const ConventionTerms& terms : kinds)
        for (const Loan& l : loans) {
            const RateSearch fast = SearchAnnualRate(R(l.Payment), R(l.Amount), R(l.Deferred), l.Count, l.PerYear, terms);
            const RateSearch every = EveryTrialSearch(R(l.Payment), R(l.Amount), R(l.Deferred), l.Count, l.PerYear, terms);
            const std::string loan = std::to_string(double(l.Amount)) + " " + std::to_string(double(l.Deferred)) + " " +
                                     std::to_string(double(l.Payment)) + " x" + std::to_string(l.Count) + "/" +
                                     std::to_string(l.PerYear);
            ASSERT_EQ(fast.End, every.End) << loan;
            EXPECT_EQ(fast.AnnualRate, every.AnnualRate) << loan;
            EXPECT_EQ(fast.Decimals, every.Decimals) << loan;
            EXPECT_EQ(fast.Rate, every.Rate) << loan;
            EXPECT_EQ(fast.TrialPayment, every.TrialPayment) << loan;
            EXPECT_EQ(fast.DeferredInterest, every.DeferredInterest) << loan;
            EXPECT_EQ(fast.Steps, every.Steps) << loan;
            found += fast.End == RateSearchEnd::Found;
        }
    EXPECT_GT(found, int(loans.size()));   // most loans have a rate, under every kind of convention
}

}  // namespace
}  // namespace kestryn::calc
