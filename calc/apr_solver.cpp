#include "calc/apr_solver.h"

#include <algorithm>
#include <string>

#include "base/loan_record.h"
#include "calc/engine_display.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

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

// Halves the interval until the trial payment has the entered payment's cents; the number of
// trials it took. The rates are the working values of stored ones, so equal rates are equal Real6.
int Bisect(Extended& annualRate, Extended payment, int32_t paymentCents, const AprLoan& loan, AprTrial& trial) {
    Extended high = annualRate;
    Extended low = 0;
    int steps = 0;
    while (trial.Cents != paymentCents && steps < MaxBisectionSteps) {
        Extended newHigh = high;
        Extended newLow = low;
        if (trial.Payment > payment) {
            newHigh = annualRate;
        } else {
            newLow = annualRate;
        }
        if (newHigh == high && newLow == low && steps > 0) break;  // no progress left
        high = newHigh;
        low = newLow;
        annualRate = RoundToReal6((high - low) / 2 + low);
        RunTrial(annualRate, loan, trial);
        ++steps;
    }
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
    if (paymentCents == 0 || paymentCents < trial.Cents) return search;
    constexpr Extended HighestRate = loan::RateLimit.Largest();
    Extended annualRate = RoundToReal6(HighestRate);
    search.AnnualRate = ToReal6(HighestRate);
    RunTrial(annualRate, loan, trial);
    keep(RateSearchEnd::AboveLimit);
    if (paymentCents > trial.Cents) return search;
    search.Steps = Bisect(annualRate, entered, paymentCents, loan, trial);
    keep(RateSearchEnd::Found);
    search.AnnualRate = ToReal6(Round(annualRate * 1000) / 1000.0L);
    search.Decimals = CountDecimals(search.AnnualRate, RateDigits);
    return search;
}

}  // namespace kestryn::calc
