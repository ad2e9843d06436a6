// The amortization table in-process on a test console: the time to open it (building the
// schedule and drawing the first page) for 360 and 32,767 payments, and the time per page when
// paging through it with PgDn.
#include <benchmark/benchmark.h>

#include "base/real6.h"
#include "calc/calculation_step.h"
#include "calc/payment.h"
#include "core/screen_routines.h"
#include "iolib/library_state.h"
#include "loan/main_form.h"
#include "platform/test_console.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"

namespace {

using namespace kestryn;

using platform::keys::Esc;
using platform::keys::PgDn;

void StartServices() {
    screen::InitMouse();
    screen::InitVideo();
    screen::InitScreenSave();
    iolib::InitInputLibrary();
    loan::SetFormColours();
}

// 10,000.00 at 12 % a year, monthly, over count payments, the payment solved.
loan::LoanRecord MonthlyLoan(int count) {
    loan::LoanRecord loan{};
    loan.PaymentsPerYear = 12;
    loan.LoanPrincipal = loan.AmountFinanced = calc::ToReal6(10000);
    loan.AnnualRate = calc::ToReal6(12);
    loan.PaymentCount = count;
    calc::SetPeriodicRate(loan, {});
    uint8_t decimals = 0;
    calc::PaymentFor(loan.Payment, loan.DeferredInterest, loan.PeriodicRate, loan.AmountFinanced,
                     loan.DeferredPrincipal, loan.PaymentCount, decimals, {});
    loan.FirstPaymentMonth = 1;
    loan.FirstPaymentDay = 20;
    loan.PaymentDay = 20;
    loan.FirstPaymentYear = 2027;
    loan.DateFormat = 1;
    return loan;
}

void BM_OpenTable(benchmark::State& state) {
    platform::TestConsole console;
    StartServices();
    loan::LoanRecord loan = MonthlyLoan(int(state.range(0)));
    for (auto _ : state) {
        console.Key(Esc);
        screens::ShowAmortizationTable(loan, screens::ViewSchedule);
    }
    state.counters["payments"] = double(state.range(0));
}
BENCHMARK(BM_OpenTable)->Arg(360)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_PageThrough(benchmark::State& state) {
    platform::TestConsole console;
    StartServices();
    loan::LoanRecord loan = MonthlyLoan(int(state.range(0)));
    const int pages = int(state.range(0)) / 19 + 1;
    for (auto _ : state) {
        for (int i = 0; i < pages; ++i) console.ExtKey(PgDn);
        console.Key(Esc);
        screens::ShowAmortizationTable(loan, screens::ViewSchedule);
    }
    state.counters["pages"] = double(pages);
    state.counters["per_page"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageThrough)->Arg(360)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
