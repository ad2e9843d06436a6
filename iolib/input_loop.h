#pragma once
// The polling loop every input runs, its mouse handling (status row, the active field, clicks
// elsewhere), the hand-over of a click to the next field, and the two simplest inputs.
#include <cstdint>

#include "iolib/library_state.h"

namespace kestryn::iolib {

// One pass of the polling loop: refreshes the lock indicators, then reads a waiting key with
// ReadEditKey (returns true: the caller's acceptance rule decides on key) or, when a mouse
// button is held, runs PollMouse (returns false).
bool PollInput(uint8_t& position, uint8_t& pointPosition, FieldText& text, uint8_t width, uint8_t& key,
               uint8_t& hotKey, uint8_t& exitCode, bool& pointFlag);

void PollMouse(uint8_t& position, uint8_t& key, uint8_t& hotKey, const FieldText& text, uint8_t width,
               uint8_t& exitCode);
void FieldClick(uint8_t column, uint8_t& position, uint8_t& key, const FieldText& text, uint8_t width,
                uint8_t& exitCode);
void StartField(uint8_t column, uint8_t row, uint8_t& position, uint8_t& key, const FieldText& text, uint8_t width,
                uint8_t& exitCode);

// Waits for a menu choice (an upper-case letter, digit, space, "[" or "\", exit code 8) or a
// command (key 13). hotKey: in the hot-key request, out the hot key or 0. Sets LastExitCode.
void ReadMenuKey(uint8_t& key, uint8_t& hotKey, uint8_t& exitCode);
// Returns on Esc or a click on ESC=QUIT; leaves LastExitCode alone.
void WaitForEscape();
// Returns on any key (an extended key whole) or a press of any mouse button.
void WaitForAnyKey();

}  // namespace kestryn::iolib
