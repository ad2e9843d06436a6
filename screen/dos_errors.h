#pragma once
// DOS and file error codes: the sentence shown for each, and the code a Linux errno stands for.
#include <cstdint>
#include <string>

namespace kestryn::screen {

// Empty for 0, the table's sentence for a known code, "Unknown I/O error: #<code>" otherwise.
std::string DosErrorText(int16_t code);

// The DOS code for an errno value. ENOENT is "File not found" (2) when the directory of the
// path exists and "Path not found" (3) when it does not: the caller says which.
int16_t DosErrorFromErrno(int error, bool directoryMissing);

}  // namespace kestryn::screen
