#pragma once
// For the terminal benchmarks: a program run under a pseudo-terminal (80 x 25 unless resized),
// its output counted, and its CPU time and wake-ups read from /proc.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestryn::bench {

// The build folder: KESTRYN_BUILD_DIR, else the folder above this benchmark's own.
inline std::string BuildDir() {
    if (const char* d = std::getenv("KESTRYN_BUILD_DIR"); d && *d) return d;
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

inline std::string ConsoleCheckPath() { return BuildDir() + "/console_check"; }

// The first program of that name on PATH ("" when there is none).
inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

struct PtyLaunch {
    std::vector<std::string> Args;                              // program and arguments
    std::vector<std::pair<std::string, std::string>> Env;       // on top of TERM and LANG
    std::string Dir;                                            // working folder ("" = this one)
};

struct PtyProgram {
    int Master = -1;
    pid_t Pid = -1;
};

inline bool StartUnderPty(PtyProgram& p, const PtyLaunch& launch) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    p.Pid = forkpty(&p.Master, nullptr, nullptr, &ws);
    if (p.Pid < 0) return false;
    if (p.Pid == 0) {
        if (!launch.Dir.empty() && chdir(launch.Dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        for (const auto& [name, value] : launch.Env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : launch.Args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return true;
}

// The console check program, which echoes every key and ends on two Escapes.
inline bool StartUnderPty(PtyProgram& p) { return StartUnderPty(p, PtyLaunch{{ConsoleCheckPath()}, {}, {}}); }

// Reads what the program wrote within timeoutMs; the number of bytes (0 on timeout).
inline std::size_t ReadOutput(PtyProgram& p, int timeoutMs) {
    pollfd fd{p.Master, POLLIN, 0};
    std::size_t total = 0;
    char buffer[65536];
    while (::poll(&fd, 1, total ? 0 : timeoutMs) > 0) {
        ssize_t n = ::read(p.Master, buffer, sizeof buffer);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

// Everything the program writes until it has been quiet for quietMs (at most 5 s in all).
inline std::size_t ReadUntilQuiet(PtyProgram& p, int quietMs) {
    std::size_t total = 0;
    char buffer[65536];
    pollfd fd{p.Master, POLLIN, 0};
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        if (::poll(&fd, 1, quietMs) <= 0) break;
        ssize_t n = ::read(p.Master, buffer, sizeof buffer);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

// Types bytes and returns what the program wrote in answer.
inline std::size_t SendKeys(PtyProgram& p, const std::string& bytes, int quietMs) {
    if (::write(p.Master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return 0;
    return ReadUntilQuiet(p, quietMs);
}

// Resizes the terminal (the program gets SIGWINCH).
inline void ResizePty(PtyProgram& p, int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(p.Master, TIOCSWINSZ, &ws);
}

// User + system CPU time of a process in seconds, from /proc (clock-tick resolution).
inline double CpuSeconds(pid_t pid) {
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

// Time the process has run on a CPU, in nanoseconds (the scheduler's own count).
inline uint64_t RunNanoseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    uint64_t ns = 0;
    stat >> ns;
    return ns;
}

// How often the process went to sleep of its own accord (each one a later wake-up).
inline uint64_t VoluntarySwitches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoull(line.substr(24));
    return 0;
}

// Ends the program: the given keys first (its own way out), then SIGKILL if it is still there.
inline void Stop(PtyProgram& p, const std::vector<std::string>& exitKeys = {"\x1b\x1b"}) {
    for (const std::string& keys : exitKeys) SendKeys(p, keys, 150);
    for (int i = 0; i < 100 && waitpid(p.Pid, nullptr, WNOHANG) == 0; ++i) ReadOutput(p, 20);
    kill(p.Pid, SIGKILL);
    waitpid(p.Pid, nullptr, 0);
    ::close(p.Master);
}

}  // namespace kestryn::bench
