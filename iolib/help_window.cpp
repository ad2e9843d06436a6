#include "iolib/help_window.h"

#include <string>

#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

constexpr const char* NoMemoryText = "Not enough RAM available for HELP screen, press ESC to continue.";
constexpr const char* F1Prompt = "Press F1 again to see help on Line Edit Commands!";

constexpr int Left = 6, Right = 75, Top = 7, Bottom = 23;
constexpr int PromptColumn = 16, PromptWidth = 49;
constexpr int F1ClickFirst = 22, F1ClickLast = 23, F1FlashColumn = 21, F1FlashWidth = 4;
constexpr int CloseFirst = 8, CloseLast = 10;

HelpTextRoutine HelpText = nullptr;

const screen::PaletteSet& Colours() { return screen::Palette; }

std::string Chars(int count, uint8_t ch) { return std::string(size_t(count), char(ch)); }
std::string One(uint8_t ch) { return Chars(1, ch); }

void PutHelp(int column, int row, const std::string& s) { screen::WriteAt(column, row, Colours().AttrHelp, s); }

// The window leads on to the line-edit help only from an input that edits a field: from a menu,
// a list or a table there is nothing to edit, and no prompt says otherwise.
struct HelpSession {
    bool FromField = false;
};
HelpSession Session;

bool EditsAField(uint8_t mode) {
    return mode == ModeWord || mode == ModeInteger || mode == ModeReal || mode == ModeChar || mode == ModeText;
}

bool PromptShown(uint8_t topic) { return Session.FromField && topic != HelpTopicLineEdit && topic != HelpTopicChord; }

void DrawBottomMessage(uint8_t topic) {
    PutHelp(PromptColumn, Bottom, PromptShown(topic) ? std::string(F1Prompt) : Chars(PromptWidth, 205));
}

void BlankTextArea() {
    for (int row = Top + 1; row < Bottom; ++row)
        screen::WriteAt(Left + 1, row, Colours().AttrHelpHigh, Chars(Right - Left - 1, ' '));
}

void ShowTopic(uint8_t topic) {
    BlankTextArea();
    if (HelpText) HelpText(topic);
}

// Cells flash in AttrSelect while the button that clicked them is held.
void Flash(int column, int row, int count) {
    screen::SetAttrAt(column, row, Colours().AttrSelect, uint8_t(count));
    screen::WaitMouseRelease();
    screen::SetAttrAt(column, row, Colours().AttrHelp, uint8_t(count));
}

// A left click on the window: the F1 of the prompt acts as F1 (on every topic but the line-edit
// help, from a field; where no prompt is shown the F1 it gives is then ignored), the close mark
// as Esc.
void WindowClick(uint8_t topic, uint8_t& exitCode) {
    int col = screen::Mouse.LastMouseCol, row = screen::Mouse.LastMouseRow;
    if (row == Bottom && col >= F1ClickFirst && col <= F1ClickLast && Session.FromField &&
        topic != HelpTopicLineEdit) {
        exitCode = ExitHelp;
        Flash(F1FlashColumn, Bottom, F1FlashWidth);
    } else if (row == Top && col >= CloseFirst && col <= CloseLast) {
        exitCode = ExitEscape;
        Flash(CloseFirst, Top, CloseLast - CloseFirst + 1);
    }
}

void RunHelpWindow(uint8_t topic) {
    DrawHelpWindow();
    ShowTopic(topic);
    uint8_t exitCode = ExitNone;
    do {
        DrawBottomMessage(topic);
        uint8_t key = 0, hotKey = 0;
        ReadMenuKey(key, hotKey, exitCode);
        if (exitCode == ExitMouse && screen::Mouse.LastMouseButtons == 1) WindowClick(topic, exitCode);
        if (exitCode == ExitHelp && PromptShown(topic)) {
            topic = HelpTopicLineEdit;
            ShowTopic(topic);
        }
        // Esc closes the window from every page, the line-edit page it led to included: one key
        // takes the user back to what was open before.
    } while (exitCode != ExitEscape);
}

}  // namespace

void DrawHelpWindow() {
    PutHelp(Left, Top, One(201) + One(205) + "[" + One(254) + "]" + Chars(64, 205) + One(187));
    for (int row = Top + 1; row < Bottom; ++row) {
        uint8_t leftMark = 186, rightMark = 176;
        static const uint8_t upper[] = {208, 'H', 210}, lower[] = {208, 'E', 210};
        if (row <= Top + 3) leftMark = upper[row - Top - 1];
        if (row >= Bottom - 3) leftMark = lower[row - (Bottom - 3)];
        if (row == Top + 1) rightMark = 30;
        if (row == Top + 2) rightMark = 8;
        if (row == Bottom - 1) rightMark = 31;
        PutHelp(Left, row, One(leftMark));
        PutHelp(Right, row, One(rightMark));
        screen::SetAttrAt(Right + 1, row, Colours().AttrShadow, 2);
    }
    BlankTextArea();
    PutHelp(Left, Bottom, One(200) + Chars(Right - Left - 1, 205) + One(188));
    screen::SetAttrAt(Right + 1, Bottom, Colours().AttrShadow, 2);
    screen::SetAttrAt(Left + 2, Bottom + 1, Colours().AttrShadow, uint8_t(Right - Left + 1));
}

void SetHelpTextRoutine(HelpTextRoutine routine) { HelpText = routine; }

void ShowHelp(uint8_t topic) {
    uint8_t editMode = IOLib.EditMode;
    bool hotKeys = IOLib.HotKeysEnabled;
    const HelpSession outer = Session;   // the window opened from inside another one
    Session.FromField = EditsAField(editMode);
    uint16_t status = 0;
    screen::SaveRows(2, 24, status);
    if (status != 0) {
        screen::ShowError(NoMemoryText);
        WaitForEscape();
        screen::ShowMessage("");
    } else {
        RunHelpWindow(topic);
        screen::RestoreScreen();
    }
    IOLib.EditMode = editMode;
    IOLib.HotKeysEnabled = hotKeys;
    Session = outer;
}

}  // namespace kestryn::iolib
