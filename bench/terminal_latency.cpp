// Time from a key arriving at the terminal to the updated screen being written: 1,000 keys typed
// into the console check program under a pseudo-terminal, each timed from the write of the key
// to the arrival of the frame the program sends in answer (it echoes every key).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "terminal_pty.h"

namespace {

void BM_KeyToScreen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        kestryn::bench::PtyProgram p;
        if (!kestryn::bench::StartUnderPty(p) || kestryn::bench::ReadOutput(p, 5000) == 0) {
            state.SkipWithError("console_check did not start");
            return;
        }
        kestryn::bench::ReadOutput(p, 200);
        std::vector<double> micros;
        for (int i = 0; i < 1000; ++i) {
            char key = static_cast<char>('a' + i % 26);
            auto sent = Clock::now();
            if (::write(p.Master, &key, 1) != 1) break;
            if (kestryn::bench::ReadOutput(p, 2000) == 0) break;
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        }
        kestryn::bench::Stop(p);
        if (micros.size() != 1000) {
            state.SkipWithError("the program stopped answering keys");
            return;
        }
        std::sort(micros.begin(), micros.end());
        state.SetIterationTime(micros[500] / 1e6);
        state.counters["median_us"] = micros[500];
        state.counters["p90_us"] = micros[900];
        state.counters["max_us"] = micros.back();
        state.counters["keys"] = static_cast<double>(micros.size());
    }
}
BENCHMARK(BM_KeyToScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
