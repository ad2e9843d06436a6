#pragma once
// A terminal emulator for end-to-end tests: runs a program under a pseudo-terminal (forkpty),
// feeds its output to libvterm, types keys and clicks through libvterm's own encoders, and reads
// back each cell's character and colours. Every wait is a bounded poll.
#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestryn::e2e {

struct StartOptions {
    std::vector<std::string> Args;        // program and arguments
    std::vector<std::string> Env;         // NAME=VALUE, on top of this process's environment
    std::string Dir;                      // working folder ("" = this one)
    std::string Term = "xterm-256color";
    std::string Lang = "C.UTF-8";         // LANG and LC_ALL
    int Cols = 80, Rows = 25;
    bool IgnoreHangup = false;            // start the program with SIGHUP ignored
};

// What a cell shows, with the colour as the PC attribute it stands for.
struct CellLook {
    std::string Text;                     // UTF-8 ("" for an empty cell)
    int Fg = -1, Bg = -1;                 // palette index 0-15 (-1: the terminal's default)
    bool Bold = false, Blink = false, Reverse = false, Underline = false;
    int PcAttr = -1;                      // the PC attribute these colours encode (-1: default colours)
};

struct Session {
    int Master = -1;
    int Pid = -1;
    bool Exited = false;
    int Status = -1;                      // exit code, or 128 + signal number
    VTerm* Vt = nullptr;
    VTermScreen* Screen = nullptr;
    bool AltScreen = false;
    int MouseMode = 0;                    // VTERM_PROP_MOUSE_*
    bool CursorVisible = true;
    std::string Output;                   // every byte the program wrote
    int Cols = 80, Rows = 25;
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();
};

// The build folder (where the check programs are), from KESTRYN_BUILD_DIR.
std::string BuildDir();

bool Start(Session& s, const StartOptions& options, std::string& error);

// An emulator with no program behind it, fed directly (for testing what a writer sends).
void OpenEmulator(Session& s, int cols, int rows);
void Feed(Session& s, std::string_view bytes);
void CursorAt(Session& s, int& col, int& row);        // 1-based

// Reads what the program wrote for up to timeoutMs; true when something came.
bool Pump(Session& s, int timeoutMs);
// Polls until condition() holds (true) or timeoutMs passed (false).
bool WaitUntil(Session& s, const std::function<bool()>& condition, int timeoutMs = 10000);
bool WaitForText(Session& s, std::string_view text, int timeoutMs = 10000);
bool WaitForRow(Session& s, int row, std::string_view text, int timeoutMs = 10000);   // row starts with text
// Waits for the program to end; status as in Session::Status.
bool WaitExit(Session& s, int timeoutMs = 10000);

void SendKey(Session& s, VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
void SendChar(Session& s, uint32_t ch, VTermModifier mod = VTERM_MOD_NONE);
void SendText(Session& s, std::string_view text);     // characters, one key each
void SendBytes(Session& s, std::string_view bytes);   // raw bytes, as they are
// Mouse at a 1-based cell; button 1 left, 2 middle, 3 right (libvterm's numbering).
void MousePress(Session& s, int col, int row, int button = 1, VTermModifier mod = VTERM_MOD_NONE);
void MouseRelease(Session& s, int col, int row, int button = 1, VTermModifier mod = VTERM_MOD_NONE);
void Click(Session& s, int col, int row, int button = 1);

void Resize(Session& s, int cols, int rows);
void CloseTerminal(Session& s);                       // the terminal goes away (hang-up)
void Signal(Session& s, int sig);

std::string Utf8(uint32_t code);                      // one character as UTF-8
std::string RowText(Session& s, int row);             // 1-based, trailing blanks removed
std::string ScreenText(Session& s);                   // all rows, newline-separated
CellLook LookAt(Session& s, int col, int row);

}  // namespace kestryn::e2e
