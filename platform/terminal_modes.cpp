#include "platform/terminal_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/retrying_io.h"

namespace kestryn::platform {

namespace {

constexpr int FatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV,
                                SIGBUS, SIGFPE,  SIGILL, SIGPIPE};

struct ModesState {
    int Fd = -1;
    termios Saved{};
    termios Raw{};
    volatile sig_atomic_t Active = 0;     // raw mode and screen set-up are in force
    char Restore[512] = {};               // prepared, so that a signal handler only write()s it
    std::size_t RestoreLength = 0;
    std::string Setup;
    int WakePipe[2] = {-1, -1};
    bool HandlersInstalled = false;
};
ModesState Modes;

void Wake(char what) {
    int saved = errno;
    if (Modes.WakePipe[1] >= 0) {
        ssize_t ignored = ::write(Modes.WakePipe[1], &what, 1);
        (void)ignored;
    }
    errno = saved;
}

// What each fatal signal did before we took it over (the default, or a sanitizer's report).
struct sigaction PreviousActions[NSIG];

bool IsFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    LeaveTerminalModes();
    sigaction(sig, &PreviousActions[sig], nullptr);
    // A fault of an instruction happens again when the handler returns, now under the previous
    // action; any other signal (one sent by kill as well) is raised again, to be delivered as
    // soon as the handler returns.
    bool sentByKill = info == nullptr || info->si_code <= 0;
    if (!IsFault(sig) || sentByKill) raise(sig);
}

void OnResize(int) { Wake('W'); }
void OnContinue(int) { Wake('C'); }

void OnStop(int) {
    int saved = errno;
    LeaveTerminalModes();
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);      // stops here; SIGCONT resumes, and its handler asks for the set-up again
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    errno = saved;
}

void Install(int sig, void (*handler)(int), bool keepIgnored, void (*infoHandler)(int, siginfo_t*, void*) = nullptr) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (keepIgnored && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;   // e.g. SIGHUP under nohup stays ignored
    PreviousActions[sig] = old;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = (sig == SIGWINCH || sig == SIGCONT) ? SA_RESTART : 0;
    if (infoHandler) {
        sa.sa_sigaction = infoHandler;
        sa.sa_flags |= SA_SIGINFO;
    } else {
        sa.sa_handler = handler;
    }
    sigaction(sig, &sa, nullptr);
}

void InstallHandlers() {
    if (Modes.HandlersInstalled) return;
    Modes.HandlersInstalled = true;
    for (int sig : FatalSignals) Install(sig, nullptr, true, OnFatalSignal);
    Install(SIGTSTP, OnStop, true);
    Install(SIGCONT, OnContinue, false);
    Install(SIGWINCH, OnResize, false);
    std::atexit(LeaveTerminalModes);
}

void PrepareStrings(const TerminalCaps& caps) {
    // Alt+key as ESC key (xterm's metaSendsEscape and altSendsEscape, saved first and put back
    // on the way out): by default xterm sends it as a character with bit 7 set, which cannot be
    // told from a typed accented letter. Terminals that do not know the modes ignore them.
    std::string setup = caps.EnterCa + caps.EnableLineDrawing + "\x1b[?1036s\x1b[?1039s\x1b[?1036h\x1b[?1039h";
    // Bracketed paste: a paste arrives between ESC [ 200 ~ and ESC [ 201 ~, so that it is typed
    // as text and its line breaks and control characters are no keys.
    std::string restore = "\x1b[0m\x1b[?2004l";
    if (caps.Mouse) {
        setup += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
        restore += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
    }
    setup += "\x1b[?2004h";
    restore += "\x1b[?1039r\x1b[?1036r";
    setup += "\x1b[0m\x1b[H\x1b[2J";
    if (!caps.LeaveLineDrawing.empty()) restore += caps.LeaveLineDrawing;
    // The writer sets a scroll region only for the length of one scroll; a signal in between
    // must not leave it set for the shell (ESC [ r is the whole screen wherever csr is ANSI).
    if (caps.ScrollRegion.starts_with("\x1b[") && caps.ScrollRegion.ends_with('r')) restore += "\x1b[r";
    restore += caps.CursorShow;
    // Without an alternate screen, leave a clean screen rather than the program's last one.
    restore += caps.ExitCa.empty() ? std::string("\x1b[H\x1b[2J") : caps.ExitCa;
    Modes.Setup = setup;
    Modes.RestoreLength = std::min(restore.size(), sizeof Modes.Restore);
    std::memcpy(Modes.Restore, restore.data(), Modes.RestoreLength);
}

bool SetRaw(int fd) {
    termios raw = Modes.Saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    Modes.Raw = raw;
    return tcsetattr(fd, TCSAFLUSH, &raw) == 0;
}

}  // namespace

bool EnterTerminalModes(int fd, const TerminalCaps& caps, std::string& message) {
    if (tcgetattr(fd, &Modes.Saved) != 0) {
        message = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    Modes.Fd = fd;
    if (Modes.WakePipe[0] < 0 && pipe2(Modes.WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        message = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    PrepareStrings(caps);
    InstallHandlers();
    if (!SetRaw(fd)) {
        message = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    Modes.Active = 1;
    WriteFully(fd, Modes.Setup.data(), Modes.Setup.size());
    return true;
}

void LeaveTerminalModes() {
    if (!Modes.Active) return;
    Modes.Active = 0;
    WriteFully(Modes.Fd, Modes.Restore, Modes.RestoreLength);
    tcsetattr(Modes.Fd, TCSADRAIN, &Modes.Saved);
}

int WakeFd() { return Modes.WakePipe[0]; }

void TakeWakeEvents(bool& resized, bool& resumed) {
    resized = resumed = false;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(Modes.WakePipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == 'W') resized = true;
            if (buffer[i] == 'C') resumed = true;
        }
    }
    if (resumed && !Modes.Active && Modes.Fd >= 0) {
        // Back from a stop: raw input and the screen set-up again (the caller redraws it all).
        if (tcsetattr(Modes.Fd, TCSAFLUSH, &Modes.Raw) == 0) {
            Modes.Active = 1;
            WriteFully(Modes.Fd, Modes.Setup.data(), Modes.Setup.size());
        }
    }
    if (resumed) resized = true;   // the window may have changed while stopped
}

void SuspendProcess() { kill(0, SIGTSTP); }

void TerminalSize(int fd, int& cols, int& rows) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    } else {
        cols = ScreenCols;
        rows = ScreenRows;
    }
}

bool WriteToTerminal(const std::string& bytes) {
    return Modes.Active && WriteFully(Modes.Fd, bytes.data(), bytes.size());
}

}  // namespace kestryn::platform
