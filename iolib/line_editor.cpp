/*
 * Reads one keystroke for whichever input is running and turns it into a field command, an exit or
 * a character for the caller. ReadEditKey sorts the first byte by paste, shift state and a zero
 * byte, then passes a Field of references to ExtendedKey, ControlKey or HotKey, whose commands
 * change the caller's variables directly. IOLib.EditMode decides what a shared command such as
 * Right or Home does. Those commands set the key code first and call Exit afterwards, because Exit
 * replaces it with 13.
 */
#include "iolib/line_editor.h"

#include "iolib/edit_commands.h"
#include "iolib/field_cursor.h"
#include "iolib/help_window.h"
#include "iolib/status_row.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace kestryn::iolib {

namespace {

namespace keys = platform::keys;

// An extended key arrives as 0 and then its code. After a typed 0 the second byte must be read
// too, or the code would be taken for the next keystroke.
uint8_t ReadByte() { return platform::TheConsole().ReadKey(); }

bool EditingMode() {
    uint8_t m = IOLib.EditMode;
    return m == ModeWord || m == ModeInteger || m == ModeReal || m == ModeText;
}

void Exit(uint8_t code, uint8_t& key, uint8_t& exitCode) {
    exitCode = code;
    key = keys::Enter;
}

// The field's context as the commands of one keystroke see it.
struct Field {
    // Counts from 1, so the cursor stands on Text.Chars[Position - 1].
    uint8_t& Position;
    FieldText& Text;
    uint8_t Width;
    uint8_t& Key;
    uint8_t& HotKey;
    uint8_t& ExitCode;
};

// Code 4 is ^D, so the arrow and the control key give the caller the same result. In ModeWait
// neither branch runs and only the code comes back.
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

// The key becomes 0 in every mode. ^A and ^F would otherwise come back as 1 and 6, the codes that
// Home and End return.
void WordCommand(Field& f, bool right) {
    f.Key = 0;
    if (IOLib.EditMode != ModeText) return;
    if (right) WordRight(f.Position, f.Text, f.Width);
    else WordLeft(f.Position, f.Text);
}

void ExtendedKey(Field& f, uint8_t code) {
    switch (code) {
    case keys::ShiftTab: Exit(ExitBackTab, f.Key, f.ExitCode); break;
    case keys::Up: Exit(ExitUp, f.Key, f.ExitCode); break;
    case keys::Down: Exit(ExitDown, f.Key, f.ExitCode); break;
    case keys::Right: Right(f); break;
    case keys::Left: Left(f); break;
    case keys::Home: Home(f); break;
    case keys::End: End(f); break;
    case keys::PgUp:
        f.Key = 18;
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageUp, f.Key, f.ExitCode);
        break;
    case keys::PgDn:
        f.Key = 3;
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageDown, f.Key, f.ExitCode);
        break;
    case keys::Ins:
        ToggleInsertMode();
        f.Key = 22;
        break;
    case keys::Del: Delete(f); break;
    case keys::CtrlLeft: WordCommand(f, false); break;
    case keys::CtrlRight: WordCommand(f, true); break;
    case keys::ShiftF12: Exit(ExitKey136, f.Key, f.ExitCode); break;
    case keys::CtrlF11: Exit(ExitKey137, f.Key, f.ExitCode); break;
    default:
        // Needs the key codes and the exit codes of F1 to F10 to run in the same order without
        // gaps: F3 gives ExitHelp + 2.
        if (code >= keys::F1 && code <= keys::F10) Exit(uint8_t(ExitHelp + (code - keys::F1)), f.Key, f.ExitCode);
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
        // Takes the code byte of the extended key whether or not it is F1. The 0 returned for
        // other keys matches no prefix command, so it cancels.
        if (ReadByte() != keys::F1) return 0;
        PrefixHelp(helpTopic, indicator);
    }
}

// The second key stays in k and does not reach the caller: an Enter here cancels the prefix
// without ending the field, as f.Key is still 0.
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
    // Folds the letter so that q and Q give the same hot key. A key outside the set below leaves
    // HotKey and Key at 0, and editing goes on.
    if (k >= 'a' && k <= 'z') k = uint8_t(k - 'a' + 'A');
    if ((k >= 'A' && k <= 'Z') || k == '/' || k == ':' || k == ';' || k == '?') {
        f.HotKey = k;
        Exit(ExitAccept, f.Key, f.ExitCode);
    }
    ClearPrefixIndicator();
}

// Printable characters come through here too and leave by the default case. Cases that do not
// assign the key, such as ^V or Backspace, hand back the control code itself.
void ControlKey(Field& f) {
    switch (f.Key) {
    case keys::Ctrl('A'): WordCommand(f, false); break;
    case keys::Ctrl('C'):
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageDown, f.Key, f.ExitCode);
        break;
    case keys::Ctrl('D'): Right(f); break;
    case keys::Ctrl('E'): Exit(ExitUp, f.Key, f.ExitCode); break;
    case keys::Ctrl('F'): WordCommand(f, true); break;
    case keys::Ctrl('G'): Delete(f); break;
    case keys::Backspace:
        if (IOLib.EditMode == ModeReal) RealBackspace(f.Position, f.Text);
        else if (EditingMode()) BackspaceDelete(f.Position, f.Text);
        break;
    case keys::Tab: Exit(ExitTab, f.Key, f.ExitCode); break;
    case keys::Ctrl('J'):
        if (IOLib.HotKeysEnabled) PrefixJ(f);
        break;
    case keys::Enter: Exit(ExitAccept, f.Key, f.ExitCode); break;
    case keys::Ctrl('Q'): PrefixQ(f); break;
    case keys::Ctrl('R'):
        if (IOLib.EditMode == ModeMenu) Exit(ExitPageUp, f.Key, f.ExitCode);
        break;
    case keys::Ctrl('S'): Left(f); break;
    case keys::Ctrl('U'): Exit(ExitBackTab, f.Key, f.ExitCode); break;
    case keys::Ctrl('V'): ToggleInsertMode(); break;
    case keys::Ctrl('X'): Exit(ExitDown, f.Key, f.ExitCode); break;
    case keys::Ctrl('Y'):
        // No text is cleared here; the caller gets 7, the code Del returns. In ModeWait neither
        // branch applies and ^Y stays 25.
        if (IOLib.EditMode == ModeMenu || IOLib.EditMode == ModeChar) {
            f.Key = 7;
        } else if (EditingMode()) {
            ClearField(f.Position, f.Text, f.Width);
            f.Key = 0;
        }
        break;
    case keys::Esc: Exit(ExitEscape, f.Key, f.ExitCode); break;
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

void ReadEditKey(uint8_t& position, uint8_t& pointPosition, FieldText& text, uint8_t width, uint8_t& key,
                 uint8_t& hotKey, uint8_t& exitCode, bool& pointFlag) {
    Field f{position, text, width, key, hotKey, exitCode};
    // Cleared at each keystroke, so a hot key comes back only with the key that made it. The
    // caller's request must already be in HotKeysEnabled, where BeginField puts it.
    hotKey = 0;
    key = ReadByte();
    if (platform::TheConsole().KeyFromPaste()) {
        // A paste is text for the field: in a menu, a pick list or a one-key answer it is no
        // choice, and a control character in it is no command.
        if (!EditingMode() || key < 32) key = 0;
    } else if (IsAltCtrlLeftShift() && key == 0) {
        if (ReadByte() == keys::AltD) ShowHelp(HelpTopicChord);
        key = 0;
    } else if (IsAltOnly() && key == 0) {
        // The code is read while the argument is formed, so it is consumed even when hot keys are
        // off and HotKey drops the keystroke.
        HotKey(f, keys::AltHotKey(ReadByte()));
    } else if (IsAltOnly() && key == ' ') {
        HotKey(f, ' ');
    } else if (IsAltShift() && key == 0) {
        HotKey(f, keys::AltShiftHotKey(ReadByte()));
    } else if (key == 0) {
        ExtendedKey(f, ReadByte());
    } else {
        ControlKey(f);
    }
    // A command above may have deleted or moved the point, and the real editor's typing rules
    // depend on PointFlag being current.
    if (IOLib.EditMode == ModeReal) FindPoint(text, pointFlag, pointPosition);
}

}  // namespace kestryn::iolib
