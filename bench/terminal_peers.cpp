// The real kestryn (with its KESTRYN.OVR) beside `vim -u NONE` and `less`, each under the same
// pseudo-terminal of 80 x 25, driven through the same kinds of action: bytes written and CPU time
// used per key, and the ratio of kestryn's figure to the best peer's; then, idle for 10 s in each
// place, wake-ups per second (voluntary context switches) and CPU in % of a core. CPU time is the
// scheduler's count for the process, user and kernel. A peer that is not installed is left out;
// an action a peer has nothing like is left blank for it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "terminal_pty.h"

namespace {

using namespace kestryn::bench;

constexpr int QuietMs = 100;          // an answer is over when the program has been quiet this long
constexpr int EscapeQuietMs = 1500;   // vim -u NONE waits up to a second after Escape for more
constexpr int IdleSeconds = 10;
// The actions run this many times over, the programs in turn; each figure is the least seen, so
// that a busy moment of a shared machine does not count against one program.
constexpr int Rounds = 3;

struct ActionFigures {
    double BytesPerKey = 0, CpuUsPerKey = 0;
};

struct IdleFigures {
    double WakeupsPerSecond = 0, CpuPercent = 0;
};

struct Results {
    std::map<std::string, std::map<std::string, ActionFigures>> Actions;   // action -> program -> figures
    std::map<std::string, std::map<std::string, IdleFigures>> Idle;        // place -> program -> figures
    std::map<std::string, std::string> Missing;                            // program -> why it was left out
    bool IdleMeasured = false;                                             // the first round measures idling

    void Keep(const std::string& action, const std::string& program, ActionFigures f) {
        auto [it, first] = Actions[action].try_emplace(program, f);
        if (first) return;
        it->second.BytesPerKey = std::min(it->second.BytesPerKey, f.BytesPerKey);
        it->second.CpuUsPerKey = std::min(it->second.CpuUsPerKey, f.CpuUsPerKey);
    }
};

// One program's session: the keys of each action are measured together, per key.
class Driver {
public:
    Driver(Results& results, std::string program) : Results_(results), Program(std::move(program)) {}

    bool Start(const PtyLaunch& launch) {
        if (!StartUnderPty(P, launch) || ReadUntilQuiet(P, 500) == 0) {
            Results_.Missing[Program] = "did not start";
            return false;
        }
        return true;
    }

    // Keys typed and not measured (getting to the place of the next action).
    void Setup(const std::string& keys, int quietMs = QuietMs) { SendKeys(P, keys, quietMs); }

    void Measure(const std::string& action, const std::vector<std::string>& keys, int quietMs = QuietMs) {
        ReadUntilQuiet(P, quietMs);
        uint64_t before = RunNanoseconds(P.Pid);
        std::size_t bytes = 0;
        for (const std::string& k : keys) bytes += SendKeys(P, k, quietMs);
        uint64_t used = RunNanoseconds(P.Pid) - before;
        auto n = static_cast<double>(keys.size());
        Results_.Keep(action, Program, {static_cast<double>(bytes) / n, static_cast<double>(used) / 1000.0 / n});
    }

    // A resize to a larger window and back: the bytes and CPU of one full repaint.
    void MeasureResize(const std::string& action, int times) {
        uint64_t before = RunNanoseconds(P.Pid);
        std::size_t bytes = 0;
        for (int i = 0; i < times; ++i) {
            ResizePty(P, 100, 30);
            bytes += ReadUntilQuiet(P, QuietMs);
            ResizePty(P, 80, 25);
            bytes += ReadUntilQuiet(P, QuietMs);
        }
        uint64_t used = RunNanoseconds(P.Pid) - before;
        Results_.Keep(action, Program,
                      {static_cast<double>(bytes) / (2.0 * times), static_cast<double>(used) / 1000.0 / (2.0 * times)});
    }

    void MeasureIdle(const std::string& place) {
        if (Results_.IdleMeasured) return;
        ReadUntilQuiet(P, 500);
        uint64_t switches = VoluntarySwitches(P.Pid);
        uint64_t run = RunNanoseconds(P.Pid);
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(IdleSeconds)) ReadOutput(P, 500);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Results_.Idle[place][Program] = {static_cast<double>(VoluntarySwitches(P.Pid) - switches) / wall,
                                         100.0 * static_cast<double>(RunNanoseconds(P.Pid) - run) / 1e9 / wall};
    }

    void Finish(const std::vector<std::string>& exitKeys) { Stop(P, exitKeys); }

private:
    Results& Results_;
    std::string Program;
    PtyProgram P;
};

std::vector<std::string> Repeat(const std::string& key, int times) { return std::vector<std::string>(times, key); }

std::vector<std::string> Letters(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.emplace_back(1, static_cast<char>('a' + i % 26));
    return keys;
}

const std::string Escape = "\x1b", Backspace = "\x7f", PageDown = "\x1b[6~", Down = "\x1b[B";

// The amortization table of the loan kestryn is given (10,000 at 12 % over 360 months) as a text
// file, so that the peers page through the same kind of lines.
std::string WriteTableFile(const std::string& dir) {
    std::string path = dir + "/table.txt";
    std::ofstream out(path);
    double balance = 10000, rate = 0.01;
    double payment = balance * rate / (1 - std::pow(1 + rate, -360));
    char line[128];
    for (int n = 1; n <= 360; ++n) {
        double interest = balance * rate, principal = payment - interest;
        balance -= principal;
        std::snprintf(line, sizeof line, "%4d   %02d/%04d   %12.2f %12.2f %12.2f %14.2f\n", n, (n - 1) % 12 + 1,
                      2027 + (n - 1) / 12, payment, interest, principal, std::fabs(balance));
        out << line;
    }
    return path;
}

void RunKestryn(Results& r, const std::string& dir) {
    Driver d(r, "kestryn");
    // PATH is the empty work folder: no init file from elsewhere.
    if (!d.Start({{BuildDir() + "/kestryn"}, {{"PATH", dir}}, dir})) return;
    d.MeasureIdle("main form");
    d.Measure("type a letter", Letters(20));
    d.Measure("Backspace", Repeat(Backspace, 10));
    d.Measure("Tab", Repeat("\t", 10));
    d.Setup("\x1bp");                   // Alt+P: the principal
    d.Setup("\x19" "10000\r");          // Ctrl+Y empties the field
    d.Setup("\x1br");                   // the rate, then the term
    d.Setup("\x19" "12\r");
    d.Setup("\x19" "360\r");
    d.Measure("open + close menu", {"\x1bl", Escape, "\x1bl", Escape, "\x1bl", Escape, "\x1bl", Escape});
    d.Setup("\x1bl");                   // the Table menu
    d.MeasureIdle("menu");
    d.Setup("a", 300);                  // the amortization table
    d.MeasureIdle("table");
    d.Measure("table PgDn", Repeat(PageDown, 10));
    d.Measure("table Down", Repeat(Down, 10));
    d.MeasureResize("repaint after resize", 2);
    d.Setup(Escape, 300);
    d.Setup(Escape, 300);               // the Exit menu
    d.Setup("\r", 300);                 // its question
    d.MeasureIdle("dialog");
    d.Finish({"y"});
}

void RunVim(Results& r, const std::string& dir, const std::string& vim, const std::string& file) {
    Driver d(r, "vim");
    if (!d.Start({{vim, "-u", "NONE", "-i", "NONE", "-n", file}, {}, dir})) return;
    d.MeasureIdle("main form");
    d.Setup("O");                       // typing goes into a new empty line, as into an empty field
    d.Measure("type a letter", Letters(20));
    d.Measure("Backspace", Repeat(Backspace, 10));
    d.Measure("Tab", Repeat("\t", 10));
    d.Setup(Escape, EscapeQuietMs);
    d.Setup("u");
    d.Measure("table PgDn", Repeat("\x06", 10));   // Ctrl+F
    d.Measure("table Down", Repeat("\x05", 10));   // Ctrl+E
    d.MeasureResize("repaint after resize", 2);
    d.Finish({":q!\r"});
}

void RunLess(Results& r, const std::string& dir, const std::string& less, const std::string& file) {
    Driver d(r, "less");
    if (!d.Start({{less, file}, {{"LESS", ""}, {"LESSHISTFILE", "-"}}, dir})) return;
    d.MeasureIdle("main form");
    d.Setup("/");                       // typing goes into the search prompt
    d.Measure("type a letter", Letters(20));
    d.Measure("Backspace", Repeat(Backspace, 10));
    for (int i = 0; i < 11; ++i) d.Setup(Backspace);   // empty, then out of the prompt
    d.Measure("table PgDn", Repeat(" ", 10));
    d.Measure("table Down", Repeat("j", 10));
    d.MeasureResize("repaint after resize", 2);
    d.Finish({"q"});
}

const Results& Measured() {
    static std::optional<Results> results;
    if (results) return *results;
    results.emplace();
    char pattern[] = "/tmp/kestryn-peers-XXXXXX";
    if (!mkdtemp(pattern)) return *results;
    std::string dir = pattern;
    std::string file = WriteTableFile(dir);
    std::string vim = FindOnPath("vim"), less = FindOnPath("less");
    if (vim.empty()) results->Missing["vim"] = "not installed";
    if (less.empty()) results->Missing["less"] = "not installed";
    for (int round = 0; round < Rounds; ++round) {
        RunKestryn(*results, dir);
        if (!vim.empty()) RunVim(*results, dir, vim, file);
        if (!less.empty()) RunLess(*results, dir, less, file);
        results->IdleMeasured = true;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return *results;
}

// kestryn's figure over the smallest peer figure (absent when no peer has the action).
template <typename Figures, typename Field>
void AddRatio(benchmark::State& state, const std::map<std::string, Figures>& byProgram, const char* name, Field field) {
    auto own = byProgram.find("kestryn");
    double best = -1;
    for (const auto& [program, figures] : byProgram)
        if (program != "kestryn" && (best < 0 || figures.*field < best)) best = figures.*field;
    if (own == byProgram.end() || best < 0) return;
    state.counters[name] = best > 0 ? own->second.*field / best : (own->second.*field > 0 ? INFINITY : 1.0);
}

// The figures of one action or place by program; nullptr, with the benchmark skipped, when
// kestryn has none.
template <typename Figures>
const std::map<std::string, Figures>* KestrynMeasured(benchmark::State& state,
                                                      const std::map<std::string, std::map<std::string, Figures>>& table,
                                                      const std::string& key) {
    auto it = table.find(key);
    if (it == table.end() || !it->second.count("kestryn")) {
        state.SkipWithError("kestryn did not run (build kestryn and KESTRYN.OVR)");
        return nullptr;
    }
    std::string missing;
    for (const auto& [program, why] : Measured().Missing) missing += program + " " + why + "; ";
    state.SetLabel(missing);
    return &it->second;
}

void BM_Action(benchmark::State& state, const std::string& action) {
    for (auto _ : state) {
        const auto* row = KestrynMeasured(state, Measured().Actions, action);
        if (row == nullptr) return;
        for (const auto& [program, f] : *row) {
            state.counters[program + "_bytes_per_key"] = f.BytesPerKey;
            state.counters[program + "_cpu_us_per_key"] = f.CpuUsPerKey;
        }
        AddRatio(state, *row, "bytes_ratio_to_best_peer", &ActionFigures::BytesPerKey);
        AddRatio(state, *row, "cpu_ratio_to_best_peer", &ActionFigures::CpuUsPerKey);
    }
}

void BM_Idle(benchmark::State& state, const std::string& place) {
    for (auto _ : state) {
        const auto* own = KestrynMeasured(state, Measured().Idle, place);
        if (own == nullptr) return;
        // The peers idle in their one place: their figures stand beside every place of kestryn's.
        std::map<std::string, IdleFigures> row = Measured().Idle.at("main form");
        row["kestryn"] = own->at("kestryn");
        for (const auto& [program, f] : row) {
            state.counters[program + "_wakeups_per_s"] = f.WakeupsPerSecond;
            state.counters[program + "_cpu_percent"] = f.CpuPercent;
        }
        AddRatio(state, row, "cpu_ratio_to_best_peer", &IdleFigures::CpuPercent);
    }
}

const bool Registered = [] {
    for (const char* action : {"type a letter", "Backspace", "Tab", "open + close menu", "table PgDn", "table Down",
                               "repaint after resize"})
        benchmark::RegisterBenchmark(("BM_Action/" + std::string(action)).c_str(), BM_Action, std::string(action))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const char* place : {"main form", "menu", "dialog", "table"})
        benchmark::RegisterBenchmark(("BM_Idle/" + std::string(place)).c_str(), BM_Idle, std::string(place))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
