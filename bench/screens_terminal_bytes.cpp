// Bytes the real kestryn (with its KESTRYN.OVR) writes to its terminal, run under a pseudo-terminal
// of 80 x 25: per keystroke typed into a text field and into a number field, for opening the
// amortization table of 360 payments, and per page of it (PgDn).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Session {
    int Master = -1;
    pid_t Pid = -1;
    std::string Dir;
};

std::string ProgramPath() {
    const char* dir = std::getenv("KESTRYN_BUILD_DIR");
    if (dir && *dir) return std::string(dir) + "/kestryn";
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string() + "/kestryn";
}

bool Start(Session& s) {
    char pattern[] = "/tmp/kestryn-bytes-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    s.Dir = pattern;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    std::string program = ProgramPath();
    s.Pid = forkpty(&s.Master, nullptr, nullptr, &size);
    if (s.Pid < 0) return false;
    if (s.Pid == 0) {
        if (chdir(s.Dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("PATH", s.Dir.c_str(), 1);   // no init file from elsewhere
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

// Everything the program writes until it has been quiet for quietMs (at most 5 s in all).
size_t Drain(Session& s, int quietMs) {
    size_t total = 0;
    char buffer[65536];
    pollfd fd{s.Master, POLLIN, 0};
    for (int waited = 0; waited < 5000;) {
        if (poll(&fd, 1, quietMs) <= 0) break;
        ssize_t n = read(s.Master, buffer, sizeof buffer);
        if (n <= 0) break;
        total += size_t(n);
        waited += 1;
    }
    return total;
}

size_t Send(Session& s, const std::string& bytes, int quietMs = 60) {
    if (write(s.Master, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return 0;
    return Drain(s, quietMs);
}

void Stop(Session& s) {
    Send(s, "\x1b", 150);   // Escape: the Exit menu
    Send(s, "\r");
    Send(s, "y");
    for (int i = 0; i < 100 && waitpid(s.Pid, nullptr, WNOHANG) == 0; ++i) Drain(s, 20);
    kill(s.Pid, SIGKILL);
    waitpid(s.Pid, nullptr, 0);
    close(s.Master);
    std::error_code ignored;
    std::filesystem::remove_all(s.Dir, ignored);
}

void BM_TerminalBytes(benchmark::State& state) {
    for (auto _ : state) {
        Session s;
        if (!Start(s) || Drain(s, 500) == 0) {
            state.SkipWithError("kestryn did not start (build kestryn and KESTRYN.OVR)");
            return;
        }
        constexpr int Keys = 40;
        size_t textBytes = 0;
        for (int i = 0; i < Keys; ++i) textBytes += Send(s, std::string(1, char('a' + i % 26)));
        Send(s, "\x1bp");   // Alt+P: the principal
        Send(s, "\x19");    // Ctrl+Y empties it
        size_t numberBytes = 0;
        for (int i = 0; i < 6; ++i) numberBytes += Send(s, std::string(1, char('1' + i)));
        Send(s, "\x19" "10000\r");
        Send(s, "\x1br");
        Send(s, "\x19" "12\r");
        Send(s, "\x19" "360\r");
        Send(s, "\x1bl");   // the Table menu
        size_t openBytes = Send(s, "a", 150);
        constexpr int Pages = 10;
        size_t pageBytes = 0;
        for (int i = 0; i < Pages; ++i) pageBytes += Send(s, "\x1b[6~");
        size_t lineBytes = Send(s, "\x1b[B");
        Send(s, "\x1b", 150);
        Stop(s);
        state.counters["per_key_text_field"] = double(textBytes) / Keys;
        state.counters["per_key_number_field"] = double(numberBytes) / 6;
        state.counters["open_table_360"] = double(openBytes);
        state.counters["per_page_table"] = double(pageBytes) / Pages;
        state.counters["per_line_table"] = double(lineBytes);
    }
}
BENCHMARK(BM_TerminalBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
