/*
 * Asks a yes/no question and returns the answer with its exit code. AskYesNo saves the screen rows
 * and then runs DialogMode, a box with two buttons; if the save reports a non-zero status it runs
 * LineMode, a prompt on the message row. Both loop until they have a Y or N or the user leaves
 * with ExitEscape or ExitHelp, which gives back the entry answer. Dialog positions are offsets
 * from the box's top left corner, with the buttons at row offset 6.
 */
#include "iolib/yes_no.h"

#include <string>

#include "iolib/field_editors.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

const screen::PaletteSet& Colours() { return screen::Palette; }
bool ColourScreen() { return screen::Video.VideoSegment == screen::ColourSegment; }

// Black characters on the box's background.
uint8_t ButtonShadow() { return uint8_t(Colours().AttrError & 0xF0); }

constexpr uint8_t ShadowRight = 220, ShadowBelow = 223, ArrowRight = 26, ArrowLeft = 27;

// One push button: its first column (relative to the box), face texts and hot letter.
struct Button {
    int Offset;
    const char* Face;
    const char* MonoFace;
};
// Drawing, focus and click tests all count on 7-cell faces with the hot letter at offset 2. Yes
// covers box columns 3 to 9 and No 15 to 21.
constexpr Button YesButton{3, "  Yes  ", "[ Yes ]"};
constexpr Button NoButton{15, "  No   ", "[ No  ]"};

void DrawButton(const Button& b, int x, int y) {
    int left = x + b.Offset;
    if (ColourScreen()) {
        screen::WriteAt(left, y + 6, Colours().AttrButton, b.Face);
        screen::WriteAt(left + 7, y + 6, ButtonShadow(), std::string(1, char(ShadowRight)));
        screen::WriteAt(left + 1, y + 7, ButtonShadow(), std::string(7, char(ShadowBelow)));
        screen::SetAttrAt(left + 2, y + 6, Colours().AttrButtonKey, 1);
    } else {
        screen::WriteAt(left, y + 6, Colours().AttrNormal, b.MonoFace);
        screen::SetAttrAt(left + 2, y + 6, Colours().AttrBright, 1);
    }
}

// Monochrome focus: arrows around the focused button, its brackets bright; the other plain.
void MonoFocus(const Button& on, const Button& off, int x, int y) {
    int l = x + off.Offset;
    screen::SetAttrAt(l, y + 6, Colours().AttrNormal, 1);
    screen::SetAttrAt(l + 6, y + 6, Colours().AttrNormal, 1);
    screen::WriteAt(l - 1, y + 6, Colours().AttrDialog, " ");
    screen::WriteAt(l + 7, y + 6, Colours().AttrDialog, " ");
    int r = x + on.Offset;
    screen::WriteAt(r - 1, y + 6, Colours().AttrDialog, std::string(1, char(ArrowRight)));
    screen::WriteAt(r + 7, y + 6, Colours().AttrDialog, std::string(1, char(ArrowLeft)));
    screen::SetAttrAt(r, y + 6, Colours().AttrBright, 1);
    screen::SetAttrAt(r + 6, y + 6, Colours().AttrBright, 1);
}

void DrawDialog(int x, int y, std::string_view line1, std::string_view line2, bool yesFocus) {
    screen::DrawDoubleBox(x, y, 9, 26, Colours().AttrError, Colours().AttrError);
    screen::WriteAt(x + 3, y + 2, Colours().AttrError, screen::CentreText(std::string(line1.substr(0, 20)), 20));
    screen::WriteAt(x + 3, y + 4, Colours().AttrError, screen::CentreText(std::string(line2.substr(0, 20)), 20));
    DrawYesButton(x, y);
    DrawNoButton(x, y);
    // Comes last, since drawing a button resets the cells that show the focus.
    ShowYesNoFocus(x, y, yesFocus);
}

uint8_t Upper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? uint8_t(ch - 'a' + 'A') : ch; }

bool FocusKey(uint8_t exitCode) {
    // Relies on the numeric order of the exit codes: everything up to ExitPageDown moves the
    // focus. With two buttons either direction is simply a flip.
    return exitCode <= ExitPageDown || exitCode == ExitTab || exitCode == ExitBackTab;
}

// A left click while the dialog waits: on a button it answers, on the close mark it escapes.
void DialogClick(int x, int y, bool& yesFocus, uint8_t& answer, uint8_t& exitCode) {
    int col = screen::Mouse.LastMouseCol, row = screen::Mouse.LastMouseRow;
    // A click on this row outside both buttons leaves ExitMouse as it is, and the dialog waits on.
    if (row == y + 6) {
        if (col >= x + 3 && col <= x + 9) {
            yesFocus = true;
            answer = PressButton(x, y, true);
            exitCode = ExitAccept;
        } else if (col >= x + 15 && col <= x + 21) {
            yesFocus = false;
            answer = PressButton(x, y, false);
            exitCode = ExitAccept;
        }
    } else if (row == y && col >= x + 2 && col <= x + 4) {
        exitCode = ExitEscape;
    } else {
        exitCode = ExitClickOutside;
    }
    screen::WaitMouseRelease();
}

void DialogMode(int x, int y, std::string_view line1, std::string_view line2, uint8_t entry, uint8_t& answer,
                uint8_t& exitCode) {
    bool yesFocus = entry == 'Y' || entry == 'y';
    DrawDialog(x, y, line1, line2, yesFocus);
    do {
        uint8_t hotKey = 0;
        ReadMenuKey(answer, hotKey, exitCode);
        answer = Upper(answer);
        if (exitCode == ExitMouse && screen::Mouse.LastMouseButtons == 1) {
            DialogClick(x, y, yesFocus, answer, exitCode);
        } else if (FocusKey(exitCode)) {
            yesFocus = !yesFocus;
            ShowYesNoFocus(x, y, yesFocus);
        }
        // Must follow the click handling, which can set ExitEscape itself. Enter arrives as 13 and
        // takes the focused button; a typed Y or N is already the answer.
        if (exitCode == ExitEscape || exitCode == ExitHelp) answer = entry;
        else if (exitCode == ExitAccept && answer == 13) answer = yesFocus ? 'Y' : 'N';
    } while (answer != 'Y' && answer != 'N' && exitCode != ExitEscape && exitCode != ExitHelp);
    // Pairs with the SaveRows in AskYesNo; LineMode, entered when that save failed, has no such
    // call.
    screen::RestoreScreen();
}

// Without memory for the dialog: the question on the bottom line and a one-cell answer.
void LineMode(std::string_view line1, std::string_view line2, uint8_t entry, uint8_t& answer, uint8_t& exitCode) {
    // The prompt (Y/N)? starts at 64, which puts Y at 65, N at 67 and the question mark at 69; the
    // answer cell stands clear at 71.
    constexpr int AnswerColumn = 71, YesColumn = 65, NoColumn = 67;
    uint8_t row = screen::Video.MessageRow;
    screen::ShowError(std::string(line1.substr(0, 20)) + "  " + std::string(line2.substr(0, 20)));
    screen::WriteAt(64, row, Colours().AttrError, "(Y/N)?");
    // The cell shows the entry answer first and a clicked letter afterwards.
    bool showCurrent = IOLib.ShowCurrentValue;
    IOLib.ShowCurrentValue = true;
    for (;;) {
        uint8_t hotKey = 0;
        EditChar(AnswerColumn, row, answer, hotKey, exitCode);
        answer = Upper(answer);
        const auto& mouse = screen::Mouse;
        if (exitCode == ExitMouse) {
            // A click only fills the cell: the exit code stays ExitMouse, so the loop runs again
            // and the letter still has to be accepted. A click on another row empties the cell.
            if (mouse.LastMouseRow != row) answer = ' ';
            else if (mouse.LastMouseButtons == 1 && mouse.LastMouseCol == YesColumn) answer = 'Y';
            else if (mouse.LastMouseButtons == 1 && mouse.LastMouseCol == NoColumn) answer = 'N';
            screen::WaitMouseRelease();
        }
        if (exitCode == ExitEscape || exitCode == ExitHelp) {
            answer = entry;
            break;
        }
        if (exitCode == ExitAccept && (answer == 'Y' || answer == 'N')) break;
    }
    IOLib.ShowCurrentValue = showCurrent;
    screen::ShowMessage("");
}

}  // namespace

void DrawYesButton(uint8_t column, uint8_t row) { DrawButton(YesButton, column, row); }
void DrawNoButton(uint8_t column, uint8_t row) { DrawButton(NoButton, column, row); }

void ShowYesNoFocus(uint8_t column, uint8_t row, bool yes) {
    int x = column, y = row + 6;
    if (ColourScreen()) {
        // The hot letters keep their own colour, so only the rest of each word shows the focus:
        // the o of No at 15 + 3 = 18, the es of Yes from 3 + 3 = 6.
        screen::SetAttrAt(x + 18, y, yes ? Colours().AttrButton : Colours().AttrButtonSel, 1);
        screen::SetAttrAt(x + 6, y, yes ? Colours().AttrButtonSel : Colours().AttrButton, 2);
    } else if (yes) {
        MonoFocus(YesButton, NoButton, column, row);
    } else {
        MonoFocus(NoButton, YesButton, column, row);
    }
}

uint8_t PressButton(uint8_t column, uint8_t row, bool yes) {
    const Button& b = yes ? YesButton : NoButton;
    int left = column + b.Offset;
    ShowYesNoFocus(column, row, yes);
    if (ColourScreen()) {
        screen::SetAttrAt(left, row + 6, Colours().AttrError, 1);
        // The face moves one cell right, over its side shadow, and the shadow below is blanked;
        // DrawButton puts everything back after the release.
        screen::WriteAt(left + 1, row + 6, Colours().AttrButtonSel, b.Face);
        screen::WriteAt(left + 1, row + 7, Colours().AttrError, std::string(7, ' '));
    } else {
        screen::SetAttrAt(left + 1, row + 6, Colours().AttrDialog, 5);
    }
    screen::WaitMouseRelease();
    DrawButton(b, column, row);
    ShowYesNoFocus(column, row, yes);
    return yes ? 'Y' : 'N';
}

void AskYesNo(uint8_t column, uint8_t row, std::string_view line1, std::string_view line2, uint8_t& answer,
              uint8_t& exitCode) {
    // A button still held from an earlier click would otherwise be read as a click on the dialog.
    screen::WaitMouseRelease();
    exitCode = ExitHome;
    // Kept apart because each key read overwrites answer.
    uint8_t entry = answer;
    uint16_t status = 0;
    // Must precede all drawing of the dialog. The last row is capped at 25: a box at row 18 saves
    // 18 to 25.
    screen::SaveRows(row, uint8_t(row + 10 > 25 ? 25 : row + 10), status);
    if (status != 0) LineMode(line1, line2, entry, answer, exitCode);
    else DialogMode(column, row, line1, line2, entry, answer, exitCode);
}

}  // namespace kestryn::iolib
