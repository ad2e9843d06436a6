#include "iolib/field_cursor.h"

#include "platform/console.h"
#include "screen/video.h"

namespace kestryn::iolib {

int CursorColumn() { return platform::Video().CursorCol; }
int CursorRow() { return platform::Video().CursorRow; }

void PlaceCursor(int column, int row) {
    platform::VideoGrid& grid = platform::Video();
    grid.CursorCol = column;
    grid.CursorRow = row;
}

void MoveCursorBy(int cells) { platform::Video().CursorCol += cells; }

void WriteAtCursor(std::string_view text) {
    if (text.empty()) return;
    screen::WriteAt(CursorColumn(), CursorRow(), screen::Palette.AttrNormal, text);
}

std::string_view TextFrom(const FieldText& text, int position) {
    if (position > text.Length) return {};
    return std::string_view(text.Chars + position - 1, size_t(text.Length - position + 1));
}

SavedCursor CurrentCursor() {
    const platform::VideoGrid& grid = platform::Video();
    return {grid.CursorCol, grid.CursorRow};
}

void RestoreCursor(const SavedCursor& cursor) {
    platform::VideoGrid& grid = platform::Video();
    grid.CursorCol = cursor.Column;
    grid.CursorRow = cursor.Row;
}

}  // namespace kestryn::iolib
