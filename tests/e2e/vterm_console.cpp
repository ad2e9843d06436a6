// The terminal console seen through a real terminal emulator (libvterm): every cell's character
// and colour, keys and clicks typed through the emulator's own encoders, and the terminal's state
// after each way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "harness.h"

using namespace kestryn::e2e;

namespace {

// The whole first frame is in: its last row is drawn last.
bool WaitForFrame(Session& s) { return WaitForRow(s, 21, "Keys: "); }

struct ConsoleCheck : ::testing::Test {
    Session S;
    void Run(StartOptions o = {}) {
        o.Args = {BuildDir() + "/console_check"};
        std::string error;
        ASSERT_TRUE(Start(S, o, error)) << error;
        ASSERT_TRUE(WaitForFrame(S)) << ScreenText(S);
    }
    void ExpectKey(const std::string& shown) {
        EXPECT_TRUE(WaitUntil(S, [&] { return RowText(S, 19) == "Key: " + shown; })) << "expected Key: " << shown << "\n" << RowText(S, 19);
    }
    void Quit() {
        SendKey(S, VTERM_KEY_ESCAPE);
        ExpectKey("27 shift 00");
        SendKey(S, VTERM_KEY_ESCAPE);
        ASSERT_TRUE(WaitExit(S)) << ScreenText(S);
    }
};

const int ColourAttrs[] = {0x1E, 0x9E, 0x1F, 0x70, 0x7F, 0x07, 0x0F, 0xF0, 0x1C, 0x4E,
                           0x3F, 0x3E, 0x08, 0x2E, 0x2F, 0x20, 0x78, 0x30, 0x74};

void ExpectPalette(Session& s, const char* term) {
    for (int i = 0; i < 19; ++i) {
        int col = 10 + (i % 10) * 5, row = 3 + i / 10;
        for (int c = col; c < col + 4; ++c) {
            CellLook look = LookAt(s, c, row);
            EXPECT_EQ(look.PcAttr, ColourAttrs[i]) << term << ": attribute sample " << i << " cell " << c << "," << row;
        }
    }
}

TEST_F(ConsoleCheck, EveryCellHasItsCharacterAndColour) {
    for (const char* term : {"xterm-256color", "xterm", "screen", "linux"}) {
        StartOptions o;
        o.Term = term;
        Session s;
        o.Args = {BuildDir() + "/console_check"};
        std::string error;
        ASSERT_TRUE(Start(s, o, error)) << error;
        ASSERT_TRUE(WaitForFrame(s)) << term;
        ExpectPalette(s, term);
        CellLook yellow = LookAt(s, 11, 3);
        EXPECT_TRUE(yellow.Fg == 11 || (yellow.Fg == 3 && yellow.Bold)) << term << ": 1E is bright yellow, not " << yellow.Fg;
        EXPECT_TRUE(LookAt(s, 46, 3).Blink) << term << ": F0 blinks";
        EXPECT_EQ(RowText(s, 6).rfind(" \u2554\u2550\u2550", 0), 0u) << term;
        EXPECT_EQ(LookAt(s, 2, 6).PcAttr, 0x1F) << term;
        std::string glyphs;
        for (int c = 10; c < 58; ++c) glyphs += LookAt(s, c, 14).Text;
        EXPECT_EQ(glyphs, "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀") << term;
        std::string low;
        for (int c = 11; c <= 43; ++c) low += LookAt(s, c, 15).Text;
        EXPECT_EQ(low, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ ⌂") << term;
        EXPECT_NE(RowText(s, 17).find("αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"), std::string::npos) << term;
    }
}

TEST_F(ConsoleCheck, KeysTypedThroughTheEmulatorArriveAsBiosCodes) {
    Run();
    struct K {
        VTermKey Key;
        VTermModifier Mod;
        const char* Shown;
    };
    const K keys[] = {
        {static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), VTERM_MOD_NONE, "0,59 shift 00"},
        {static_cast<VTermKey>(VTERM_KEY_FUNCTION(10)), VTERM_MOD_NONE, "0,68 shift 00"},
        {static_cast<VTermKey>(VTERM_KEY_FUNCTION(12)), VTERM_MOD_SHIFT, "0,136 shift 02"},
        {static_cast<VTermKey>(VTERM_KEY_FUNCTION(11)), VTERM_MOD_CTRL, "0,137 shift 04"},
        {VTERM_KEY_TAB, VTERM_MOD_SHIFT, "0,15 shift 02"},
        {VTERM_KEY_TAB, VTERM_MOD_NONE, "9 shift 00"},
        {VTERM_KEY_ENTER, VTERM_MOD_NONE, "13 shift 00"},
        {VTERM_KEY_BACKSPACE, VTERM_MOD_NONE, "8 shift 00"},
        {VTERM_KEY_UP, VTERM_MOD_NONE, "0,72 shift 00"},
        {VTERM_KEY_DOWN, VTERM_MOD_NONE, "0,80 shift 00"},
        {VTERM_KEY_LEFT, VTERM_MOD_CTRL, "0,115 shift 04"},
        {VTERM_KEY_RIGHT, VTERM_MOD_CTRL, "0,116 shift 04"},
        {VTERM_KEY_HOME, VTERM_MOD_NONE, "0,71 shift 00"},
        {VTERM_KEY_END, VTERM_MOD_NONE, "0,79 shift 00"},
        {VTERM_KEY_PAGEUP, VTERM_MOD_NONE, "0,73 shift 00"},
        {VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE, "0,81 shift 00"},
        {VTERM_KEY_INS, VTERM_MOD_NONE, "0,82 shift 00"},
        {VTERM_KEY_DEL, VTERM_MOD_NONE, "0,83 shift 00"},
    };
    for (const K& k : keys) {
        SendKey(S, k.Key, k.Mod);
        ExpectKey(k.Shown);
    }
    struct C {
        uint32_t Char;
        VTermModifier Mod;
        const char* Shown;
    };
    const C chars[] = {
        {'a', VTERM_MOD_NONE, "97 shift 00"},
        {'f', VTERM_MOD_ALT, "0,33 shift 08"},
        {'1', VTERM_MOD_ALT, "0,120 shift 08"},
        {'!', VTERM_MOD_ALT, "0,120 shift 0A"},
        {'=', VTERM_MOD_ALT, "0,131 shift 08"},
        {' ', VTERM_MOD_ALT, "32 shift 08"},
        {'a', VTERM_MOD_CTRL, "1 shift 04"},
        {0xe9, VTERM_MOD_NONE, "130 shift 00"},
    };
    for (const C& c : chars) {
        SendChar(S, c.Char, c.Mod);
        ExpectKey(c.Shown);
    }
    Quit();
    EXPECT_EQ(S.Status, 0);
}

TEST_F(ConsoleCheck, ClicksThroughTheEmulatorAreSeenPressedAndReleased) {
    Run();
    EXPECT_TRUE(WaitUntil(S, [&] { return S.MouseMode == VTERM_PROP_MOUSE_DRAG; }));
    Click(S, 10, 5);
    EXPECT_TRUE(WaitForRow(S, 20, "Mouse: buttons 0 at 10,5 (72,32) shift 00 presses 1 releases 1")) << RowText(S, 20);
    MousePress(S, 80, 25, 3);
    EXPECT_TRUE(WaitForRow(S, 20, "Mouse: buttons 2 at 80,25 (632,192)")) << RowText(S, 20);
    MouseRelease(S, 80, 25, 3);
    EXPECT_TRUE(WaitForRow(S, 20, "Mouse: buttons 0 at 80,25 (632,192) shift 00 presses 2 releases 2")) << RowText(S, 20);
    Quit();
}

// xterm's Alt-sends-ESC modes: the user's values saved before they are set, and put back (not
// forced off) on the way out, after the last time they were set.
void ExpectAltEscapeModesSavedSetAndRestored(const std::string& out, const std::string& what) {
    std::size_t save = out.find("\x1b[?1036s\x1b[?1039s");
    std::size_t set = out.find("\x1b[?1036h\x1b[?1039h");
    std::size_t restore = out.rfind("\x1b[?1039r\x1b[?1036r");
    ASSERT_NE(save, std::string::npos) << what;
    ASSERT_NE(set, std::string::npos) << what;
    ASSERT_NE(restore, std::string::npos) << what;
    EXPECT_LT(save, set) << what;
    EXPECT_LT(out.rfind("\x1b[?1039h"), restore) << what;
    EXPECT_EQ(out.find("\x1b[?1036l"), std::string::npos) << what;
    EXPECT_EQ(out.find("\x1b[?1039l"), std::string::npos) << what;
}

// Bracketed paste switched on, and off again after the last time it was switched on.
void ExpectBracketedPasteOnThenOff(const std::string& out, const std::string& what) {
    std::size_t on = out.rfind("\x1b[?2004h");
    ASSERT_NE(on, std::string::npos) << what;
    std::size_t off = out.rfind("\x1b[?2004l");
    ASSERT_NE(off, std::string::npos) << what;
    EXPECT_LT(on, off) << what;
}

// The whole screen as scroll region again after the last time the modes were set.
void ExpectScrollRegionReset(const std::string& out, const std::string& what) {
    std::size_t reset = out.rfind("\x1b[r");
    ASSERT_NE(reset, std::string::npos) << what;
    EXPECT_LT(out.rfind("\x1b[?2004h"), reset) << what;
}

TEST_F(ConsoleCheck, TheTerminalIsRestoredAfterANormalExit) {
    Run();
    EXPECT_TRUE(S.AltScreen);
    EXPECT_FALSE(S.CursorVisible);
    Quit();
    EXPECT_EQ(S.Status, 0);
    Pump(S, 50);
    EXPECT_FALSE(S.AltScreen);
    EXPECT_EQ(S.MouseMode, VTERM_PROP_MOUSE_NONE);
    EXPECT_TRUE(S.CursorVisible);
    ExpectAltEscapeModesSavedSetAndRestored(S.Output, "normal exit");
    ExpectBracketedPasteOnThenOff(S.Output, "normal exit");
    ExpectScrollRegionReset(S.Output, "normal exit");
    EXPECT_NE(S.Output.find("console check done"), std::string::npos);
    EXPECT_TRUE(WaitForText(S, "console check done"));
}

TEST_F(ConsoleCheck, SignalsRestoreTheTerminalAndEndTheProcess) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV}) {
        Session s;
        StartOptions o;
        o.Args = {BuildDir() + "/console_check"};
        std::string error;
        ASSERT_TRUE(Start(s, o, error)) << error;
        ASSERT_TRUE(WaitForFrame(s));
        Signal(s, sig);
        ASSERT_TRUE(WaitExit(s)) << sig;
        if (sig != SIGSEGV) {
            EXPECT_EQ(s.Status, 128 + sig);   // (a sanitizer reports a SIGSEGV and exits)
        }
        EXPECT_NE(s.Status, 0);
        Pump(s, 20);
        EXPECT_FALSE(s.AltScreen) << sig;
        EXPECT_EQ(s.MouseMode, VTERM_PROP_MOUSE_NONE) << sig;
        ExpectAltEscapeModesSavedSetAndRestored(s.Output, "signal " + std::to_string(sig));
        ExpectBracketedPasteOnThenOff(s.Output, "signal " + std::to_string(sig));
        ExpectScrollRegionReset(s.Output, "signal " + std::to_string(sig));
    }
}

TEST_F(ConsoleCheck, ACrashRestoresTheTerminal) {
    StartOptions o;
    // (sanitizer builds let the program's own fault handler run first only when asked to)
    o.Env = {"CONSOLE_CHECK_FAULT=1", "ASAN_OPTIONS=allow_user_segv_handler=1"};
    o.Args = {BuildDir() + "/console_check"};
    std::string error;
    ASSERT_TRUE(Start(S, o, error)) << error;
    ASSERT_TRUE(WaitExit(S));
    EXPECT_NE(S.Output.find("Palette:"), std::string::npos);   // the screen was up
    EXPECT_NE(S.Status, 0);   // killed by SIGSEGV, or a sanitizer's report and exit
    Pump(S, 20);
    EXPECT_FALSE(S.AltScreen);
    EXPECT_EQ(S.MouseMode, VTERM_PROP_MOUSE_NONE);
    ExpectBracketedPasteOnThenOff(S.Output, "crash");
}

// The emulator brackets a paste only when the program asked for it: the paste's line breaks and
// tab are no keys, its characters are typed.
TEST_F(ConsoleCheck, APasteIsTextOnly) {
    Run();
    vterm_keyboard_start_paste(S.Vt);
    SendText(S, "ab");
    SendBytes(S, "\r\n\t");
    SendText(S, "c");
    vterm_keyboard_end_paste(S.Vt);
    ExpectKey("99 shift 00");
    EXPECT_TRUE(WaitUntil(S, [&] { return RowText(S, 21) == "Keys: 3"; })) << RowText(S, 21);   // a b c
    SendKey(S, VTERM_KEY_ENTER);           // after the paste, keys are keys again
    ExpectKey("13 shift 00");
    Quit();
}

// A paste whose end marker never comes: the arrows, function keys and Escape typed behind it are
// keys, not the text of their bytes.
TEST_F(ConsoleCheck, KeysBehindAPasteWithoutItsEndAreKeys) {
    Run();
    vterm_keyboard_start_paste(S.Vt);
    SendText(S, "ab");
    ExpectKey("98 shift 00");
    SendKey(S, VTERM_KEY_UP);
    ExpectKey("0,72 shift 00");
    SendKey(S, static_cast<VTermKey>(VTERM_KEY_FUNCTION(10)));
    ExpectKey("0,68 shift 00");
    SendKey(S, VTERM_KEY_LEFT);
    ExpectKey("0,75 shift 00");
    SendKey(S, VTERM_KEY_ESCAPE);
    ExpectKey("27 shift 00");
    SendText(S, "x");
    ExpectKey("120 shift 00");
    // a b Up F10 Left Esc x
    EXPECT_TRUE(WaitUntil(S, [&] { return RowText(S, 21) == "Keys: 7"; })) << RowText(S, 21);
    Quit();
}

// Behind a lost end marker, even keys that send no escape sequence (Enter here, typed every fifth
// of a second) are keys again once the paste has lasted a second: before that, Enter is a line
// break of the paste and no key.
TEST_F(ConsoleCheck, APasteWithoutItsEndIsOverWithinASecond) {
    Run();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    vterm_keyboard_start_paste(S.Vt);
    SendText(S, "a");
    ExpectKey("97 shift 00");
    bool enterIsAKey = false;
    for (int typed = 0; typed < 50 && !enterIsAKey; ++typed) {
        SendKey(S, VTERM_KEY_ENTER);
        enterIsAKey = WaitUntil(S, [&] { return RowText(S, 19) == "Key: 13 shift 00"; }, 200);
    }
    ASSERT_TRUE(enterIsAKey) << "Enter stayed part of the paste for 10 seconds";
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(1));
    Quit();
}

// An escape sequence whose bytes arrive apart, as over a slow remote link, is still one key.
TEST_F(ConsoleCheck, AKeySequenceSplitByASlowLinkIsOneKey) {
    Run();
    using Clock = std::chrono::steady_clock;
    bool measured = false;
    // The gap must stay well under the wait; on a loaded machine a sleep may overshoot, and such
    // an attempt does not count (a few are tried).
    for (int attempt = 0; attempt < 5 && !measured; ++attempt) {
        std::string before = RowText(S, 21);
        auto start = Clock::now();
        SendBytes(S, "\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendBytes(S, "[B");
        auto gap = Clock::now() - start;
        ASSERT_TRUE(WaitUntil(S, [&] { return RowText(S, 21) != before; }));
        if (gap > std::chrono::milliseconds(85)) continue;
        measured = true;
        ExpectKey("0,80 shift 00");
        EXPECT_EQ(RowText(S, 19), "Key: 0,80 shift 00");
    }
    EXPECT_TRUE(measured) << "every attempt took too long to send";
    Quit();
}

TEST_F(ConsoleCheck, EndOfInputEndsTheProgramThroughItsNormalExit) {
    StartOptions o;
    o.IgnoreHangup = true;   // so that the program sees the end of input itself, not a signal
    Run(o);
    CloseTerminal(S);
    ASSERT_TRUE(WaitExit(S, 5000));
    EXPECT_EQ(S.Status, 0);
}

TEST_F(ConsoleCheck, ASmallWindowShowsANoticeUntilItIsLargeEnough) {
    Run();
    Resize(S, 60, 20);
    EXPECT_TRUE(WaitForText(S, "KESTRYN needs a window of")) << ScreenText(S);
    EXPECT_TRUE(WaitForText(S, "at least 80 x 25 characters."));
    // A key typed behind the notice would act on a screen nobody sees: it is dropped, with a beep.
    const std::size_t before = S.Output.size();
    SendChar(S, 'z');
    EXPECT_TRUE(WaitUntil(S, [&] { return S.Output.find('\a', before) != std::string::npos; }));
    Resize(S, 90, 30);
    EXPECT_TRUE(WaitForFrame(S)) << ScreenText(S);
    EXPECT_EQ(RowText(S, 19), "Key: none");
    EXPECT_EQ(RowText(S, 26), "");         // the grid stays at the top left
    EXPECT_EQ(LookAt(S, 11, 3).PcAttr, 0x1E);
    SendChar(S, 'y');
    ExpectKey("121 shift 00");             // keys count again
    Quit();
}

TEST_F(ConsoleCheck, WithoutUtf8BoxesUseLineDrawingAndOtherCharactersAscii) {
    for (const char* term : {"xterm-256color", "linux"}) {   // ESC ( 0, and SO/SI with G1
        Session s;
        StartOptions o;
        o.Term = term;
        o.Lang = "C";
        o.Args = {BuildDir() + "/console_check"};
        std::string error;
        ASSERT_TRUE(Start(s, o, error)) << error;
        ASSERT_TRUE(WaitForFrame(s)) << term;
        EXPECT_EQ(RowText(s, 6).rfind(" \u250C\u2500\u2500\u2500", 0), 0u) << term << ": " << RowText(s, 6);
        EXPECT_EQ(RowText(s, 12).rfind(" \u2514\u2500", 0), 0u) << term;
        EXPECT_EQ(LookAt(s, 10, 14).Text, "\u2592") << term;          // shades: the checkerboard
        EXPECT_EQ(RowText(s, 16).substr(9, 5), "?????") << term;      // letters beyond ASCII
        EXPECT_EQ(LookAt(s, 26, 17).Text, "=") << term;               // the system menu's title
        EXPECT_EQ(RowText(s, 8).rfind(" \u2502 Double box", 0), 0u) << term;   // text after line drawing
        SendKey(s, VTERM_KEY_ESCAPE);
        ASSERT_TRUE(WaitUntil(s, [&] { return RowText(s, 19) == "Key: 27 shift 00"; }));
        SendKey(s, VTERM_KEY_ESCAPE);
        ASSERT_TRUE(WaitExit(s));
    }
}

TEST_F(ConsoleCheck, MonochromeWhenColoursAreUnwanted) {
    StartOptions o;
    o.Env = {"NO_COLOR=1"};
    Run(o);
    EXPECT_EQ(RowText(S, 3), "Palette:  07   87   0F   70   F0");   // and 00, which shows nothing
    EXPECT_TRUE(LookAt(S, 26, 3).Reverse);    // 70
    EXPECT_TRUE(LookAt(S, 21, 3).Bold);       // 0F
    EXPECT_TRUE(LookAt(S, 16, 3).Blink);      // 87
    std::string hidden = LookAt(S, 36, 3).Text;   // 00 shows nothing
    EXPECT_TRUE(hidden.empty() || hidden == " ") << hidden;
    EXPECT_EQ(LookAt(S, 11, 3).Fg, -1);       // no colours at all
    Quit();
}

}  // namespace
