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
    int TermRows = ScreenRows;      // terminal height (the scroll region is set back to all of it)
    const char* EnterLineDrawing = "\x1b(0";
    const char* LeaveLineDrawing = "\x1b(B";
    const char* CursorHide = "\x1b[?25l";
    const char* CursorShow = "\x1b[?25h";
    // Cursor motion and scrolling, as terminfo strings (nullptr or "": the terminal lacks it).
    // Used where shorter than an absolute move or a redraw.
    const char* CarriageReturn = "\r";            // cr
    const char* CursorLeft1 = "\b";               // cub1
    const char* CursorRight1 = "\x1b[C";          // cuf1
    const char* CursorUp1 = "\x1b[A";             // cuu1
    const char* CursorLeftBy = "\x1b[%p1%dD";     // cub
    const char* CursorRightBy = "\x1b[%p1%dC";    // cuf
    const char* CursorUpBy = "\x1b[%p1%dA";       // cuu
    const char* CursorDownBy = "\x1b[%p1%dB";     // cud
    const char* ColumnAddress = "\x1b[%i%p1%dG";  // hpa
    const char* RowAddress = "\x1b[%i%p1%dd";     // vpa
    const char* ScrollRegion = "\x1b[%i%p1%d;%p2%dr";   // csr
    const char* ScrollForward = "\n";             // ind, at the region's bottom row
    const char* ScrollReverse = "\x1bM";          // ri, at the region's top row
    const char* ScrollForwardBy = "\x1b[%p1%dS";  // indn
    const char* ScrollReverseBy = "\x1b[%p1%dT";  // rin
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
// Where rows of the last frame come back shifted, the terminal scrolls them when that is shorter.
int RenderFrame(const VideoGrid& grid, const WriterOptions& options, WriterState& state, std::string& out);

// The SGR sequence for a PC attribute, from the reset state (used by tests and the writer).
std::string SgrFor(uint8_t attr, const WriterOptions& options);

// Appends a terminfo string with up to two numeric parameters (%i %p1 %p2 %d %% and padding, the
// forms cursor and scrolling strings use); false, appending nothing, for a missing string or
// any other form.
bool ExpandCapability(const char* cap, int p1, int p2, std::string& out);

}  // namespace kestryn::platform
