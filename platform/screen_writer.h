#pragma once
// The diffed output writer: keeps the frame last sent to the terminal and produces the bytes that
// bring the terminal from that frame to the grid (cursor moves, changed SGR attributes, text).
#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"

namespace kestryn::platform {

enum class GlyphSet : uint8_t { Utf8, Latin1LineDrawing, AsciiLineDrawing, Ascii };

struct WriterOptions {
    bool Monochrome = false;
    bool Bright16 = true;           // terminal has 16 colours or more (SGR 90-97)
    GlyphSet Glyphs = GlyphSet::Utf8;
    int TermCols = ScreenCols;      // terminal width (a write at its last column leaves the cursor unknown)
    const char* EnterLineDrawing = "\x1b(0";
    const char* LeaveLineDrawing = "\x1b(B";
    const char* CursorHide = "\x1b[?25l";
    const char* CursorShow = "\x1b[?25h";
};

struct WriterState {
    std::array<Cell, ScreenCols * ScreenRows> Sent{};
    bool SentValid = false;         // false: the next frame is drawn whole
    int CursorCol = 0, CursorRow = 0;   // the terminal's cursor (0 = unknown)
    int SgrAttr = -1;               // attribute the terminal currently draws with (-1 unknown)
    bool InLineDrawing = false;
    int ShownCursorCol = 0, ShownCursorRow = 0;
    int CursorShown = -1;           // -1 unknown, 0 hidden, 1 shown
};

// Forgets what the terminal shows (after a clear, a resize or a resume): the next frame is whole.
void InvalidateWriter(WriterState& state);

// Appends to out the bytes that make the terminal show grid; returns the number of cells sent.
int RenderFrame(const VideoGrid& grid, const WriterOptions& options, WriterState& state, std::string& out);

// The SGR sequence for a PC attribute, from the reset state (used by tests and the writer).
std::string SgrFor(uint8_t attr, const WriterOptions& options);

}  // namespace kestryn::platform
