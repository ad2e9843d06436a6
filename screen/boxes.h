#pragma once
// Framed boxes with drop shadows, drawn over the cells already on the screen.
#include <cstdint>

namespace kestryn::screen {

// Double-line box with the close mark "[" solid square "]" in columns column+2..column+4 of its
// top line; its shadow is not shortened at the screen edge.
void DrawDoubleBox(int column, int row, int height, int width, uint8_t frameAttr, uint8_t fillAttr);
// Single-line box whose shadow never passes column 80.
void DrawSingleBox(int column, int row, int height, int width, uint8_t frameAttr, uint8_t fillAttr);

}  // namespace kestryn::screen
