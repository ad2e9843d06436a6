#include "iolib/line_editor.h"

#include "iolib/edit_commands.h"
#include "iolib/field_cursor.h"
#include "iolib/help_window.h"
#include "iolib/status_row.h"
#include "platform/console.h"

namespace kestryn::iolib {

namespace {

// Extended key codes (the byte after the 0).
enum ExtendedCode : uint8_t {
    CodeAltSpace = 2,
    CodeShiftTab = 15,
    CodeAltD = 32,
    CodeF1 = 59,
    CodeF10 = 68,
    CodeHome = 71,
    CodeUp = 72,
    CodePgUp = 73,
    CodeLeft = 75,
    CodeRight = 77,
    CodeEnd = 79,
    CodeDown = 80,
    CodePgDn = 81,
    CodeIns = 82,
    CodeDel = 83,
    CodeCtrlLeft = 115,
    CodeCtrlRight = 116,
    Code136 = 136,
    Code137 = 137,
};

constexpr uint8_t KeyEnter = 13;

uint8_t ReadByte() { return platform::TheConsole().ReadKey(); }

bool EditingMode() {
    uint8_t m = IOLib.EditMode;
    return m == ModeWord || m == ModeInteger || m == ModeReal || m == ModeText;
}

void Exit(uint8_t code, uint8_t& key, uint8_t& exitCode) {
    exitCode = code;
    key = KeyEnter;
}

// The field's context as the commands of one keystroke see it.
struct Field {
    uint8_t& Position;
    FieldText& Text;
    uint8_t Width;
    uint8_t& Key;
    uint8_t& HotKey;
    uint8_t& ExitCode;
};

void Right(Field& f) {
    f.Key = 4;
    if (IOLib.EditMode == ModeMenu || IOLib.EditMode == ModeChar) Exit(ExitRight, f.Key, f.ExitCode);
    else if (EditingMode()) CursorRight(f.Position, f.Text, f.Width, f.Key, f.ExitCode);
}

void Left(Field& f) {
    f.Key = 19;
    if (IOLib.EditMode == ModeMenu || IOLib.EditMode == ModeChar) Exit(ExitLeft, f.Key, f.ExitCode);
    else if (EditingMode()) CursorLeft(f.Position, f.Key, f.ExitCode);
}

void Delete(Field& f) {
    f.Key = 7;
    if (IOLib.EditMode == ModeReal) RealDelete(f.Position, f.Text);
    else if (EditingMode()) DeleteAtCursor(f.Position, f.Text);
}

void Home(Field& f) {
    f.Key = 1;
    if (IOLib.EditMode == ModeMenu) Exit(ExitHome, f.Key, f.ExitCode);
    else if (EditingMode()) CursorHome(f.Position);
}

void End(Field& f) {
    f.Key = 6;
    if (IOLib.EditMode == ModeMenu) Exit(ExitEnd, f.Key, f.ExitCode);
    else if (EditingMode()) CursorEnd(f.Position, f.Text, f.Width);
}

void WordCommand(Field& f, bool right) {
    f.Key = 0;
    if (IOLib.EditMode != ModeText) return;
    if (right) WordRight(f.Position, f.Text, f.Width);
    else WordLeft(f.Position, f.Text);
}

void ExtendedKey(Field& f, uint8_t code) {
    switch (code) {
    case CodeShiftTab: Exit(ExitBackTab, f.Key, f.ExitCode); break;
    case CodeUp: Exit(ExitUp, f.Key, f.ExitCode); break;
    case CodeDown: Exit(ExitDown, f.Key, f.ExitCode); break;
    case CodeRight: Right(f); break;
    case CodeLeft: Left(f); break;
    case CodeHome: Home(f); break;
    case CodeEnd: End(f); break;
    case CodePgUp:
        f.Key = 18;
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageUp, f.Key, f.ExitCode);
        break;
    case CodePgDn:
        f.Key = 3;
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageDown, f.Key, f.ExitCode);
        break;
    case CodeIns:
        ToggleInsertMode();
        f.Key = 22;
        break;
    case CodeDel: Delete(f); break;
    case CodeCtrlLeft: WordCommand(f, false); break;
    case CodeCtrlRight: WordCommand(f, true); break;
    case Code136: Exit(ExitKey136, f.Key, f.ExitCode); break;
    case Code137: Exit(ExitKey137, f.Key, f.ExitCode); break;
    default:
        if (code >= CodeF1 && code <= CodeF10) Exit(uint8_t(ExitHelp + (code - CodeF1)), f.Key, f.ExitCode);
        else f.Key = 0;
    }
}

// Shows help from inside a prefix command; the field's cursor comes back afterwards.
void PrefixHelp(uint8_t topic, const char* indicator) {
    SavedCursor cursor = CurrentCursor();
    ShowHelp(topic);
    RestoreCursor(cursor);
    ShowPrefixIndicator(indicator);
}

// Shows the prefix indicator and reads the second key: a character, or 0 for an extended key.
// F1 opens the prefix's help and the wait goes on.
uint8_t ReadSecondKey(uint8_t helpTopic, const char* indicator) {
    ShowPrefixIndicator(indicator);
    for (;;) {
        uint8_t k = ReadByte();
        if (k != 0) return k;
        if (ReadByte() != CodeF1) return 0;
        PrefixHelp(helpTopic, indicator);
    }
}

void PrefixQ(Field& f) {
    f.Key = 0;
    uint8_t k = ReadSecondKey(HelpTopicPrefixQ, "^Q ");
    if (k == 'S' || k == 's') {
        if (IOLib.EditMode == ModeMenu) Exit(ExitHome, f.Key, f.ExitCode);
        else if (EditingMode()) CursorHome(f.Position);
    } else if (k == 'D' || k == 'd') {
        if (IOLib.EditMode == ModeMenu) Exit(ExitEnd, f.Key, f.ExitCode);
        else if (EditingMode()) CursorEnd(f.Position, f.Text, f.Width);
    } else if (k == 'Y' || k == 'y') {
        if (IOLib.EditMode == ModeMenu || IOLib.EditMode == ModeChar) f.Key = 7;
        else if (EditingMode()) DeleteToEnd(f.Position, f.Text);
    }   // Enter and every other key cancel
    ClearPrefixIndicator();
}

void PrefixJ(Field& f) {
    f.Key = 0;
    uint8_t k = ReadSecondKey(HelpTopicPrefixJ, "^J ");
    if (k >= 'a' && k <= 'z') k = uint8_t(k - 'a' + 'A');
    if ((k >= 'A' && k <= 'Z') || k == '/' || k == ':' || k == ';' || k == '?') {
        f.HotKey = k;
        Exit(ExitAccept, f.Key, f.ExitCode);
    }
    ClearPrefixIndicator();
}

void ControlKey(Field& f) {
    switch (f.Key) {
    case 1: WordCommand(f, false); break;
    case 3:
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageDown, f.Key, f.ExitCode);
        break;
    case 4: Right(f); break;
    case 5: Exit(ExitUp, f.Key, f.ExitCode); break;
    case 6: WordCommand(f, true); break;
    case 7: Delete(f); break;
    case 8:
        if (IOLib.EditMode == ModeReal) RealBackspace(f.Position, f.Text);
        else if (EditingMode()) BackspaceDelete(f.Position, f.Text);
        break;
    case 9: Exit(ExitTab, f.Key, f.ExitCode); break;
    case 10:
        if (IOLib.HotKeysEnabled) PrefixJ(f);
        break;
    case 13: Exit(ExitAccept, f.Key, f.ExitCode); break;
    case 17: PrefixQ(f); break;
    case 18:
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageUp, f.Key, f.ExitCode);
        break;
    case 19: Left(f); break;
    case 21: Exit(ExitBackTab, f.Key, f.ExitCode); break;
    case 22: ToggleInsertMode(); break;
    case 24: Exit(ExitDown, f.Key, f.ExitCode); break;
    case 25:
        if (IOLib.EditMode == ModeMenu || IOLib.EditMode == ModeChar) {
            f.Key = 7;
        } else if (EditingMode()) {
            ClearField(f.Position, f.Text, f.Width);
            f.Key = 0;
        }
        break;
    case 27: Exit(ExitEscape, f.Key, f.ExitCode); break;
    default: break;   // returned unchanged
    }
}

// A hot key ends the field when hot keys are on; without them the keystroke is dropped.
void HotKey(Field& f, uint8_t character) {
    f.Key = 0;
    if (!IOLib.HotKeysEnabled || character == 0) return;
    f.HotKey = character;
    Exit(ExitAccept, f.Key, f.ExitCode);
}

}  // namespace

uint8_t AltHotKey(uint8_t code) {
    static const char* const rows = "QWERTYUIOP";
    static const char* const middle = "ASDFGHJKL;'";
    static const char* const bottom = "ZXCVBNM,./";
    if (code >= 16 && code <= 25) return uint8_t(rows[code - 16]);
    if (code >= 30 && code <= 40) return uint8_t(middle[code - 30]);
    if (code >= 44 && code <= 53) return uint8_t(bottom[code - 44]);
    if (code >= 120 && code <= 128) return uint8_t('1' + (code - 120));
    if (code == 129) return '0';
    if (code == 130) return '-';
    if (code == 131) return '=';
    if (code == CodeAltSpace) return ' ';
    return 0;
}

uint8_t AltShiftHotKey(uint8_t code) {
    static const char* const digits = "!@#$%^&*()";   // codes 120 .. 129
    if (code >= 120 && code <= 129) return uint8_t(digits[code - 120]);
    switch (code) {
    case 39: return ':';
    case 40: return '"';
    case 51: return '<';
    case 52: return '>';
    case 53: return '?';
    case 130: return '_';
    case 131: return '+';
    default: return 0;
    }
}

void ReadEditKey(uint8_t& position, uint8_t& pointPosition, FieldText& text, uint8_t width, uint8_t& key,
                 uint8_t& hotKey, uint8_t& exitCode, bool& pointFlag) {
    Field f{position, text, width, key, hotKey, exitCode};
    hotKey = 0;
    key = ReadByte();
    if (IsAltCtrlLeftShift() && key == 0) {
        if (ReadByte() == CodeAltD) ShowHelp(HelpTopicChord);
        key = 0;
    } else if (IsAltOnly() && key == 0) {
        HotKey(f, AltHotKey(ReadByte()));
    } else if (IsAltOnly() && key == ' ') {
        HotKey(f, ' ');
    } else if (IsAltShift() && key == 0) {
        HotKey(f, AltShiftHotKey(ReadByte()));
    } else if (key == 0) {
        ExtendedKey(f, ReadByte());
    } else {
        ControlKey(f);
    }
    if (IOLib.EditMode == ModeReal) FindPoint(text, pointFlag, pointPosition);
}

}  // namespace kestryn::iolib
