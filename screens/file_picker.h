#pragma once
// A scrollable list of the loan files that match a wildcard, with the directories to move
// through (".." first, the mark on the first file): Up/Down/PgUp/PgDn/Home/End and the wheel move,
// Enter or a click on the marked entry opens a directory or chooses a file, a letter jumps to the
// next entry that starts with it, Escape or a click outside the list cancels.
#include <string>
#include <string_view>

namespace kestryn::screens {

// pattern: a directory part (may be empty: the current directory) and a name with * and ?.
// Returns true with the chosen file's path; false when cancelled (path unchanged). The title says
// what the file is for ("Load loan").
bool PickLoanFile(std::string_view title, const std::string& pattern, std::string& path);

}  // namespace kestryn::screens
