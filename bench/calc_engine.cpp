// Time per call of the engine's solvers, with the bisection steps of the searches as counters.
#include <benchmark/benchmark.h>

#include "base/loan_record.h"
#include "calc/apr_solver.h"
#include "calc/deferred_solver.h"
#include "calc/payment.h"
#include "calc/principal_solver.h"

namespace {

using namespace kestryn;
using calc::Real6;
using calc::ToReal6;

void BM_PaymentFor(benchmark::State& state) {
    Real6 rate = ToReal6(0.01L), amount = ToReal6(10000), deferred{}, payment, interest;
    uint8_t decimals = 0;
    for (auto _ : state) {
        calc::PaymentFor(payment, interest, rate, amount, deferred, 360, decimals, {});
        benchmark::DoNotOptimize(payment);
    }
}
BENCHMARK(BM_PaymentFor);

void BM_ComputePaymentCount(benchmark::State& state) {
    Real6 rate = ToReal6(0.01L), amount = ToReal6(10000), payment = ToReal6(500), deferred{}, interest;
    for (auto _ : state) {
        int16_t count = 0;
        calc::ComputePaymentCount(count, amount, rate, payment, deferred, interest, {});
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ComputePaymentCount);

// Rate of an amount over count monthly payments of payment.
void SolveRate(benchmark::State& state, calc::Extended amount, int16_t count, calc::Extended payment) {
    Real6 rate, annualRate, interest;
    uint8_t decimals = 0;
    calc::AprStatus status = calc::AprStatus::Solved;
    int steps = 0;
    for (auto _ : state) {
        calc::SolveContext context;
        steps = calc::SolveAnnualRate(rate, annualRate, decimals, ToReal6(payment), ToReal6(amount), Real6{}, interest,
                                      count, 12, " $", status, false, {}, context);
        benchmark::DoNotOptimize(annualRate);
    }
    state.counters["bisections"] = steps;
}
void BM_SolveAnnualRate_Typical(benchmark::State& state) { SolveRate(state, 10000, 12, 888.49L); }
BENCHMARK(BM_SolveAnnualRate_Typical);
// The most bisection steps found over amounts, counts and rates: a large amount in one payment.
void BM_SolveAnnualRate_Slowest(benchmark::State& state) { SolveRate(state, 9999999.99L, 1, 10004166.66L); }
BENCHMARK(BM_SolveAnnualRate_Slowest);
void BM_SolveAnnualRate_LongestLoan(benchmark::State& state) { SolveRate(state, 250000, 32767, 1200); }
BENCHMARK(BM_SolveAnnualRate_LongestLoan);

void SolveDeferred(benchmark::State& state, calc::Extended amount, int16_t count, calc::Extended payment) {
    loan::LoanRecord loan{};
    loan.LoanPrincipal = loan.AmountFinanced = ToReal6(amount);
    loan.PeriodicRate = ToReal6(0.01L);
    loan.PaymentCount = count;
    loan.Payment = ToReal6(payment);
    int steps = 0;
    for (auto _ : state) {
        loan::LoanRecord work = loan;
        calc::SolveContext context;
        steps = calc::SolveDeferredPrincipal(work, {}, context);
        benchmark::DoNotOptimize(work);
    }
    state.counters["bisections"] = steps;
}
void BM_SolveDeferredPrincipal_Typical(benchmark::State& state) { SolveDeferred(state, 10000, 12, 600); }
BENCHMARK(BM_SolveDeferredPrincipal_Typical);
void BM_SolveDeferredPrincipal_Slowest(benchmark::State& state) { SolveDeferred(state, 250000, 12, 15707.17L); }
BENCHMARK(BM_SolveDeferredPrincipal_Slowest);

}  // namespace
