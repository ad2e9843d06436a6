#pragma once
// Framed boxes with drop shadows, drawn over the cells already on the screen.
#include <cstdint>

namespace kestryn::screen {

// The cells a dialog's box covers, its frame included: Width columns from Column, Height rows from
// Row.
struct Rect {
    int Column = 0, Row = 0, Width = 0, Height = 0;
    constexpr int Right() const { return Column + Width - 1; }
    constexpr int Bottom() const { return Row + Height - 1; }
    constexpr bool Contains(int column, int row) const {
        return column >= Column && column <= Right() && row >= Row && row <= Bottom();
    }
    // The cells inside the frame.
    constexpr Rect Inner() const { return {Column + 1, Row + 1, Width - 2, Height - 2}; }
};

// Double-line box with the close mark "[" solid square "]" in columns column+2..column+4 of its
// top line; its shadow is not shortened at the screen edge.
void DrawDoubleBox(int column, int row, int height, int width, uint8_t frameAttr, uint8_t fillAttr);
// Single-line box whose shadow never passes column 80.
void DrawSingleBox(int column, int row, int height, int width, uint8_t frameAttr, uint8_t fillAttr);

}  // namespace kestryn::screen
