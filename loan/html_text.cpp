#include "loan/html_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace kestryn::loan {

namespace {

// Printable ASCII that means nothing to HTML, inside an element or a quoted attribute.
constexpr bool IsPlainHtmlChar(char c) {
    return c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&' && c != '"' && c != '\'';
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view cp437) {
    for (char c : cp437) {
        if (IsPlainHtmlChar(c) || c == '\0') {
            out += c == '\0' ? ' ' : c;   // a NUL shows as a blank, as on the screen
            continue;
        }
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%X;", unsigned(platform::Cp437ToUnicode(uint8_t(c))));
        out += reference;
    }
}

std::string HtmlText(std::string_view cp437) {
    std::string out;
    AppendHtmlText(out, cp437);
    return out;
}

std::string HtmlNumber(base::NumberFormat format, std::string_view number) {
    std::string out;
    for (char c : base::InFormat(format, number)) out += c == ' ' ? std::string("&#xA0;") : std::string(1, c);
    return out;
}

}  // namespace kestryn::loan
