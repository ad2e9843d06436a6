// The line editor's key table, mode by mode: what each key does to the key, the exit code and the
// field, read through ReadEditKey as the field editors read it.
#include <string>

#include "iolib/edit_commands.h"
#include "iolib/line_editor.h"
#include "iolib/status_row.h"
#include "iolib_fixture.h"

namespace kestryn::iolib::testing {
namespace {

// One row of a key table. ExitOut is compared only when KeyOut is 13; in the other rows it is a
// filler, and Check demands instead that the exit code was left alone.
struct KeyCase {
    bool Extended;
    uint8_t Code;
    uint8_t KeyOut;    // 13 = the field ends with ExitOut
    uint8_t ExitOut;
};

// Preset into the exit code before a key is read, so that a code still at 99 proves ReadEditKey
// wrote none. This works only while no real exit code has this value.
constexpr uint8_t NoExit = 99;

// What one keystroke left behind.
struct KeyResult {
    FieldText Text;
    // Position counts from 1 within the field, so 2 is the "b" of "abc".
    uint8_t Position = 2, Key = 0, Hot = 0, Exit = NoExit;
};

class KeyTable : public IolibTest {
protected:
    // Runs one key in the mode over the text "abc" of a 10-cell field at column 10 of row 5,
    // with the cursor on "b".
    KeyResult RunKey(uint8_t mode, Step step) {
        IOLib.EditMode = mode;
        KeyResult r;
        r.Text.Set("abc");
        // ReadEditKey is called here without a field editor around it, so the text has to be drawn
        // by hand; the tests of the editing commands compare these cells afterwards.
        screen::WriteAt(10, 5, P().AttrNormal, "abc");
        uint8_t point = 0;
        bool flag = false;
        // The cursor must agree with Position: the field starts at column 10, so position 2 is
        // column 10 + 2 - 1 = 11.
        platform::Video().CursorCol = 11;
        platform::Video().CursorRow = 5;
        // The step goes to the end of the script. A key that a test queues before calling RunKey
        // is therefore read first, which is how the ^Q test puts its prefix in front.
        Press({step});
        ReadEditKey(r.Position, point, r.Text, 10, r.Key, r.Hot, r.Exit, flag);
        return r;
    }
    void Check(uint8_t mode, const KeyCase& c) {
        SCOPED_TRACE("mode " + std::to_string(mode) + (c.Extended ? " extended " : " key ") + std::to_string(c.Code));
        KeyResult r = RunKey(mode, {c.Extended, c.Code});
        EXPECT_EQ(r.Key, c.KeyOut);
        // For a row such as {true, Right, 4, 0} the expected exit code is NoExit, not the 0 in the
        // row.
        EXPECT_EQ(r.Exit, c.KeyOut == 13 ? c.ExitOut : NoExit);
        EXPECT_EQ(r.Hot, 0);
    }
    // The rows run independently, since RunKey sets up text, cursor and mode afresh for each one.
    void CheckAll(uint8_t mode, std::initializer_list<KeyCase> cases) {
        for (const KeyCase& c : cases) Check(mode, c);
    }
};

// Keys that act the same in every mode.
const std::initializer_list<KeyCase> Common = {
    {true, F1, 13, ExitHelp},         {true, F2, 13, ExitF2},        {true, F10, 13, ExitF10},
    {true, ShiftTab, 13, ExitBackTab}, {true, Up, 13, ExitUp},        {true, Down, 13, ExitDown},
    {true, 136, 13, ExitKey136},       {true, 137, 13, ExitKey137},   {true, 100, 0, 0},
    {false, Ctrl('E'), 13, ExitUp},    {false, Ctrl('X'), 13, ExitDown}, {false, Tab, 13, ExitTab},
    {false, Enter, 13, ExitAccept},    {false, Ctrl('U'), 13, ExitBackTab}, {false, Esc, 13, ExitEscape},
    {false, 'x', 'x', 0},              {false, Ctrl('B'), Ctrl('B'), 0}, {false, Ctrl('J'), Ctrl('J'), 0},
};

TEST_F(KeyTable, CommonKeys) {
    for (uint8_t mode : {ModeWait, ModeMenu, ModeChar, ModeWord, ModeInteger, ModeReal, ModeText})
        CheckAll(mode, Common);
}

// Here the movement keys come back as control codes and the field goes on. Right and ^D both give
// 4, Left and ^S 19, PgUp and ^R 18, PgDn and ^C 3. Home and End give 1 and 6, yet typing ^A or
// ^F, which have those same codes, gives 0.
TEST_F(KeyTable, WaitMode) {
    CheckAll(ModeWait, {{true, Right, 4, 0}, {true, Left, 19, 0}, {true, Home, 1, 0}, {true, End, 6, 0},
                        {true, PgUp, 18, 0}, {true, PgDn, 3, 0}, {true, Del, 7, 0}, {true, CtrlLeft, 0, 0},
                        {false, Ctrl('C'), 3, 0}, {false, Ctrl('R'), 18, 0}, {false, Ctrl('D'), 4, 0},
                        {false, Ctrl('S'), 19, 0}, {false, Ctrl('Y'), 25, 0}, {false, Backspace, 8, 0},
                        {false, Ctrl('A'), 0, 0}, {false, Ctrl('F'), 0, 0}});
}

// The movement keys end the field in this mode, each with its own exit code, and the control-key
// twins match: ^C leaves like PgDn, ^S like Left. Del and ^Y both come back as 7, and Backspace
// keeps its 8.
TEST_F(KeyTable, MenuMode) {
    CheckAll(ModeMenu, {{true, Right, 13, ExitRight}, {true, Left, 13, ExitLeft}, {true, Home, 13, ExitHome},
                        {true, End, 13, ExitEnd}, {true, PgUp, 13, ExitPageUp}, {true, PgDn, 13, ExitPageDown},
                        {true, Del, 7, 0}, {false, Ctrl('C'), 13, ExitPageDown}, {false, Ctrl('R'), 13, ExitPageUp},
                        {false, Ctrl('D'), 13, ExitRight}, {false, Ctrl('S'), 13, ExitLeft},
                        {false, Ctrl('Y'), 7, 0}, {false, Backspace, 8, 0}});
}

// A mixture of the two modes above: only Right and Left end the field, while Home, End, PgUp and
// PgDn come back as codes as in wait mode. ^Y is turned into 7, the same as Del and ^G.
TEST_F(KeyTable, CharMode) {
    CheckAll(ModeChar, {{true, Right, 13, ExitRight}, {true, Left, 13, ExitLeft}, {true, Home, 1, 0},
                        {true, End, 6, 0}, {true, PgUp, 18, 0}, {true, PgDn, 3, 0}, {true, Del, 7, 0},
                        {false, Ctrl('C'), 3, 0}, {false, Ctrl('R'), 18, 0}, {false, Ctrl('Y'), 7, 0},
                        {false, Ctrl('G'), 7, 0}, {false, Backspace, 8, 0}});
}

// Right and Left do not end the field here because the cursor on "b" has text on both sides;
// leaving at the edges is tested with the line editor. ^Y and Ctrl+Right report 0, so the caller
// gets no key to handle.
TEST_F(KeyTable, EditingModes) {
    for (uint8_t mode : {ModeWord, ModeInteger, ModeReal, ModeText})
        CheckAll(mode, {{true, Right, 4, 0}, {true, Left, 19, 0}, {true, Home, 1, 0}, {true, End, 6, 0},
                        {true, PgUp, 18, 0}, {true, PgDn, 3, 0}, {false, Ctrl('C'), 3, 0},
                        {false, Ctrl('R'), 18, 0}, {false, Ctrl('Y'), 0, 0}, {true, CtrlRight, 0, 0}});
}

// The commands of the editing modes change the field: the text after the key and the cursor's
// column (the field starts at column 10; "abc" with the cursor on "b").
TEST_F(KeyTable, EditingCommandsMoveAndDelete) {
    struct Case {
        bool Extended;
        uint8_t Code;
        const char* Text;
        int CursorCol;
    } cases[] = {
        {true, Right, "abc", 12}, {true, Left, "abc", 10},  {true, Home, "abc", 10}, {true, End, "abc", 13},
        {true, Del, "ac", 11},    {false, Ctrl('G'), "ac", 11}, {false, Backspace, "bc", 10},
        {false, Ctrl('Y'), "", 10}, {false, Ctrl('D'), "abc", 12}, {false, Ctrl('S'), "abc", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Code));
        KeyResult r = RunKey(ModeText, {c.Extended, c.Code});
        EXPECT_EQ(r.Text.Str(), c.Text);
        EXPECT_EQ(platform::Video().CursorCol, c.CursorCol);
        // Position has to follow the cursor: column 10 is position 1, and End on "abc" stops at
        // column 13, position 4.
        EXPECT_EQ(r.Position, c.CursorCol - 9);
        // The padding makes the check cover cells freed by a deletion: after Del the three cells
        // must read "ac" and a blank, after ^Y three blanks.
        EXPECT_EQ(Cells(10, 5, 3), (std::string(c.Text) + "   ").substr(0, 3));
    }
}

// The second key of ^Q, mode by mode, over "abc" with the cursor on "b": the key and exit code
// left behind, the text and the cursor's column; the indicator is gone afterwards.
TEST_F(KeyTable, PrefixQInEveryMode) {
    // The letters are given in both cases because the second key works in either. Enter as the
    // second key yields 0 rather than 13: it cancels the prefix and does not end the field.
    struct Case {
        uint8_t Mode;
        uint8_t Second;
        uint8_t KeyOut;
        uint8_t ExitOut;
        const char* Text;
        int CursorCol;
    } cases[] = {
        {ModeWait, 's', 0, 0, "abc", 11},   {ModeWait, 'D', 0, 0, "abc", 11},
        {ModeWait, 'y', 0, 0, "abc", 11},   {ModeMenu, 'S', 13, ExitHome, "abc", 11},
        {ModeMenu, 'd', 13, ExitEnd, "abc", 11}, {ModeMenu, 'Y', 7, 0, "abc", 11},
        {ModeChar, 's', 0, 0, "abc", 11},   {ModeChar, 'd', 0, 0, "abc", 11},
        {ModeChar, 'y', 7, 0, "abc", 11},   {ModeText, 'S', 0, 0, "abc", 10},
        {ModeText, 'd', 0, 0, "abc", 13},   {ModeText, 'Y', 0, 0, "a", 11},
        {ModeText, Enter, 0, 0, "abc", 11}, {ModeMenu, Enter, 0, 0, "abc", 11},
        {ModeText, 'x', 0, 0, "abc", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.Mode) + " second " + std::to_string(c.Second));
        // Queued ahead of the key that RunKey scripts. The single ReadEditKey call takes both, so
        // the result is that of the whole command; in text mode ^Q Y on the "b" leaves "a".
        Console.Key(Ctrl('Q'));
        KeyResult r = RunKey(c.Mode, K(c.Second));
        EXPECT_EQ(r.Key, c.KeyOut);
        EXPECT_EQ(r.Exit, c.KeyOut == 13 ? c.ExitOut : NoExit);
        EXPECT_EQ(r.Text.Str(), c.Text);
        EXPECT_EQ(platform::Video().CursorCol, c.CursorCol);
        EXPECT_EQ(Cells(9, 1, 3), "   ");
        EXPECT_EQ(Attr(9, 1), P().AttrStatusBack);
    }
}

// Both keys report 22, the code of ^V. Ins flips the typing mode and ^V flips it back, so each
// round leaves it as it was found.
TEST_F(KeyTable, InsAndCtrlVToggleTheTypingModeInEveryMode) {
    for (uint8_t mode : {ModeWait, ModeMenu, ModeChar, ModeText}) {
        IOLib.EditMode = mode;
        bool before = IOLib.InsertMode;
        Check(mode, {true, Ins, 22, 0});
        EXPECT_NE(IOLib.InsertMode, before);
        Check(mode, {false, Ctrl('V'), 22, 0});
        EXPECT_EQ(IOLib.InsertMode, before);
    }
}

// Alt and Alt+Shift: the hot-key tables, and nothing at all without hot keys.
TEST_F(KeyTable, HotKeys) {
    struct Case {
        uint8_t Code;
        uint8_t Shift;
        uint8_t Hot;   // 0: the key is dropped
    } cases[] = {
        {33, platform::AltBit, 'F'},      {16, platform::AltBit, 'Q'},      {50, platform::AltBit, 'M'},
        {39, platform::AltBit, ';'},      {40, platform::AltBit, '\''},     {53, platform::AltBit, '/'},
        {120, platform::AltBit, '1'},     {129, platform::AltBit, '0'},     {131, platform::AltBit, '='},
        {2, platform::AltBit, ' '},       {59, platform::AltBit, 0},
        {120, platform::AltBit | platform::LeftShiftBit, '!'},
        {121, platform::AltBit | platform::RightShiftBit, '@'},
        {129, platform::AltBit | platform::LeftShiftBit | platform::RightShiftBit, ')'},
        {39, platform::AltBit | platform::LeftShiftBit, ':'},
        {40, platform::AltBit | platform::LeftShiftBit, '"'},
        {131, platform::AltBit | platform::LeftShiftBit, '+'},
        {33, platform::AltBit | platform::LeftShiftBit, 0},   // letters have no Alt+Shift hot key
    };
    // With hot keys off, the same keystrokes must be dropped: key and hot key stay 0 and no exit
    // code is written, whatever the row's Hot says.
    for (bool enabled : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.Code) + " shift " + std::to_string(c.Shift) + (enabled ? " on" : " off"));
            IOLib.EditMode = ModeText;
            IOLib.HotKeysEnabled = enabled;
            FieldText text;
            uint8_t position = 1, point = 0, key = 0, hot = 0, exit = NoExit;
            bool flag = false;
            // The shift state decides between the tables for the same code: 39 gives ';' with Alt
            // alone and ':' with Alt and a Shift.
            Console.ExtKey(c.Code, c.Shift);
            ReadEditKey(position, point, text, 10, key, hot, exit, flag);
            // A hot key ends the field like Enter, with key 13 and ExitAccept; only the nonzero
            // hot value tells the two apart.
            bool ends = enabled && c.Hot != 0;
            EXPECT_EQ(key, ends ? 13 : 0);
            EXPECT_EQ(hot, ends ? c.Hot : 0);
            EXPECT_EQ(exit, ends ? uint8_t(ExitAccept) : NoExit);
        }
    }
}

TEST_F(KeyTable, AltSpaceIsAHotKeyOnlyWithHotKeys) {
    for (bool enabled : {true, false}) {
        IOLib.EditMode = ModeText;
        IOLib.HotKeysEnabled = enabled;
        FieldText text;
        uint8_t position = 1, point = 0, key = 0, hot = 0, exit = NoExit;
        bool flag = false;
        // Alt+Space arrives here as a plain character with the Alt bit set, not as an extended
        // code like those in the table above. Without hot keys it yields 0, so no space is typed
        // into the field.
        Console.Key(' ', platform::AltBit);
        ReadEditKey(position, point, text, 10, key, hot, exit, flag);
        EXPECT_EQ(key, enabled ? 13 : 0);
        EXPECT_EQ(hot, enabled ? ' ' : 0);
    }
}

}  // namespace
}  // namespace kestryn::iolib::testing
