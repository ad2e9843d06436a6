#pragma once
// DOS and file error codes: the sentence shown for each, and the code a Linux errno stands for.
#include <cstdint>
#include <string>

namespace kestryn::screen {

// Empty for 0, the table's sentence for a known code, "Unknown I/O error: #<code>" otherwise.
std::string DosErrorText(int16_t code);

// Whether the failed call was reading or writing a file: EIO is a read error or a write error.
enum class FileAccess : uint8_t { Read, Write };

// The DOS code for an errno value. ENOENT is "File not found" (2) when the directory of the
// path exists and "Path not found" (3) when it does not: the caller says which, and whether it
// was reading or writing.
int16_t DosErrorFromErrno(int error, bool directoryMissing, FileAccess access = FileAccess::Read);

}  // namespace kestryn::screen
