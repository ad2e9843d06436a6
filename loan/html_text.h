#pragma once
// Text for an HTML page: the loan's code page 437 texts with every character that HTML gives a
// meaning (< > & " ') and everything beyond printable ASCII written as a character reference, so
// that what the user typed shows as typed and is never read as markup.
#include <string>
#include <string_view>

#include "base/number_format.h"

namespace kestryn::loan {

// Appends the CP437 text, escaped.
void AppendHtmlText(std::string& out, std::string_view cp437);
std::string HtmlText(std::string_view cp437);

// A number's text ("1,234.56") in the number format, a blank between its groups one that keeps
// the number on one line.
std::string HtmlNumber(base::NumberFormat format, std::string_view number);

}  // namespace kestryn::loan
