#pragma once
// The line editor: reads one keystroke (two for extended keys, more for the ^Q and ^J prefix
// commands), carries out its command on the field according to EditMode and hands back the key,
// the exit code and the hot key.
#include <cstdint>

#include "iolib/library_state.h"

namespace kestryn::iolib {

// Called only when a key is waiting. On return: key 13 = the input must end (exitCode says
// why, hotKey is the hot-key character or 0); another key of the command key set = done,
// nothing to type; any other key = a character for the field to accept or reject.
void ReadEditKey(uint8_t& position, uint8_t& pointPosition, FieldText& text, uint8_t width, uint8_t& key,
                 uint8_t& hotKey, uint8_t& exitCode, bool& pointFlag);

}  // namespace kestryn::iolib
