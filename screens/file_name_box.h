#pragma once
// The box in which a file name is typed (saving, loading, exporting).
#include <cstdint>
#include <string>
#include <string_view>

namespace kestryn::screens {

// The longest name the box holds.
inline constexpr int FileNameWidth = 72;

// Opens a box over rows 10-14 with the title in its top line, a hint under the input, and the
// input prefilled with name. Returns true with the typed name (without surrounding blanks) after
// Enter; false after Escape or a click outside the box. The screen under the box is restored.
bool AskFileName(std::string_view title, std::string_view hint, std::string& name);

}  // namespace kestryn::screens
