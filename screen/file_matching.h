#pragma once
// Calls a routine for every directory entry that matches a path pattern and an attribute mask.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestryn::screen {

enum FileAttrBits : uint8_t {
    FileReadOnly = 0x01,
    FileHidden = 0x02,
    FileSystem = 0x04,
    FileVolumeLabel = 0x08,
    FileDirectory = 0x10,
    FileArchive = 0x20,
};
constexpr uint16_t AnyFileMask = 63;
constexpr uint8_t NoMoreFiles = 18;

// One directory entry, as a DOS file search reports it (the name is not cut to 8.3).
struct DirEntry {
    uint8_t Attr = 0;
    uint32_t Time = 0;        // packed DOS date (high word) and time (low word)
    uint32_t Size = 0;
    std::string Name;
};

// Receives each match and the directory part of the pattern (up to and including the last "/").
using FileRoutine = std::function<void(DirEntry& entry, const std::string& directory)>;

// Status 0 when the search ran to its end, otherwise the DOS error code (18 when nothing
// matched).
void ForEachMatchingFile(std::string_view pattern, uint16_t mask, const FileRoutine& routine, uint8_t& status);

// DOS wildcard match of a name against a pattern: case-insensitive, "*" and "?", "*.*" matching
// names without a point too.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace kestryn::screen
