// Input library check: a small form in a real terminal with a real-number field (row 5) and a
// text field (row 7), moved between with Tab, arrows, Enter and clicks, plus the Yes/No prompt on
// Esc. Each input's outcome is written on rows 20-23 so that the end-to-end tests can read it.
// Answering Yes to "Quit the check?" ends it with one line on standard output.
#include <cstdio>
#include <string>

#include "base/real6.h"
#include "iolib/field_editors.h"
#include "iolib/help_window.h"
#include "iolib/library_state.h"
#include "iolib/yes_no.h"
#include "platform/terminal_console.h"
#include "screen/conversions.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"

using namespace kestryn;
using iolib::IOLib;

namespace {

constexpr int FieldCol = 10, RealRow = 5, TextRow = 7;

void Line(int row, const std::string& text) {
    std::string s = text;
    s.resize(80, ' ');
    screen::WriteAt(1, row, screen::Palette.AttrNormal, s);
}

std::string Code(uint8_t c) { return c >= 32 && c < 127 ? std::string(1, char(c)) : std::to_string(c); }

// The help texts of the check: the topic's number in the window.
void CheckHelpText(uint8_t topic) {
    screen::WriteAt(8, 9, screen::Palette.AttrHelpHigh, "Help topic " + std::to_string(topic));
}

void DrawForm() {
    for (int row = 2; row <= 25; ++row) Line(row, "");
    screen::WriteAt(2, RealRow, screen::Palette.AttrNormal, "Real:");
    screen::WriteAt(2, TextRow, screen::Palette.AttrNormal, "Text:");
    Line(19, "Tab/arrows move, Alt+key hot keys, Esc asks to quit");
}

// The field a click on this row lands in, or -1.
int FieldOfRow(int row) { return row == RealRow ? 0 : row == TextRow ? 1 : -1; }

}  // namespace

int main() {
    std::string message;
    if (!platform::StartTerminalConsole(message)) {
        std::fprintf(stderr, "iolib_check: %s\n", message.c_str());
        return 2;
    }
    screen::InitMouse();
    screen::InitVideo();
    screen::InitScreenSave();
    iolib::InitInputLibrary();
    if (screen::Video.VideoSegment == screen::ColourSegment) {   // the main form's colours
        screen::Palette.AttrNormal = 0x1F;
        screen::Palette.AttrStatusBack = 0x78;
        screen::Palette.AttrStatusText = 0x7F;
        screen::Palette.AttrStatusOn = 0x30;
        screen::Palette.AttrStatusKey = 0x74;
    }
    iolib::SetHelpTextRoutine(CheckHelpText);
    screen::ShowMouse();
    DrawForm();

    calc::Real6 real{};
    uint8_t decimals = 0;
    iolib::FieldText text;
    int field = 0, inputs = 0;
    IOLib.ShowCurrentValue = true;
    for (;;) {
        uint8_t hot = iolib::HotKeyRequest, exit = 0;
        if (field == 0) {
            iolib::EditReal(FieldCol, RealRow, real, 12, decimals, hot, exit);
            Line(20, "Real: " + screen::RealToText(real, 1, decimals) + " dec " + std::to_string(decimals) +
                         " exit " + std::to_string(exit));
        } else {
            iolib::EditText(FieldCol, TextRow, text, 20, hot, exit);
            Line(21, "Text: [" + text.Str() + "] exit " + std::to_string(exit));
        }
        Line(22, "Last: exit " + std::to_string(exit) + " hot " + (hot ? Code(hot) : "none") + " inputs " +
                     std::to_string(++inputs));
        if (exit == iolib::ExitMouse) {
            int clicked = FieldOfRow(screen::Mouse.LastMouseRow);
            if (clicked >= 0) field = clicked;
        } else if (exit == iolib::ExitEscape) {
            uint8_t answer = 'N', yesNoExit = 0;
            iolib::AskYesNo(27, 9, "Quit the check?", "", answer, yesNoExit);
            Line(23, "YesNo: " + Code(answer) + " exit " + std::to_string(yesNoExit));
            if (answer == 'Y' && yesNoExit == iolib::ExitAccept) break;
        } else if (exit == iolib::ExitUp || exit == iolib::ExitBackTab || exit == iolib::ExitLeft) {
            field = 1 - field;
        } else if (exit != iolib::ExitAccept || hot == 0) {
            field = 1 - field;
        }
    }
    screen::HideMouse();
    platform::RestoreTerminal();
    std::printf("iolib check done: %d inputs\n", inputs);
    return 0;
}
