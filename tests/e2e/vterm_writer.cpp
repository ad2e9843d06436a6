// The diffed writer against a real terminal emulator: after any sequence of changes the
// emulator must show exactly the grid (characters, colours, blink, cursor), however the writer
// chose to get there.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "harness.h"
#include "platform/cp437.h"
#include "platform/screen_writer.h"
#include "platform/terminal_caps.h"

using namespace kestryn::e2e;
using namespace kestryn::platform;

namespace {

std::string GlyphOf(uint8_t ch) { return Utf8(Cp437ToUnicode(ch)); }

void ExpectEmulatorShows(Session& s, const VideoGrid& grid, int step) {
    for (int row = 1; row <= ScreenRows; ++row)
        for (int col = 1; col <= ScreenCols; ++col) {
            const Cell& want = grid.At(col, row);
            CellLook got = LookAt(s, col, row);
            std::string text = got.Text.empty() ? " " : got.Text;
            ASSERT_EQ(text, GlyphOf(want.Char)) << "step " << step << " cell " << col << "," << row;
            ASSERT_EQ(got.PcAttr, want.Attr) << "step " << step << " cell " << col << "," << row;
        }
    if (grid.CursorVisible && grid.CursorRow <= ScreenRows) {
        int col, row;
        CursorAt(s, col, row);
        EXPECT_EQ(col, grid.CursorCol) << "step " << step;
        EXPECT_EQ(row, grid.CursorRow) << "step " << step;
    }
}

const uint8_t Attrs[] = {0x1E, 0x1F, 0x70, 0x07, 0x0F, 0xF0, 0x4E, 0x9E, 0x08, 0x30, 0x74, 0x2E};

void MoveCursor(VideoGrid& grid, std::mt19937& rng) {
    grid.CursorVisible = rng() % 3 != 0;
    grid.CursorCol = static_cast<int>(rng() % ScreenCols) + 1;
    grid.CursorRow = static_cast<int>(rng() % (ScreenRows + 1)) + 1;   // row 26: hidden below the screen
}

void Mutate(VideoGrid& grid, std::mt19937& rng, int maxRuns = 12) {
    const auto& attrs = Attrs;
    int runs = static_cast<int>(rng() % static_cast<unsigned>(maxRuns));
    for (int r = 0; r < runs; ++r) {
        int start = static_cast<int>(rng() % (ScreenCols * ScreenRows));
        int length = static_cast<int>(rng() % 90) + 1;
        uint8_t attr = attrs[rng() % std::size(attrs)];
        for (int i = start; i < std::min(start + length, ScreenCols * ScreenRows); ++i) {
            if (rng() % 4 == 0) continue;                // leave gaps of unchanged cells
            grid.Cells[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(rng() % 256), attr};
        }
    }
    MoveCursor(grid, rng);
}

// A row of a table between left and right: a border each side, mostly blanks, a few figures.
// Rows like these share most of their cells, so a wrong idea of what the terminal shows after
// a scroll would leave wrong cells behind.
void TableRow(VideoGrid& grid, int row, int left, int right, std::mt19937& rng) {
    uint8_t attr = Attrs[rng() % 2];
    for (int col = left; col <= right; ++col) {
        bool border = col == left || col == right;
        grid.At(col, row) = {static_cast<uint8_t>(border ? 179 : rng() % 6 == 0 ? '0' + rng() % 10 : ' '), attr};
    }
}

// Moves the rows of a rectangle (the whole width, or a box inside it) up or down by a few rows
// and fills the rows that came in, as a scrolled table, list or help page does.
void ScrollPart(VideoGrid& grid, std::mt19937& rng) {
    int top = static_cast<int>(rng() % 20) + 1;
    int bottom = std::min(ScreenRows, top + 2 + static_cast<int>(rng() % 20));
    bool wide = rng() % 3 != 0;
    int left = wide ? 1 : static_cast<int>(rng() % 30) + 1;
    int right = wide ? ScreenCols : left + 10 + static_cast<int>(rng() % static_cast<unsigned>(ScreenCols - left - 10));
    int n = static_cast<int>(rng() % 3) + 1;
    if (n > bottom - top) n = 1;
    bool up = rng() % 2 == 0;
    for (int k = 0; k <= bottom - top - n; ++k) {
        int row = up ? top + k : bottom - k;
        for (int col = left; col <= right; ++col) grid.At(col, row) = grid.At(col, up ? row + n : row - n);
    }
    for (int k = 0; k < n; ++k) TableRow(grid, up ? bottom - k : top + k, left, right, rng);
}

// A screen of table rows.
void Fill(VideoGrid& grid, std::mt19937& rng) {
    for (int row = 1; row <= ScreenRows; ++row) TableRow(grid, row, 1, ScreenCols, rng);
}

// The writer's options for a terminal type, from its terminfo entry, drawing UTF-8 in colour.
bool OptionsFor(const char* term, TerminalCaps& caps, WriterOptions& options) {
    setenv("TERM", term, 1);
    unsetenv("NO_COLOR");
    std::string message;
    if (!ReadTerminalCaps(STDOUT_FILENO, caps, message)) return false;
    caps.Glyphs = GlyphSet::Utf8;
    ApplyCapsToWriter(caps, options);
    return true;
}

TEST(WriterInAnEmulator, ShowsTheGridExactlyAfterAnyChanges) {
    for (int termCols : {80, 100}) {
        for (bool bright16 : {true, false}) {
            Session s;
            OpenEmulator(s, termCols, 30);
            WriterOptions options;
            options.TermCols = termCols;
            options.Bright16 = bright16;
            WriterState state;
            VideoGrid grid;
            std::mt19937 rng(static_cast<unsigned>(termCols * 2 + bright16));
            for (int step = 0; step < 150; ++step) {
                Mutate(grid, rng);
                std::string out;
                RenderFrame(grid, options, state, out);
                Feed(s, out);
                ExpectEmulatorShows(s, grid, step);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Scrolls of whole rows and of boxes, mixed with other changes and cursor moves, under the cursor
// motion and scrolling strings of each terminal type the program is tested with.
TEST(WriterInAnEmulator, ShowsTheGridExactlyAfterScrollsAndMovesUnderEveryTerminalType) {
    for (const char* term : {"xterm-256color", "xterm", "tmux-256color", "screen", "linux"}) {
        SCOPED_TRACE(term);
        TerminalCaps caps;
        WriterOptions options;
        ASSERT_TRUE(OptionsFor(term, caps, options));
        options.TermRows = 30;
        Session s;
        OpenEmulator(s, 80, options.TermRows);
        WriterState state;
        VideoGrid grid;
        std::mt19937 rng(7);
        Fill(grid, rng);
        int scrolledFrames = 0, relativeMoves = 0;
        for (int step = 0; step < 200; ++step) {
            switch (step % 4) {
                case 0: ScrollPart(grid, rng); break;
                case 1: ScrollPart(grid, rng); Mutate(grid, rng, 3); break;
                case 2: Mutate(grid, rng, 4); break;
                default: MoveCursor(grid, rng); break;
            }
            std::string out;
            RenderFrame(grid, options, state, out);
            scrolledFrames += out.find("\x1b[1;30r") != std::string::npos;   // the region set back to all rows
            relativeMoves += out.find('\b') != std::string::npos || out.find('\r') != std::string::npos;
            Feed(s, out);
            ExpectEmulatorShows(s, grid, step);
            if (HasFatalFailure()) return;
        }
        // The paths under test were taken: the terminal scrolled, and short moves were used.
        EXPECT_GT(scrolledFrames, 20);
        EXPECT_GT(relativeMoves, 5);
    }
}

}  // namespace
