#pragma once
// For the terminal benchmarks: the console check program run under a pseudo-terminal of 80 x 25.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace kestryn::bench {

// console_check sits in the build folder, one level above the benchmarks (or KESTRYN_BUILD_DIR).
inline std::string ConsoleCheckPath() {
    if (const char* d = std::getenv("KESTRYN_BUILD_DIR"); d && *d) return std::string(d) + "/console_check";
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/console_check";
}

struct PtyProgram {
    int Master = -1;
    pid_t Pid = -1;
};

inline bool StartUnderPty(PtyProgram& p) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    p.Pid = forkpty(&p.Master, nullptr, nullptr, &ws);
    if (p.Pid < 0) return false;
    if (p.Pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        std::string path = ConsoleCheckPath();
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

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

inline void Stop(PtyProgram& p) {
    ssize_t ignored = ::write(p.Master, "\x1b\x1b", 2);   // two Escapes end the check
    (void)ignored;
    for (int i = 0; i < 100 && waitpid(p.Pid, nullptr, WNOHANG) == 0; ++i) ReadOutput(p, 20);
    kill(p.Pid, SIGKILL);
    waitpid(p.Pid, nullptr, WNOHANG);
    ::close(p.Master);
}

}  // namespace kestryn::bench
