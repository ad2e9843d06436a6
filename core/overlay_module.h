#pragma once
// Loading one overlay module file safely: the bytes are hashed while they are copied into a
// sealed in-memory file, and only that copy, whose digest matched, is ever mapped and run. So a
// file swapped or changed after the check cannot be executed.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/screen_routines.h"

namespace kestryn::core {

// Largest module file that is read (a bigger one is reported as lack of memory).
constexpr uint64_t OverlayFileSizeLimit = 256u << 20;

// Lower-case hex SHA-256 of a file's bytes; empty when the file cannot be read.
std::string FileSha256(const std::string& path);

// Loads the module at path when its SHA-256 equals expectedDigest (hex, either case) and its
// entry gives a table of this program's version with every routine present. On success handle
// and table are set and the result is 0; otherwise nothing stays loaded and the result is the
// overlay manager's code: -2 no such file, -4 unreadable, -3 too large, -1 refused or not loadable.
int16_t LoadOverlayModule(const std::string& path, std::string_view expectedDigest, void*& handle,
                          const ScreenRoutines*& table);

// True when every entry of the table is set.
bool AllRoutinesPresent(const ScreenRoutines& table);

}  // namespace kestryn::core
