// The diffed writer against a real terminal emulator: after any sequence of changes the
// emulator must show exactly the grid (characters, colours, blink, cursor), however the writer
// chose to get there.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "harness.h"
#include "platform/cp437.h"
#include "platform/screen_writer.h"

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

void Mutate(VideoGrid& grid, std::mt19937& rng) {
    static const uint8_t attrs[] = {0x1E, 0x1F, 0x70, 0x07, 0x0F, 0xF0, 0x4E, 0x9E, 0x08, 0x30, 0x74, 0x2E};
    int runs = static_cast<int>(rng() % 12);
    for (int r = 0; r < runs; ++r) {
        int start = static_cast<int>(rng() % (ScreenCols * ScreenRows));
        int length = static_cast<int>(rng() % 90) + 1;
        uint8_t attr = attrs[rng() % std::size(attrs)];
        for (int i = start; i < std::min(start + length, ScreenCols * ScreenRows); ++i) {
            if (rng() % 4 == 0) continue;                // leave gaps of unchanged cells
            grid.Cells[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(rng() % 256), attr};
        }
    }
    grid.CursorVisible = rng() % 3 != 0;
    grid.CursorCol = static_cast<int>(rng() % ScreenCols) + 1;
    grid.CursorRow = static_cast<int>(rng() % (ScreenRows + 1)) + 1;   // row 26: hidden below the screen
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

}  // namespace
