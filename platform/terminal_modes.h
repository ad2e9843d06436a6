#pragma once
// Terminal modes and the way out: raw input, the set-up and restore strings, the signal handlers
// that restore the terminal before the process dies, Ctrl+Z and resume, and the resize wake-up.
#include <string>

#include "platform/terminal_caps.h"

namespace kestryn::platform {

// Saves the terminal's modes on fd, switches to raw input and sends the set-up string (alternate
// screen, Alt keys as ESC key, mouse reporting, cleared screen). Installs the signal handlers and
// the atexit restore.
bool EnterTerminalModes(int fd, const TerminalCaps& caps, std::string& message);

// Sends the restore string and puts the saved modes back. Safe to run twice; async-signal-safe.
void LeaveTerminalModes();

// The read end of the self-pipe that SIGWINCH and SIGCONT write to: poll() it with the terminal.
int WakeFd();

// Drains the self-pipe; tells whether the window size changed and whether the process was
// resumed after a stop (the modes are set up again then, and the screen must be drawn whole).
void TakeWakeEvents(bool& resized, bool& resumed);

// Stops the process as Ctrl+Z does: restores the terminal, stops, and on resume sets it up again.
void SuspendProcess();

// Sends bytes to the terminal while the modes are in force (nothing while stopped or restored);
// false when not all of them went out.
bool WriteToTerminal(const std::string& bytes);

// The terminal's size in cells (80 x 25 when it cannot be read).
void TerminalSize(int fd, int& cols, int& rows);

}  // namespace kestryn::platform
