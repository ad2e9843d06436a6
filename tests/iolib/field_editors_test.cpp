// EditWord, EditInteger, EditChar and EditText as a user types into them at column 10 of row 5.
#include <string>

#include "iolib/field_editors.h"
#include "iolib_fixture.h"

namespace kestryn::iolib::testing {
namespace {

constexpr int Col = 10, Row = 5;
const std::string ValError = "IOLib ERROR in procedure \"Val\" -- Re-Enter last value!";

class FieldEditors : public IolibTest {
protected:
    uint8_t Hot = 0, Exit = 0;
    bool ErrorShown() const { return Console.RowText(25).find(ValError) != std::string::npos; }
    void PaintField() { screen::WriteAt(Col, Row, P().AttrNormal, "OLDOLD"); }
};

TEST_F(FieldEditors, WholeNumbers) {
    struct Case {
        bool Signed;
        int Start;
        bool ShowCurrent;
        bool Insert;
        const char* Typed;
        int Value;
        const char* Shown;   // the field's 6 cells at the end
    } cases[] = {
        {false, 123, true, false, "", 123, "123   "},
        {false, 123, true, false, "45", 453, "453   "},
        {false, 123, true, true, "45", 45123, "45123 "},
        {false, 123, false, false, "", 0, "0     "},      // blanked at the start, empty gives "0"
        {false, 9, false, false, "-7x", 7, "7     "},     // digits only
        {false, 65535, false, false, "65535", 65535, "65535 "},
        {true, -3, true, false, "", -3, "-3    "},
        {true, 12, true, false, "-", -2, "-2    "},
        {true, 12, true, true, "-", -12, "-12   "},
        {true, -12, true, true, "-", -12, "-12   "},        // one sign only
        {true, 5, true, false, "12-", 12, "12    "},        // a sign only on the first cell
        {true, 0, false, false, "-32768", -32768, "-32768"},
        {true, 77, false, false, "", 0, "0LDOLD"},          // left as the screen was, "0" written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " typed " + c.Typed);
        PaintField();
        IOLib.ShowCurrentValue = c.ShowCurrent;
        IOLib.InsertMode = c.Insert;
        Console.Type(c.Typed);
        Console.Key(Enter);
        int value = 0;
        if (c.Signed) {
            int16_t v = int16_t(c.Start);
            EditInteger(Col, Row, v, 6, Hot, Exit);
            value = v;
        } else {
            uint16_t v = uint16_t(c.Start);
            EditWord(Col, Row, v, 6, Hot, Exit);
            value = v;
        }
        EXPECT_EQ(value, c.Value);
        EXPECT_EQ(Exit, ExitAccept);
        EXPECT_EQ(Cells(Col, Row, 6), c.Shown);
        EXPECT_FALSE(ErrorShown());
        ExpectScriptDone();
    }
}

// A text that does not convert keeps the field: the error, then the same text with the cursor on
// its first cell, whatever key tried to leave.
TEST_F(FieldEditors, OutOfRangeOrMalformedNumbersAreReEntered) {
    struct Case {
        bool Signed;
        bool Insert;
        const char* Typed;
        int Value;   // after the fix-up: two Del on the first cell, then Enter
    } cases[] = {
        {false, false, "70000", 0},    // above 65535
        {true, false, "40000", 0},     // above 32767
        {true, false, "-32769", 2769},
        {true, false, "-", 0},         // a lone minus sign
        {true, true, "5", 3},          // typed in front of -3: 5-3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        IOLib.InsertMode = c.Insert;
        Console.Beeps = 0;
        screen::WriteAt(1, 25, P().AttrNormal, std::string(80, ' '));
        Console.Type(c.Typed);
        Console.Key(Esc);         // cannot leave: the error and the field again
        Console.ExtKey(Del);      // the cursor is on the first cell
        Console.ExtKey(Del);
        Console.Key(Enter);
        int value = 0;
        if (c.Signed) {
            int16_t v = -3;
            IOLib.ShowCurrentValue = c.Insert;
            EditInteger(Col, Row, v, 8, Hot, Exit);
            value = v;
        } else {
            uint16_t v = 0;
            IOLib.ShowCurrentValue = false;
            EditWord(Col, Row, v, 8, Hot, Exit);
            value = v;
        }
        EXPECT_TRUE(ErrorShown());
        EXPECT_EQ(Console.Beeps, 1);
        EXPECT_EQ(Exit, ExitAccept);
        EXPECT_EQ(value, c.Value);
        ExpectScriptDone();
    }
}

TEST_F(FieldEditors, HotKeysEndEveryEditor) {
    Console.Type("12");
    Console.Alt('S');
    uint16_t word = 0;
    IOLib.ShowCurrentValue = false;
    Hot = HotKeyRequest;
    EditWord(Col, Row, word, 5, Hot, Exit);
    EXPECT_EQ(Exit, ExitAccept);
    EXPECT_EQ(Hot, 'S');
    EXPECT_EQ(word, 12);

    Console.Alt('S');   // without the request the key is dropped
    Console.Key(Enter);
    Hot = 0;
    EditWord(Col, Row, word, 5, Hot, Exit);
    EXPECT_EQ(Hot, 0);

    FieldText text;
    Console.Type("ab");
    Console.Alt('S');
    Hot = HotKeyRequest;
    EditText(Col, Row, text, 5, Hot, Exit);
    EXPECT_EQ(Hot, 'S');
    EXPECT_EQ(text.Str(), "ab");

    uint8_t ch = 'x';
    IOLib.ShowCurrentValue = true;
    Console.Alt('S');
    Hot = HotKeyRequest;
    EditChar(Col, Row, ch, Hot, Exit);
    EXPECT_EQ(Hot, 'S');
    EXPECT_EQ(ch, 'x');
    ExpectScriptDone();
}

TEST_F(FieldEditors, EditChar) {
    struct Case {
        uint8_t Start;
        bool ShowCurrent;
        std::initializer_list<uint8_t> Keys;   // an extended key is given as 0 and its code
        uint8_t Result;
        uint8_t Exit;
    } cases[] = {
        {'a', true, {'b', Enter}, 'b', ExitAccept},
        {'a', true, {'b', 'C', Enter}, 'C', ExitAccept},     // case kept, the last one wins
        {'a', false, {Enter}, ' ', ExitAccept},
        {'a', true, {0, Del, Enter}, ' ', ExitAccept},
        {'a', true, {Ctrl('Y'), Enter}, ' ', ExitAccept},
        {'a', true, {Ctrl('Q'), 'y', Enter}, ' ', ExitAccept},
        {'a', true, {Backspace, Enter}, 'a', ExitAccept},     // Backspace clears only an empty start
        {'a', false, {'z', Backspace, Enter}, ' ', ExitAccept},
        {'a', true, {0, Right}, 'a', ExitRight},
        {'a', true, {0, Left}, 'a', ExitLeft},
        {'a', true, {0, Home, 0, End, Enter}, 'a', ExitAccept},
        {'a', true, {Ctrl('B'), Enter}, Ctrl('B'), ExitAccept},
    };
    for (const Case& c : cases) {
        Press(c.Keys);
        uint8_t ch = c.Start;
        IOLib.ShowCurrentValue = c.ShowCurrent;
        EditChar(Col, Row, ch, Hot, Exit);
        EXPECT_EQ(ch, c.Result);
        EXPECT_EQ(Exit, c.Exit);
        EXPECT_EQ(Cells(Col, Row, 1), std::string(1, char(c.Result)));
        EXPECT_EQ(IOLib.LastExitCode, c.Exit);
        ExpectScriptDone();
    }
}

TEST_F(FieldEditors, EditTextWithoutTheCurrentValueStartsEmptyAndKeepsTheScreen) {
    PaintField();
    IOLib.ShowCurrentValue = false;
    FieldText text;
    text.Set("keep me");
    Console.Type("ab");
    Console.Key(Enter);
    EditText(Col, Row, text, 6, Hot, Exit);
    EXPECT_EQ(text.Str(), "ab");
    EXPECT_EQ(Cells(Col, Row, 6), "abDOLD");
    EXPECT_EQ(text.Chars[5], ' ');   // the unused bytes are blanks
    ExpectScriptDone();
}

TEST_F(FieldEditors, EveryEditorDrawsTheStatusRowAndLeavesTheCursorHidden) {
    Console.Key(Enter);
    FieldText text;
    EditText(Col, Row, text, 6, Hot, Exit);
    EXPECT_EQ(Console.RowText(1).substr(0, 20), "F1=HELP     F10=Menu");
    EXPECT_EQ(Cells(33, 1, 16), "INSERT/OVERWRITE");
    EXPECT_EQ(Attr(40, 1), P().AttrStatusOn);
    EXPECT_EQ(Attr(33, 1), P().AttrStatusBack);
    EXPECT_TRUE(IOLib.HelpLineShown);
    EXPECT_GT(platform::Video().CursorRow, 25);
    ExpectScriptDone();
}

}  // namespace
}  // namespace kestryn::iolib::testing
