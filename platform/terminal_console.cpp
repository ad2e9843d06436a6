#include "platform/terminal_console.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/keyboard.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/mouse_queue.h"
#include "platform/retrying_io.h"
#include "platform/screen_writer.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_modes.h"

namespace kestryn::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TickMs = 55;
// How often a waiting program looks at the Linux console's lock lights, which change without input.
constexpr int LockWatchMs = 1000;
// Escape keys handed out after the end of input before the console gives up on the program.
constexpr int EscapesBeforeGivingUp = 1000;
// How long a paste may last. A paste ends at its end marker, or at the first key sequence or lone
// Esc behind a lost one (DecodePastedInput); and, since Enter, Tab, Backspace and letters typed
// behind a lost marker would still be taken as pasted text, whatever arrives later than this
// after the paste began is typed again. A paste arrives in one burst, well inside the limit.
constexpr auto PasteLimit = std::chrono::seconds(1);

const char* const TooSmallLines[] = {"KESTRYN needs a window of", "at least 80 x 25 characters.",
                                     "Please enlarge this one."};

struct KeyEntry {
    uint8_t Char, Scan, Shift;
    bool Pasted;
};

class TerminalConsole : public Console {
public:
    bool IsMonochrome() override;
    void Present() override;
    bool KeyPressed() override;
    uint8_t ReadKey() override;
    uint8_t ShiftFlags() override;
    bool KeyFromPaste() override;
    bool MouseReset(int& buttons) override;
    void MouseShow() override {}
    void MouseHide() override {}
    void MouseState(int& buttons, int& x, int& y) override;
    uint32_t Ticks() override;
    void Delay(int milliseconds) override;
    void Tone(int frequency, int milliseconds) override;
    void Today(int& year, int& month, int& day) override;
    // The terminal went away: read gave 0 or EIO, or poll reported a hang-up. If the program
    // keeps reading keys long after the end (it never reaches its exit), the console restores
    // the terminal and ends the process with status 1 rather than spin.
    bool InputEnded() override;
};

struct TerminalState {
    bool Started = false;
    int Fd = -1;
    TerminalCaps Caps;
    WriterOptions Writer;
    WriterState Screen;
    KeyDecoderOptions Decoder;
    std::vector<uint8_t> Input;            // bytes read and not yet decoded
    Clock::time_point InputWaitingSince{};
    bool InputIncomplete = false;
    std::size_t WaitingBytes = 0;          // size of the incomplete rest when its wait began
    std::deque<KeyEntry> Keys;
    bool HasPendingScan = false;
    uint8_t PendingScan = 0;
    uint8_t EventShift = 0;                // shift bits of the last key or mouse reading delivered
    bool EventPasted = false;              // the last key delivered came from a paste
    bool Pasting = false;                  // between the start and the end of a paste
    Clock::time_point PasteStartedAt{};    // when the bytes with the paste's start marker came
    Clock::time_point LastBytesAt{};
    bool KeyDropped = false;               // a key came while the window was too small
    MouseQueue Mouse;
    VideoGrid LastMouseLook;               // the grid at the previous mouse reading with a button held
    Clock::time_point LastPoll{};          // when the terminal was last polled
    int IdleHeldReadings = 0;
    // Telling a program that waits for input from a one-off look at the keyboard: an empty poll
    // that finds the grid as the previous one left it, with no input and no look at the clock
    // in between, comes from a loop with nothing to do.
    VideoGrid IdleLook;                    // the grid at the previous empty keyboard poll
    bool ActiveSinceIdlePoll = true;       // input came or the clock was read since then
    bool LinuxConsole = false;
    bool InputEnded = false;
    int EscapesAfterEnd = 0;
    int Cols = ScreenCols, Rows = ScreenRows;
    bool TooSmall = false;
    Clock::time_point Start{};
    uint64_t StartMsOfDay = 0;
    std::string Out;
    TerminalConsole Console;
};
TerminalState Term;

// --- screen ---------------------------------------------------------------------------------

void ShowTooSmallNotice() {
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    int row = 1;
    for (const char* line : TooSmallLines) {
        if (row > Term.Rows) break;
        out += "\x1b[" + std::to_string(row++) + ";1H";
        out.append(line, std::min<std::size_t>(std::strlen(line), static_cast<std::size_t>(Term.Cols)));
    }
    WriteToTerminal(out);
    InvalidateWriter(Term.Screen);
}

void ReadSize(bool redrawWhole) {
    int cols, rows;
    TerminalSize(Term.Fd, cols, rows);
    bool changed = cols != Term.Cols || rows != Term.Rows;
    Term.Cols = cols;
    Term.Rows = rows;
    Term.Writer.TermCols = cols;
    Term.Writer.TermRows = rows;
    bool small = cols < ScreenCols || rows < ScreenRows;
    if (small) {
        if (changed || !Term.TooSmall || redrawWhole) ShowTooSmallNotice();
    } else if (changed || Term.TooSmall || redrawWhole) {
        WriteToTerminal("\x1b[0m\x1b[H\x1b[2J");
        InvalidateWriter(Term.Screen);
    }
    Term.TooSmall = small;
}

void PresentGrid() {
    if (!Term.Started || Term.TooSmall) return;
    Term.Out.clear();
    RenderFrame(Video(), Term.Writer, Term.Screen, Term.Out);
    // A frame that did not go out whole leaves the terminal unknown: the next one is drawn whole.
    if (!Term.Out.empty() && !WriteToTerminal(Term.Out)) InvalidateWriter(Term.Screen);
}

// --- input ----------------------------------------------------------------------------------

void EndInput() { Term.InputEnded = true; }

// The modifiers held now on the Linux console; false where the state cannot be read.
bool ReadLiveShift(uint8_t& live) {
    if (!Term.LinuxConsole) return false;
    char arg = 6;   // TIOCLINUX subcode 6: the shift state
    if (ioctl(Term.Fd, TIOCLINUX, &arg) != 0) return false;
    live = ConsoleShiftBits(static_cast<uint8_t>(arg));
    return true;
}

void TakeEvent(const InputEvent& e) {
    if (e.What != InputEvent::Kind::Ignored) Term.ActiveSinceIdlePoll = true;
    if (e.EndsPaste) Term.Pasting = false;
    switch (e.What) {
        case InputEvent::Kind::Key: {
            // Behind the notice of a too small window the form cannot be seen: a key would act
            // blindly, so it is dropped (with a beep) rather than kept for later.
            if (Term.TooSmall) {
                Term.KeyDropped = true;
                break;
            }
            MouseKeyArrived(Term.Mouse);
            InputEvent key = e;
            if (uint8_t live; ReadLiveShift(live)) ApplyLiveShift(live, key);
            Term.Keys.push_back({key.Char, key.Scan, key.Shift, key.Pasted});
            break;
        }
        case InputEvent::Kind::PasteStart:
            Term.Pasting = true;
            Term.PasteStartedAt = Term.LastBytesAt;
            break;
        case InputEvent::Kind::Mouse:
            if (!Term.TooSmall) MouseReport(Term.Mouse, e);
            break;
        case InputEvent::Kind::Suspend:
            SuspendProcess();
            break;
        case InputEvent::Kind::Ignored: break;
    }
}

void DecodeWaitingInput() {
    std::size_t at = 0;
    auto now = Clock::now();
    bool waitOver = Term.InputIncomplete &&
                    now - Term.InputWaitingSince >= std::chrono::milliseconds(Term.Caps.EscDelayMs);
    while (at < Term.Input.size()) {
        InputEvent e;
        std::span<const uint8_t> rest(Term.Input.data() + at, Term.Input.size() - at);
        bool moreMayCome = !waitOver && !Term.InputEnded;
        std::size_t n = Term.Pasting ? DecodePastedInput(rest, moreMayCome, Term.Decoder, e)
                                     : DecodeInput(rest, moreMayCome, Term.Decoder, e);
        if (n == 0) break;
        at += n;
        TakeEvent(e);
    }
    Term.Input.erase(Term.Input.begin(), Term.Input.begin() + static_cast<long>(at));
    if (Term.KeyDropped) WriteToTerminal("\a");
    Term.KeyDropped = false;
    bool incomplete = !Term.Input.empty();
    // The ESC wait runs from the last byte that came: a sequence arriving slowly is not cut.
    if (incomplete && (!Term.InputIncomplete || Term.Input.size() != Term.WaitingBytes)) Term.InputWaitingSince = now;
    Term.InputIncomplete = incomplete;
    Term.WaitingBytes = Term.Input.size();
}

void ReadTerminal() {
    uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ReadRetrying(Term.Fd, buffer, sizeof buffer);
        if (n > 0) {
            auto now = Clock::now();
            if (Term.Pasting && now - Term.PasteStartedAt > PasteLimit) Term.Pasting = false;
            Term.LastBytesAt = now;
            Term.Input.insert(Term.Input.end(), buffer, buffer + n);
            if (static_cast<std::size_t>(n) < sizeof buffer) return;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        EndInput();    // 0: end of file; EIO and the like: the terminal went away
        return;
    }
}

// Waits up to timeoutMs (-1: without limit) for input, a resize or a resume, and takes in what
// came. An incomplete key sequence shortens the wait to what is left of the ESC wait.
void Pump(int timeoutMs) {
    if (Term.InputEnded) timeoutMs = 0;
    if (Term.InputIncomplete) {
        auto left = std::chrono::milliseconds(Term.Caps.EscDelayMs) - (Clock::now() - Term.InputWaitingSince);
        int leftMs = std::max<int>(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        if (timeoutMs < 0 || leftMs < timeoutMs) timeoutMs = leftMs;
    }
    pollfd fds[2] = {{Term.Fd, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    int r = ::poll(fds, 2, timeoutMs);
    Term.LastPoll = Clock::now();
    if (r > 0 && (fds[1].revents & POLLIN)) {
        bool resized, resumed;
        TakeWakeEvents(resized, resumed);
        if (resized || resumed) ReadSize(resumed);
    }
    if (r > 0 && !Term.InputEnded) {
        if (fds[0].revents & POLLIN) ReadTerminal();
        else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) EndInput();
    }
    DecodeWaitingInput();
}

// Takes in new input unless the terminal was looked at less than a millisecond ago: drawing
// glances at the pointer before every write, and a poll for each would cost more than the frame.
void PumpUnlessFresh() {
    if (Clock::now() - Term.LastPoll >= std::chrono::milliseconds(1)) Pump(0);
}

bool KeyReady() { return Term.HasPendingScan || (!Term.TooSmall && !Term.Keys.empty()); }

bool SameLook(const VideoGrid& a, const VideoGrid& b) {
    return a.Cells == b.Cells && a.CursorCol == b.CursorCol && a.CursorRow == b.CursorRow &&
           a.CursorVisible == b.CursorVisible;
}

// How long an empty keyboard poll waits for input. The first after anything happened waits one
// tick, as before; a repeated one with nothing changed blocks until input, a resize or the next
// deadline: a held button and the Linux console's lock lights keep a bounded wait, an incomplete
// key sequence its ESC wait (Pump).
int IdlePollWaitMs() {
    bool repeated = !Term.ActiveSinceIdlePoll && SameLook(Term.IdleLook, Video());
    Term.IdleLook = Video();
    Term.ActiveSinceIdlePoll = false;
    if (!repeated || Term.Mouse.Current.Buttons != 0) return TickMs;
    return Term.LinuxConsole ? LockWatchMs : -1;
}

// --- ticks ----------------------------------------------------------------------------------

uint64_t LocalMsOfDay() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return (static_cast<uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
           static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

void Sleep(int milliseconds) {
    timespec ts{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// --- the console ----------------------------------------------------------------------------

bool TerminalConsole::IsMonochrome() { return Term.Caps.Monochrome; }

void TerminalConsole::Present() {
    Pump(0);
    PresentGrid();
}

bool TerminalConsole::KeyPressed() {
    if (KeyReady() || Term.InputEnded) return true;
    Pump(0);
    if (KeyReady()) return true;
    MouseKeyboardPolled(Term.Mouse);
    if (!Term.Mouse.Pending.empty() || Term.Mouse.PressHold > 0) return false;   // the program looks at the mouse first
    PresentGrid();
    Pump(IdlePollWaitMs());
    return KeyReady() || Term.InputEnded;
}

uint8_t TerminalConsole::ReadKey() {
    if (Term.HasPendingScan) {
        Term.HasPendingScan = false;
        return Term.PendingScan;
    }
    for (;;) {
        if (KeyReady()) {
            KeyEntry k = Term.Keys.front();
            Term.Keys.pop_front();
            Term.EventShift = k.Shift;
            Term.EventPasted = k.Pasted;
            if (k.Char == 0) {
                Term.HasPendingScan = true;
                Term.PendingScan = k.Scan;
            }
            return k.Char;
        }
        if (Term.InputEnded) {
            if (++Term.EscapesAfterEnd > EscapesBeforeGivingUp) {
                RestoreTerminal();
                std::fputs("kestryn: the terminal went away; leaving\n", stderr);
                std::exit(1);
            }
            Term.EventShift = 0;
            Term.EventPasted = false;
            return 27;
        }
        Pump(0);
        if (KeyReady()) continue;
        PresentGrid();
        Pump(-1);
    }
}

uint8_t TerminalConsole::ShiftFlags() {
    uint8_t locks = 0;
    char leds = 0;
    if (Term.LinuxConsole && ioctl(Term.Fd, KDGKBLED, &leds) == 0) {
        if (leds & LED_SCR) locks |= ScrollLockBit;
        if (leds & LED_NUM) locks |= NumLockBit;
        if (leds & LED_CAP) locks |= CapsLockBit;
    }
    return static_cast<uint8_t>((Term.EventShift & 0x0f) | locks);
}

bool TerminalConsole::KeyFromPaste() { return Term.EventPasted; }

bool TerminalConsole::MouseReset(int& buttons) {
    MouseClear(Term.Mouse);
    buttons = Term.Caps.Mouse ? 3 : 0;
    return Term.Caps.Mouse;
}

void TerminalConsole::MouseState(int& buttons, int& x, int& y) {
    PumpUnlessFresh();
    bool quiet = Term.Mouse.Pending.empty() && Term.Mouse.PressHold == 0 && Term.Mouse.Current.Buttons != 0 &&
                 Term.LastMouseLook.Cells == Video().Cells;
    // A program that only watches a held button (waiting for its release) idles here instead of
    // spinning: after two quiet readings it shows the grid and waits for the terminal.
    Term.IdleHeldReadings = quiet ? Term.IdleHeldReadings + 1 : 0;
    if (Term.IdleHeldReadings > 2) {
        PresentGrid();
        Pump(TickMs);
    }
    const MouseReading& r = MouseRead(Term.Mouse);
    Term.EventShift = r.Shift;
    if (r.Buttons != 0) Term.LastMouseLook.Cells = Video().Cells;   // only a held button's readings compare it
    buttons = r.Buttons;
    x = (r.Col - 1) * 8;
    y = (r.Row - 1) * 8;
}

uint32_t TerminalConsole::Ticks() {
    Term.ActiveSinceIdlePoll = true;   // a program that watches the clock keeps the tick-long wait
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Term.Start).count();
    uint64_t ms = Term.StartMsOfDay + static_cast<uint64_t>(elapsed);
    return static_cast<uint32_t>((ms * 1193182 / 65536000) % TicksPerDay);
}

void TerminalConsole::Delay(int milliseconds) {
    PresentGrid();
    if (milliseconds > 0) Sleep(milliseconds);
}

void TerminalConsole::Tone(int, int milliseconds) {
    PresentGrid();
    WriteToTerminal("\a");
    if (milliseconds > 0) Sleep(milliseconds);
}

bool TerminalConsole::InputEnded() { return Term.InputEnded; }

void TerminalConsole::Today(int& year, int& month, int& day) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
}

void ApplyCaps() {
    ApplyCapsToWriter(Term.Caps, Term.Writer);
    Term.Decoder.Utf8 = Term.Caps.Glyphs == GlyphSet::Utf8;
}

}  // namespace

bool StartTerminalConsole(std::string& message) {
    if (Term.Started) return true;
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        message = std::string("no terminal: cannot open /dev/tty (") + std::strerror(errno) + ")";
        return false;
    }
    TerminalCaps caps;
    if (!ReadTerminalCaps(fd, caps, message) || !EnterTerminalModes(fd, caps, message)) {
        ::close(fd);
        return false;
    }
    Term.Fd = fd;
    Term.Caps = caps;
    ApplyCaps();
    RegisterTerminfoKeys();
    char leds;
    Term.LinuxConsole = ioctl(fd, KDGKBLED, &leds) == 0;
    Term.Start = Clock::now();
    Term.StartMsOfDay = LocalMsOfDay();
    Term.Started = true;
    Term.Cols = Term.Rows = 0;
    ReadSize(true);
    SetConsole(&Term.Console);
    return true;
}

void RestoreTerminal() {
    if (!Term.Started) {
        LeaveTerminalModes();
        return;
    }
    LeaveTerminalModes();
    SetConsole(nullptr);
    Term.Started = false;
    ::close(Term.Fd);
    Term.Fd = -1;
}

uint8_t ConsoleShiftBits(uint8_t kernelShiftState) {
    auto held = [kernelShiftState](int bit) { return (kernelShiftState & (1u << bit)) != 0; };
    uint8_t bits = 0;
    if (held(KG_SHIFTL)) bits |= LeftShiftBit;
    if (held(KG_SHIFTR)) bits |= RightShiftBit;
    if (held(KG_SHIFT) && bits == 0) bits |= LeftShiftBit;
    if (held(KG_CTRL) || held(KG_CTRLL) || held(KG_CTRLR)) bits |= CtrlBit;
    if (held(KG_ALT)) bits |= AltBit;
    return bits;
}

void ApplyLiveShift(uint8_t live, InputEvent& key) {
    if (key.What != InputEvent::Kind::Key) return;
    constexpr uint8_t ShiftKeys = LeftShiftBit | RightShiftBit;
    key.Shift = static_cast<uint8_t>((key.Shift & ~ShiftKeys) | live);
    if (key.Char == 0) key.Scan = ModifiedScanCode(key.Scan, live);
}

}  // namespace kestryn::platform
