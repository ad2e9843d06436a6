#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kestryn::e2e {

namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return;
        }
    }
}

void OnVtermOutput(const char* bytes, size_t length, void* user) {
    auto* s = static_cast<Session*>(user);
    if (s->Master >= 0) WriteAll(s->Master, bytes, length);
}

int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* s = static_cast<Session*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) s->AltScreen = value->boolean;
    if (prop == VTERM_PROP_MOUSE) s->MouseMode = value->number;
    if (prop == VTERM_PROP_CURSORVISIBLE) s->CursorVisible = value->boolean;
    return 1;
}

VTermScreenCallbacks ScreenCallbacks() {
    VTermScreenCallbacks cb{};
    cb.settermprop = OnTermProp;
    return cb;
}

void Reap(Session& s, bool block) {
    if (s.Exited || s.Pid < 0) return;
    int status = 0;
    pid_t r = waitpid(s.Pid, &status, block ? 0 : WNOHANG);
    if (r != s.Pid) return;
    s.Exited = true;
    s.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ANSI index (red 1, blue 4) back to the PC's (blue 1, red 4).
int PcColour(int ansi) { return (ansi & 0x0a) | ((ansi & 1) << 2) | ((ansi & 4) >> 2); }

int IndexOf(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;
}

void ExecChild(const StartOptions& o) {
    if (!o.Dir.empty() && chdir(o.Dir.c_str()) != 0) _exit(126);
    setenv("TERM", o.Term.c_str(), 1);
    setenv("LANG", o.Lang.c_str(), 1);
    setenv("LC_ALL", o.Lang.c_str(), 1);
    for (const std::string& kv : o.Env) {
        std::size_t eq = kv.find('=');
        if (eq != std::string::npos) setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
    }
    if (o.IgnoreHangup) signal(SIGHUP, SIG_IGN);
    std::vector<char*> argv;
    for (const std::string& a : o.Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

}  // namespace

Session::~Session() {
    if (Pid > 0 && !Exited) {
        kill(Pid, SIGKILL);
        Reap(*this, true);
    }
    if (Master >= 0) ::close(Master);
    if (Vt) vterm_free(Vt);
}

std::string BuildDir() {
    const char* d = std::getenv("KESTRYN_BUILD_DIR");
#ifdef KESTRYN_BUILD_DIR_DEFAULT
    if (d == nullptr || *d == '\0') d = KESTRYN_BUILD_DIR_DEFAULT;
#endif
    return d ? d : "build";
}

void OpenEmulator(Session& s, int cols, int rows) {
    s.Cols = cols;
    s.Rows = rows;
    s.Vt = vterm_new(rows, cols);
    vterm_set_utf8(s.Vt, 1);
    vterm_output_set_callback(s.Vt, OnVtermOutput, &s);
    s.Screen = vterm_obtain_screen(s.Vt);
    static const VTermScreenCallbacks callbacks = ScreenCallbacks();
    vterm_screen_set_callbacks(s.Screen, &callbacks, &s);
    vterm_screen_enable_altscreen(s.Screen, 1);
    vterm_screen_reset(s.Screen, 1);
}

void Feed(Session& s, std::string_view bytes) {
    s.Output.append(bytes);
    vterm_input_write(s.Vt, bytes.data(), bytes.size());
}

void CursorAt(Session& s, int& col, int& row) {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(s.Vt), &pos);
    col = pos.col + 1;
    row = pos.row + 1;
}

bool Start(Session& s, const StartOptions& o, std::string& error) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(o.Cols);
    ws.ws_row = static_cast<unsigned short>(o.Rows);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        error = std::string("forkpty: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) ExecChild(o);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    s.Master = master;
    s.Pid = pid;
    OpenEmulator(s, o.Cols, o.Rows);
    return true;
}

bool Pump(Session& s, int timeoutMs) {
    bool got = false;
    pollfd p{s.Master, POLLIN, 0};
    while (s.Master >= 0 && ::poll(&p, 1, got ? 0 : timeoutMs) > 0) {
        char buffer[8192];
        ssize_t n = ::read(s.Master, buffer, sizeof buffer);
        if (n <= 0) break;
        s.Output.append(buffer, static_cast<std::size_t>(n));
        vterm_input_write(s.Vt, buffer, static_cast<std::size_t>(n));
        got = true;
    }
    Reap(s, false);
    return got;
}

bool WaitUntil(Session& s, const std::function<bool()>& condition, int timeoutMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Pump(s, 0);
        if (condition()) return true;
        if (Clock::now() >= end) return false;
        Pump(s, 20);
    }
}

bool WaitForText(Session& s, std::string_view text, int timeoutMs) {
    return WaitUntil(s, [&] { return ScreenText(s).find(text) != std::string::npos; }, timeoutMs);
}

bool WaitForRow(Session& s, int row, std::string_view text, int timeoutMs) {
    return WaitUntil(s, [&] { return RowText(s, row).rfind(text, 0) == 0; }, timeoutMs);
}

bool WaitExit(Session& s, int timeoutMs) {
    return WaitUntil(s, [&] { return s.Exited; }, timeoutMs);
}

void SendKey(Session& s, VTermKey key, VTermModifier mod) { vterm_keyboard_key(s.Vt, key, mod); }
void SendChar(Session& s, uint32_t ch, VTermModifier mod) { vterm_keyboard_unichar(s.Vt, ch, mod); }

void SendText(Session& s, std::string_view text) {
    for (char c : text) vterm_keyboard_unichar(s.Vt, static_cast<unsigned char>(c), VTERM_MOD_NONE);
}

void SendBytes(Session& s, std::string_view bytes) { WriteAll(s.Master, bytes.data(), bytes.size()); }

void MousePress(Session& s, int col, int row, int button, VTermModifier mod) {
    vterm_mouse_move(s.Vt, row - 1, col - 1, mod);
    vterm_mouse_button(s.Vt, button, true, mod);
}

void MouseRelease(Session& s, int col, int row, int button, VTermModifier mod) {
    vterm_mouse_move(s.Vt, row - 1, col - 1, mod);
    vterm_mouse_button(s.Vt, button, false, mod);
}

void Click(Session& s, int col, int row, int button) {
    MousePress(s, col, row, button);
    MouseRelease(s, col, row, button);
}

void Resize(Session& s, int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    vterm_set_size(s.Vt, rows, cols);
    ioctl(s.Master, TIOCSWINSZ, &ws);   // the kernel sends SIGWINCH to the program
    s.Cols = cols;
    s.Rows = rows;
}

void CloseTerminal(Session& s) {
    if (s.Master >= 0) ::close(s.Master);
    s.Master = -1;
}

void Signal(Session& s, int sig) {
    if (s.Pid > 0 && !s.Exited) kill(s.Pid, sig);
}

std::string Utf8(uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

std::string RowText(Session& s, int row) {
    std::string text;
    for (int col = 1; col <= s.Cols; ++col) {
        std::string cell = LookAt(s, col, row).Text;
        text += cell.empty() ? " " : cell;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string ScreenText(Session& s) {
    std::string all;
    for (int row = 1; row <= s.Rows; ++row) all += RowText(s, row) + "\n";
    return all;
}

CellLook LookAt(Session& s, int col, int row) {
    CellLook look;
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(s.Screen, VTermPos{row - 1, col - 1}, &cell)) return look;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) look.Text += Utf8(cell.chars[i]);
    look.Fg = IndexOf(cell.fg);
    look.Bg = IndexOf(cell.bg);
    look.Bold = cell.attrs.bold;
    look.Blink = cell.attrs.blink;
    look.Reverse = cell.attrs.reverse;
    look.Underline = cell.attrs.underline != 0;
    if (look.Fg >= 0 && look.Bg >= 0 && look.Bg < 8) {
        int fg = look.Fg < 8 && look.Bold ? look.Fg + 8 : look.Fg;   // bold stands for bright on 8 colours
        look.PcAttr = (PcColour(fg) & 0x0f) | (PcColour(look.Bg) << 4) | (look.Blink ? 0x80 : 0);
    }
    return look;
}

}  // namespace kestryn::e2e
