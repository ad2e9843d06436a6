// A payment that changes as the loan runs (adjustable rates at their worst, interest-only
// payments, payment holidays, recasts after extras) and accelerated biweekly payments, against a
// running balance in whole cents worked out here: the interest of each period rounded half up,
// the payment worked out again (to the cent, halves up) over the payments left or kept.
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "calc/accelerated_biweekly.h"
#include "calc/extra_payments.h"
#include "calc/rate_changes.h"
#include "calc/schedule.h"
#include "mortgage_fixture.h"

namespace kestryn::calc {
namespace {

struct ModelTerms {
    std::map<int32_t, uint32_t> Rates;             // from payment K, the annual rate in thousandths
    int32_t InterestOnly = 0;
    std::vector<std::pair<int32_t, int32_t>> Holidays;
    bool KeepPayment = false;
    std::map<int32_t, int64_t> Extras;             // cents paid on top of payment K
    bool Recast = false;
    int32_t PerYear = 12;
};

struct ModelRow {
    int32_t Number;
    uint32_t RateThousandths;
    int64_t PaymentCents, InterestCents, BalanceCents;
};

struct Model {
    std::vector<ModelRow> Rows;
    std::vector<std::pair<int32_t, int64_t>> Payments;  // each payment in force worked out again: from K, P
    int64_t InterestCents = 0;
};

// A period's rate as the loan holds every rate, a 6-byte real (whose rate of 4 % / 12, a little
// below 1/300, makes the interest of a balance of 288,280.50 the 960.93 below its half cent).
long double PeriodRate(uint32_t thousandths, int32_t perYear) {
    return ToExtended(ToReal6(thousandths / 1000.0L * 0.01L / perYear));
}

int64_t Level(int64_t balance, long double rate, int32_t left) {
    return int64_t(std::floor(balance * rate / (1 - std::pow(1 + rate, -(long double)left)) + 0.5L));
}

// The loan of principalCents at startThousandths, paying paymentCents, over count payments.
Model RunningBalance(int64_t principalCents, uint32_t startThousandths, int64_t paymentCents, int32_t count,
          const ModelTerms& terms) {
    Model model;
    uint32_t thousandths = startThousandths;
    int64_t balance = principalCents, payment = paymentCents;
    bool changed = false, recast = false;
    for (int32_t n = 1; balance > 0 && n < 40000; ++n) {
        if (terms.Rates.count(n)) {
            thousandths = terms.Rates.at(n);
            changed = true;
        }
        const long double rate = PeriodRate(thousandths, terms.PerYear);
        bool holiday = false;
        for (const auto& [from, to] : terms.Holidays) {
            holiday = holiday || (n >= from && n <= to);
            changed = changed || n == to + 1;
        }
        const bool interestOnly = n <= terms.InterestOnly;
        changed = changed || (terms.InterestOnly > 0 && n == terms.InterestOnly + 1);
        if (!holiday && !interestOnly && (changed || recast)) {
            if (terms.KeepPayment && !recast) {
                count = 40000;
            } else {
                payment = Level(balance, rate, count - n + 1);
                model.Payments.push_back({n, payment});
            }
            changed = recast = false;
        }
        const int64_t interest = int64_t(std::floor(balance * rate + 0.5L));
        model.InterestCents += interest;
        if (holiday) {
            balance += interest;
            model.Rows.push_back({n, thousandths, 0, interest, balance});
            continue;
        }
        const int64_t extra = terms.Extras.count(n) ? terms.Extras.at(n) : 0;
        const int64_t due = interestOnly ? interest : payment;
        const bool last = n == count || due + extra - interest >= balance;
        const int64_t paid = last ? balance + interest : due + extra;
        balance -= paid - interest;
        recast = terms.Recast && extra > 0;
        model.Rows.push_back({n, thousandths, paid, interest, balance});
    }
    return model;
}

void ExpectSameRows(const Schedule& schedule, const Model& model) {
    ASSERT_EQ(schedule.Stopped, ScheduleStop::None);
    ASSERT_EQ(schedule.Rows.size(), model.Rows.size());
    for (size_t i = 0; i < model.Rows.size(); ++i) {
        const ScheduleRow& row = schedule.Rows[i];
        const ModelRow& want = model.Rows[i];
        ASSERT_EQ(row.Number, want.Number);
        EXPECT_EQ(row.RateThousandths, want.RateThousandths) << "payment " << want.Number;
        EXPECT_EQ(row.PaymentCents, want.PaymentCents) << "payment " << want.Number;
        EXPECT_EQ(row.InterestCents, want.InterestCents) << "payment " << want.Number;
        EXPECT_EQ(row.BalanceCents, want.BalanceCents) << "payment " << want.Number;
    }
    EXPECT_EQ(schedule.Totals.InterestCents, model.InterestCents);
}

// 300,000.00 at 4 % over 360 monthly payments of 1,432.25.
loan::LoanRecord Arm300k() {
    return testsupport::LoanBuilder().Principal(300000, 2).Payment(1432.25L, 2).AnnualRate(4, 3).Count(360, 30)
        .LoanDate(1, 15, 2027).FirstPayment(2, 15, 2027);
}

TEST(AdjustableRate, TheWorstCaseOfA5By1With2By2By5CapsRisesByTwoPointsAYearToNinePercent) {
    loan::RateChangePlan plan;
    plan.Adjustable = {60, 12, 2000, 5000, 0};
    Schedule schedule;
    BuildSchedule(Arm300k(), {}, plan, schedule);
    ModelTerms terms;
    terms.Rates = {{61, 6000}, {73, 8000}, {85, 9000}};
    const Model model = RunningBalance(30'000'000, 4000, 143'225, 360, terms);
    ExpectSameRows(schedule, model);
    ASSERT_EQ(model.Payments.size(), 3u);

    const RateChangeSummary summary = SummarizeRateChanges(Arm300k(), {}, plan, {});
    ASSERT_EQ(summary.Steps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(summary.Steps[i].FromPayment, model.Payments[i].first);
        EXPECT_EQ(summary.Steps[i].PaymentCents, model.Payments[i].second);
        EXPECT_EQ(summary.Steps[i].Why, PaymentChange::Adjustment);
    }
    EXPECT_EQ(summary.HighestPaymentCents, model.Payments[2].second);
    EXPECT_EQ(summary.HighestPaymentFrom, 85);
    EXPECT_EQ(summary.TotalInterestCents, model.InterestCents);
    EXPECT_EQ(summary.PayoffCount, 360);
    EXPECT_EQ(RateChangeLine(summary.Steps[0]), "From payment 61: 6.000 %, payment " +
                                                    CentsText(model.Payments[0].second, true) + " (adjusted at the worst)");
}

TEST(AdjustableRate, TheListWinsWhereItSaysSomethingAndTheAdjustmentsGoOnFromItsRate) {
    struct Case {
        const char* What;
        loan::AdjustableRateTerms Terms;
        std::vector<loan::RateChange> Listed;
        std::map<int32_t, uint32_t> Rates;
    };
    const Case cases[] = {
        // Known rates at the first two adjustments; the worst case from there: 5.25 + 2, then the cap.
        {"list at the adjustments", {60, 12, 2000, 5000, 0}, {{61, 4500}, {73, 5250}}, {{61, 4500}, {73, 5250}, {85, 7250}, {97, 9000}}},
        // A change between adjustments; the next adjustment starts from it.
        {"list between", {60, 12, 2000, 5000, 0}, {{65, 3000}}, {{61, 6000}, {65, 3000}, {73, 5000}, {85, 7000}, {97, 9000}}},
        // A floor above the start: the first adjustment goes to it at least.
        {"floor", {24, 24, 1000, 3000, 5500}, {}, {{25, 5500}, {49, 6500}, {73, 7000}}},
    };
    for (const Case& c : cases) {
        loan::RateChangePlan plan;
        plan.Adjustable = c.Terms;
        plan.Changes = c.Listed;
        Schedule schedule;
        BuildSchedule(Arm300k(), {}, plan, schedule);
        ModelTerms terms;
        terms.Rates = c.Rates;
        SCOPED_TRACE(c.What);
        ExpectSameRows(schedule, RunningBalance(30'000'000, 4000, 143'225, 360, terms));
    }
}

TEST(InterestOnly, TwentyFourInterestOnlyPaymentsThenThePaymentOverTheRest) {
    for (const bool keep : {false, true}) {
        loan::RateChangePlan plan;
        plan.InterestOnlyPayments = 24;
        plan.Rule = keep ? loan::RateChangeRule::KeepPayment : loan::RateChangeRule::NewPayment;
        Schedule schedule;
        BuildSchedule(Mortgage(), {}, plan, schedule);
        ModelTerms terms;
        terms.InterestOnly = 24;
        terms.KeepPayment = keep;
        const Model model = RunningBalance(20'000'000, 6500, 126'414, 360, terms);
        SCOPED_TRACE(keep ? "payment kept" : "payment worked out again");
        ExpectSameRows(schedule, model);
        // 200,000.00 at 6.5 % / 12: 1,083.33 of interest a month, the balance untouched.
        EXPECT_EQ(schedule.Rows[0].PaymentCents, 108'333);
        EXPECT_EQ(schedule.Rows[23].BalanceCents, 20'000'000);
        EXPECT_EQ(schedule.Rows[23].Kind, RowKind::InterestOnly);
        EXPECT_EQ(schedule.Rows[24].Kind, RowKind::Regular);
        EXPECT_EQ(schedule.Rows[24].Change, PaymentChange::InterestOnlyEnd);
        if (keep) {
            EXPECT_GT(schedule.Rows.size(), 360u);
            EXPECT_EQ(schedule.Rows[24].PaymentCents, 126'414);
        } else {
            EXPECT_EQ(schedule.Rows.size(), 360u);
            ASSERT_EQ(model.Payments.size(), 1u);
            EXPECT_EQ(schedule.Rows[24].PaymentCents, model.Payments[0].second);
            const RateChangeSummary summary = SummarizeRateChanges(Mortgage(), {}, plan, {});
            EXPECT_EQ(summary.HighestPaymentCents, model.Payments[0].second);
            EXPECT_EQ(summary.HighestPaymentFrom, 25);
            EXPECT_EQ(RateChangeLine(summary.Steps.at(0)), "From payment 25: payment " +
                                                               CentsText(model.Payments[0].second, true) +
                                                               " (after the interest-only payments)");
        }
    }
}

TEST(PaymentHoliday, ThreePaymentsSkippedTheirInterestAddedThenWorkedOutAgainOrKept) {
    for (const bool keep : {false, true}) {
        loan::RateChangePlan plan;
        plan.Holidays = {{13, 15}};
        plan.Rule = keep ? loan::RateChangeRule::KeepPayment : loan::RateChangeRule::NewPayment;
        // An extra every payment: none is paid in the holiday.
        loan::ExtraPaymentPlan extras;
        extras.ExtraCents = 5'000;
        Schedule schedule;
        BuildScheduleWithExtras(Mortgage(), {}, plan, extras, schedule);
        ModelTerms terms;
        terms.Holidays = {{13, 15}};
        terms.KeepPayment = keep;
        for (int32_t n = 1; n <= 400; ++n) {
            if (n < 13 || n > 15) terms.Extras[n] = 5'000;
        }
        const Model model = RunningBalance(20'000'000, 6500, 126'414, 360, terms);
        SCOPED_TRACE(keep ? "payment kept" : "payment worked out again");
        ExpectSameRows(schedule, model);
        for (int i = 12; i < 15; ++i) {
            EXPECT_EQ(schedule.Rows[size_t(i)].Kind, RowKind::Holiday);
            EXPECT_EQ(schedule.Rows[size_t(i)].PaymentCents, 0);
            EXPECT_EQ(schedule.Rows[size_t(i)].ExtraCents, 0);
            EXPECT_EQ(schedule.Rows[size_t(i)].PrincipalCents, -schedule.Rows[size_t(i)].InterestCents);
        }
        EXPECT_EQ(schedule.Rows[15].Change, PaymentChange::HolidayEnd);
        EXPECT_GT(schedule.Rows[14].BalanceCents, schedule.Rows[11].BalanceCents);
        if (!keep) {
            EXPECT_EQ(model.Payments.size(), 1u);
        }
    }
}

TEST(PaymentHoliday, AKeptPaymentThatNoLongerCoversTheInterestAfterAHolidayStops) {
    // Paying 1,084.00 on 200,000.00 at 6.5 %: 0.67 above the interest; a holiday of 12 payments
    // adds about 13,400.00 to the balance, whose interest then passes the payment.
    loan::LoanRecord thin = testsupport::LoanBuilder().Principal(200000, 2).Payment(1084, 2).AnnualRate(6.5L, 1)
        .Count(360, 30).LoanDate(1, 15, 2027).FirstPayment(2, 15, 2027);
    loan::RateChangePlan plan;
    plan.Holidays = {{2, 13}};
    plan.Rule = loan::RateChangeRule::KeepPayment;
    Schedule schedule;
    BuildSchedule(thin, {}, plan, schedule);
    EXPECT_EQ(schedule.Stopped, ScheduleStop::KeptPaymentShort);
    EXPECT_EQ(schedule.StoppedAt, 14);
    EXPECT_EQ(ScheduleStopText(schedule.Stopped, schedule.StoppedAt),
              "The payment kept no longer covers the interest at payment 14.");
}

TEST(Recast, ALumpSumLowersThePaymentOverThePaymentsLeft) {
    struct Case {
        const char* What;
        loan::ExtraPaymentPlan Plan;
        std::map<int32_t, int64_t> Extras;
        size_t Recasts;
    };
    loan::ExtraPaymentPlan lump;
    lump.Lumps = {{2'000'000, 12}};
    loan::ExtraPaymentPlan monthly;
    monthly.ExtraCents = 10'000;
    monthly.ToPayment = 6;
    const Case cases[] = {{"a lump sum of 20,000.00 with payment 12", lump, {{12, 2'000'000}}, 1},
                          {"100.00 extra with payments 1 to 6", monthly,
                           {{1, 10'000}, {2, 10'000}, {3, 10'000}, {4, 10'000}, {5, 10'000}, {6, 10'000}}, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        loan::RateChangePlan plan;
        plan.Recast = true;
        Schedule schedule;
        BuildScheduleWithExtras(Mortgage(), {}, plan, c.Plan, schedule);
        ModelTerms terms;
        terms.Extras = c.Extras;
        terms.Recast = true;
        const Model model = RunningBalance(20'000'000, 6500, 126'414, 360, terms);
        ExpectSameRows(schedule, model);
        // The loan keeps its 360 payments, each lower after a recast.
        EXPECT_EQ(schedule.Rows.size(), 360u);
        const RateChangeSummary summary = SummarizeRateChanges(Mortgage(), {}, plan, c.Plan);
        ASSERT_EQ(summary.Steps.size(), c.Recasts);
        ASSERT_EQ(model.Payments.size(), c.Recasts);
        for (size_t i = 0; i < c.Recasts; ++i) {
            EXPECT_EQ(summary.Steps[i].Why, PaymentChange::Recast);
            EXPECT_EQ(summary.Steps[i].FromPayment, model.Payments[i].first);
            EXPECT_EQ(summary.Steps[i].PaymentCents, model.Payments[i].second);
            EXPECT_LT(summary.Steps[i].PaymentCents, 126'414);
        }
        EXPECT_EQ(summary.HighestPaymentCents, 126'414);
        EXPECT_EQ(summary.HighestPaymentFrom, 1);
    }
    // Without the recast the same lump sum ends the loan sooner at the same payment.
    Schedule shorter;
    BuildScheduleWithExtras(Mortgage(), {}, {}, lump, shorter);
    EXPECT_LT(shorter.Rows.size(), 360u);
    EXPECT_EQ(shorter.Rows[100].PaymentCents, 126'414);
}

TEST(ChangingTerms, TermsThatDoNotGoWithTheLoanAreNamed) {
    struct Case {
        const char* What;
        loan::RateChangePlan Plan;
        loan::ExtraPaymentPlan Extras;
        const char* Problem;
    };
    loan::RateChangePlan late;
    late.Adjustable = {360, 12, 2000, 5000, 0};
    loan::RateChangePlan floor;
    floor.Adjustable = {60, 12, 2000, 5000, 12000};
    loan::RateChangePlan allInterest;
    allInterest.InterestOnlyPayments = 360;
    loan::RateChangePlan lastHoliday;
    lastHoliday.Holidays = {{358, 360}};
    loan::RateChangePlan holiday;
    holiday.Holidays = {{13, 15}};
    loan::ExtraPaymentPlan lumpInHoliday;
    lumpInHoliday.Lumps = {{100'000, 14}};
    loan::RateChangePlan recastKept;
    recastKept.Recast = true;
    recastKept.Rule = loan::RateChangeRule::KeepPayment;
    recastKept.InterestOnlyPayments = 12;
    const Case cases[] = {
        {"adjusting after the last payment", late, {}, "the adjustable rate's first adjustment (payment 361) comes after the last payment (360)"},
        {"a floor above the ceiling", floor, {}, "the adjustable rate's floor (12.000 %) is above the start rate plus the lifetime cap (11.500 %)"},
        {"all interest only", allInterest, {}, "the interest-only payments (360) leave no payment to repay the loan (360)"},
        {"a holiday at the end", lastHoliday, {}, "the payment holiday 358-360 reaches the last payment (360)"},
        {"a lump sum in a holiday", holiday, lumpInHoliday, "the lump sum with payment 14 falls in the payment holiday 13-15"},
        {"a recast with the payment kept", recastKept, {}, "a recast works the payment out again, which the payment kept at each change does not"},
    };
    for (const Case& c : cases) EXPECT_EQ(RateChangesLoanProblem(c.Plan, Mortgage(), c.Extras), c.Problem) << c.What;
    loan::LoanRecord deferred = Mortgage();
    deferred.DeferredPrincipal = ToReal6(1000);
    EXPECT_EQ(RateChangesLoanProblem(holiday, deferred), "payment holidays do not go with a deferred principal");
    EXPECT_EQ(RateChangesLoanProblem(holiday, Mortgage(), {}), "");
}

// 250,000.00 at 6.5 % over 30 years: 1,580.17 a month, the first payment on 15 February 2027.
loan::LoanRecord Biweekly250k() {
    return testsupport::LoanBuilder().Principal(250000, 2).Payment(1580.17L, 2).AnnualRate(6.5L, 1).Count(360, 30)
        .LoanDate(1, 15, 2027).FirstPayment(2, 15, 2027);
}

TEST(AcceleratedBiweekly, HalfTheMonthlyPaymentEveryTwoWeeksPaysOffSoonerAndSavesInterest) {
    const BiweeklySummary summary = SummarizeAcceleratedBiweekly(Biweekly250k(), {});
    ModelTerms monthlyTerms;
    const Model monthly = RunningBalance(25'000'000, 6500, 158'017, 360, monthlyTerms);
    ModelTerms biweeklyTerms;
    biweeklyTerms.PerYear = 26;
    biweeklyTerms.KeepPayment = true;
    biweeklyTerms.Rates = {{1, 6500}};  // kept from the first payment on: runs until repaid
    const Model biweekly = RunningBalance(25'000'000, 6500, 79'009, 0, biweeklyTerms);
    ASSERT_EQ(summary.Stopped, ScheduleStop::None);
    EXPECT_EQ(summary.PaymentCents, 79'009);  // 1,580.17 / 2, the half cent up
    EXPECT_EQ(summary.MonthlyCount, 360);
    EXPECT_EQ(summary.MonthlyInterestCents, monthly.InterestCents);
    EXPECT_EQ(summary.PayoffCount, int32_t(biweekly.Rows.size()));
    EXPECT_EQ(summary.TotalInterestCents, biweekly.InterestCents);
    EXPECT_EQ(summary.InterestSavedCents(), monthly.InterestCents - biweekly.InterestCents);
    // Every 14 days from the first payment.
    using namespace std::chrono;
    const year_month_day payoff{sys_days{year{2027} / February / 15} + days{14 * (summary.PayoffCount - 1)}};
    EXPECT_EQ(summary.PayoffYear, int(payoff.year()));
    EXPECT_EQ(summary.PayoffMonth, unsigned(payoff.month()));
    EXPECT_EQ(summary.PayoffDay, unsigned(payoff.day()));
    // About 24 years instead of 30, with tens of thousands of interest saved.
    EXPECT_GT(summary.PayoffCount, 23 * 26);
    EXPECT_LT(summary.PayoffCount, 25 * 26);
    EXPECT_GT(summary.InterestSavedCents(), 5'000'000);
}

TEST(AcceleratedBiweekly, LoansThatCannotBePaidBiweeklyAreNamed) {
    loan::LoanRecord quarterly = Biweekly250k();
    quarterly.PaymentsPerYear = 4;
    loan::LoanExtension extras;
    extras.Extras.ExtraCents = 100;
    loan::LoanExtension held;
    held.RateChanges.InterestOnlyPayments = 12;
    EXPECT_EQ(AcceleratedBiweeklyProblem(Biweekly250k(), {}), "");
    EXPECT_EQ(AcceleratedBiweeklyProblem(quarterly, {}),
              "accelerated biweekly payments halve a monthly payment: the loan is not paid monthly");
    EXPECT_EQ(AcceleratedBiweeklyProblem(Biweekly250k(), extras),
              "accelerated biweekly payments do not go with an extra-payment plan");
    EXPECT_EQ(AcceleratedBiweeklyProblem(Biweekly250k(), held),
              "accelerated biweekly payments do not go with rate changes, adjustable rates, interest-only payments, "
              "holidays or recasts");
}

}  // namespace
}  // namespace kestryn::calc
