// Time to build the amortization schedule of the longest loan, 32,767 payments.
#include <benchmark/benchmark.h>

#include "base/loan_record.h"
#include "calc/calculation_step.h"
#include "calc/payment.h"
#include "calc/schedule.h"

namespace {

using namespace kestryn;

loan::LoanRecord LongestLoan() {
    loan::LoanRecord loan{};
    loan.AmountFinanced = calc::ToReal6(250000);
    loan.AnnualRate = calc::ToReal6(0.52L);
    loan.PaymentCount = 32767;
    loan.PaymentsPerYear = 52;
    loan.FirstPaymentMonth = 1;
    loan.FirstPaymentDay = 7;
    loan.FirstPaymentYear = 2027;
    loan.PaymentDay = 7;
    calc::SetPeriodicRate(loan, {});
    loan.Payment =
        calc::PaymentOnly(loan.PeriodicRate, loan.AmountFinanced, loan.DeferredPrincipal, loan.PaymentCount, {});
    return loan;
}

void BM_BuildSchedule32767(benchmark::State& state) {
    loan::LoanRecord loan = LongestLoan();
    calc::Schedule schedule;
    for (auto _ : state) {
        calc::BuildSchedule(loan, {}, {}, schedule);
        benchmark::DoNotOptimize(schedule.Totals);
    }
    state.counters["rows"] = double(schedule.Rows.size());
}
BENCHMARK(BM_BuildSchedule32767)->Unit(benchmark::kMillisecond);

void BM_WalkSchedule32767(benchmark::State& state) {
    loan::LoanRecord loan = LongestLoan();
    for (auto _ : state) {
        calc::ScheduleCursor cursor;
        calc::StartSchedule(loan, {}, {}, cursor);
        calc::ScheduleRow row;
        while (calc::NextScheduleRow(cursor, row)) benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_WalkSchedule32767)->Unit(benchmark::kMillisecond);

}  // namespace
