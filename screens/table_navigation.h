#pragma once
// What the full-screen tables (the amortization table and the comparison table) share: the keys
// that scroll them, the scroll bar in column 80 and the line of keys on row 24, both clickable.
#include <cstdint>

namespace kestryn::screens {

enum class TableCommand : uint8_t { None, LineUp, LineDown, PageUp, PageDown, Home, End, Left, Right, Close, Help, Letter };

struct TableInput {
    TableCommand Command = TableCommand::None;
    uint8_t Letter = 0;   // an upper-case letter or digit, for TableCommand::Letter
};

// One entry of the key line: the key's name (drawn in the hot-key colour) and what it does.
struct KeyLineItem {
    const char* KeyName;
    const char* Label;
    TableCommand Command;
    uint8_t Letter;
};

constexpr int KeyLineRow = 24;
constexpr int ScrollBarColumn = 80;

void DrawKeyLine(const KeyLineItem* items, int count);
// The scroll bar over rows top..bottom: arrows at both ends, the thumb where first lies in lines.
void DrawScrollBar(int top, int bottom, int first, int lines, int pageSize);

// Waits for a key or a click and turns it into a command. Clicks on the key line act like the
// keys; on the scroll bar (rows top..bottom) the arrows move a line and the bar above or below the
// thumb a page. Anything else is TableCommand::None.
TableInput ReadTableInput(const KeyLineItem* items, int count, int top, int bottom, int first, int lines,
                          int pageSize);

// The new first line after a scrolling command, kept within 0..lines - pageSize.
int ScrolledTop(TableCommand command, int first, int lines, int pageSize);

}  // namespace kestryn::screens
