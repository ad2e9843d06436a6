#include "cli/json_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/string_warnings.h"
#include "platform/cp437.h"

namespace kestryn::cli {

namespace {

constexpr int MostDigits = 21;

// Reads a JSON text as it is written: a position that moves over it.
struct Reader {
    std::string_view Text;
    size_t At = 0;

    // Moves over the characters that pass the test.
    template <typename Test>
    void SkipWhile(Test test) {
        size_t at = At;  // kept in a register, not in the reader
        while (at < Text.size() && test(Text[at])) ++at;
        At = at;
    }
    // Moves over plain JSON characters (IsPlainJsonChar), eight at a time while none of them
    // is another.
    void SkipPlain() {
        constexpr uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
        // Whether a byte is below n (at most 128): exact, and so is a zero byte (n = 1).
        constexpr auto anyBelow = [](uint64_t word, uint64_t n) { return ((word - Ones * n) & ~word & Highs) != 0; };
        size_t at = At;
        for (uint64_t word; at + sizeof word <= Text.size(); at += sizeof word) {
            std::memcpy(&word, Text.data() + at, sizeof word);
            if ((word & Highs) != 0 || anyBelow(word, 0x20) || anyBelow(word ^ (Ones * '"'), 1) ||
                anyBelow(word ^ (Ones * '\\'), 1) || anyBelow(word ^ (Ones * 0x7F), 1)) {
                break;
            }
        }
        At = at;
        SkipWhile(IsPlainJsonChar);
    }
    void SkipBlanks() {
        SkipWhile([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    }
    bool Take(char c) {
        SkipBlanks();
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        SkipBlanks();
        return At >= Text.size();
    }
};

bool ReadHex4(Reader& in, char32_t& code) {
    if (in.At + 4 > in.Text.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        char c = in.Text[in.At++];
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        code = code * 16 + char32_t(digit);
    }
    return true;
}

// The next UTF-8 character of the text; false on a malformed sequence, an overlong one, a
// surrogate or a code beyond U+10FFFF, none of which is UTF-8.
bool ReadUtf8(Reader& in, char32_t& code) {
    unsigned char lead = static_cast<unsigned char>(in.Text[in.At++]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0) return false;
    code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (in.At >= in.Text.size()) return false;
        unsigned char next = static_cast<unsigned char>(in.Text[in.At++]);
        if ((next & 0xC0) != 0x80) return false;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t Shortest[] = {0, 0x80, 0x800, 0x10000};
    return code >= Shortest[extra] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// The character of a \u escape whose "\u" has been read: one of four hex digits, or a pair of
// them for a character beyond U+FFFF. False for bad digits and for a surrogate that is not one
// of a pair (high then low), which stands for no character.
bool ReadUnicodeEscape(Reader& in, char32_t& code) {
    if (!ReadHex4(in, code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
    if (code < 0xD800 || code > 0xDBFF) return true;
    char32_t low = 0;
    if (in.Text.substr(in.At, 2) != "\\u") return false;
    in.At += 2;
    if (!ReadHex4(in, low) || low < 0xDC00 || low > 0xDFFF) return false;
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    return true;
}

// A backslash escape of a string whose backslash has been read; false for one JSON does not have.
bool ReadEscape(Reader& in, char32_t& code) {
    if (in.At >= in.Text.size()) return false;
    static constexpr std::string_view Plain = "\"\\/bfnrt";
    static constexpr std::string_view Meant = "\"\\/\b\f\n\r\t";
    const char e = in.Text[in.At++];
    const size_t k = Plain.find(e);
    if (k != std::string_view::npos) {
        code = char32_t(Meant[k]);
        return true;
    }
    return e == 'u' && ReadUnicodeEscape(in, code);
}

// A string's characters: viewed in the text when they are plain ASCII, which stands for itself in
// code page 437, else converted into own (never empty then) and viewed there.
bool ReadString(Reader& in, std::string_view& view, std::string& own, std::string& error) {
    if (!in.Take('"')) {
        error = "a string was expected";
        return false;
    }
    own.clear();
    const size_t from = in.At;
    in.SkipPlain();
    if (in.At < in.Text.size() && in.Text[in.At] == '"') {
        view = in.Text.substr(from, in.At++ - from);
        return true;
    }
    std::string& out = own;
    out.assign(in.Text.data() + from, in.At - from);
    while (in.At < in.Text.size()) {
        // A run of plain ASCII is taken whole.
        const size_t plainFrom = in.At;
        in.SkipPlain();
        out.append(in.Text.data() + plainFrom, in.At - plainFrom);
        if (in.At >= in.Text.size()) break;
        char c = in.Text[in.At];
        if (c == '"') {
            ++in.At;
            view = own;
            return true;
        }
        char32_t code = 0;
        if (c == '\\') {
            const size_t escape = in.At++;
            if (in.At >= in.Text.size()) break;
            if (!ReadEscape(in, code)) {
                error = "bad escape in a string (character " + std::to_string(escape + 1) + ")";
                return false;
            }
        } else if (static_cast<unsigned char>(c) < 0x20) {
            error = "control character in a string";
            return false;
        } else if (!ReadUtf8(in, code)) {
            error = "the text is not UTF-8";
            return false;
        }
        uint8_t ch = 0;
        if (!platform::UnicodeToCp437(code, ch)) {
            error = "a character that code page 437 cannot hold";
            return false;
        }
        out += char(ch);
    }
    error = "unterminated string";
    return false;
}

// The characters a number's literal is read from.
constexpr bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

// Moves over a number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; false
// where the text leaves that form, the reader then standing where it does.
bool SkipJsonNumber(Reader& in) {
    auto digits = [&in] {
        const size_t from = in.At;
        while (in.At < in.Text.size() && in.Text[in.At] >= '0' && in.Text[in.At] <= '9') ++in.At;
        return in.At - from;
    };
    if (in.At < in.Text.size() && in.Text[in.At] == '-') ++in.At;
    const size_t whole = digits();
    if (whole == 0 || (whole > 1 && in.Text[in.At - whole] == '0')) return false;
    if (in.At < in.Text.size() && in.Text[in.At] == '.' && (++in.At, digits() == 0)) return false;
    if (in.At < in.Text.size() && (in.Text[in.At] == 'e' || in.Text[in.At] == 'E')) {
        ++in.At;
        if (in.At < in.Text.size() && (in.Text[in.At] == '+' || in.Text[in.At] == '-')) ++in.At;
        if (digits() == 0) return false;
    }
    return true;
}

KESTRYN_STRING_INSERT_WARNING_OFF
// Why a literal of number characters is not a JSON number, in a user's words.
std::string NotJsonNumber(std::string_view literal) {
    std::string_view rest = literal.substr(literal.substr(0, 1) == "-" ? 1 : 0);
    const size_t point = rest.find('.');
    const char* reason = rest.substr(0, 1) == "+" ? "it has a plus sign"
                         : rest.substr(0, 1) == "." ? "a digit must stand before its point"
                         : rest.size() > 1 && rest[0] == '0' && rest[1] >= '0' && rest[1] <= '9'
                             ? "it has a leading zero"
                         : point != std::string_view::npos &&
                                 (point + 1 >= rest.size() || rest[point + 1] < '0' || rest[point + 1] > '9')
                             ? "a digit must follow its point"
                             : "it is not digits with a point, digits and an exponent as JSON writes them";
    return "\"" + ShortInput(literal) + "\" is not a JSON number: " + reason;
}
KESTRYN_STRING_INSERT_WARNING_ON

bool ReadNumber(Reader& in, std::string_view& out, std::string& error) {
    in.SkipBlanks();
    const size_t start = in.At;
    in.SkipWhile(IsNumberChar);
    const size_t end = in.At;
    out = in.Text.substr(start, end - start);
    if (out.empty()) {
        error = "a value must be a string or a number";
        return false;
    }
    Reader number{out};
    if (!SkipJsonNumber(number) || number.At != out.size()) {
        error = "character " + std::to_string(start + 1) + ": " + NotJsonNumber(out);
        return false;
    }
    return true;
}

// Moves over one JSON value of any kind, checking its form; false when it is not one. Strings are
// only checked (any character will do), nesting is bounded.
bool SkipValue(Reader& in, int depth) {
    constexpr int DeepestNesting = 64;
    in.SkipBlanks();
    if (in.At >= in.Text.size() || depth > DeepestNesting) return false;
    const std::string_view rest = in.Text.substr(in.At);
    for (std::string_view word : {"true", "false", "null"}) {
        if (rest.substr(0, word.size()) == word) {
            in.At += word.size();
            return true;
        }
    }
    const char open = in.Text[in.At];
    if (open == '"') {
        ++in.At;
        while (in.At < in.Text.size() && in.Text[in.At] != '"') {
            char32_t code = 0;
            if (in.Text[in.At] == '\\') {
                ++in.At;
                if (!ReadEscape(in, code)) return false;
            } else if (static_cast<unsigned char>(in.Text[in.At]) < 0x20 || !ReadUtf8(in, code)) {
                return false;
            }
        }
        return in.Take('"');
    }
    if (open == '{' || open == '[') {
        const char close = open == '{' ? '}' : ']';
        ++in.At;
        if (in.Take(close)) return true;
        do {
            if (open == '{') {
                in.SkipBlanks();
                if (in.At >= in.Text.size() || in.Text[in.At] != '"' || !SkipValue(in, depth + 1) || !in.Take(':')) {
                    return false;
                }
            }
            if (!SkipValue(in, depth + 1)) return false;
        } while (in.Take(','));
        return in.Take(close);
    }
    return SkipJsonNumber(in);
}

// The value of a member: a string's characters, a number's literal, or the text of any other JSON
// value (and of every value of AnyValueKey).
bool ReadMemberValue(Reader& in, JsonMember& member, std::string& error) {
    constexpr std::string_view AnyValueKey = "id";
    in.SkipBlanks();
    const char first = in.At < in.Text.size() ? in.Text[in.At] : 0;
    if (member.Key != AnyValueKey && first == '"') {
        member.Kind = JsonKind::String;
        return ReadString(in, member.Value, member.OwnValue, error);
    }
    if (member.Key != AnyValueKey && IsNumberChar(first)) {
        member.Kind = JsonKind::Number;
        return ReadNumber(in, member.Value, error);
    }
    const size_t start = in.At;
    if (!SkipValue(in, 0)) {
        error = member.Key == AnyValueKey ? "\"id\" must hold one JSON value" : "a value must be a string or a number";
        return false;
    }
    member.Kind = JsonKind::Other;
    member.Value = in.Text.substr(start, in.At - start);
    return true;
}

// True when the text reads back as value the way strtold and ToReal6 read it. The double reading
// is that one except where it lands right between two Real6 values (it may have been rounded
// there from either side) or at the ends of the Real6 range; there the long double reading decides.
bool ReadsBack(const char* first, const char* last, const calc::Real6& value) {
    double d = 0;
    std::from_chars(first, last, d);
    constexpr uint64_t DroppedBits = (uint64_t(1) << 13) - 1;  // 52 fraction bits of a double, 39 of a Real6
    constexpr uint64_t Halfway = uint64_t(1) << 12;
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    const int exponent = int((bits >> 52) & 0x7FF) - 1023;
    if ((bits & DroppedBits) == Halfway || exponent < -126 || exponent > 125) {
        char text[96];
        const size_t length = std::min<size_t>(size_t(last - first), sizeof text - 1);
        std::memcpy(text, first, length);
        text[length] = 0;
        return calc::ToReal6(std::strtold(text, nullptr)) == value;
    }
    return calc::ToReal6(d) == value;
}

// The text of rounded / 10^digits, as to_chars writes it in fixed notation.
char* FixedText(char* out, bool negative, uint64_t rounded, int digits) {
    char whole[24];
    char* const end = std::to_chars(whole, whole + sizeof whole, rounded).ptr;
    const int length = int(end - whole);
    if (negative) *out++ = '-';
    if (length <= digits) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, digits - length, '0');
        return std::copy(whole, end, out);
    }
    out = std::copy(whole, end - digits, out);
    if (digits == 0) return out;
    *out++ = '.';
    return std::copy(end - digits, end, out);
}

// The fixed-point text with the fewest decimals that reads back as value (x, at least 1e-6 and
// below 1e15), worked out in integers: value is significand / 2^shift, and for each count of
// decimals, value * 10^digits is whole + below / 2^shift. Its rounding reads back when it lies
// within half a Real6 step of value: in units of 2^-shift, when twice the distance from the nearest
// whole is below 10^digits. strtold rounds the text to 64 bits before it becomes a Real6 again, so
// a distance within 2^-20 of that bound is left to ReadsBack, and so is a power of two (the step
// below it is half the step above). nullptr for a value outside that range.
char* PlainText(char* buffer, const calc::Real6& value, double x) {
    using namespace calc::real6_bits;
    const uint64_t fraction = (WordOf(value) >> 8) & FractionMask, significand = HiddenBit | fraction;
    const int shift = FractionBits + ExponentBias - value.Bytes[0];
    constexpr int LongestShift = 59;  // values of at least 1e-6: below * 10 stays within 64 bits
    if (shift < -10 || shift > LongestShift) return nullptr;
    if (shift <= 0) return FixedText(buffer, x < 0, significand << -shift, 0);
    const uint64_t unit = uint64_t(1) << shift, half = unit >> 1;
    uint64_t whole = significand >> shift, below = significand & (unit - 1), step = 1;
    // By 18 decimals 10^digits exceeds 2^59 and every rounding reads back.
    for (int digits = 0; digits <= 18; ++digits, step *= 10) {
        const uint64_t distance = below < unit - below ? below : unit - below;
        const uint64_t margin = step >> 20;
        int told = 1;  // 1: reads back, 0: does not, -1: too close to tell
        if (distance != 0) told = fraction == 0 ? -1 : 2 * distance + margin < step ? 1 : 2 * distance > step + margin ? 0 : -1;
        if (told == 1) {
            // Rounded to nearest, ties to even, as to_chars rounds.
            return FixedText(buffer, x < 0, whole + (below > half || (below == half && (whole & 1) != 0)), digits);
        }
        if (told == -1) {
            char* end = std::to_chars(buffer, buffer + LongestNumberText, x, std::chars_format::fixed, digits).ptr;
            if (ReadsBack(buffer, end, value)) return end;
        }
        below *= 10;
        whole = whole * 10 + (below >> shift);
        below &= unit - 1;
    }
    return nullptr;
}

}  // namespace

char* WriteNumber(char* out, const calc::Real6& value) {
    if (calc::real6_bits::WordOf(value) == 0) {
        *out = '0';
        return out + 1;
    }
    const calc::Extended wide = calc::ToExtended(value);
    // A Real6 has 40 significant bits: the double holds it exactly.
    const double x = static_cast<double>(wide);
    // Plain decimals for the amounts and rates of loans, exponents only far outside them.
    const bool plain = x == 0 || (std::fabs(x) >= 1e-6 && std::fabs(x) < 1e15);
    char* end = plain && x != 0 ? PlainText(out, value, x) : nullptr;
    // Otherwise the first text that reads back.
    const std::chars_format format = plain ? std::chars_format::fixed : std::chars_format::general;
    for (int digits = plain ? 0 : 1; !end && digits <= MostDigits + 6; ++digits) {
        char* const last = std::to_chars(out, out + LongestNumberText, x, format, digits).ptr;
        if (ReadsBack(out, last, value) || digits == MostDigits + 6) end = last;
    }
    return end;
}

void AppendQuoted(std::string& out, std::string_view cp437) {
    out += '"';
    size_t plainFrom = 0;
    for (size_t i = 0; i < cp437.size(); ++i) {
        if (IsPlainJsonChar(cp437[i])) continue;
        const uint8_t ch = static_cast<uint8_t>(cp437[i]);
        out.append(cp437.substr(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch == 0) {
            // The one byte without a glyph of its own; every other byte reads back as itself.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            out += escape;
        } else {
            platform::AppendUtf8(out, platform::Cp437ToUnicode(ch));
        }
    }
    out.append(cp437.substr(plainFrom));
    out += '"';
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

bool Utf8ToCp437(std::string_view utf8, std::string& cp437) {
    cp437.clear();
    Reader in{utf8};
    while (in.At < in.Text.size()) {
        char32_t code = 0;
        uint8_t ch = 0;
        if (!ReadUtf8(in, code) || !platform::UnicodeToCp437(code, ch)) return false;
        cp437 += char(ch);
    }
    return true;
}

std::string ShortInput(std::string_view text) {
    constexpr size_t Longest = 40;
    return text.size() <= Longest ? std::string(text) : std::string(text.substr(0, Longest)) + "...";
}

namespace {

bool ReadFlatObject(Reader& in, std::vector<JsonMember>& members, std::string& error) {
    if (!in.Take('{')) {
        error = "a line must hold one JSON object";
        return false;
    }
    if (!in.Take('}')) {
        do {
            // Read in place; members holds only those read whole.
            JsonMember& member = members.emplace_back();
            bool whole = ReadString(in, member.Key, member.OwnKey, error);
            if (whole && !in.Take(':')) {
                error = "':' expected after \"" + ShortInput(member.Key) + "\"";
                whole = false;
            }
            if (!whole || !ReadMemberValue(in, member, error)) {
                members.pop_back();
                return false;
            }
        } while (in.Take(','));
        if (!in.Take('}')) {
            error = "',' or '}' expected";
            return false;
        }
    }
    if (!in.AtEnd()) {
        error = "text after the object";
        return false;
    }
    return true;
}

}  // namespace

bool ParseFlatObject(std::string_view text, std::vector<JsonMember>& members, std::string& error) {
    members.clear();
    Reader in{text};
    const bool read = ReadFlatObject(in, members, error);
    // The members' own texts have moved with them as members grew: the views follow.
    for (JsonMember& member : members) {
        if (!member.OwnKey.empty()) member.Key = member.OwnKey;
        if (!member.OwnValue.empty()) member.Value = member.OwnValue;
    }
    return read;
}

bool SplitArrayOfObjects(std::string_view text, std::vector<std::string_view>& objects, std::string& error) {
    objects.clear();
    error = "must be an array of objects";
    Reader in{text};
    if (!in.Take('[')) return false;
    if (!in.Take(']')) {
        do {
            in.SkipBlanks();
            const size_t start = in.At;
            if (in.At >= in.Text.size() || in.Text[in.At] != '{' || !SkipValue(in, 1)) return false;
            objects.push_back(text.substr(start, in.At - start));
        } while (in.Take(','));
        if (!in.Take(']')) return false;
    }
    if (!in.AtEnd()) return false;
    error.clear();
    return true;
}

}  // namespace kestryn::cli
