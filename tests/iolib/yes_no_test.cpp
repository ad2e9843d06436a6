// AskYesNo in its dialog and, without memory for the dialog, on the bottom line.
#include <string>

#include "iolib/yes_no.h"
#include "iolib_fixture.h"
#include "screen/screen_stack.h"

namespace kestryn::iolib::testing {
namespace {

// The tests address cells as offsets from it. On row Y + 6 the seven cells of the Yes button start
// at X + 3 and those of No at X + 15, which is columns 23 and 35 of row 14.
constexpr int X = 20, Y = 8;   // the box's top-left cell

// Answer goes into AskYesNo as the entry value and comes back as the result, so a test must load
// it before each question.
class YesNo : public IolibTest {
protected:
    uint8_t Answer = 'Y', Exit = 0;

    void Ask(uint8_t entry) {
        Answer = entry;
        AskYesNo(X, Y, "Save the loan", "before leaving?", Answer, Exit);
    }
    // Opens the dialog and leaves it waiting (the script ends), for a look at what it shows.
    void OpenAndLook(uint8_t entry, std::string_view line1 = "Save the loan") {
        Answer = entry;
        // The keys queued before the call are played first, so a test can move the focus and then
        // look. Running out of script throws out of the waiting dialog, which leaves its cells on
        // the screen.
        EXPECT_THROW(AskYesNo(X, Y, line1, "before leaving?", Answer, Exit), platform::ScriptExhausted);
    }
};

// The entry picks the first focus: 'y' or 'Y' puts it on Yes, a blank on No. Each focus key moves
// to the other button, so from 'N' the three moves Right, Up, Down go Yes, No, Yes and Enter gives
// 'Y'. A letter answers at once, without Enter. Esc and F1 hand the entry back untouched, even a
// 'q'.
TEST_F(YesNo, KeysAnswer) {
    struct Case {
        uint8_t Entry;
        std::initializer_list<uint8_t> Keys;   // 0 = the next one is an extended code
        uint8_t Answer;
        uint8_t Exit;
    } cases[] = {
        {'y', {Enter}, 'Y', ExitAccept},
        {' ', {Enter}, 'N', ExitAccept},
        {'Y', {Tab, Enter}, 'N', ExitAccept},
        {'Y', {0, ShiftTab, Enter}, 'N', ExitAccept},
        {'N', {0, Left, Enter}, 'Y', ExitAccept},
        {'N', {0, Right, 0, Up, 0, Down, Enter}, 'Y', ExitAccept},
        {'N', {0, PgUp, 0, PgDn, Enter}, 'N', ExitAccept},
        {'N', {0, Home, 0, End, 'x', '7', Enter}, 'N', ExitAccept},   // nothing there
        {'Y', {'n'}, 'N', ExitAccept},
        {'N', {'Y'}, 'Y', ExitAccept},
        {'q', {Esc}, 'q', ExitEscape},
        {'Y', {0, F1}, 'Y', ExitHelp},
    };
    for (const Case& c : cases) {
        Press(c.Keys);
        // Dots cover the rows the box will use, so a row of 80 dots after the answer shows that
        // the old screen came back.
        for (int row = Y; row <= Y + 10; ++row) screen::WriteAt(1, row, P().AttrNormal, std::string(80, '.'));
        Ask(c.Entry);
        EXPECT_EQ(Answer, c.Answer);
        EXPECT_EQ(Exit, c.Exit);
        EXPECT_EQ(Console.RowText(Y + 6), std::string(80, '.'));   // the screen is restored
        EXPECT_EQ(screen::ScreenStack.Depth, 0);
        ExpectScriptDone();
    }
}

// Both end cells of each button are clicked. The entry is a lower-case 'y', so a click that closes
// the dialog or asks for help, leaving 'y', can be told from one that answers 'Y'.
TEST_F(YesNo, Clicks) {
    struct Case {
        int Col, Row;
        uint8_t Answer;
        uint8_t Exit;
    } cases[] = {
        {X + 3, Y + 6, 'Y', ExitAccept},  {X + 9, Y + 6, 'Y', ExitAccept},
        {X + 15, Y + 6, 'N', ExitAccept}, {X + 21, Y + 6, 'N', ExitAccept},
        {X + 3, Y, 'y', ExitEscape},      {X + 2, Y, 'y', ExitEscape},   // the close mark
        {1, 1, 'y', ExitHelp},            // F1=HELP on the status row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Col) + "," + std::to_string(c.Row));
        Console.Wait(10);
        Console.Click(c.Col, c.Row);
        Ask('y');
        EXPECT_EQ(Answer, c.Answer);
        EXPECT_EQ(Exit, c.Exit);
        ExpectScriptDone();
    }
}

TEST_F(YesNo, ClicksBesideTheButtonsDoNothing) {
    // In order: the gap between the buttons, the shadow cell right of Yes, the text, the top
    // border, and a cell left of the box. A click that answered would end Ask before the script is
    // used up, and one that moved the focus to Yes would make Enter return 'Y'.
    for (auto [col, row] : {std::pair{X + 12, Y + 6}, {X + 10, Y + 6}, {X + 5, Y + 2}, {X + 8, Y}, {5, 20}}) {
        Console.Wait(10);
        Console.Click(col, row);
    }
    Console.Key(Enter);
    Ask('n');
    EXPECT_EQ(Answer, 'N');
    EXPECT_EQ(Exit, ExitAccept);
    ExpectScriptDone();
}

TEST_F(YesNo, ThePressedButtonShowsUntilReleased) {
    Console.Press(X + 16, Y + 6);   // the release never comes: the dialog waits in PressButton
    EXPECT_THROW(Ask('y'), platform::ScriptExhausted);
    // A held colour button moves one cell right: its text now starts at X + 16, the cell it left
    // takes the dialog's colour, and the shadow below is blanked. The entry was 'y', so the
    // selected colour on No also shows that the press moved the focus.
    EXPECT_EQ(Cells(X + 16, Y + 6, 7), "  No   ");
    EXPECT_EQ(Attr(X + 15, Y + 6), P().AttrError);
    EXPECT_EQ(Attr(X + 17, Y + 6), P().AttrButtonSel);
    EXPECT_EQ(Cells(X + 16, Y + 7, 7), "       ");
    EXPECT_EQ(Attr(X + 16, Y + 7), P().AttrError);
}

TEST_F(YesNo, TheColourDialog) {
    OpenAndLook('y', "A question of thirty letters!!");
    EXPECT_EQ(Cells(X, Y, 5), "\xC9\xCD[\xFE]");
    // Lines are cut or centred to 20 cells. The 30 letters stop after "thirty"; the 15 of the
    // second line leave 5 spare cells, 2 on the left and 3 on the right.
    EXPECT_EQ(Cells(X + 3, Y + 2, 20), "A question of thirty");
    EXPECT_EQ(Cells(X + 3, Y + 4, 20), "  before leaving?   ");
    EXPECT_EQ(Attr(X + 3, Y + 2), P().AttrError);
    EXPECT_EQ(Cells(X + 3, Y + 6, 8), "  Yes  \xDC");
    EXPECT_EQ(Cells(X + 15, Y + 6, 8), "  No   \xDC");
    EXPECT_EQ(Cells(X + 4, Y + 7, 7), std::string(7, '\xDF'));
    // Keeping the high four bits takes the dialog's background with a black foreground, in which
    // the half-block characters are drawn.
    uint8_t shadow = P().AttrError & 0xF0;
    EXPECT_EQ(Attr(X + 10, Y + 6), shadow);
    EXPECT_EQ(Attr(X + 16, Y + 7), shadow);
    EXPECT_EQ(Attr(X + 5, Y + 6), P().AttrButtonKey);
    EXPECT_EQ(Attr(X + 17, Y + 6), P().AttrButtonKey);
    // Yes has the focus
    EXPECT_EQ(Attr(X + 6, Y + 6), P().AttrButtonSel);
    EXPECT_EQ(Attr(X + 7, Y + 6), P().AttrButtonSel);
    EXPECT_EQ(Attr(X + 18, Y + 6), P().AttrButton);
    EXPECT_EQ(Attr(X + 26, Y + 3), P().AttrShadow);   // the box's own shadow
}

TEST_F(YesNo, TheFocusMovesInColour) {
    Console.Key(Tab);
    OpenAndLook('y');
    // These cells hold the second letters, 'e' and 'o'. The first letters have their own key
    // colour with or without the focus, so they would not show the move.
    EXPECT_EQ(Attr(X + 6, Y + 6), P().AttrButton);
    EXPECT_EQ(Attr(X + 18, Y + 6), P().AttrButtonSel);
}

TEST_F(YesNo, TheMonochromeDialog) {
    Console.Monochrome = true;
    screen::InitVideo();
    OpenAndLook('y');
    // Without colour, the focus is shown by arrows on both sides of the button and by bright
    // brackets. The key letter stays bright on both buttons.
    EXPECT_EQ(Cells(X + 2, Y + 6, 9), "\x1A[ Yes ]\x1B");
    EXPECT_EQ(Cells(X + 14, Y + 6, 9), " [ No  ] ");
    EXPECT_EQ(Attr(X + 3, Y + 6), P().AttrBright);
    EXPECT_EQ(Attr(X + 9, Y + 6), P().AttrBright);
    EXPECT_EQ(Attr(X + 5, Y + 6), P().AttrBright);
    EXPECT_EQ(Attr(X + 15, Y + 6), P().AttrNormal);
    EXPECT_EQ(Attr(X + 17, Y + 6), P().AttrBright);
    EXPECT_EQ(Attr(X + 2, Y + 6), P().AttrDialog);
    EXPECT_EQ(Cells(X + 4, Y + 7, 7), std::string(7, ' '));   // no shadow under the buttons

    // The first look ended by an exception with its dialog still open, so the screen saving is set
    // up again before a second dialog opens.
    screen::InitScreenSave();
    Console.Key(Tab);
    OpenAndLook('y');
    EXPECT_EQ(Cells(X + 2, Y + 6, 9), " [ Yes ] ");
    EXPECT_EQ(Cells(X + 14, Y + 6, 9), "\x1A[ No  ]\x1B");
    EXPECT_EQ(Attr(X + 3, Y + 6), P().AttrNormal);
    EXPECT_EQ(Attr(X + 15, Y + 6), P().AttrBright);
}

TEST_F(YesNo, TheMonochromePressedButtonDimsItsInside) {
    Console.Monochrome = true;
    screen::InitVideo();
    Console.Press(X + 4, Y + 6);   // held on Yes: the dialog waits in PressButton
    EXPECT_THROW(Ask('n'), platform::ScriptExhausted);
    // Here the button does not move: only the five cells between its brackets change their
    // attribute.
    for (int col = X + 4; col <= X + 8; ++col) EXPECT_EQ(Attr(col, Y + 6), P().AttrDialog) << col;
    EXPECT_EQ(Attr(X + 3, Y + 6), P().AttrBright);   // the focus moved to Yes
    EXPECT_EQ(Cells(X + 2, Y + 6, 9), "\x1A[ Yes ]\x1B");
}

// Without memory for the dialog the question goes to the bottom line.
class YesNoLine : public YesNo {
protected:
    void SetUp() override {
        YesNo::SetUp();
        // The check refuses whatever size is asked for, which forces the question onto row 25.
        screen::SetAllocationCheck([](uint16_t) { return false; });
    }
};

// Unlike in the dialog, a letter only fills the answer cell and Enter must confirm it. From a
// blank entry, Enter is refused, 'x' with Enter is refused, and 'n' with Enter gives 'N'.
TEST_F(YesNoLine, KeysAndClicks) {
    struct Case {
        uint8_t Entry;
        std::initializer_list<uint8_t> Keys;   // 1 = a click on the Y, 2 = on the N, 3 = elsewhere
        uint8_t Answer;
        uint8_t Exit;
    } cases[] = {
        {'y', {Enter}, 'Y', ExitAccept},
        {'n', {'y', Enter}, 'Y', ExitAccept},
        {' ', {Enter, 'x', Enter, 'n', Enter}, 'N', ExitAccept},   // only Y or N answers
        {'y', {Esc}, 'y', ExitEscape},
        {'y', {2, Enter}, 'N', ExitAccept},
        {'n', {1, Enter}, 'Y', ExitAccept},
        {'y', {3, Enter, 'n', Enter}, 'N', ExitAccept},            // a click elsewhere clears the cell
    };
    for (const Case& c : cases) {
        for (uint8_t k : c.Keys) {
            // The prompt "(Y/N)?" starts at column 64, which puts its Y at 65 and its N at 67.
            if (k == 1) Console.Click(65, 25);
            else if (k == 2) Console.Click(67, 25);
            else if (k == 3) Console.Click(30, 12);
            else Console.Key(k);
        }
        Console.Beeps = 0;
        Ask(c.Entry);
        EXPECT_EQ(Answer, c.Answer);
        EXPECT_EQ(Exit, c.Exit);
        // One beep is expected for each question, also where Enter was refused twice, so a refusal
        // makes no sound of its own.
        EXPECT_EQ(Console.Beeps, 1);
        EXPECT_EQ(Console.RowText(25), std::string(80, ' '));   // blanked at the end
        EXPECT_EQ(Attr(1, 25), P().AttrNormal);
        ExpectScriptDone();
    }
}

TEST_F(YesNoLine, ThePrompt) {
    OpenAndLook('y');
    std::string row = Console.RowText(25);
    EXPECT_NE(row.find("Save the loan  before leaving?"), std::string::npos);
    EXPECT_EQ(Cells(64, 25, 6), "(Y/N)?");
    // The entry is shown as it came in, in lower case; the capital appears only in the returned
    // answer.
    EXPECT_EQ(Cells(71, 25, 1), "y");
    EXPECT_EQ(Attr(64, 25), P().AttrError);
}

}  // namespace
}  // namespace kestryn::iolib::testing
