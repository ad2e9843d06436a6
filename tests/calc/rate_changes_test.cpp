// Rate changes during the loan, against a running balance in whole cents worked out here: the
// interest of each period rounded half up, the payment worked out again at each change (to the
// cent, halves up) or kept.
#include "calc/rate_changes.h"

#include <cmath>
#include <vector>

#include "calc/schedule.h"
#include "mortgage_fixture.h"

namespace kestryn::calc {
namespace {

struct ModelRow {
    int32_t Number;
    uint32_t RateThousandths;
    int64_t PaymentCents, InterestCents, BalanceCents;
};

// The schedule of a monthly loan of principalCents at startThousandths with a level payment of
// paymentCents over count payments, the rate changing as changes says.
std::vector<ModelRow> Model(int64_t principalCents, uint32_t startThousandths, int64_t paymentCents, int32_t count,
                            const std::vector<loan::RateChange>& changes, bool keepPayment) {
    std::vector<ModelRow> rows;
    long double rate = startThousandths / 1000.0L / 100 / 12;
    uint32_t thousandths = startThousandths;
    int64_t balance = principalCents, payment = paymentCents;
    size_t next = 0;
    for (int32_t n = 1; balance > 0; ++n) {
        if (next < changes.size() && changes[next].FromPayment == n) {
            thousandths = changes[next++].RateThousandths;
            rate = thousandths / 1000.0L / 100 / 12;
            if (!keepPayment) {
                const long double level = balance * rate / (1 - std::pow(1 + rate, -(long double)(count - n + 1)));
                payment = int64_t(std::floor(level + 0.5L));
            }
        }
        const int64_t interest = int64_t(std::floor(balance * rate + 0.5L));
        const bool last = keepPayment ? balance + interest <= payment : n == count;
        const int64_t paid = last ? balance + interest : payment;
        balance -= paid - interest;
        rows.push_back({n, thousandths, paid, interest, balance});
    }
    return rows;
}

void ExpectSameRows(const Schedule& schedule, const std::vector<ModelRow>& model) {
    ASSERT_EQ(schedule.Rows.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        const ScheduleRow& row = schedule.Rows[i];
        const ModelRow& want = model[i];
        ASSERT_EQ(row.Number, want.Number);
        EXPECT_EQ(row.RateThousandths, want.RateThousandths) << "payment " << want.Number;
        EXPECT_EQ(row.PaymentCents, want.PaymentCents) << "payment " << want.Number;
        EXPECT_EQ(row.InterestCents, want.InterestCents) << "payment " << want.Number;
        EXPECT_EQ(row.BalanceCents, want.BalanceCents) << "payment " << want.Number;
    }
}

int64_t ModelInterest(const std::vector<ModelRow>& model) {
    int64_t total = 0;
    for (const ModelRow& row : model) total += row.InterestCents;
    return total;
}

// 200,000.00 at 6.5 % over 360 payments of 1,264.14: 7.25 % from payment 61, 5.5 % from 121.
const std::vector<loan::RateChange> TwoChanges = {{61, 7250}, {121, 5500}};

TEST(RateChanges, ThePaymentIsWorkedOutAgainAtEachChange) {
    loan::RateChangePlan plan{TwoChanges, loan::RateChangeRule::NewPayment};
    Schedule schedule;
    BuildSchedule(Mortgage(), {}, plan, schedule);
    const std::vector<ModelRow> model = Model(20'000'000, 6500, 126'414, 360, TwoChanges, false);
    ExpectSameRows(schedule, model);
    EXPECT_EQ(schedule.Totals.InterestCents, ModelInterest(model));
    EXPECT_TRUE(schedule.Rows[60].RateChanged);
    EXPECT_FALSE(schedule.Rows[59].RateChanged || schedule.Rows[61].RateChanged);

    const RateChangeSummary summary = SummarizeRateChanges(Mortgage(), {}, plan, {});
    ASSERT_EQ(summary.Steps.size(), 2u);
    EXPECT_EQ(summary.Steps[0].PaymentCents, model[60].PaymentCents);
    EXPECT_EQ(summary.Steps[1].PaymentCents, model[120].PaymentCents);
    EXPECT_EQ(summary.PayoffCount, 360);
    EXPECT_EQ(summary.TotalInterestCents, ModelInterest(model));
    EXPECT_EQ(RateChangeLine(summary.Steps[0]),
              "From payment 61: 7.250 %, payment " + CentsText(model[60].PaymentCents, true));
}

TEST(RateChanges, ThePaymentKeptChangesTheNumberOfPayments) {
    struct Case {
        const char* What;
        std::vector<loan::RateChange> Changes;
    };
    // Up, then down below the start: the loan runs longer, then shorter than its 360 payments.
    const Case cases[] = {{"up a little", {{61, 6900}}}, {"down", {{61, 5000}}},
                          {"up, then down", {{61, 7000}, {121, 5500}}}};
    for (const Case& c : cases) {
        loan::RateChangePlan plan{c.Changes, loan::RateChangeRule::KeepPayment};
        Schedule schedule;
        BuildSchedule(Mortgage(), {}, plan, schedule);
        EXPECT_EQ(schedule.Stopped, ScheduleStop::None) << c.What;
        const std::vector<ModelRow> model = Model(20'000'000, 6500, 126'414, 360, c.Changes, true);
        ExpectSameRows(schedule, model);
        EXPECT_EQ(schedule.Totals.InterestCents, ModelInterest(model)) << c.What;
        EXPECT_NE(model.size(), 360u) << c.What;
    }
}

TEST(RateChanges, AKeptPaymentThatNoLongerCoversTheInterestStopsAtTheChange) {
    // At 8.5 % the interest on the balance after 60 payments (about 187,000) is more than 1,264.14.
    loan::RateChangePlan plan{{{61, 8500}}, loan::RateChangeRule::KeepPayment};
    Schedule schedule;
    BuildSchedule(Mortgage(), {}, plan, schedule);
    EXPECT_EQ(schedule.Stopped, ScheduleStop::InterestNotCovered);
    EXPECT_EQ(schedule.StoppedAt, 61);
    EXPECT_EQ(schedule.Rows.size(), 60u);
    EXPECT_EQ(ScheduleStopText(schedule.Stopped, schedule.StoppedAt),
              "After the rate change the payment no longer covers the interest at payment 61.");
    // Worked out again, the same change amortizes.
    plan.Rule = loan::RateChangeRule::NewPayment;
    BuildSchedule(Mortgage(), {}, plan, schedule);
    EXPECT_EQ(schedule.Stopped, ScheduleStop::None);
    EXPECT_EQ(schedule.Rows.back().Number, 360);
}

TEST(RateChanges, WithoutChangesTheScheduleIsTodays) {
    Schedule plain, unchanged;
    BuildSchedule(Mortgage(), {}, {}, plain);
    BuildSchedule(Mortgage(), {}, loan::RateChangePlan{{}, loan::RateChangeRule::KeepPayment}, unchanged);
    ASSERT_EQ(plain.Rows.size(), 360u);
    const std::vector<ModelRow> model = Model(20'000'000, 6500, 126'414, 360, {}, false);
    ExpectSameRows(plain, model);
    ExpectSameRows(unchanged, model);
}

TEST(RateChanges, ChangesThatDoNotGoWithTheLoanAreNamed) {
    loan::RateChangePlan plan{{{361, 7000}}, loan::RateChangeRule::NewPayment};
    EXPECT_EQ(RateChangesLoanProblem(plan, Mortgage()), "the rate change from payment 361 comes after the last payment (360)");
    loan::LoanRecord deferred = Mortgage();
    deferred.DeferredPrincipal = ToReal6(1000);
    plan.Changes = {{61, 7000}};
    EXPECT_EQ(RateChangesLoanProblem(plan, Mortgage()), "");
    EXPECT_EQ(RateChangesLoanProblem(plan, deferred), "rate changes do not go with a deferred principal");
    EXPECT_EQ(RateThousandthsText(7050), "7.050");
}

}  // namespace
}  // namespace kestryn::calc
