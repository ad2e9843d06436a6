#pragma once
// The console of a real text terminal: the grid is drawn with our own diffed writer, keys and
// mouse reports are decoded from /dev/tty, and the terminal is put back as it was on every way
// out (normal exit, signals, Ctrl+Z, the terminal going away).
#include <cstdint>
#include <string>

#include "platform/key_decoder.h"

namespace kestryn::platform {

// Opens /dev/tty, reads the terminal's capabilities, switches to raw input, the alternate screen
// and mouse reporting, and installs the terminal console as TheConsole(). Returns false with a
// one-line reason in message when there is no usable terminal; nothing is changed then.
bool StartTerminalConsole(std::string& message);

// Puts the terminal back as it was found (modes, alternate screen, mouse, cursor, colours) and
// reinstalls the silent console. Safe to call twice and without a start.
void RestoreTerminal();

// The Linux console's shift state (TIOCLINUX subcode 6, bits KG_*) as the Shift, Ctrl and Alt bits
// of the shift byte. A keymap with one Shift for both keys (the usual one) reads as left Shift;
// AltGr is not Alt (it types characters).
uint8_t ConsoleShiftBits(uint8_t kernelShiftState);

// A decoded key made what was pressed, from the modifiers the Linux console says are held: the
// console sends cursor, editing and function keys alike with Ctrl, Alt or Shift, so a key that
// arrived with its plain code takes the code of the live modifiers (Alt before Ctrl before
// Shift). The live Shift bits replace the decoder's guess; Ctrl and Alt add to what the bytes
// told. Other events are left alone.
void ApplyLiveShift(uint8_t live, InputEvent& key);

}  // namespace kestryn::platform
