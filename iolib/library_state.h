#pragma once
// The input library's shared settings and state, the field exit codes, the editing modes and the
// tests of the keyboard's shift state. Callers (the screen routines included) may change the
// settings between inputs.
#include <cstdint>

#include "base/loan_record.h"
#include "iolib/field_exit_codes.h"

namespace kestryn::iolib {

// The text of an input field: a length-prefixed string of up to 80 characters (81 bytes).
using FieldText = loan::PString<80>;

// Which input is running; decides what the editing keys do.
enum EditModeValue : uint8_t {
    ModeWait = 0,
    ModeMenu = 1,
    ModeWord = 2,
    ModeInteger = 3,
    ModeReal = 5,
    ModeChar = 7,
    ModeText = 8,
};

struct InputLibraryState {
    bool HelpLineShown = false;     // help line drawn since the status row was last blanked
    uint8_t LastLockFlags = 0;      // keyboard flag byte at the last lock-indicator refresh
    bool ShowCurrentValue = true;   // editors start from the variable's value (else empty)
    bool InsertMode = false;        // true: insert, false: overwrite; shared by all fields
    bool TypingReplaces = false;    // the first character typed in a field clears it first
    bool HotKeysEnabled = false;    // Alt keys, Alt+Space and ^J end the field with a hot key
    uint8_t EditMode = ModeWait;    // an EditModeValue
    uint8_t LastExitCode = ExitNone;  // exit code of the last field editor or menu-key read
    bool KeyRefused = false;        // the last field editor refused a key and said so
};
extern InputLibraryState IOLib;

// The hot-key request character: a caller passes it in its hot-key argument to enable hot keys.
constexpr uint8_t HotKeyRequest = 10;

// Start-up of the library (also returns every setting to its start-up value, for tests).
void InitInputLibrary();
// HotKeysEnabled := (request = 10).
void SetHotKeyRequest(uint8_t request);

// Shift-state chords, read from the keyboard flag byte at the moment of the call.
bool IsAltOnly();            // Alt, no Shift, no Ctrl
bool IsAltShift();           // Alt with one or both Shift keys, no Ctrl
bool IsAltCtrlLeftShift();   // Alt, Ctrl and left Shift, right Shift not held

}  // namespace kestryn::iolib
