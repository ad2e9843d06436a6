// The polling loop's mouse handling, the hand-over of a click to the next field, ReadMenuKey and
// WaitForEscape, driven by scripted keys and clicks.
#include <string>

#include "iolib/field_editors.h"
#include "iolib/input_loop.h"
#include "iolib_fixture.h"

namespace kestryn::iolib::testing {
namespace {

constexpr int Col = 10, Row = 5;

class InputLoop : public IolibTest {
protected:
    uint8_t Key = 0, Hot = 0, Exit = 0;
    FieldText Text;

    void EditAbc(bool insert = false) {
        IOLib.InsertMode = insert;
        Text.Set("abc");
        EditText(Col, Row, Text, 8, Hot, Exit);
    }
};

TEST_F(InputLoop, ReadMenuKeyChoicesAndCommands) {
    struct Case {
        std::initializer_list<uint8_t> Keys;   // 0 = the next one is an extended code
        uint8_t Key;
        uint8_t Exit;
    } cases[] = {
        {{'a'}, 'A', ExitAccept},
        {{'-', '7'}, '7', ExitAccept},         // a minus sign is ignored
        {{' '}, ' ', ExitAccept},
        {{'['}, '[', ExitAccept},
        {{'\\'}, '\\', ExitAccept},
        {{0, Down}, 13, ExitDown},
        {{0, Home}, 13, ExitHome},
        {{Ctrl('Q'), 'D'}, 13, ExitEnd},
        {{Ctrl('R')}, 13, ExitPageUp},
        {{Enter}, 13, ExitAccept},
        {{Esc}, 13, ExitEscape},
        {{0, F10}, 13, ExitF10},
    };
    for (const Case& c : cases) {
        Press(c.Keys);
        Hot = 0;
        ReadMenuKey(Key, Hot, Exit);
        EXPECT_EQ(Key, c.Key);
        EXPECT_EQ(Exit, c.Exit);
        EXPECT_EQ(IOLib.LastExitCode, c.Exit);
        EXPECT_EQ(IOLib.EditMode, ModeMenu);
        ExpectScriptDone();
    }
}

TEST_F(InputLoop, ReadMenuKeyTakesHotKeysWhenAsked) {
    Console.Alt('F');
    Hot = HotKeyRequest;
    ReadMenuKey(Key, Hot, Exit);
    EXPECT_EQ(Key, 13);
    EXPECT_EQ(Hot, 'F');
    EXPECT_EQ(Exit, ExitAccept);
}

TEST_F(InputLoop, ClicksOnTheStatusRowActLikeTheirKeys) {
    struct Case {
        int Column;
        uint8_t Exit;
    } cases[] = {{1, ExitHelp}, {7, ExitHelp}, {13, ExitF10}, {20, ExitF10}, {53, ExitEscape}, {60, ExitEscape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Column);
        Console.Click(c.Column, 1);
        Hot = 0;
        ReadMenuKey(Key, Hot, Exit);
        EXPECT_EQ(Key, 13);
        EXPECT_EQ(Exit, c.Exit);
        // the labels are back in their colours
        EXPECT_EQ(Attr(1, 1), P().AttrStatusKey);
        EXPECT_EQ(Attr(3, 1), P().AttrStatusText);
        EXPECT_EQ(Attr(15, 1), P().AttrStatusKey);
        EXPECT_EQ(Attr(16, 1), P().AttrStatusText);
        EXPECT_EQ(Attr(55, 1), P().AttrStatusKey);
        EXPECT_EQ(Attr(56, 1), P().AttrStatusText);
        ExpectScriptDone();
    }
}

TEST_F(InputLoop, ClicksThatDoNothing) {
    // the "/" between INSERT and OVERWRITE, a blank status cell, a right click, both buttons
    Console.Click(39, 1);
    Console.Click(25, 1);
    Console.Press(Col + 1, Row, 2);
    Console.Release(Col + 1, Row);
    Console.Press(1, 10, 3);
    Console.Release(1, 10);
    Console.Type("#");
    Console.Key(Enter);
    EditAbc();
    EXPECT_EQ(Exit, ExitAccept);
    EXPECT_EQ(Text.Str(), "#bc");
    EXPECT_FALSE(IOLib.InsertMode);
    ExpectScriptDone();
}

TEST_F(InputLoop, InsertAndOverwriteClicksSetTheTypingMode) {
    Console.Click(35, 1);    // INSERT
    Console.Type("#");
    Console.Click(44, 1);    // OVERWRITE
    Console.Type("$");
    Console.Key(Enter);
    EditAbc();
    EXPECT_EQ(Text.Str(), "#$bc");
    EXPECT_FALSE(IOLib.InsertMode);
    EXPECT_EQ(Attr(40, 1), P().AttrStatusOn);
    EXPECT_EQ(Attr(33, 1), P().AttrStatusBack);
}

TEST_F(InputLoop, ClicksInTheField) {
    struct Case {
        int Column;
        const char* Result;
    } cases[] = {
        {Col + 1, "a#c"},     // on the text: the cursor goes there
        {Col + 6, "abc#"},    // beyond the text: after it
        {Col + 7, "abc#"},    // the last cell of the field
    };
    for (const Case& c : cases) {
        Console.Wait(10);   // not a double click with the one before
        Console.Click(c.Column, Row);
        Console.Type("#");
        Console.Key(Enter);
        EditAbc();
        EXPECT_EQ(Text.Str(), c.Result);
        EXPECT_EQ(Exit, ExitAccept);
        ExpectScriptDone();
    }
}

TEST_F(InputLoop, DoubleClickAcceptsTheField) {
    // twice beyond the text within the double-click time
    Console.Wait(10);
    Console.Click(Col + 6, Row);
    Console.Click(Col + 6, Row);
    EditAbc();
    EXPECT_EQ(Exit, ExitAccept);
    ExpectScriptDone();

    // on the cursor's cell
    Console.Wait(10);
    Console.Click(Col, Row);
    Console.Click(Col, Row);
    EditAbc();
    EXPECT_EQ(Exit, ExitAccept);
    ExpectScriptDone();

    // too slow: two single clicks, then the marker after the text
    Console.Wait(10);
    Console.Click(Col + 6, Row);
    Console.Wait(10);
    Console.Click(Col + 6, Row);
    Console.Type("#");
    Console.Key(Tab);
    EditAbc();
    EXPECT_EQ(Exit, ExitTab);
    EXPECT_EQ(Text.Str(), "abc#");
}

TEST_F(InputLoop, AClickElsewhereEndsTheFieldAndTheNextFieldTakesItOver) {
    Console.Click(13, 7);
    EditAbc();
    EXPECT_EQ(Exit, ExitMouse);
    EXPECT_EQ(IOLib.LastExitCode, ExitMouse);
    EXPECT_EQ(screen::Mouse.LastMouseCol, 13);
    EXPECT_EQ(screen::Mouse.LastMouseRow, 7);

    // the next field on row 7 starts with its cursor on the clicked cell
    FieldText next;
    next.Set("wxyz");
    Console.Type("#");
    Console.Key(Enter);
    EditText(Col, 7, next, 8, Hot, Exit);
    EXPECT_EQ(next.Str(), "wxy#");
    EXPECT_EQ(Exit, ExitAccept);

    // a field on another row starts on its first cell
    Console.Click(13, 7);
    EditAbc();
    Console.Type("#");
    Console.Key(Enter);
    EditText(Col, 9, next, 8, Hot, Exit);
    EXPECT_EQ(next.Str(), "#xy#");
    ExpectScriptDone();
}

TEST_F(InputLoop, AClickOnTheFieldRowOutsideTheFieldEndsIt) {
    Console.Click(Col + 8, Row);
    EditAbc();
    EXPECT_EQ(Exit, ExitMouse);
}

TEST_F(InputLoop, HelpChordWithAClickOpensTopic16) {
    Console.Shift(platform::AltBit | platform::CtrlBit | platform::LeftShiftBit);
    Console.Click(40, 12);
    Console.Shift(0);
    Console.Key(Esc);     // closes the help window
    Console.Type("#");
    Console.Key(Enter);
    EditAbc();
    EXPECT_EQ(Help().Topics, std::vector<int>{16});
    EXPECT_EQ(Text.Str(), "#bc");
    EXPECT_EQ(Exit, ExitAccept);
    ExpectScriptDone();
}

TEST_F(InputLoop, WaitForEscapeIgnoresEverythingButEscape) {
    IOLib.LastExitCode = ExitTab;
    Console.Key(Enter);
    Console.ExtKey(F1);
    Console.Type("xyz");
    Console.Click(30, 10);
    Console.Click(1, 1);
    Console.ExtKey(Ins);   // still acts
    Console.Key(Esc);
    WaitForEscape();
    EXPECT_EQ(IOLib.LastExitCode, ExitTab);
    EXPECT_TRUE(IOLib.InsertMode);
    ExpectScriptDone();

    Console.Click(55, 1);   // ESC=QUIT
    WaitForEscape();
    ExpectScriptDone();
}

}  // namespace
}  // namespace kestryn::iolib::testing
