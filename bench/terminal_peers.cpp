// The real kestryn (with its KESTRYN.OVR) beside `vim -u NONE` and `less`, each under the same
// pseudo-terminal of 80 x 25 with a terminal emulator (libvterm) reading what it writes, driven
// through the same kinds of action: bytes written and CPU time used per key, and the ratio of
// kestryn's figure to the best peer's; then, idle for 10 s in each place, wake-ups per second
// (voluntary context switches) and CPU in % of a core. CPU time is the scheduler's count for the
// process, user and kernel. A peer that is not installed is left out; an action a peer has nothing
// like is left blank for it.
//
// An answer is over when the emulator's screen shows what it settles on: the first round of each
// program learns every settled screen (cells, colours and cursor, once the program has been quiet
// far longer than any of its own timers, such as the delay before a lone Escape counts), and the
// later rounds send the next key as soon as the screen shows the learned one. A silence is never
// taken for the end of an answer there, so a key that acts on a timer is measured whole.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "terminal_pty.h"
#include "tests/e2e/vterm/harness.h"

namespace {

using namespace kestryn::bench;
namespace e2e = kestryn::e2e;

// The first round's settling: quiet this long after every key (past kestryn's 100 ms Escape
// delay many times over, even on a loaded machine) ...
constexpr int LearnQuietMs = 600;
constexpr int EscapeQuietMs = 1500;   // ... and after Escape in vim -u NONE, which waits a second for more
constexpr int SettleTimeoutMs = 5000; // a later round that never shows the learned screen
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
    std::map<std::string, std::vector<std::string>> Settled;               // program -> screen after each step
    std::map<std::string, int> Unsettled;                                  // program -> steps that never settled
    bool IdleMeasured = false;                                             // the first round measures idling

    void Keep(const std::string& action, const std::string& program, ActionFigures f) {
        auto [it, first] = Actions[action].try_emplace(program, f);
        if (first) return;
        it->second.BytesPerKey = std::min(it->second.BytesPerKey, f.BytesPerKey);
        it->second.CpuUsPerKey = std::min(it->second.CpuUsPerKey, f.CpuUsPerKey);
    }
};

// Everything the screen shows: each cell's character and colours, the cursor and whether it shows.
std::string Snapshot(e2e::Session& s) {
    std::string shot;
    for (int row = 1; row <= s.Rows; ++row)
        for (int col = 1; col <= s.Cols; ++col) {
            e2e::CellLook c = e2e::LookAt(s, col, row);
            shot += c.Text.empty() ? " " : c.Text;
            shot += static_cast<char>(c.Fg + 2);
            shot += static_cast<char>(c.Bg + 2);
            shot += static_cast<char>(c.Bold | c.Blink << 1 | c.Reverse << 2 | c.Underline << 3);
        }
    int col = 0, row = 0;
    e2e::CursorAt(s, col, row);
    return shot + std::to_string(col) + "," + std::to_string(row) + (s.CursorVisible ? "+" : "-");
}

// One program's session: the keys of each action are measured together, per key.
class Driver {
public:
    Driver(Results& results, std::string program)
        : Results_(results), Program(std::move(program)), Learning(results.Settled[Program].empty()) {}

    bool Start(e2e::StartOptions options) {
        std::string error;
        if (!e2e::Start(S, options, error) || !e2e::Pump(S, 5000)) {
            Results_.Missing[Program] = "did not start";
            return false;
        }
        Settle(LearnQuietMs);
        return true;
    }

    // Keys typed and not measured (getting to the place of the next action).
    void Setup(const std::string& keys, int quietMs = LearnQuietMs) { Type(keys, quietMs); }

    void Measure(const std::string& action, const std::vector<std::string>& keys, int quietMs = LearnQuietMs) {
        uint64_t before = RunNanoseconds(S.Pid);
        std::size_t bytes = 0;
        for (const std::string& k : keys) bytes += Type(k, quietMs);
        uint64_t used = RunNanoseconds(S.Pid) - before;
        auto n = static_cast<double>(keys.size());
        Results_.Keep(action, Program, {static_cast<double>(bytes) / n, static_cast<double>(used) / 1000.0 / n});
    }

    // A resize to a larger window and back: the bytes and CPU of one full repaint.
    void MeasureResize(const std::string& action, int times) {
        uint64_t before = RunNanoseconds(S.Pid);
        std::size_t bytes = 0;
        for (int i = 0; i < times; ++i) {
            bytes += Answer([&] { e2e::Resize(S, 100, 30); }, LearnQuietMs);
            bytes += Answer([&] { e2e::Resize(S, 80, 25); }, LearnQuietMs);
        }
        uint64_t used = RunNanoseconds(S.Pid) - before;
        Results_.Keep(action, Program,
                      {static_cast<double>(bytes) / (2.0 * times), static_cast<double>(used) / 1000.0 / (2.0 * times)});
    }

    void MeasureIdle(const std::string& place) {
        if (Results_.IdleMeasured) return;
        uint64_t switches = VoluntarySwitches(S.Pid);
        uint64_t run = RunNanoseconds(S.Pid);
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(IdleSeconds)) e2e::Pump(S, 500);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Results_.Idle[place][Program] = {static_cast<double>(VoluntarySwitches(S.Pid) - switches) / wall,
                                         100.0 * static_cast<double>(RunNanoseconds(S.Pid) - run) / 1e9 / wall};
    }

    void Finish(const std::string& exitKeys) {
        e2e::SendBytes(S, exitKeys);
        e2e::WaitExit(S, 2000);
    }

private:
    std::size_t Type(const std::string& keys, int quietMs) {
        return Answer([&] { e2e::SendBytes(S, keys); }, quietMs);
    }

    // Does what makes the program answer and waits for the answer to be over; the bytes written.
    template <typename Act>
    std::size_t Answer(Act act, int quietMs) {
        std::size_t before = S.Output.size();
        act();
        Settle(quietMs);
        return S.Output.size() - before;
    }

    // Learning: until the program has been quiet for quietMs, and the screen is kept. Later: until
    // the screen is the one learned for this step (what is already written is read with it).
    void Settle(int quietMs) {
        std::vector<std::string>& screens = Results_.Settled[Program];
        if (Learning) {
            while (e2e::Pump(S, quietMs)) {}
            screens.push_back(Snapshot(S));
            return;
        }
        const std::string* expected = Step < screens.size() ? &screens[Step] : nullptr;
        ++Step;
        if (expected == nullptr ||
            !e2e::WaitUntil(S, [&] { return Snapshot(S) == *expected; }, SettleTimeoutMs)) {
            ++Results_.Unsettled[Program];
            return;
        }
        e2e::Pump(S, 0);
    }

    Results& Results_;
    std::string Program;
    bool Learning;
    std::size_t Step = 0;
    e2e::Session S;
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
    if (!d.Start({{BuildDir() + "/kestryn"}, {"PATH=" + dir}, dir})) return;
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
    d.Setup("a");                       // the amortization table
    d.MeasureIdle("table");
    d.Measure("table PgDn", Repeat(PageDown, 10));
    d.Measure("table Down", Repeat(Down, 10));
    d.MeasureResize("repaint after resize", 2);
    d.Setup(Escape);
    d.Setup(Escape);                    // the Exit menu
    d.Setup("\r");                      // its question
    d.MeasureIdle("dialog");
    d.Finish("y");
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
    d.Setup("dd");                      // the line goes (an undo would show how long ago, which changes)
    d.Measure("table PgDn", Repeat("\x06", 10));   // Ctrl+F
    d.Measure("table Down", Repeat("\x05", 10));   // Ctrl+E
    d.MeasureResize("repaint after resize", 2);
    d.Finish(":q!\r");
}

void RunLess(Results& r, const std::string& dir, const std::string& less, const std::string& file) {
    Driver d(r, "less");
    if (!d.Start({{less, file}, {"LESS=", "LESSHISTFILE=-"}, dir})) return;
    d.MeasureIdle("main form");
    d.Setup("/");                       // typing goes into the search prompt
    d.Measure("type a letter", Letters(20));
    d.Measure("Backspace", Repeat(Backspace, 10));
    for (int i = 0; i < 11; ++i) d.Setup(Backspace);   // empty, then out of the prompt
    d.Measure("table PgDn", Repeat(" ", 10));
    d.Measure("table Down", Repeat("j", 10));
    d.MeasureResize("repaint after resize", 2);
    d.Finish("q");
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
    for (const auto& [program, steps] : Measured().Unsettled)
        missing += program + ": " + std::to_string(steps) + " answers never showed their settled screen; ";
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
