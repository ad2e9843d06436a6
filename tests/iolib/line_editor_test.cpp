// The line editor's commands as a user meets them in a text field: keys typed into EditText at
// column 10 of row 5, the result read from the variable and the field's cells. A marker "#"
// typed last shows where the cursor stood.
#include <string>

#include "iolib/field_editors.h"
#include "iolib/status_row.h"
#include "iolib_fixture.h"

namespace kestryn::iolib::testing {
namespace {

constexpr int Col = 10, Row = 5;


class LineEditor : public IolibTest {
protected:
    uint8_t Hot = 0, Exit = 0;

    std::string Edit(const std::string& start, int width, bool insert, std::initializer_list<Step> steps,
                     const std::string& typed = "") {
        IOLib.InsertMode = insert;
        FieldText text;
        text.Set(start);
        Press(steps);
        Console.Type(typed);
        Console.Key(Enter);
        Hot = 0;
        EditText(Col, Row, text, uint8_t(width), Hot, Exit);
        return text.Str();
    }
};

TEST_F(LineEditor, CommandsOnTheText) {
    struct Case {
        const char* Start;
        int Width;
        bool Insert;
        std::initializer_list<Step> Steps;
        const char* Typed;
        const char* Result;
    } cases[] = {
        // cursor movement, shown by where "#" lands (overwrite mode)
        {"abcdef", 10, false, {X(End)}, "#", "abcdef#"},
        {"abcdef", 10, false, {X(End), X(Home)}, "#", "#bcdef"},
        {"abcdef", 10, false, {X(Right), X(Right)}, "#", "ab#def"},
        {"abcdef", 10, false, {X(End), X(Left)}, "#", "abcde#"},
        {"abcdef", 10, false, {X(End), K(Ctrl('Q')), K('s')}, "#", "#bcdef"},
        {"abcdef", 10, false, {K(Ctrl('Q')), K('D')}, "#", "abcdef#"},
        {"abcdefghij", 10, false, {X(End)}, "#", "abcdefghi#"},   // End stops on the last cell
        // words
        {"abc  def", 20, false, {X(End), X(Left), X(Left), X(CtrlLeft)}, "#", "#bc  def"},
        {"abc  def", 20, false, {X(End), X(CtrlLeft)}, "#", "abc  #ef"},
        {"abc  def", 20, false, {X(CtrlRight)}, "#", "abc  #ef"},
        {"abc  def", 20, false, {X(CtrlRight), X(CtrlRight)}, "#", "abc  def#"},
        {"abc  def", 20, false, {K(Ctrl('F')), K(Ctrl('A'))}, "#", "#bc  def"},
        {"abcdef", 4, false, {X(CtrlRight)}, "#", "abc#ef"},   // stops on the last cell
        // deleting
        {"abcdef", 10, false, {X(Right), X(Del)}, "", "acdef"},
        {"abcdef", 10, false, {X(End), X(Del)}, "", "abcdef"},
        {"abcdef", 10, false, {X(Right), X(Right), K(Backspace)}, "", "acdef"},
        {"abcdef", 10, false, {K(Backspace)}, "#", "#bcdef"},     // nothing at the first cell
        {"abcdef", 10, false, {X(Right), X(Right), K(Ctrl('Q')), K('y')}, "", "ab"},
        {"abcdef", 10, false, {X(Right), K(Ctrl('Y'))}, "x", "x"},
        // typing
        {"abc", 10, true, {X(Right)}, "XY", "aXYbc"},
        {"abc", 3, true, {X(End)}, "Z", "abc"},          // a full field refuses in insert mode
        {"ab", 3, true, {X(End)}, "cd", "abc"},          // the cursor passes to the cell after the field
        {"abc", 3, false, {X(End)}, "xyz", "abz"},       // overwrite keeps replacing the last cell
        {"ab", 3, true, {X(End)}, "c", "abc"},
        // a prefix cancelled by Enter or an arrow does nothing
        {"abc", 10, false, {K(Ctrl('Q')), K(Enter)}, "#", "#bc"},
        {"abc", 10, false, {K(Ctrl('Q')), X(Right)}, "#", "#bc"},
        // ^J without hot keys is typed
        {"", 10, false, {K(Ctrl('J'))}, "", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Start) + " -> " + c.Result);
        EXPECT_EQ(Edit(c.Start, c.Width, c.Insert, c.Steps, c.Typed), c.Result);
        EXPECT_EQ(Exit, ExitAccept);
        std::string shown = c.Result;
        // what the field shows: the text, blank to the field's end
        EXPECT_EQ(Cells(Col, Row, c.Width), (shown + std::string(20, ' ')).substr(0, size_t(c.Width)));
        EXPECT_EQ(Attr(Col, Row), P().AttrNormal);
        ExpectScriptDone();
    }
}

TEST_F(LineEditor, OverwriteAfterInsertingOnTheLastCellStaysInsideTheField) {
    // insert fills the field, Ins switches to overwrite: the cursor stands after the field
    EXPECT_EQ(Edit("ab", 3, true, {X(End), K('c'), X(Ins)}, "z"), "abc");
    EXPECT_EQ(Cells(Col + 3, Row, 1), " ");
}

TEST_F(LineEditor, RightAndLeftLeaveTheFieldAtItsEdges) {
    struct Case {
        const char* Start;
        int Width;
        std::initializer_list<Step> Steps;
        uint8_t Exit;
    } cases[] = {
        {"abc", 3, {X(End), X(Right)}, ExitRight},      // last cell of a full field
        {"ab", 5, {X(End), X(Right)}, ExitRight},       // just after a shorter text
        {"ab", 5, {X(Left)}, ExitLeft},
        {"ab", 5, {K(Ctrl('S'))}, ExitLeft},
        {"ab", 5, {X(Up)}, ExitUp},
        {"ab", 5, {K(Ctrl('X'))}, ExitDown},
        {"ab", 5, {K(Esc)}, ExitEscape},
        {"ab", 5, {K(Tab)}, ExitTab},
        {"ab", 5, {X(ShiftTab)}, ExitBackTab},
        {"ab", 5, {X(F1)}, ExitHelp},
    };
    for (const Case& c : cases) {
        IOLib.InsertMode = false;
        FieldText text;
        text.Set(c.Start);
        Press(c.Steps);
        EditText(Col, Row, text, uint8_t(c.Width), Hot, Exit);
        EXPECT_EQ(Exit, c.Exit) << c.Start;
        EXPECT_EQ(text.Str(), c.Start);
        EXPECT_EQ(IOLib.LastExitCode, c.Exit);
        ExpectScriptDone();
    }
}

TEST_F(LineEditor, PrefixIndicatorShowsWhileWaitingAndHelpKeepsWaiting) {
    FieldText text;
    text.Set("abc");
    Console.Key(Ctrl('Q'));
    Console.ExtKey(F1);   // help on the ^Q commands
    Console.Key(Esc);     // closes the help window
    Console.Key('y');     // still the second key: deletes to the end
    Console.Key(Enter);
    EditText(Col, Row, text, 10, Hot, Exit);
    EXPECT_EQ(text.Str(), "");
    EXPECT_EQ(Help().Topics, std::vector<int>{13});
    EXPECT_EQ(Help().StatusPrefix, "^Q ");
    EXPECT_EQ(Help().StatusPrefixAttr, P().AttrAlert);
    EXPECT_EQ(Cells(9, 1, 3), "   ");
    EXPECT_EQ(Attr(9, 1), P().AttrStatusBack);
    ExpectScriptDone();
}

TEST_F(LineEditor, CtrlJHotKeysAndItsHelp) {
    FieldText text;
    Console.Key(Ctrl('J'));
    Console.ExtKey(F1);
    Console.Key(Esc);
    Console.Key('k');
    uint8_t hot = HotKeyRequest;
    EditText(Col, Row, text, 10, hot, Exit);
    EXPECT_EQ(Exit, ExitAccept);
    EXPECT_EQ(hot, 'K');
    EXPECT_EQ(Help().Topics, std::vector<int>{14});
    EXPECT_EQ(Help().StatusPrefix, "^J ");

    for (uint8_t second : {uint8_t('5'), uint8_t(Enter)}) {   // not a ^J hot key: cancelled
        Console.Key(Ctrl('J'));
        Console.Key(second);
        Console.Key(Enter);
        hot = HotKeyRequest;
        EditText(Col, Row, text, 10, hot, Exit);
        EXPECT_EQ(hot, 0);
        EXPECT_EQ(text.Str(), "");
    }
    ExpectScriptDone();
}

TEST_F(LineEditor, HelpChordOpensTopic16AndTheFieldGoesOn) {
    FieldText text;
    text.Set("ab");
    Console.ExtKey(End);
    Console.ExtKey(AltD, platform::AltBit | platform::CtrlBit | platform::LeftShiftBit);
    Console.Key(Esc);
    Console.ExtKey(AltD, platform::AltBit | platform::CtrlBit | platform::LeftShiftBit | platform::RightShiftBit);
    Console.Type("c");
    Console.Key(Enter);
    IOLib.InsertMode = true;
    EditText(Col, Row, text, 10, Hot, Exit);
    EXPECT_EQ(Help().Topics, std::vector<int>{16});   // not again with the right Shift held
    EXPECT_EQ(text.Str(), "abc");
    EXPECT_EQ(Cells(Col, Row, 3), "abc");
    ExpectScriptDone();
}

}  // namespace
}  // namespace kestryn::iolib::testing
