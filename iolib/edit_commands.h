#pragma once
// The editing commands of the line editor. Each works on the field's text and position and on
// the screen cursor, which always stands at the field's first column + position - 1; they move
// the cursor relative to where it is and write at its cell in AttrNormal.
#include <cstdint>

#include "iolib/library_state.h"

namespace kestryn::iolib {

// The keys that are never typed into a field: 0 1 3 4 5 6 7 8 9 13 15 18 19 22 24 27.
bool InCommandKeySet(uint8_t key);
// A letter A-Z, a-z or a digit.
bool IsWordChar(uint8_t ch);

// Cursor movement. CursorRight and CursorLeft end the field (key 13, exit 3 or 2) at its edges.
void CursorRight(uint8_t& position, const FieldText& text, uint8_t width, uint8_t& key, uint8_t& exitCode);
void CursorLeft(uint8_t& position, uint8_t& key, uint8_t& exitCode);
void CursorHome(uint8_t& position);
void CursorEnd(uint8_t& position, const FieldText& text, uint8_t width);
void WordRight(uint8_t& position, const FieldText& text, uint8_t width);
void WordLeft(uint8_t& position, const FieldText& text);

// Deleting.
void DeleteAtCursor(uint8_t position, FieldText& text);
void BackspaceDelete(uint8_t& position, FieldText& text);
void DeleteToEnd(uint8_t position, FieldText& text);
void ClearField(uint8_t& position, FieldText& text, uint8_t width);
// The real-number forms: a lone digit before the point becomes "0", and removing that "0"
// removes the point with it, so the text never starts with "." or "-.".
void RealDelete(uint8_t position, FieldText& text);
void RealBackspace(uint8_t& position, FieldText& text);

// Typing an accepted character.
void InsertChar(uint8_t& position, uint8_t ch, FieldText& text, uint8_t width);
void OverwriteChar(uint8_t& position, uint8_t ch, FieldText& text, uint8_t width);

// The decimal mark of the real-number fields: the point, or the comma of the number format the
// loan is shown in.
char DecimalMark();

// Sets the point flag and position from the text (the first decimal mark, 1-based).
void FindPoint(const FieldText& text, bool& pointFlag, uint8_t& pointPosition);

}  // namespace kestryn::iolib
