#pragma once
// The screen cursor as the line editor uses it: the field's cursor cell, moved relative to where
// it stands, and text written at it in AttrNormal.
#include <string_view>

#include "iolib/library_state.h"

namespace kestryn::iolib {

int CursorColumn();
int CursorRow();
void PlaceCursor(int column, int row);
void MoveCursorBy(int cells);
void WriteAtCursor(std::string_view text);
// The characters of text from position (1-based) to its end.
std::string_view TextFrom(const FieldText& text, int position);

// The cursor's cell, kept over a window that hides it (a hidden cursor stands below the screen).
struct SavedCursor {
    int Column = 1, Row = 1;
};
SavedCursor CurrentCursor();
void RestoreCursor(const SavedCursor& cursor);

}  // namespace kestryn::iolib
