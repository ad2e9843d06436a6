/*
 * Draws boxes on a screen full of dots and compares frame characters, attributes and shadows with
 * exact expectations. The fixture lays down the dots, and ShadowColumns() turns the shadowed cells
 * of a row into a string such as "18 19 ", which Columns() builds for a longer run. Positions
 * count from 1, and a box is given as column, row, height, width.
 */
#include <string>

#include "screen/boxes.h"
#include "screen_fixture.h"

namespace kestryn::screen {
namespace {

constexpr uint8_t Frame = 0x4E, Fill = 0x70, Background = 0x07;

class BoxesTest : public ScreenTest {
protected:
    // Fills the screen with dots so that shadows can be seen to keep the characters.
    void SetUp() override {
        // The base set-up has to come first, because it resets the video state that the dots are
        // written to.
        ScreenTest::SetUp();
        for (int row = 1; row <= 25; ++row) WriteAt(1, row, Background, std::string(80, '.'));
    }
    // The columns of a row whose attribute is the shadow's.
    std::string ShadowColumns(int row) {
        std::string cols;
        for (int col = 1; col <= 80; ++col)
            if (Console.AttrAt(col, row) == Palette.AttrShadow) cols += std::to_string(col) + " ";
        return cols;
    }
    std::string Columns(int from, int to) {
        std::string cols;
        for (int col = from; col <= to; ++col) cols += std::to_string(col) + " ";
        return cols;
    }
};

TEST_F(BoxesTest, DoubleBoxFrameFillCloseMarkAndShadow) {
    // The box covers columns 10 to 17 and rows 5 to 8. Its shadow starts one row down and two
    // columns in, so it shows in columns 18 and 19 beside the box and in columns 12 to 19 on row
    // 9.
    DrawDoubleBox(10, 5, 4, 8, Frame, Fill);
    EXPECT_EQ(Console.Text(10, 5, 8), "\xC9\xCD[\xFE]\xCD\xCD\xBB");
    EXPECT_EQ(Console.Text(10, 6, 8), "\xBA      \xBA");
    EXPECT_EQ(Console.Text(10, 8, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(Console.AttrAt(10, 5), Frame);
    EXPECT_EQ(Console.AttrAt(10, 6), Frame);
    EXPECT_EQ(Console.AttrAt(11, 6), Fill);
    EXPECT_EQ(Console.AttrAt(17, 7), Frame);
    EXPECT_EQ(ShadowColumns(5), "");
    for (int row = 6; row <= 8; ++row) EXPECT_EQ(ShadowColumns(row), "18 19 ") << row;
    EXPECT_EQ(ShadowColumns(9), Columns(12, 19));
    EXPECT_EQ(Console.Text(12, 9, 8), "........");   // the shadow keeps the characters
}

// Each call breaks one limit: 7 columns is one too narrow, 2 rows is one too low. Comparing the
// whole grid also catches a stray shadow.
TEST_F(BoxesTest, BoxesBelow8By3AreNotDrawn) {
    const auto before = platform::Video().Cells;
    DrawDoubleBox(10, 5, 5, 7, Frame, Fill);
    DrawDoubleBox(10, 5, 2, 20, Frame, Fill);
    DrawSingleBox(10, 5, 5, 7, Frame, Fill);
    DrawSingleBox(10, 5, 2, 20, Frame, Fill);
    EXPECT_EQ(platform::Video().Cells, before);
}

TEST_F(BoxesTest, SingleBoxFrame) {
    DrawSingleBox(31, 10, 3, 36, Frame, Fill);
    EXPECT_EQ(Console.Text(31, 10, 36), "\xDA" + std::string(34, '\xC4') + "\xBF");
    EXPECT_EQ(Console.Text(31, 11, 36), "\xB3" + std::string(34, ' ') + "\xB3");
    EXPECT_EQ(Console.Text(31, 12, 36), "\xC0" + std::string(34, '\xC4') + "\xD9");
    EXPECT_EQ(Console.AttrAt(32, 11), Fill);
    EXPECT_EQ(Console.AttrAt(66, 11), Frame);
}

// The single box's shadow shrinks so that it never passes column 80.
TEST_F(BoxesTest, SingleBoxShadowStopsAtColumn80) {
    // The box ends at Col + Width - 1. From 31 that is column 66, leaving room for both shadow
    // columns; from 45 it is 79, leaving just column 80; from 46 it is 80, leaving none. The
    // bottom shadow starts at Col + 2 and stops at 80 at the latest.
    struct Case {
        int Col, Width;
        std::string Right, Bottom;
    } cases[] = {
        {31, 36, "67 68 ", Columns(33, 68)},
        {45, 35, "80 ", Columns(47, 80)},
        {46, 35, "", Columns(48, 80)},
    };
    for (const auto& c : cases) {
        // Lays the dots afresh, or the previous case's shadow would be counted too.
        SetUp();
        DrawSingleBox(c.Col, 10, 4, c.Width, Frame, Fill);
        EXPECT_EQ(ShadowColumns(10), "") << c.Col;
        for (int row = 11; row <= 13; ++row) EXPECT_EQ(ShadowColumns(row), c.Right) << c.Col << " row " << row;
        EXPECT_EQ(ShadowColumns(14), c.Bottom) << c.Col;
        EXPECT_EQ(ShadowColumns(15), "") << c.Col;
    }
}

TEST_F(BoxesTest, ABoxOnTheBottomRowHasNoVisibleBottomShadow) {
    // Six rows from row 20 end on row 25, so the bottom shadow would fall on row 26. The side
    // shadow still shows in columns 21 and 22.
    DrawSingleBox(1, 20, 6, 20, Frame, Fill);
    EXPECT_EQ(Console.Text(1, 25, 20), "\xC0" + std::string(18, '\xC4') + "\xD9");
    EXPECT_EQ(ShadowColumns(25), "21 22 ");
    EXPECT_EQ(ShadowColumns(1), "");   // nothing wraps to the top
}

}  // namespace
}  // namespace kestryn::screen
