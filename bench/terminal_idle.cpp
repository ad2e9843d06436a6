// CPU the terminal console uses while the program waits for input: the console check program
// idles for 10 s under a pseudo-terminal; its user + system time over that span, in % of a core.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "terminal_pty.h"

namespace {

// User + system CPU time of a process in seconds, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_IdleCpu(benchmark::State& state) {
    for (auto _ : state) {
        kestryn::bench::PtyProgram p;
        if (!kestryn::bench::StartUnderPty(p) || kestryn::bench::ReadOutput(p, 5000) == 0) {
            state.SkipWithError("console_check did not start");
            return;
        }
        kestryn::bench::ReadOutput(p, 200);   // the first frame is out
        double before = CpuSeconds(p.Pid);
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) kestryn::bench::ReadOutput(p, 500);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double used = CpuSeconds(p.Pid) - before;
        kestryn::bench::Stop(p);
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_core"] = 100.0 * used / wall;
        state.counters["cpu_seconds"] = used;
    }
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
