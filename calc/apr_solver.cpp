#include "calc/apr_solver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/loan_record.h"
#include "calc/engine_display.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

// Goes with the factor 1000 in SearchAnnualRate, which rounds to as many decimals; the two change
// together.
constexpr uint8_t RateDigits = 3;

// One trial of the search: the periodic rate of an annual rate and the payment it gives, as they
// are stored.
struct AprTrial {
    Extended Rate = 0;
    Extended Payment = 0;
    Extended DeferredInterest = 0;
    int32_t Cents = 0;
};

// What every trial of one search shares.
struct AprLoan {
    Extended Amount;
    Extended Deferred;
    int16_t Count;
    uint8_t PaymentsPerYear;
    const ConventionTerms& Terms;
};

void RunTrial(Extended annualRate, const AprLoan& loan, AprTrial& trial) {
    trial.Rate = PeriodicRateOf(annualRate, loan.PaymentsPerYear, loan.Terms.Conventions);
    trial.Payment = PaymentOf(trial.Rate, loan.Amount, loan.Deferred, loan.Count, trial.DeferredInterest, loan.Terms);
    trial.Cents = Cents(trial.Payment);
}

// The rate is the computed field while it is solved: its marker.
void ShowMarker(const SolveContext& context) {
    if (auto show = DisplayOf(context.Display).ShowNoSolution) show(loan::CfAnnualRate, context.NoSolution);
}

void ReportAprError(const char* hint, std::string_view currency, Extended amount, AprStatus& status,
                    SolveContext& context) {
    status = AprStatus::CalcError;
    context.NoSolution = 1;
    ShowMarker(context);
    ReportNoSolution(context, std::string(hint) + std::string(currency) + MoneyText(amount));
}

// Rates whose trials need not be run: every rate at or below Below gives a payment under the
// entered one, with other cents, and every rate at or above Above one over it. A trial tells a
// side when its payment is off the entered payment's cents by more than the wobble of the stored
// values: the payment grows with the rate, but the Real6 roundings of 1 / (1 + rate) (raised to
// the count) and of the power move (1 + rate)^-count by up to (count + 1) x 2^-40 of itself, and
// so the payment by up to payment x (count + 1) x 2^-40 / (count x rate), as (1 + rate)^-count /
// (1 - (1 + rate)^-count) is below 1 / (count x rate). The wobble is taken as twice that, and the
// margin as three times the wobble: no bisection rate on the side below lies under half the rate
// of a trial there, where the wobble is at most twice as large.
struct KnownSides {
    Extended Below = -1;
    Extended Above = 1000;
};

// True when the loan's payment grows with the rate, so that sides may be known: an amount to
// repay of which the deferred principal is a part, and no capitalised odd period shorter than a
// regular one (whose interest, taken off the amount, falls as the rate rises).
bool PaymentGrowsWithRate(const AprLoan& loan) {
    return loan.Count > 0 && loan.Amount > 0 && loan.Deferred >= 0 && loan.Deferred <= loan.Amount &&
           !(loan.Terms.Capitalise && loan.Terms.OddFraction < 0);
}

// How many cents off the entered payment's a trial must be to tell a side (0: it tells nothing,
// being near no interest, or no payment at all).
int64_t SideMargin(const AprTrial& trial, const AprLoan& loan) {
    const Extended periods = loan.Count * trial.Rate;
    if (!(periods > 0)) return 0;
    const Extended wobble = std::fabs(trial.Payment) * 0x1p-39L * (1 + (loan.Count + 1) / periods);
    if (!(wobble < 1)) return 0;
    return 3 + static_cast<int64_t>(wobble * 300);
}

void LearnSide(Extended annualRate, const AprTrial& trial, const AprLoan& loan, int32_t paymentCents,
               KnownSides& sides) {
    const int64_t margin = SideMargin(trial, loan);
    if (margin == 0) return;
    if (int64_t(trial.Cents) <= int64_t(paymentCents) - margin) sides.Below = std::max(sides.Below, annualRate);
    if (int64_t(trial.Cents) >= int64_t(paymentCents) + margin) sides.Above = std::min(sides.Above, annualRate);
}

// Rates near the one that gives the entered payment, by false position (the Illinois variant)
// between the trials at 0 % and at the highest rate until one comes within a few cents, then one
// trial on each side just beyond the margin; each trial teaches a side.
KnownSides FindSides(Extended payment, int32_t paymentCents, const AprLoan& loan, Extended zeroPayment,
                     Extended highRate, const AprTrial& highTrial) {
    KnownSides sides;
    if (!PaymentGrowsWithRate(loan)) return sides;
    constexpr int MostTrials = 8;
    constexpr Extended Near = 0.05L;   // an estimate whose payment is this close is tried around
    AprTrial trial = highTrial;
    Extended low = 0, lowOff = zeroPayment - payment;
    Extended high = highRate, highOff = highTrial.Payment - payment;
    LearnSide(high, highTrial, loan, paymentCents, sides);
    Extended lastRate = high, lastOff = highOff, slope = 0;   // the last trial, and the slope to it
    int kept = 0;   // which end stayed in the last step (-1 low, 1 high)
    for (int i = 0; i < MostTrials && lowOff < 0 && highOff > 0; ++i) {
        const Extended rate = RoundToReal6(high - highOff * (high - low) / (highOff - lowOff));
        if (!(rate > low && rate < high)) break;
        RunTrial(rate, loan, trial);
        LearnSide(rate, trial, loan, paymentCents, sides);
        const Extended off = trial.Payment - payment;
        slope = (off - lastOff) / (rate - lastRate);
        lastRate = rate;
        lastOff = off;
        if (off > 0) {
            high = rate;
            highOff = off;
            if (kept == -1) lowOff /= 2;
            kept = -1;
        } else {
            low = rate;
            lowOff = off;
            if (kept == 1) highOff /= 2;
            kept = 1;
        }
        if (std::fabs(off) < Near) break;
    }
    const int64_t margin = SideMargin(trial, loan);
    if (!(slope > 0) || margin == 0) return sides;
    const Extended estimate = lastRate - lastOff / slope;
    const Extended reach = (Extended(margin) + 1) / 100 / slope;
    for (Extended probe : {estimate - reach, estimate + reach}) {
        const Extended rate = RoundToReal6(probe);
        if (!(rate > sides.Below && rate < sides.Above)) continue;
        RunTrial(rate, loan, trial);
        LearnSide(rate, trial, loan, paymentCents, sides);
    }
    return sides;
}

// Halves the interval until the trial payment has the entered payment's cents; the number of
// trials it took. The rates are the working values of stored ones, so equal rates are equal Real6.
// A rate on a known side goes the way its trial would without being run; the last trial is run.
int Bisect(Extended& annualRate, Extended payment, int32_t paymentCents, const AprLoan& loan, AprTrial& trial,
           const KnownSides& sides) {
    Extended high = annualRate;
    Extended low = 0;
    int steps = 0;
    bool over = trial.Payment > payment;
    bool done = trial.Cents == paymentCents;
    bool run = true;
    while (!done && steps < MaxBisectionSteps) {
        Extended newHigh = high;
        Extended newLow = low;
        if (over) {
            newHigh = annualRate;
        } else {
            newLow = annualRate;
        }
        if (newHigh == high && newLow == low && steps > 0) break;  // no progress left
        high = newHigh;
        low = newLow;
        annualRate = RoundToReal6((high - low) / 2 + low);
        ++steps;
        run = !(annualRate <= sides.Below || annualRate >= sides.Above);
        if (!run) {
            over = annualRate >= sides.Above;
            continue;
        }
        RunTrial(annualRate, loan, trial);
        over = trial.Payment > payment;
        done = trial.Cents == paymentCents;
    }
    if (!run) RunTrial(annualRate, loan, trial);
    return steps;
}

}  // namespace

int SolveAnnualRate(Real6& rate, Real6& annualRate, uint8_t& rateDecimals, const Real6& payment, const Real6& amount,
                    const Real6& deferred, Real6& deferredInterest, int16_t count, uint8_t paymentsPerYear,
                    std::string_view currency, AprStatus& status, bool show, const ConventionTerms& terms,
                    SolveContext& context) {
    std::string cur = CurrencyPrefix(currency);
    const EngineDisplay& display = DisplayOf(context.Display);
    if (display.ShowProgress && context.KeepMessage == 0) display.ShowProgress(ComputingAprMessage);
    status = AprStatus::Solved;
    const RateSearch search = SearchAnnualRate(payment, amount, deferred, count, paymentsPerYear, terms);
    annualRate = search.AnnualRate;
    if (search.End == RateSearchEnd::NoAmount) {
        rateDecimals = 0;
        deferredInterest = Real6{};
        return search.Steps;
    }
    const Extended trialPayment = ToExtended(search.TrialPayment);
    if (search.End == RateSearchEnd::BelowZero && Cents(ToExtended(payment)) == 0) {
        // An amount to repay and no payment: no rate makes the loan end. The rate is left as it
        // was, as a zero payment always left it.
        rateDecimals = 0;
        deferredInterest = Real6{};
        ReportAprError(PaymentTooSmallHint, cur, std::max(trialPayment - 0.01L, 0.0L), status, context);
        return search.Steps;
    }
    rate = search.Rate;
    if (search.End == RateSearchEnd::BelowZero) {
        ReportAprError(AprBelowZeroHint, cur, trialPayment - 0.01L, status, context);
        return search.Steps;
    }
    if (search.End == RateSearchEnd::AboveLimit) {
        if (show) ReportAprError(AprAboveLimitHint.Chars, cur, trialPayment + 0.01L, status, context);
        return search.Steps;
    }
    rateDecimals = search.Decimals;
    deferredInterest = search.DeferredInterest;
    if (!show) return search.Steps;
    if (context.NoSolution != 0) {
        ShowMarker(context);
    } else if (display.ShowAnnualRate) {
        display.ShowAnnualRate(annualRate, rateDecimals);
    }
    return search.Steps;
}

RateSearch SearchAnnualRate(const Real6& payment, const Real6& amount, const Real6& deferred, int16_t count,
                            uint8_t paymentsPerYear, const ConventionTerms& terms) {
    RateSearch search;
    const Extended entered = ToExtended(payment);
    const int32_t paymentCents = Cents(entered);
    const AprLoan loan{ToExtended(amount), ToExtended(deferred), count, paymentsPerYear, terms};
    if (Cents(loan.Amount) == 0) return search;
    AprTrial trial;
    auto keep = [&](RateSearchEnd end) {
        search.End = end;
        search.Rate = ToReal6(trial.Rate);
        search.TrialPayment = ToReal6(trial.Payment);
        search.DeferredInterest = ToReal6(trial.DeferredInterest);
    };
    RunTrial(0, loan, trial);
    keep(RateSearchEnd::BelowZero);
    const Extended zeroPayment = trial.Payment;
    if (paymentCents == 0 || paymentCents < trial.Cents) return search;
    constexpr Extended HighestRate = loan::RateLimit.Largest();
    Extended annualRate = RoundToReal6(HighestRate);
    search.AnnualRate = ToReal6(HighestRate);
    RunTrial(annualRate, loan, trial);
    keep(RateSearchEnd::AboveLimit);
    if (paymentCents > trial.Cents) return search;
    const KnownSides sides = trial.Cents == paymentCents
                                 ? KnownSides{}
                                 : FindSides(entered, paymentCents, loan, zeroPayment, annualRate, trial);
    search.Steps = Bisect(annualRate, entered, paymentCents, loan, trial, sides);
    keep(RateSearchEnd::Found);
    search.AnnualRate = ToReal6(Round(annualRate * 1000) / 1000.0L);
    search.Decimals = CountDecimals(search.AnnualRate, RateDigits);
    return search;
}

}  // namespace kestryn::calc
