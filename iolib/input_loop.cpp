#include "iolib/input_loop.h"

#include "iolib/edit_commands.h"
#include "iolib/field_cursor.h"
#include "iolib/help_window.h"
#include "iolib/line_editor.h"
#include "iolib/status_row.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

constexpr uint8_t LeftButton = 1;

void EndWithClick(uint8_t& key, uint8_t& exitCode) {
    key = platform::keys::Enter;
    exitCode = ExitMouse;
}

bool IsMenuChoice(uint8_t key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ' || key == '[' || key == '\\';
}

}  // namespace

bool PollInput(uint8_t& position, uint8_t& pointPosition, FieldText& text, uint8_t width, uint8_t& key,
               uint8_t& hotKey, uint8_t& exitCode, bool& pointFlag) {
    RefreshLockIndicators(false);
    if (platform::TheConsole().KeyPressed()) {
        ReadEditKey(position, pointPosition, text, width, key, hotKey, exitCode, pointFlag);
        return true;
    }
    uint8_t buttons = 0;
    if (screen::MouseButtonsDown(buttons)) PollMouse(position, key, hotKey, text, width, exitCode);
    return false;
}

void PollMouse(uint8_t& position, uint8_t& key, uint8_t& hotKey, const FieldText& text, uint8_t width,
               uint8_t& exitCode) {
    hotKey = 0;
    int16_t column = 1, row = 0;
    uint8_t buttons = 0;
    screen::ReadMouse(column, row, buttons);
    if (buttons != LeftButton) return;
    if (screen::Mouse.LeftoverPress) {
        // The second half of a double click that the screen now closed has already used.
        screen::WaitMouseRelease();
    } else if (IsAltCtrlLeftShift()) {
        key = 0;
        // One press opens the window once: it must not see the same press again.
        screen::WaitMouseRelease();
        ShowHelp(HelpTopicChord);
    } else if (row == screen::Video.StatusRow) {
        HelpLineClick(uint8_t(column), key, exitCode);
        screen::WaitMouseRelease();
    } else if (row == CursorRow()) {
        FieldClick(uint8_t(column), position, key, text, width, exitCode);
        screen::WaitMouseRelease();
    } else {
        EndWithClick(key, exitCode);
    }
}

void FieldClick(uint8_t column, uint8_t& position, uint8_t& key, const FieldText& text, uint8_t width,
                uint8_t& exitCode) {
    if (IOLib.EditMode == ModeWait || IOLib.EditMode == ModeMenu) {
        EndWithClick(key, exitCode);
        return;
    }
    int cursor = CursorColumn();
    int first = cursor, last = cursor, textEnd = cursor;
    if (IOLib.EditMode != ModeChar) {
        first = cursor - position + 1;
        last = first + width - 1;
        textEnd = first + text.Length - 1;
    }
    if (column < first || column > last) {
        EndWithClick(key, exitCode);
        return;
    }
    if (column > textEnd || column == cursor) {
        if (column > textEnd) CursorEnd(position, text, width);
        if (screen::IsDoubleClick(LeftButton)) {
            key = platform::keys::Enter;
            exitCode = ExitAccept;
        }
        return;
    }
    MoveCursorBy(column - cursor);
    position = uint8_t(column - first + 1);
}

void StartField(uint8_t column, uint8_t row, uint8_t& position, uint8_t& key, const FieldText& text, uint8_t width,
                uint8_t& exitCode) {
    PlaceCursor(column, row);
    position = 1;
    key = 0;
    const auto& mouse = screen::Mouse;
    if (exitCode == ExitMouse && mouse.LastMouseButtons == LeftButton && mouse.LastMouseRow == row) {
        FieldClick(uint8_t(mouse.LastMouseCol), position, key, text, width, exitCode);
        exitCode = ExitMouse;
        key = 0;
    }
}

void ReadMenuKey(uint8_t& key, uint8_t& hotKey, uint8_t& exitCode) {
    IOLib.EditMode = ModeMenu;
    DrawHelpLineOrStatusRow();
    key = 0;
    SetHotKeyRequest(hotKey);
    screen::HideCursor();
    FieldText unused;
    uint8_t position = 1, pointPosition = 0;
    bool pointFlag = false;
    for (;;) {
        if (PollInput(position, pointPosition, unused, 1, key, hotKey, exitCode, pointFlag) && !InCommandKeySet(key)) {
            exitCode = ExitAccept;
            if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
            if (IsMenuChoice(key)) break;
        }
        if (key == platform::keys::Enter) break;
    }
    IOLib.LastExitCode = exitCode;
}

void WaitForEscape() {
    uint8_t exitCode = ExitAccept, key = 0, hotKey = 0, position = 1, pointPosition = 0;
    bool pointFlag = false;
    FieldText unused;
    IOLib.EditMode = ModeWait;
    DrawHelpLineOrStatusRow();
    while (exitCode != ExitEscape) {
        if (!PollInput(position, pointPosition, unused, 1, key, hotKey, exitCode, pointFlag))
            screen::WaitMouseRelease();
    }
}

void WaitForAnyKey() {
    IOLib.EditMode = ModeMenu;
    DrawHelpLineOrStatusRow();
    screen::HideCursor();
    platform::Console& console = platform::TheConsole();
    for (;;) {
        RefreshLockIndicators(false);
        if (console.KeyPressed()) {
            if (console.ReadKey() == 0 && console.KeyPressed()) console.ReadKey();   // the scan code
            return;
        }
        uint8_t buttons = 0;
        if (screen::MouseButtonsDown(buttons)) return;
    }
}

}  // namespace kestryn::iolib
