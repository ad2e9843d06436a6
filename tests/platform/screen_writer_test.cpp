#include "platform/screen_writer.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestryn::platform;

namespace {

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
    Grid.CursorVisible = false;
    Render();
    EXPECT_EQ(Render(), "");
    Grid.At(40, 12) = {'X', 0x07};
    EXPECT_EQ(Render(), "\x1b[12;40HX");
    Grid.At(41, 12) = {'Y', 0x1E};
    EXPECT_EQ(Render(), "\x1b[93;44mY");           // the cursor is already there
}

TEST_F(WriterFixture, RewritesAShortGapRatherThanMoving) {
    Grid.CursorVisible = false;
    Render();
    Grid.At(10, 3) = {'a', 0x07};
    Grid.At(12, 3) = {'b', 0x07};
    EXPECT_EQ(Render(), "\x1b[3;10Ha b");
}

TEST_F(WriterFixture, ColoursSwapRedAndBlueAndUseBrightOrBold) {
    // PC blue (1) is ANSI 4, PC red (4) is ANSI 1; bit 7 blinks.
    EXPECT_EQ(SgrFor(0x1E, Options), "\x1b[0;93;44m");
    EXPECT_EQ(SgrFor(0x4E, Options), "\x1b[0;93;41m");
    EXPECT_EQ(SgrFor(0x74, Options), "\x1b[0;31;47m");
    EXPECT_EQ(SgrFor(0xF0, Options), "\x1b[0;5;30;47m");
    EXPECT_EQ(SgrFor(0x08, Options), "\x1b[0;90;40m");
    Options.Bright16 = false;
    EXPECT_EQ(SgrFor(0x1E, Options), "\x1b[0;1;33;44m");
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
        InvalidateWriter(State);
        std::string out = Render();
        for (std::size_t i = 0; i < out.size(); ++i) {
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
    EXPECT_EQ(Render(), "\x1b[4;80He\x1b[5Hs");
}

}  // namespace
