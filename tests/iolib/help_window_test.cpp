// The help window: its frame, the F1 round trip to the line-edit help, closing, and the path
// without memory for it.
#include <string>

#include "iolib/help_window.h"
#include "iolib_fixture.h"
#include "screen/screen_stack.h"

namespace kestryn::iolib::testing {
namespace {

const std::string F1Prompt = "Press F1 again to see help on Line Edit Commands!";

// Opened from a field being edited, unless a test says otherwise.
class HelpWindow : public IolibTest {
protected:
    void SetUp() override {
        IolibTest::SetUp();
        IOLib.EditMode = ModeText;
    }
    void OpenAndLook(uint8_t topic) { EXPECT_THROW(ShowHelp(topic), platform::ScriptExhausted); }
    std::string Prompt() const { return Cells(16, 23, 49); }
};

TEST_F(HelpWindow, TheFrame) {
    OpenAndLook(3);
    EXPECT_EQ(Cells(6, 7, 70), "\xC9\xCD[\xFE]" + std::string(64, '\xCD') + "\xBB");
    std::string left, right;
    for (int row = 8; row <= 22; ++row) {
        left += Cells(6, row, 1);
        right += Cells(75, row, 1);
        EXPECT_EQ(Attr(6, row), P().AttrHelp);
        EXPECT_EQ(Attr(40, row), P().AttrHelpHigh);
        EXPECT_EQ(Attr(76, row), P().AttrShadow);
        EXPECT_EQ(Attr(77, row), P().AttrShadow);
    }
    EXPECT_EQ(left, "\xD0H\xD2" + std::string(9, '\xBA') + "\xD0" "E\xD2");
    EXPECT_EQ(right, "\x1E\x08" + std::string(12, '\xB0') + "\x1F");
    EXPECT_EQ(Cells(6, 23, 10), "\xC8" + std::string(9, '\xCD'));
    EXPECT_EQ(Cells(75, 23, 1), "\xBC");
    EXPECT_EQ(Prompt(), F1Prompt);
    EXPECT_EQ(Attr(20, 23), P().AttrHelp);
    EXPECT_NE(Attr(7, 24), P().AttrShadow);
    EXPECT_EQ(Attr(8, 24), P().AttrShadow);
    EXPECT_EQ(Attr(77, 24), P().AttrShadow);
    EXPECT_EQ(Attr(77, 23), P().AttrShadow);
    EXPECT_EQ(Help().Topics, std::vector<int>{3});
}

TEST_F(HelpWindow, NoPromptOnTheLineEditAndChordTopics) {
    for (uint8_t topic : {HelpTopicLineEdit, HelpTopicChord}) {
        screen::InitScreenSave();
        OpenAndLook(topic);
        EXPECT_EQ(Prompt(), std::string(49, '\xCD'));
    }
}

// From a menu, a list or a table nothing is edited: no prompt leads to the line-edit keys, and
// neither F1 nor a click where the prompt would stand opens them.
TEST_F(HelpWindow, NoLineEditPromptWhereNothingIsEdited) {
    for (uint8_t mode : {uint8_t(ModeMenu), uint8_t(ModeWait)}) {
        SCOPED_TRACE(int(mode));
        screen::InitScreenSave();
        Help().Topics.clear();
        IOLib.EditMode = mode;
        Console.ExtKey(F1);
        Console.Wait(10);
        Console.Click(22, 23);
        OpenAndLook(3);
        EXPECT_EQ(Prompt(), std::string(49, '\xCD'));
        EXPECT_EQ(Attr(22, 23), P().AttrHelp);
        EXPECT_EQ(Help().Topics, std::vector<int>{3});
    }
}

TEST_F(HelpWindow, F1RoundTrip) {
    struct Case {
        uint8_t Topic;
        std::initializer_list<uint8_t> Keys;   // 0 = the next one is an extended code
        std::vector<int> Shown;
    } cases[] = {
        {3, {0, F1, Esc}, {3, 15}},                  // one Esc closes the window from topic 15 too
        {3, {0, F1, 0, F1, Esc}, {3, 15}},           // F1 on topic 15 does nothing
        {15, {Esc}, {15}},
        {16, {0, F1, Esc}, {16}},
        {13, {Enter, 'x', 0, Down, Esc}, {13}},     // other keys are ignored
    };
    for (const Case& c : cases) {
        Help().Topics.clear();
        Press(c.Keys);
        ShowHelp(c.Topic);
        EXPECT_EQ(Help().Topics, c.Shown);
        EXPECT_EQ(screen::ScreenStack.Depth, 0);
        ExpectScriptDone();
    }
}

TEST_F(HelpWindow, ClicksOnThePromptAndTheCloseMark) {
    Console.Wait(10);
    Console.Click(22, 23);   // the F1 of the prompt
    Console.Wait(10);
    Console.Click(9, 7);     // the close mark closes the window
    ShowHelp(3);
    EXPECT_EQ(Help().Topics, (std::vector<int>{3, 15}));
    ExpectScriptDone();
}

TEST_F(HelpWindow, ThePromptFlashesWhileHeld) {
    Console.Press(23, 23);
    OpenAndLook(3);
    for (int col = 21; col <= 24; ++col) EXPECT_EQ(Attr(col, 23), P().AttrSelect);
    EXPECT_EQ(Attr(25, 23), P().AttrHelp);
}

// On the chord topic the bottom border has no prompt, yet its "F1" cells still flash when
// clicked; the click changes nothing else (F1 does nothing on that topic).
TEST_F(HelpWindow, TheF1CellsFlashOnTheChordTopicToo) {
    Console.Press(22, 23);
    OpenAndLook(HelpTopicChord);
    for (int col = 21; col <= 24; ++col) EXPECT_EQ(Attr(col, 23), P().AttrSelect) << col;

    screen::InitScreenSave();
    Help().Topics.clear();
    Console.Wait(10);
    Console.Click(23, 23);
    Console.Key(Esc);
    ShowHelp(HelpTopicChord);
    EXPECT_EQ(Help().Topics, std::vector<int>{16});
    EXPECT_EQ(screen::ScreenStack.Depth, 0);
    ExpectScriptDone();

    // on the line-edit topic the same cells do not react
    screen::InitScreenSave();
    Console.Press(22, 23);
    OpenAndLook(HelpTopicLineEdit);
    EXPECT_EQ(Attr(22, 23), P().AttrHelp);
}

TEST_F(HelpWindow, ClosingRestoresTheScreenAndTheCursorAndKeepsTheMode) {
    for (int row = 1; row <= 25; ++row) screen::WriteAt(1, row, P().AttrNormal, std::string(80, char('A' + row)));
    platform::Video().CursorCol = 33;
    platform::Video().CursorRow = 12;
    IOLib.EditMode = ModeReal;
    IOLib.HotKeysEnabled = true;
    Console.Key(Esc);
    ShowHelp(5);
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(Console.RowText(row), std::string(80, char('A' + row))) << row;
    EXPECT_EQ(platform::Video().CursorCol, 33);
    EXPECT_EQ(platform::Video().CursorRow, 12);
    EXPECT_EQ(IOLib.EditMode, ModeReal);
    EXPECT_TRUE(IOLib.HotKeysEnabled);
}

TEST_F(HelpWindow, WithoutMemoryItSaysSoAndWaitsForEscape) {
    screen::SetAllocationCheck([](uint16_t) { return false; });
    IOLib.EditMode = ModeText;
    Console.Key(Enter);
    Console.ExtKey(F1);
    Console.Key(Esc);
    ShowHelp(3);
    EXPECT_TRUE(Help().Topics.empty());
    EXPECT_EQ(Console.Beeps, 1);
    EXPECT_EQ(Console.RowText(25), std::string(80, ' '));
    EXPECT_EQ(IOLib.EditMode, ModeText);
    ExpectScriptDone();

    Console.Type("x");
    EXPECT_THROW(ShowHelp(3), platform::ScriptExhausted);
    EXPECT_NE(Console.RowText(25).find("Not enough RAM available for HELP screen, press ESC to continue."),
              std::string::npos);
    EXPECT_EQ(Attr(1, 25), P().AttrError);
}

}  // namespace
}  // namespace kestryn::iolib::testing
