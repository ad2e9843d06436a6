#pragma once
// The box in which a file name is typed (saving, loading, exporting).
#include <cstdint>
#include <string>
#include <string_view>

#include "loan/loan_file.h"
#include "screen/dos_errors.h"

namespace kestryn::screens {

// The longest name the box holds.
inline constexpr int FileNameWidth = 72;

// Opens a box over rows 10-14 with the title in its top line, a hint under the input, and the
// input prefilled with name. Returns true with the typed name (without surrounding blanks) after
// Enter; false after Escape or a click outside the box. The screen under the box is restored.
// A control character typed or pasted into the name is refused: no file name holds one.
bool AskFileName(std::string_view title, std::string_view hint, std::string& name);

// What keeps a typed name from being saved under, "" when nothing does: no name, a wildcard, a
// name that is a directory or ends in one (no file part), or a path that is no regular file and
// no link to one (a named pipe, a device, a link to nothing). path: the name with its extension;
// what: the kind of file ("loan file", "CSV file").
std::string SaveNameProblem(const std::string& typed, const std::string& path, std::string_view what);
// The message of a save that failed: "Not saved: " and the DOS text of its errno, or its reason.
std::string NotSavedText(const loan::LoanFileReport& report, const std::string& path);
// A name whose last part names a file, not a directory ("sub/", "sub/.", "..").
bool HasFilePart(const std::string& name);
// The DOS text of a failed file operation (from its errno, reading or writing) and the path.
std::string FileErrorText(int systemError, const std::string& path, screen::FileAccess access);
// "The file exists. Replace it?" with its top left corner at the cell; true for Yes.
bool ConfirmReplace(uint8_t column, uint8_t row);

}  // namespace kestryn::screens
