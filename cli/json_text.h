#pragma once
// The little JSON that kestryn-calc speaks: numbers that give back their Real6 exactly, strings
// of the record's code page 437 text as UTF-8, and flat objects of strings and numbers read from
// one line of input.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/real6.h"
#include "calc/schedule.h"

namespace kestryn::cli {

// The room a number's text takes at most.
inline constexpr size_t LongestNumberText = 96;
// Writes the shortest decimal text that reads back as the same Real6; returns its end.
char* WriteNumber(char* out, const calc::Real6& value);
// A byte that a JSON string holds as it is and code page 437 shows as the same character:
// printable ASCII other than the quote and the backslash.
constexpr bool IsPlainJsonChar(char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }
// Whole cents as a decimal with two places ("-12.05").
using calc::CentsText;
// Appends a quoted JSON string of CP437 bytes.
void AppendQuoted(std::string& out, std::string_view cp437);
// CP437 bytes as UTF-8 text, as a terminal shows them.
std::string Cp437ToUtf8(std::string_view cp437);
// UTF-8 text (a command-line argument) as CP437 bytes; false when it is not UTF-8 or holds a
// character that code page 437 does not have.
bool Utf8ToCp437(std::string_view utf8, std::string& cp437);

// Input text as a message repeats it: at most 40 characters, then "...".
std::string ShortInput(std::string_view text);

// One member of a flat object: its key and its value as text (a string's characters, unescaped
// and converted to CP437, a number's literal, or the JSON text of any other value). Kind tells which.
// Key and Value view the text read, valid as long as it is; a key or string value with escapes or
// characters beyond ASCII is converted into the member's own text and viewed there.
enum class JsonKind : uint8_t { String, Number, Other };
struct JsonMember {
    JsonMember() {}  // provided, so that a member made in place is not zeroed first
    std::string_view Key, Value;
    JsonKind Kind = JsonKind::Number;
    std::string OwnKey, OwnValue;  // empty unless converted
};
// Reads one object of members; false with a reason when it is not one. The value of "id" is kept
// as its JSON text whatever it is.
bool ParseFlatObject(std::string_view text, std::vector<JsonMember>& members, std::string& error);
// The texts of the objects of a JSON array of objects ("[{...},{...}]"), each for
// ParseFlatObject; false with a reason when the text is no such array.
bool SplitArrayOfObjects(std::string_view text, std::vector<std::string_view>& objects, std::string& error);

}  // namespace kestryn::cli
