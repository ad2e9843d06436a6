/*
 * Writes through the text-mode drawing routines and reads the characters and attributes back from
 * the fixture's console. Cells are addressed by column and row counted from 1, on a grid of 80 by
 * 25, and the tests probe its edges: wrapping, cutting and positions outside it. Other tests
 * change the console's display or mouse flags and then rerun the detection, because the routines
 * work from the detected state. The palettes are checked entry by entry.
 */
#include <string>

#include "screen_fixture.h"

namespace kestryn::screen {
namespace {

using VideoTest = ScreenTest;

TEST_F(VideoTest, WriteAtStoresEveryByteAsACharacterWithTheAttribute) {
    // The bytes 0x07 and 0x0D are the bell and carriage return controls, and must land in cells
    // like the letter before them. Four characters from column 3 fill columns 3 to 6, so column 7
    // keeps its blank and 0x07.
    WriteAt(3, 2, 0x4E, std::string("A\x07\x0D\xCD", 4));
    EXPECT_EQ(Console.Text(3, 2, 4), std::string("A\x07\x0D\xCD", 4));
    for (int col = 3; col <= 6; ++col) EXPECT_EQ(Console.AttrAt(col, 2), 0x4E);
    EXPECT_EQ(Console.AttrAt(7, 2), 0x07);
    EXPECT_EQ(Console.Text(7, 2, 1), " ");
}

TEST_F(VideoTest, WriteAtContinuesOnTheNextRowPastColumn80) {
    // Columns 75 to 80 take the first six characters, and the other four go to columns 1 to 4 of
    // row 4. Column 5 there must stay as it was.
    WriteAt(75, 3, 0x1E, "0123456789");
    EXPECT_EQ(Console.Text(75, 3, 6), "012345");
    EXPECT_EQ(Console.Text(1, 4, 5), "6789 ");
    EXPECT_EQ(Console.AttrAt(4, 4), 0x1E);
    EXPECT_EQ(Console.AttrAt(5, 4), 0x07);
}

TEST_F(VideoTest, WriteAtCutsTextsTo80Characters) {
    // From column 1 the first 80 characters fill the row exactly. The 20 of another letter would
    // show on row 11 if the text wrapped instead of being cut.
    std::string text(80, 'x');
    text += std::string(20, 'y');
    WriteAt(1, 10, 0x1E, text);
    EXPECT_EQ(Console.RowText(10), std::string(80, 'x'));
    EXPECT_EQ(Console.RowText(11), std::string(80, ' '));
}

TEST_F(VideoTest, NothingIsWrittenOnRow0OrBeyondTheLastCell) {
    // A copy of the whole grid, so that a write to row 0 is caught wherever in the cells it might
    // land.
    const platform::VideoGrid before = platform::Video();
    WriteAt(1, 0, 0x1E, "hidden");
    EXPECT_EQ(platform::Video().Cells, before.Cells);

    // Three cells are left from column 78 of the last row, so "def" is dropped. The attribute run
    // below has two cells left for its length of 5.
    WriteAt(78, 25, 0x1E, "abcdef");
    EXPECT_EQ(Console.Text(78, 25, 3), "abc");
    SetAttrAt(79, 25, 0x08, 5);
    EXPECT_EQ(Console.AttrAt(80, 25), 0x08);
    SetAttrAt(1, 26, 0x08, 80);   // a shadow row below the screen
    // The top left cell would show a position past the end that came round to the start of the
    // grid.
    EXPECT_EQ(Console.AttrAt(1, 1), 0x07);
}

TEST_F(VideoTest, SetAttrAtKeepsCharactersAndWraps) {
    // The text fills columns 79 and 80 of row 5 and columns 1 and 2 of row 6. An attribute run of
    // 3 from column 79 ends in column 1, so column 2 keeps 0x1E.
    WriteAt(79, 5, 0x1E, "abcd");
    SetAttrAt(79, 5, 0x70, 3);
    EXPECT_EQ(Console.Text(79, 5, 2), "ab");
    EXPECT_EQ(Console.Text(1, 6, 2), "cd");
    EXPECT_EQ(Console.AttrAt(80, 5), 0x70);
    EXPECT_EQ(Console.AttrAt(1, 6), 0x70);
    EXPECT_EQ(Console.AttrAt(2, 6), 0x1E);
    // A length of 0 changes nothing, not even the cell at the start.
    SetAttrAt(2, 6, 0x70, 0);
    EXPECT_EQ(Console.AttrAt(2, 6), 0x1E);
}

// The mouse cursor is hidden around a write only when the write covers its cell.
TEST_F(VideoTest, MouseGuardHidesOnlyForWritesOverTheMouseCell) {
    MoveMouse(10, 5);
    // The cases sit on the edges of column 10: 8 with length 3 ends on it, 1 with length 9 stops
    // one short, 11 starts one past. The same columns on row 6, or a length of 0, do not cover the
    // cell.
    struct Case {
        int Col, Row, Length;
        bool Covers;
    } cases[] = {
        {8, 5, 3, true}, {10, 5, 1, true}, {1, 5, 9, false}, {11, 5, 5, false}, {8, 6, 5, false}, {10, 5, 0, false},
    };
    for (const auto& c : cases) {
        // Cleared before each of the two calls, so that text and attribute writes are counted
        // apart.
        Console.MouseHideCalls = Console.MouseShowCalls = 0;
        WriteAt(c.Col, c.Row, 0x1E, std::string(size_t(c.Length), 'z'));
        EXPECT_EQ(Console.MouseHideCalls, c.Covers ? 1 : 0) << c.Col << "," << c.Row << " len " << c.Length;
        EXPECT_EQ(Console.MouseShowCalls, Console.MouseHideCalls);
        Console.MouseHideCalls = Console.MouseShowCalls = 0;
        SetAttrAt(c.Col, c.Row, 0x70, c.Length);
        EXPECT_EQ(Console.MouseHideCalls, c.Covers ? 1 : 0);
        EXPECT_EQ(Console.MouseShowCalls, Console.MouseHideCalls);
    }
    EXPECT_EQ(Mouse.MouseHideDepth, 1);
}

TEST_F(VideoTest, WritesWithoutAMouseNeverTouchIt) {
    Console.HasMouse = false;
    // Detection has to run again after the flag changes, since the writes go by what it found.
    InitMouse();
    WriteAt(1, 1, 0x1E, "text");
    SetAttrAt(1, 1, 0x70, 4);
    EXPECT_EQ(Console.MouseHideCalls + Console.MouseShowCalls, 0);
}

TEST_F(VideoTest, TextHelpers) {
    // Five spaces are shared as two on the left and three on the right: the odd one goes to the
    // right.
    EXPECT_EQ(CentreText("abc", 8), "  abc   ");
    EXPECT_EQ(CentreText("ab", 8), "   ab   ");
    EXPECT_EQ(CentreText(std::string(80, 'q'), 80), std::string(80, 'q'));
    EXPECT_EQ(RepeatChar(0xCD, 3), "\xCD\xCD\xCD");
    EXPECT_EQ(RepeatChar('-', 0), "");
    // The byte 0xE4 is outside ASCII and must come through unchanged.
    std::string text = "abc-XyZ \xE4";
    UpperCaseText(text);
    EXPECT_EQ(text, "ABC-XYZ \xE4");
}

TEST_F(VideoTest, CharacterTests) {
    for (char ch : {'a', 'z', 'A', 'Z', '0', '9'}) EXPECT_TRUE(IsLetterOrDigit(uint8_t(ch))) << ch;
    // The punctuation includes the direct neighbours of the ranges: '@' and '[' around the
    // capitals, '`' and '{' around the small letters, '/' and ':' around the digits. A bound off
    // by one fails here.
    for (int ch : {int('-'), int(' '), int('@'), int('['), int('`'), int('{'), int('/'), int(':'), 0x84, 0xE1})
        EXPECT_FALSE(IsLetterOrDigit(uint8_t(ch))) << ch;
    EXPECT_TRUE(IsUpperLetter('Q'));
    EXPECT_FALSE(IsUpperLetter('q'));
    EXPECT_TRUE(IsDigit('5'));
    EXPECT_FALSE(IsDigit('a'));
}

TEST_F(VideoTest, DetectVideoChoosesThePaletteByDisplay) {
    Console.Monochrome = true;
    DetectVideo();
    EXPECT_EQ(Video.VideoSegment, MonochromeSegment);
    EXPECT_FALSE(Video.SnowCheck);
    EXPECT_EQ(Palette.AttrNormal, 0x07);
    EXPECT_EQ(Palette.AttrError, 0x70);
    EXPECT_EQ(Palette.AttrShadow, 0x00);

    Console.Monochrome = false;
    // The second detection must replace all that the monochrome one set, not just add to it.
    DetectVideo();
    EXPECT_EQ(Video.VideoSegment, ColourSegment);
    EXPECT_TRUE(Video.SnowCheck);
    EXPECT_EQ(Palette.AttrNormal, 0x1E);
    EXPECT_EQ(Palette.AttrError, 0x4E);
    EXPECT_EQ(Palette.AttrShadow, 0x08);
    EXPECT_EQ(Palette.AttrButton, 0x20);
    EXPECT_EQ(Palette.AttrHelpHigh, 0x3E);
}

// Every entry of both sets, by name: the sets are written in field order, so a field moved in the
// struct would shift the colours of all the entries after it.
TEST(Palette, EveryEntryOfBothSets) {
    struct Entry {
        const char* Name;
        uint8_t PaletteSet::*Field;
        uint8_t Colour, Monochrome;
    } entries[] = {
        {"AttrNormal", &PaletteSet::AttrNormal, 0x1E, 0x07},
        {"AttrNormalBlink", &PaletteSet::AttrNormalBlink, 0x9E, 0x87},
        {"AttrBright", &PaletteSet::AttrBright, 0x1F, 0x0F},
        {"AttrDialog", &PaletteSet::AttrDialog, 0x70, 0x70},
        {"AttrDialogMark", &PaletteSet::AttrDialogMark, 0x7F, 0x0F},
        {"AttrSelect", &PaletteSet::AttrSelect, 0x07, 0x07},
        {"AttrSelectMark", &PaletteSet::AttrSelectMark, 0x0F, 0x0F},
        {"AttrAlert", &PaletteSet::AttrAlert, 0xF0, 0xF0},
        {"AttrHotKey", &PaletteSet::AttrHotKey, 0x1C, 0x0F},
        {"AttrError", &PaletteSet::AttrError, 0x4E, 0x70},
        {"AttrStatusBack", &PaletteSet::AttrStatusBack, 0x1E, 0x07},
        {"AttrStatusText", &PaletteSet::AttrStatusText, 0x1F, 0x0F},
        {"AttrStatusOn", &PaletteSet::AttrStatusOn, 0x70, 0x70},
        {"AttrStatusKey", &PaletteSet::AttrStatusKey, 0x1C, 0x0F},
        {"AttrHelp", &PaletteSet::AttrHelp, 0x3F, 0x70},
        {"AttrHelpHigh", &PaletteSet::AttrHelpHigh, 0x3E, 0x70},
        {"AttrHelpBright", &PaletteSet::AttrHelpBright, 0x3F, 0x0F},
        {"AttrShadow", &PaletteSet::AttrShadow, 0x08, 0x00},
        {"AttrButtonKey", &PaletteSet::AttrButtonKey, 0x2E, 0x0F},
        {"AttrButtonSel", &PaletteSet::AttrButtonSel, 0x2F, 0x70},
        {"AttrButton", &PaletteSet::AttrButton, 0x20, 0x07},
    };
    // This works as a count because the fields are single bytes: 21 entries for 21 bytes. A field
    // added to the struct stops the build until it is listed here.
    static_assert(sizeof(entries) / sizeof(entries[0]) == sizeof(PaletteSet), "an entry is missing");
    for (const Entry& e : entries) {
        EXPECT_EQ(ColourPalette.*e.Field, e.Colour) << e.Name;
        EXPECT_EQ(MonochromePalette.*e.Field, e.Monochrome) << e.Name;
    }
}

TEST_F(VideoTest, InitVideoSetsRowsAndTheStartDirectory) {
    // The test calls nothing itself; it reads what the setup left in Video.
    EXPECT_EQ(Video.StatusRow, 1);
    EXPECT_EQ(Video.ErrorRow, 25);
    EXPECT_EQ(Video.MessageRow, 25);
    const std::string& dir = Video.StartDirectory;
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // The size test guards a directory of just "/": there size() - 2 would wrap round to a huge
    // position and substr would throw.
    EXPECT_NE(dir.substr(dir.size() > 1 ? dir.size() - 2 : 0), "//");
    EXPECT_LE(int(dir.size()), StartDirectoryMax);
}

TEST_F(VideoTest, HideCursorMovesItBelowTheScreenAndBeepSoundsOnce) {
    HideCursor();
    // Row 26 is one below the last visible row, which puts the cursor out of sight.
    EXPECT_EQ(platform::Video().CursorRow, 26);
    EXPECT_EQ(platform::Video().CursorCol, 1);
    Beep();
    EXPECT_EQ(Console.Beeps, 1);
    EXPECT_EQ(Console.ToneFrequencies.back(), 1750);
}

}  // namespace
}  // namespace kestryn::screen
