#include "calc/extra_payments.h"

#include <cmath>
#include <vector>

#include "mortgage_fixture.h"

namespace kestryn::calc {
namespace {

loan::ExtraPaymentPlan Extra(int64_t cents, int32_t from = 1, int32_t to = 0) {
    loan::ExtraPaymentPlan plan;
    plan.ExtraCents = cents;
    plan.FromPayment = from;
    plan.ToPayment = to;
    return plan;
}

// The loan worked out cent by cent, apart from the engine: interest rounded half to even on the
// balance, the payment and the extra to principal, the last payment whatever is left.
struct HandResult {
    int32_t Count = 0;
    int64_t InterestCents = 0;
    int64_t LastPaymentCents = 0;
};
HandResult ByHand(int64_t extraCents) {
    const long double rate = 0.065L / 12;
    int64_t balance = 20000000;
    HandResult r;
    for (int32_t n = 1;; ++n) {
        const int64_t interest = int64_t(std::nearbyint(static_cast<long double>(balance) * rate));
        r.InterestCents += interest;
        const int64_t principal = 126414 - interest + extraCents;
        if (principal >= balance || n == 360) {
            r.Count = n;
            r.LastPaymentCents = balance + interest;
            return r;
        }
        balance -= principal;
    }
}

TEST(ExtraPayments, TwoHundredExtraAgreesWithTheHandComputation) {
    const HandResult without = ByHand(0), with = ByHand(20000);
    // The figures of the hand computation itself, to be checked against any calculator.
    EXPECT_EQ(without.Count, 360);
    EXPECT_EQ(without.InterestCents, 25508582);
    EXPECT_EQ(with.Count, 250);
    EXPECT_EQ(with.InterestCents, 16501116);
    EXPECT_EQ(with.LastPaymentCents, 44030);

    Schedule schedule;
    BuildScheduleWithExtras(Mortgage(), {}, {}, Extra(20000), schedule);
    ASSERT_EQ(int32_t(schedule.Rows.size()), with.Count);
    EXPECT_EQ(schedule.Rows.back().PaymentCents, with.LastPaymentCents);
    EXPECT_EQ(schedule.Totals.InterestCents, with.InterestCents);
    EXPECT_EQ(schedule.Totals.PrincipalCents, 20000000);
    EXPECT_EQ(schedule.Rows[0].PaymentCents, 126414 + 20000);
    EXPECT_EQ(schedule.Rows[0].ExtraCents, 20000);
    // The last payment is less than the payment alone: none of it is extra.
    EXPECT_EQ(schedule.Rows.back().ExtraCents, 0);
    EXPECT_EQ(schedule.Totals.ExtraCents, 20000 * (with.Count - 1));
    for (const ScheduleRow& row : schedule.Rows) EXPECT_EQ(row.PaymentCents, row.InterestCents + row.PrincipalCents);

    const ExtraPlanSummary summary = SummarizeExtraPlan(Mortgage(), {}, {}, Extra(20000));
    EXPECT_EQ(summary.ScheduledCount, 360);
    EXPECT_EQ(summary.PayoffCount, 250);
    EXPECT_EQ(summary.PaymentsSaved(), 110);
    EXPECT_EQ(summary.InterestSavedCents(), without.InterestCents - with.InterestCents);
    EXPECT_EQ(summary.InterestSavedCents(), 9007466);
    // Payment 250 falls on 15 November 2047.
    EXPECT_EQ((std::array<uint16_t, 3>{summary.PayoffMonth, summary.PayoffDay, summary.PayoffYear}),
              (std::array<uint16_t, 3>{11, 15, 2047}));
}

TEST(ExtraPayments, NoPlanIsTheLoansOwnSchedule) {
    Schedule plain, planned;
    BuildSchedule(Mortgage(), {}, {}, plain);
    BuildScheduleWithExtras(Mortgage(), {}, {}, loan::ExtraPaymentPlan{}, planned);
    ASSERT_EQ(plain.Rows.size(), planned.Rows.size());
    for (size_t i = 0; i < plain.Rows.size(); ++i) {
        EXPECT_EQ(plain.Rows[i].PaymentCents, planned.Rows[i].PaymentCents);
        EXPECT_EQ(plain.Rows[i].BalanceCents, planned.Rows[i].BalanceCents);
        EXPECT_EQ(planned.Rows[i].ExtraCents, 0);
    }
    EXPECT_EQ(plain.Totals.InterestCents, ByHand(0).InterestCents);
    EXPECT_EQ(plain.Rows.back().PaymentCents, ByHand(0).LastPaymentCents);
}

TEST(ExtraPayments, RangesAndLumpSums) {
    struct Case {
        const char* What;
        loan::ExtraPaymentPlan Plan;
        int32_t Number;
        int64_t Expected;
    };
    loan::ExtraPaymentPlan lumps = Extra(1000, 12, 24);
    lumps.Lumps = {{500000, 12}, {100, 12}, {7, 30}};
    const Case cases[] = {
        {"before the range", Extra(1000, 12, 24), 11, 0},
        {"first of the range", Extra(1000, 12, 24), 12, 1000},
        {"last of the range", Extra(1000, 12, 24), 24, 1000},
        {"after the range", Extra(1000, 12, 24), 25, 0},
        {"to the end", Extra(1000, 12), 359, 1000},
        {"lumps add to the extra", lumps, 12, 1000 + 500000 + 100},
        {"a lump alone", lumps, 30, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(PlannedExtraCents(c.Plan, c.Number), c.Expected) << c.What;

    // A lump sum of the whole balance after payment 1 ends the loan with payment 2.
    Schedule schedule;
    loan::ExtraPaymentPlan payoff;
    payoff.Lumps = {{100000000, 2}};
    BuildScheduleWithExtras(Mortgage(), {}, {}, payoff, schedule);
    ASSERT_EQ(schedule.Rows.size(), 2u);
    EXPECT_EQ(schedule.Rows[1].BalanceCents, 0);
    EXPECT_EQ(schedule.Rows[1].PaymentCents, schedule.Rows[0].BalanceCents + schedule.Rows[1].InterestCents);
    EXPECT_EQ(schedule.Rows[1].ExtraCents, schedule.Rows[1].PaymentCents - 126414);
}

TEST(ExtraPayments, TheBalloonStaysDueWithTheLastPayment) {
    loan::LoanRecord loan = Mortgage();
    loan.DeferredPrincipal = R(50000);
    loan.Payment = R(1264.14L);
    Schedule schedule;
    BuildScheduleWithExtras(loan, {}, {}, Extra(50000), schedule);
    ASSERT_FALSE(schedule.Rows.empty());
    EXPECT_LT(schedule.Rows.size(), 360u);
    EXPECT_EQ(schedule.BalloonCents, 5000000);
    EXPECT_GT(schedule.Rows.back().PrincipalCents, 5000000);
    EXPECT_EQ(schedule.Rows.back().BalanceCents, 0);
    EXPECT_EQ(schedule.Totals.PrincipalCents, 20000000);
}

// A balloon above the amount financed (a principal lowered after the deferred principal was
// typed): the level payment, -294.24, is less than the balloon's interest, so the balance grows
// towards the balloon; or a balloon of the whole amount, with interest-only payments of 100.00.
// Extras pay the balance down; the loan ends when all of it is paid, the balloon's rest with the
// last payment. By hand: a running balance in cents, 1 % a period.
TEST(ExtraPayments, ABalloonOfTheWholeAmountOrMoreIsPaidOffWhole) {
    const struct {
        long double Deferred;
        int64_t PaymentCents, ExtraCents;
    } cases[] = {{15000, -29424, 0}, {15000, -29424, 60000}, {15000, -29424, 140000}, {10000, 10000, 140000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ExtraCents);
        const loan::LoanRecord loan = testsupport::LoanBuilder().Principal(10000, 2).Deferred(c.Deferred, 2)
            .Payment(static_cast<long double>(c.PaymentCents) / 100, 2).AnnualRate(12, 0).Count(12, 1)
            .LoanDate(1, 15, 2027).FirstPayment(2, 15, 2027);
        std::vector<int64_t> balances;
        int64_t balance = 1000000, lastPayment = 0;
        for (int n = 1; n <= 12; ++n) {
            const int64_t interest = int64_t(std::nearbyint(static_cast<long double>(balance) * 0.01L));
            const int64_t principal = c.PaymentCents + c.ExtraCents - interest;
            if (principal >= balance || n == 12) {
                lastPayment = balance + interest;
                balances.push_back(0);
                break;
            }
            balance -= principal;
            balances.push_back(balance);
        }
        Schedule schedule;
        BuildScheduleWithExtras(loan, {}, {}, Extra(c.ExtraCents), schedule);
        ASSERT_EQ(schedule.Rows.size(), balances.size());
        for (size_t i = 0; i < balances.size(); ++i) EXPECT_EQ(schedule.Rows[i].BalanceCents, balances[i]) << i + 1;
        EXPECT_EQ(schedule.Rows.back().PaymentCents, lastPayment);
        EXPECT_EQ(schedule.Totals.PrincipalCents, 1000000);
    }
}

// The solved extra pays off within N payments; one cent less does not.
TEST(ExtraPayments, SolvedExtraIsTheSmallestThatPaysOffInTime) {
    for (int32_t target : {359, 240, 120, 12, 1}) {
        const ExtraSolution solution = SolveExtraPayment(Mortgage(), {}, Extra(0), target);
        ASSERT_EQ(solution.Problem, "") << target;
        EXPECT_LE(solution.PayoffCount, target);
        EXPECT_LE(SummarizeExtraPlan(Mortgage(), {}, {}, Extra(solution.ExtraCents)).PayoffCount, target);
        EXPECT_GT(SummarizeExtraPlan(Mortgage(), {}, {}, Extra(solution.ExtraCents - 1)).PayoffCount, target) << target;
        EXPECT_GT(ByHand(solution.ExtraCents - 1).Count, target) << target;
        EXPECT_LE(ByHand(solution.ExtraCents).Count, target) << target;
    }
    EXPECT_EQ(SolveExtraPayment(Mortgage(), {}, Extra(0), 240).ExtraCents, 22701);
}

TEST(ExtraPayments, UnsolvableTargetsSayWhy) {
    struct Case {
        int32_t Target;
        loan::ExtraPaymentPlan Plan;
        const char* Problem;
    };
    const Case cases[] = {
        {0, Extra(0), "at least 1"},
        {360, Extra(0), "paid off in 360 payments without an extra"},
        {400, Extra(0), "paid off in 360 payments"},
        {5, Extra(0, 10), "no extra up to 10,000,000.00 from payment 10 pays off within 5 payments"},
    };
    for (const Case& c : cases) {
        const ExtraSolution solution = SolveExtraPayment(Mortgage(), {}, c.Plan, c.Target);
        EXPECT_NE(solution.Problem.find(c.Problem), std::string::npos) << c.Target << ": " << solution.Problem;
    }
    // A loan of one payment is counted in the singular.
    const loan::LoanRecord single =
        testsupport::LoanBuilder().Principal(1000, 2).AnnualRate(12).PeriodicRate(0.01L).Count(1, 1).Payment(1010, 2);
    EXPECT_NE(SolveExtraPayment(single, {}, Extra(0), 1).Problem.find("paid off in 1 payment without"),
              std::string::npos)
        << SolveExtraPayment(single, {}, Extra(0), 1).Problem;
    // Lump sums that already pay off in time need no extra.
    loan::ExtraPaymentPlan lumps;
    lumps.Lumps = {{100000000, 3}};
    const ExtraSolution none = SolveExtraPayment(Mortgage(), {}, lumps, 10);
    EXPECT_EQ(none.Problem, "");
    EXPECT_EQ(none.ExtraCents, 0);
    EXPECT_EQ(none.PayoffCount, 3);
}

TEST(ExtraPayments, PaymentsDueByADate) {
    EXPECT_EQ(PaymentsDueBy(Mortgage(), {}, 2, 14, 2027), 0);
    EXPECT_EQ(PaymentsDueBy(Mortgage(), {}, 2, 15, 2027), 1);
    EXPECT_EQ(PaymentsDueBy(Mortgage(), {}, 1, 31, 2037), 120);
    EXPECT_EQ(PaymentsDueBy(Mortgage(), {}, 2, 15, 2037), 121);
    EXPECT_EQ(PaymentsDueBy(Mortgage(), {}, 12, 31, 2099), 360);
}

}  // namespace
}  // namespace kestryn::calc
