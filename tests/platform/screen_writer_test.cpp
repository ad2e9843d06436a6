/*
 * Pins down the exact bytes sent to bring a terminal from the frame it last showed to the frame in
 * the grid. RenderFrame compares the grid with the writer state, writes the difference and updates
 * the state, so tests render once for a baseline, edit the grid and check the next output.
 * Colours, cursor moves, glyph sets and region scrolling are covered, as is the expansion of
 * terminal capability strings. Many expectations depend on the shortest sequence being picked, so
 * a change in how moves are chosen shows up here.
 */
#include "platform/screen_writer.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestryn::platform;

namespace {

// GoogleTest builds a new fixture for each test, so no writer state carries over. Within a test,
// State lives on between Render calls, which is why a second call returns only the changes.
struct WriterFixture : ::testing::Test {
    VideoGrid Grid;
    WriterOptions Options;
    WriterState State;
    std::string Render() {
        std::string out;
        RenderFrame(Grid, Options, State, out);
        return out;
    }
};

TEST_F(WriterFixture, SendsOnlyWhatChanged) {
    // With the cursor hidden, no closing cursor move is added to the output, so the strings below
    // hold cell changes only.
    Grid.CursorVisible = false;
    Render();
    EXPECT_EQ(Render(), "");
    Grid.At(40, 12) = {'X', 0x07};
    // At takes column then row, while the escape sequence puts the row first. No colour is sent
    // because 0x07 is already in force.
    EXPECT_EQ(Render(), "\x1b[12;40HX");
    Grid.At(41, 12) = {'Y', 0x1E};
    EXPECT_EQ(Render(), "\x1b[93;44mY");           // the cursor is already there
}

TEST_F(WriterFixture, RewritesAShortGapRatherThanMoving) {
    Grid.CursorVisible = false;
    Render();
    Grid.At(10, 3) = {'a', 0x07};
    Grid.At(12, 3) = {'b', 0x07};
    // The unchanged blank in column 11 costs one byte to rewrite, less than any escape sequence
    // that would skip it.
    EXPECT_EQ(Render(), "\x1b[3;10Ha b");
}

TEST_F(WriterFixture, ColoursSwapRedAndBlueAndUseBrightOrBold) {
    // PC blue (1) is ANSI 4, PC red (4) is ANSI 1; bit 7 blinks.
    EXPECT_EQ(SgrFor(0x1E, Options), "\x1b[0;93;44m");
    // 0x4E is background 4 and foreground 14. Red 4 becomes ANSI 1, giving 41; 14 is bright plus
    // 6, and 6 becomes ANSI 3, giving 93.
    EXPECT_EQ(SgrFor(0x4E, Options), "\x1b[0;93;41m");
    EXPECT_EQ(SgrFor(0x74, Options), "\x1b[0;31;47m");
    EXPECT_EQ(SgrFor(0xF0, Options), "\x1b[0;5;30;47m");
    EXPECT_EQ(SgrFor(0x08, Options), "\x1b[0;90;40m");
    // Without the bright codes, bold carries the intensity: foreground 14 turns from 93 into 1;33.
    Options.Bright16 = false;
    EXPECT_EQ(SgrFor(0x1E, Options), "\x1b[0;1;33;44m");
    // Monochrome drops the hues: bright becomes bold, 0x70 becomes reverse video and foreground 1
    // becomes underline.
    Options.Monochrome = true;
    EXPECT_EQ(SgrFor(0x07, Options), "\x1b[0m");
    EXPECT_EQ(SgrFor(0x0F, Options), "\x1b[0;1m");
    EXPECT_EQ(SgrFor(0x70, Options), "\x1b[0;7m");
    EXPECT_EQ(SgrFor(0xF0, Options), "\x1b[0;5;7m");
    EXPECT_EQ(SgrFor(0x01, Options), "\x1b[0;4m");
}

TEST_F(WriterFixture, NeverSendsControlBytesAsText) {
    for (int i = 0; i < 256; ++i) Grid.Cells[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i), 0x07};
    for (GlyphSet g : {GlyphSet::Utf8, GlyphSet::Ascii, GlyphSet::AsciiLineDrawing, GlyphSet::Latin1LineDrawing}) {
        Options.Glyphs = g;
        // The grid stays the same between glyph sets, so without this the later passes would
        // render nothing and check nothing.
        InvalidateWriter(State);
        std::string out = Render();
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the
            // comparison with 0x20.
            unsigned char c = static_cast<unsigned char>(out[i]);
            ASSERT_TRUE(c >= 0x20 || c == 0x1b) << "byte " << int(c) << " at " << i << " glyph set " << int(g);
        }
    }
}

TEST_F(WriterFixture, CursorFollowsTheGridAndHidesOffScreen) {
    Render();
    Grid.CursorCol = 5;
    Grid.CursorRow = 7;
    EXPECT_EQ(Render(), "\x1b[7;5H");
    Grid.CursorRow = 26;   // below the screen: hidden
    EXPECT_EQ(Render(), "\x1b[?25l");
}

TEST_F(WriterFixture, AfterTheLastColumnTheCursorIsMovedExplicitly) {
    Grid.CursorVisible = false;
    Render();
    Grid.At(80, 4) = {'e', 0x07};
    Grid.At(1, 5) = {'s', 0x07};
    // Terminals differ on where the cursor stands after a write in the last column, so row 5 is
    // addressed outright. The column is left out because it defaults to 1.
    EXPECT_EQ(Render(), "\x1b[4;80He\x1b[5Hs");
}

TEST_F(WriterFixture, SmallEditsUseShortRelativeMoves) {
    for (int col = 10; col <= 12; ++col) Grid.At(col, 6) = {static_cast<uint8_t>('a' + col - 10), 0x07};
    Grid.CursorCol = 13;
    Grid.CursorRow = 6;
    Render();
    // Backspace: the last character goes, the cursor steps back.
    Grid.At(12, 6) = {' ', 0x07};
    Grid.CursorCol = 12;
    // From column 13 the first \b steps to 12, the blank overwrites the c and moves on to 13, and
    // the second \b returns to 12.
    EXPECT_EQ(Render(), "\b \b");
    // Home of the row by carriage return; a longer jump along it by a column address.
    Grid.CursorCol = 1;
    EXPECT_EQ(Render(), "\r");
    Grid.CursorCol = 40;
    EXPECT_EQ(Render(), "\x1b[40G");
    // A row below, same column: a row address.
    Grid.CursorRow = 8;
    EXPECT_EQ(Render(), "\x1b[8d");
    Grid.CursorRow = 7;
    // One row up takes three bytes this way, against four for the row address \x1b[7d.
    EXPECT_EQ(Render(), "\x1b[A");
}

TEST_F(WriterFixture, JumpsOverUnchangedCellsWhenThatIsShorterThanRewritingThem) {
    Grid.CursorVisible = false;
    for (int col = 1; col <= ScreenCols; ++col) Grid.At(col, 3) = {'.', 0x07};
    Render();
    Grid.At(10, 3) = {'a', 0x07};
    Grid.At(30, 3) = {'b', 0x07};
    // Columns 11 to 29 are 19 unchanged dots, while the column address takes five bytes.
    EXPECT_EQ(Render(), "\x1b[3;10Ha\x1b[30Gb");
}

TEST(ExpandCapability, ExpandsTheFormsCursorAndScrollStringsUse) {
    struct Case {
        const char* Cap;
        int P1, P2;
        bool Ok;
        const char* Want;
    };
    // In the first case %i adds one to both parameters, so the zero-based rows 4 and 19 come out
    // as 5 and 20.
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dr", 4, 19, true, "\x1b[5;20r"},
        {"\x1b[%p1%dS", 3, 0, true, "\x1b[3S"},
        {"\x1bM$<5>", 0, 0, true, "\x1bM"},                 // padding is not sent
        {"100%%", 0, 0, true, "100%"},
        {"\x1b[%p1%02dG", 7, 0, false, ""},                // a form the writer does not use
        {"%d", 1, 0, false, ""},                           // nothing pushed
        {"", 0, 0, false, ""},
        {nullptr, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        // The leading x shows that the result is appended, and that a refused string leaves the
        // output untouched.
        std::string out = "x";
        EXPECT_EQ(ExpandCapability(c.Cap, c.P1, c.P2, out), c.Ok) << (c.Cap ? c.Cap : "null");
        EXPECT_EQ(out, std::string("x") + c.Want) << (c.Cap ? c.Cap : "null");
    }
}

// Rows 5-20 hold a table; the sent frame and the grid differ by the table moved one row.
struct ScrollFixture : WriterFixture {
    static Cell TableCell(int col, int line) {
        if (col == 1 || col == ScreenCols) return {179, 0x1E};
        int digit = (col * 7 + line * 3) % 13;
        return {static_cast<uint8_t>(digit < 10 ? '0' + digit : ' '), 0x1E};
    }
    void ShowTable(int firstLine) {
        for (int row = 5; row <= 20; ++row)
            for (int col = 1; col <= ScreenCols; ++col) Grid.At(col, row) = TableCell(col, firstLine + row - 5);
    }
    void SetUp() override {
        Grid.CursorVisible = false;
        // These marks in rows 1 and 25 lie outside the table and must stay put when it scrolls.
        Grid.At(1, 1) = {'T', 0x70};
        Grid.At(1, 25) = {'S', 0x70};
        ShowTable(10);
        Render();
    }
    // The frame from a terminal that scrolls nothing.
    std::string Redrawn() {
        WriterOptions plain = Options;
        plain.ScrollRegion = nullptr;
        // Renders from a copy, so State still describes the old frame when the test calls Render
        // afterwards.
        WriterState before = Saved;
        std::string out;
        RenderFrame(Grid, plain, before, out);
        return out;
    }
    // Must be filled from State before Render runs, since Render moves State on to the new frame.
    WriterState Saved;
};

TEST_F(ScrollFixture, OneRowDownTheTableScrollsTheRegionAndDrawsOnlyTheNewRow) {
    Saved = State;
    ShowTable(11);
    std::string redrawn = Redrawn();
    std::string out = Render();
    // A result of 0 means the output starts with this text. Setting a region also moves the
    // cursor, so row 20 is addressed afresh once the whole screen is restored.
    EXPECT_EQ(out.rfind("\x1b[5;20r\x1b[1S\x1b[1;25r\x1b[20H", 0), 0u) << out;
    // The new row: its colour, two borders of 3 bytes each and 78 figures or blanks.
    EXPECT_EQ(out.size(), std::string("\x1b[5;20r\x1b[1S\x1b[1;25r\x1b[20H\x1b[93;44m").size() + 3 * 2 + 78);
    EXPECT_LT(out.size(), redrawn.size());
    EXPECT_EQ(Render(), "");   // what the writer believes the terminal shows is the grid
}

TEST_F(ScrollFixture, OneRowUpTheTableScrollsTheOtherWay) {
    Saved = State;
    ShowTable(9);
    std::string out = Render();
    EXPECT_EQ(out.rfind("\x1b[5;20r\x1b[1T\x1b[1;25r\x1b[5H", 0), 0u) << out;
    EXPECT_EQ(Render(), "");
}

TEST_F(ScrollFixture, WithoutCountedScrollsTheEdgeRowIsIndexedAndWithoutARegionItIsRedrawn) {
    Options.ScrollForwardBy = nullptr;   // as on the Linux console
    ShowTable(12);
    EXPECT_EQ(Render().rfind("\x1b[5;20r\x1b[20H\n\n\x1b[1;25r", 0), 0u);
    Options.ScrollRegion = nullptr;
    ShowTable(13);
    std::string out = Render();
    EXPECT_EQ(out.find("r\x1b"), std::string::npos) << out;
    // All 16 rows of 78 inner cells change, so a redraw needs at least 1248 bytes.
    EXPECT_GT(out.size(), 1000u);
}

TEST_F(ScrollFixture, TheRegionIsSetBackToTheWholeTerminal) {
    // The terminal is taller than the 25-row grid. Resetting the region to 25 would leave rows 26
    // to 40 outside it.
    Options.TermRows = 40;
    ShowTable(11);
    EXPECT_NE(Render().find("\x1b[1;40r"), std::string::npos);
}

}  // namespace
