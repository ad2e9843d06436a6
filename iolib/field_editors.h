#pragma once
// The typed field editors. Each runs the polling loop until a key or a click ends it; exitCode
// says why, hotKey (in: 10 requests hot keys; out: the hot key or 0) which hot key did.
#include <cstdint>
#include <string_view>

#include "base/real6.h"
#include "iolib/library_state.h"

namespace kestryn::iolib {

// "IOLib ERROR in procedure "Val" -- Re-Enter last value!" on the error line, with the beep.
void ShowValError();

// Digits only; 0 to 65535. refusal, when given, is said (with the beep) for any other character,
// and IOLib.KeyRefused tells afterwards that it was.
void EditWord(uint8_t column, uint8_t row, uint16_t& value, uint8_t width, uint8_t& hotKey, uint8_t& exitCode,
              std::string_view refusal = {});
// Digits and a leading minus sign; -32768 to 32767.
void EditInteger(uint8_t column, uint8_t row, int16_t& value, uint8_t width, uint8_t& hotKey, uint8_t& exitCode);
// Digits, one point, a leading minus sign. decimals in: shown decimals of the value; out: digits
// typed after the point. typed, when given: out the text the field ends with; a text it holds on
// entry (an entry refused by the caller, for correction) is shown instead of the value.
// sayRefusals: a key the field cannot take (a comma, a letter, a second point, a key beyond a
// full field) is refused with the beep and a word on what the field takes, and IOLib.KeyRefused
// tells afterwards that it was; otherwise it is ignored.
void EditReal(uint8_t column, uint8_t row, calc::Real6& value, uint8_t width, uint8_t& decimals, uint8_t& hotKey,
              uint8_t& exitCode, FieldText* typed = nullptr, bool sayRefusals = false);
// One character cell.
void EditChar(uint8_t column, uint8_t row, uint8_t& ch, uint8_t& hotKey, uint8_t& exitCode);
// A control code (below 32, or 127): what a file name never holds.
constexpr bool IsControlCharacter(uint8_t ch) { return ch < 32 || ch == 127; }
// The characters EditText takes: any that is not a command key; for a file name, only those that
// are no control code either (the others are refused with a word).
enum class TextCharacters : uint8_t { Any, FileName };
// Edits text in place.
void EditText(uint8_t column, uint8_t row, FieldText& text, uint8_t width, uint8_t& hotKey, uint8_t& exitCode,
              TextCharacters characters = TextCharacters::Any);

}  // namespace kestryn::iolib
