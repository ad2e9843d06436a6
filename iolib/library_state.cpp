#include "iolib/library_state.h"

#include "platform/console.h"

namespace kestryn::iolib {

InputLibraryState IOLib;

void InitInputLibrary() { IOLib = InputLibraryState{}; }

void SetHotKeyRequest(uint8_t request) { IOLib.HotKeysEnabled = (request == HotKeyRequest); }

namespace {
// Bits 0-3 of the flag byte: right Shift, left Shift, Ctrl, Alt.
uint8_t ShiftState() { return platform::TheConsole().ShiftFlags() & 0x0F; }
}  // namespace

bool IsAltOnly() { return ShiftState() == platform::AltBit; }

bool IsAltShift() {
    uint8_t s = ShiftState();
    return s == 9 || s == 10 || s == 11;
}

bool IsAltCtrlLeftShift() { return ShiftState() == 14; }

}  // namespace kestryn::iolib
