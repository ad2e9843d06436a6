/*
 * Draws filled, framed boxes with a drop shadow through WriteAt and SetAttrAt. Both entry points
 * turn away a box that is too small, write their own top line and leave the rest to DrawBody,
 * which takes the frame characters and shadow lengths as given and does no clipping itself.
 */
#include "screen/boxes.h"

#include <string>

#include "screen/video.h"

namespace kestryn::screen {

namespace {

// The pieces of one frame style, as code page 437 characters.
struct FrameStyle {
    // The frame constants are filled by position, so the order of these fields must match theirs.
    uint8_t TopLeft, Horizontal, TopRight, Vertical, BottomLeft, BottomRight;
};

constexpr FrameStyle DoubleFrame = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr FrameStyle SingleFrame = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr char CloseMark[] = "[\xFE]";
constexpr int CloseMarkLength = 3;

// A box smaller than 8 x 3 cells is not drawn.
bool TooSmall(int height, int width) { return width <= 7 || height <= 2; }

// Needs a width of at least 2, which the callers' TooSmall test ensures.
std::string Line(uint8_t left, uint8_t middle, uint8_t right, int width) {
    std::string line(1, char(left));
    line += RepeatChar(middle, width - 2);
    line += char(right);
    return line;
}

// The sides, the fill and the bottom line, each side row and the bottom line with a right
// shadow of rightShadow cells, then the bottom shadow of bottomShadow cells.
void DrawBody(const FrameStyle& style, int column, int row, int height, int width, uint8_t frameAttr,
              uint8_t fillAttr, int rightShadow, int bottomShadow) {
    const std::string side(1, char(style.Vertical));
    const std::string fill = RepeatChar(' ', width - 2);
    for (int i = 1; i <= height - 2; ++i) {
        WriteAt(column, row + i, frameAttr, side);
        WriteAt(column + width - 1, row + i, frameAttr, side);
        WriteAt(column + 1, row + i, fillAttr, fill);
        // Starting one row below the top line sets the shadow off downwards.
        SetAttrAt(column + width, row + i, Palette.AttrShadow, rightShadow);
    }
    int bottom = row + height - 1;
    WriteAt(column, bottom, frameAttr, Line(style.BottomLeft, style.Horizontal, style.BottomRight, width));
    SetAttrAt(column + width, bottom, Palette.AttrShadow, rightShadow);
    // Begins two cells in; with a full length of width it ends at column + width + 1, level with a
    // two-cell right shadow.
    SetAttrAt(column + 2, bottom + 1, Palette.AttrShadow, bottomShadow);
}

}  // namespace

void DrawDoubleBox(int column, int row, int height, int width, uint8_t frameAttr, uint8_t fillAttr) {
    if (TooSmall(height, width)) return;
    const auto& f = DoubleFrame;
    std::string top(1, char(f.TopLeft));
    top += char(f.Horizontal);
    top += CloseMark;
    // Corner, one line cell, mark and right corner take 6 cells, so a box 8 wide gets 2 more here.
    top += RepeatChar(f.Horizontal, width - 3 - CloseMarkLength);
    top += char(f.TopRight);
    WriteAt(column, row, frameAttr, top);
    DrawBody(f, column, row, height, width, frameAttr, fillAttr, 2, width);
}

void DrawSingleBox(int column, int row, int height, int width, uint8_t frameAttr, uint8_t fillAttr) {
    // First column right of the box. At 80 one column is left for the shadow; at 81 none is, and
    // the bottom shadow, width - 2 cells from column + 2, ends at column 80.
    const int beyond = column + width;
    int rightShadow = 2, bottomShadow = width;
    if (beyond == 80) {
        rightShadow = 1;
        bottomShadow = width - 1;
    } else if (beyond > 80) {
        rightShadow = 0;
        bottomShadow = width - 2;
    }
    if (TooSmall(height, width)) return;
    const auto& f = SingleFrame;
    WriteAt(column, row, frameAttr, Line(f.TopLeft, f.Horizontal, f.TopRight, width));
    DrawBody(f, column, row, height, width, frameAttr, fillAttr, rightShadow, bottomShadow);
}

}  // namespace kestryn::screen
