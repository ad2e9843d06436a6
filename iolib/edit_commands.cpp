#include "iolib/edit_commands.h"

#include <cstring>
#include <string>

#include "base/number_format.h"
#include "iolib/field_cursor.h"

namespace kestryn::iolib {

namespace {

int Len(const FieldText& text) { return text.Length; }
char At(const FieldText& text, int position) { return text.Chars[position - 1]; }

// Removes count characters from position (1-based); a run past the end is cut to it.
void Erase(FieldText& text, int position, int count) {
    int len = Len(text);
    if (position < 1 || position > len || count <= 0) return;
    if (count > len - position + 1) count = len - position + 1;
    std::memmove(text.Chars + position - 1, text.Chars + position - 1 + count, size_t(len - position + 1 - count));
    text.Length = uint8_t(len - count);
}

// Inserts ch at position; the text keeps at most its capacity of characters.
void Insert(FieldText& text, int position, char ch) {
    int len = Len(text);
    if (position < 1 || position > len + 1 || position > FieldText::Capacity) return;
    int kept = len < FieldText::Capacity ? len : FieldText::Capacity - 1;   // what still fits after ch
    std::memmove(text.Chars + position, text.Chars + position - 1, size_t(kept - position + 1));
    text.Chars[position - 1] = ch;
    text.Length = uint8_t(kept + 1);
}

void WriteRest(const FieldText& text, int position, int trailingSpaces) {
    std::string s(TextFrom(text, position));
    s.append(size_t(trailingSpaces), ' ');
    WriteAtCursor(s);
}

void MoveTo(uint8_t& position, int newPosition) {
    MoveCursorBy(newPosition - position);
    position = uint8_t(newPosition);
}

bool StartsWith(const FieldText& text, std::string_view prefix) { return text.Str().starts_with(prefix); }
// The "0." (or "-0.") the real field puts in front of a point typed first, with the decimal mark.
std::string ZeroPoint(bool withSign) { return std::string(withSign ? "-0" : "0") + DecimalMark(); }

}  // namespace

bool InCommandKeySet(uint8_t key) {
    switch (key) {
    case 0: case 1: case 3: case 4: case 5: case 6: case 7: case 8:
    case 9: case 13: case 15: case 18: case 19: case 22: case 24: case 27:
        return true;
    default:
        return false;
    }
}

bool IsWordChar(uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'); }

void CursorRight(uint8_t& position, const FieldText& text, uint8_t width, uint8_t& key, uint8_t& exitCode) {
    if (position == Len(text) + 1 || position >= width) {
        exitCode = ExitRight;
        key = 13;
        return;
    }
    MoveTo(position, position + 1);
}

void CursorLeft(uint8_t& position, uint8_t& key, uint8_t& exitCode) {
    if (position <= 1) {
        exitCode = ExitLeft;
        key = 13;
        return;
    }
    MoveTo(position, position - 1);
}

void CursorHome(uint8_t& position) { MoveTo(position, 1); }

void CursorEnd(uint8_t& position, const FieldText& text, uint8_t width) {
    int end = Len(text) + 1;
    MoveTo(position, end < width ? end : width);
}

void WordRight(uint8_t& position, const FieldText& text, uint8_t width) {
    int p = position, len = Len(text);
    auto canStep = [&] { return p < len + 1 && p < width; };
    if (p <= len && IsWordChar(uint8_t(At(text, p))))
        while (canStep() && IsWordChar(uint8_t(At(text, p)))) ++p;
    while (canStep() && !IsWordChar(uint8_t(At(text, p)))) ++p;
    MoveTo(position, p);
}

void WordLeft(uint8_t& position, const FieldText& text) {
    int p = position, len = Len(text);
    auto wordAt = [&](int q) { return q >= 1 && q <= len && IsWordChar(uint8_t(At(text, q))); };
    if (wordAt(p))
        while (p > 1 && wordAt(p)) --p;
    while (p > 1 && !wordAt(p)) --p;
    while (p > 1 && wordAt(p - 1)) --p;
    MoveTo(position, p);
}

void DeleteAtCursor(uint8_t position, FieldText& text) {
    if (position > Len(text)) return;
    Erase(text, position, 1);
    WriteRest(text, position, 1);
}

void BackspaceDelete(uint8_t& position, FieldText& text) {
    if (position <= 1 || Len(text) == 0) {
        position = 1;
        return;
    }
    Erase(text, position - 1, 1);
    MoveTo(position, position - 1);
    WriteRest(text, position, 1);
}

void DeleteToEnd(uint8_t position, FieldText& text) {
    int n = Len(text) - position + 1;
    if (n <= 0) return;
    Erase(text, position, n);
    WriteAtCursor(std::string(size_t(n), ' '));
}

void ClearField(uint8_t& position, FieldText& text, uint8_t width) {
    CursorHome(position);
    text.Length = 0;
    WriteAtCursor(std::string(width, ' '));
}

void RealDelete(uint8_t position, FieldText& text) {
    int len = Len(text);
    if (position > len) return;
    if (position == 1 && StartsWith(text, ZeroPoint(false))) {
        Erase(text, 1, 2);
    } else if (position == 1 && len >= 2 && At(text, 2) == DecimalMark()) {
        text.Chars[0] = '0';
    } else if (position == 2 && StartsWith(text, ZeroPoint(true))) {
        Erase(text, 2, 2);
    } else if (position == 2 && len >= 3 && At(text, 1) == '-' && At(text, 3) == DecimalMark()) {
        text.Chars[1] = '0';
    } else {
        Erase(text, position, 1);
    }
    WriteRest(text, position, 2);
}

void RealBackspace(uint8_t& position, FieldText& text) {
    int len = Len(text);
    if (len == 0 || position <= 1) {
        position = 1;
        return;
    }
    int newPosition = position - 1;
    if (position == 3 && StartsWith(text, ZeroPoint(true))) {
        Erase(text, 2, 2);
    } else if (position == 3 && len >= 3 && At(text, 1) == '-' && At(text, 3) == DecimalMark()) {
        text.Chars[1] = '0';
    } else if (position == 2 && StartsWith(text, ZeroPoint(false))) {
        Erase(text, 1, 2);
    } else if (position == 2 && len >= 2 && At(text, 2) == DecimalMark()) {
        text.Chars[0] = '0';
    } else {
        Erase(text, newPosition, 1);
    }
    MoveTo(position, newPosition);
    WriteRest(text, position, 2);
}

void InsertChar(uint8_t& position, uint8_t ch, FieldText& text, uint8_t width) {
    Insert(text, position, char(ch));
    if (Len(text) > width) text.Length = width;
    WriteAtCursor(TextFrom(text, position));
    MoveTo(position, position + 1);
}

void OverwriteChar(uint8_t& position, uint8_t ch, FieldText& text, uint8_t width) {
    // After an insert on the last cell the cursor stands just after the field: nothing more fits.
    if (position > width) return;
    WriteAtCursor(std::string(1, char(ch)));
    if (position == Len(text) + 1) {
        text.Chars[text.Length++] = char(ch);
    } else {
        text.Chars[position - 1] = char(ch);
    }
    if (position < width) MoveTo(position, position + 1);
}

char DecimalMark() { return base::DecimalMark(loan::LoanGlobals.Extension.Numbers); }

void FindPoint(const FieldText& text, bool& pointFlag, uint8_t& pointPosition) {
    const void* dot = std::memchr(text.Chars, DecimalMark(), text.Length);
    pointFlag = dot != nullptr;
    pointPosition = pointFlag ? uint8_t(static_cast<const char*>(dot) - text.Chars + 1) : 0;
}

}  // namespace kestryn::iolib
