#pragma once
// Code page 437, the PC's character set, and what a terminal can show for each of its characters.
#include <cstdint>
#include <string>

namespace kestryn::platform {

// The Unicode character shown for a CP437 byte (0 shows as a space).
char32_t Cp437ToUnicode(uint8_t ch);

// The CP437 byte for a Unicode character typed at the keyboard; false when it has none.
bool UnicodeToCp437(char32_t code, uint8_t& ch);

// Appends a character of the Basic Multilingual Plane (as every CP437 glyph is) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// For terminals without UTF-8: the DEC line-drawing character (as sent in the line-drawing set)
// standing for a CP437 box or shade character, or 0 when there is none.
char Cp437ToLineDrawing(uint8_t ch);

// The plain ASCII character that best stands for a CP437 byte (+ - | for boxes, # for shades).
char Cp437ToAscii(uint8_t ch);

}  // namespace kestryn::platform
