#include "settings/date_format.h"

#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "loan/form_layout.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/dialog_area.h"
#include "settings/settings_entry.h"


namespace kestryn::settings {

namespace {

constexpr int BoxHeight = 5;
constexpr int BoxWidth = 16;
constexpr int BarWidth = 14;
constexpr int Choices = 3;
constexpr uint8_t ExitIgnored = iolib::ExitClickOutside;   // 25: nothing to do
constexpr uint8_t ExitClose = iolib::ExitEscape;
constexpr uint8_t ExitTake = iolib::ExitAccept;

constexpr char SelectText[] = "Select date format.";
constexpr const char* ChoiceTexts[Choices] = {"1) MM/DD/YY", "2) DD-Mon-YY", "3) DD.MM.YY"};

void Highlight(int c, int r, int choice) {
    const screen::PaletteSet& p = screen::Palette;
    for (int k = 1; k <= Choices; ++k) {
        const bool selected = k == choice;
        screen::SetAttrAt(c + 1, r + k, selected ? p.AttrSelect : p.AttrDialog, BarWidth);
        screen::SetAttrAt(c + 2, r + k, selected ? p.AttrSelectMark : p.AttrDialogMark, 1);
    }
}

void DrawList(int c, int r) {
    const uint8_t attr = screen::Palette.AttrDialog;
    screen::DrawSingleBox(c, r, BoxHeight, BoxWidth, attr, attr);
    for (int k = 1; k <= Choices; ++k) screen::WriteAt(c + 2, r + k, attr, ChoiceTexts[k - 1]);
}

// Commands other than the moves, Enter, Escape, F1 and clicks are ignored; so is a typed character
// (a digit is taken afterwards).
void FilterExitCode(uint8_t key, uint8_t& exitCode) {
    const bool handled = exitCode <= iolib::ExitEscape || exitCode == iolib::ExitHelp || exitCode == iolib::ExitMouse;
    if (key == 13 && !handled) exitCode = ExitIgnored;
    if (exitCode == iolib::ExitAccept && key != 13) exitCode = ExitIgnored;
}

// A left click: on a choice it marks it (a second click on the marked choice takes it); on a menu
// title it takes the marked choice; outside the list it closes the list.
void ActOnClick(int c, int r, int startChoice, int& choice, uint8_t& key, uint8_t& exitCode) {
    const int row = screen::Mouse.LastMouseRow, col = screen::Mouse.LastMouseCol;
    const bool besideList = col <= c - 1 || col >= c + BoxWidth;
    if (row >= r + 1 && row <= r + Choices) {
        const int k = row - r;
        if (col >= c + 1 && col <= c + BarWidth) {
            choice = k;
            if (k == startChoice) key = uint8_t('0' + k);
        } else {
            exitCode = besideList ? ExitClose : ExitIgnored;
        }
    } else if (row == loan::MenuBarRow) {
        exitCode = loan::MenuTitleAt(col) ? ExitTake : ExitIgnored;
    } else if (row >= r && row <= r + BoxHeight - 1) {
        exitCode = besideList ? ExitClose : ExitIgnored;
    } else {
        exitCode = iolib::ExitEscape;
    }
}

void ActOnExit(uint8_t exitCode, int& choice, uint16_t& format, ShowHintRoutine showHint) {
    switch (exitCode) {
        case iolib::ExitDown: case iolib::ExitRight: choice = choice % Choices + 1; break;
        case iolib::ExitUp: case iolib::ExitLeft: choice = (choice + Choices - 2) % Choices + 1; break;
        case iolib::ExitPageUp: case iolib::ExitHome: choice = 1; break;
        case iolib::ExitPageDown: case iolib::ExitEnd: choice = Choices; break;
        case iolib::ExitAccept: format = uint16_t(choice); break;
        case iolib::ExitHelp: showHint(DateFormatHint); break;
        default: break;
    }
}

}  // namespace

void SelectDateFormat(uint8_t column, uint8_t row, uint16_t& format, ShowHintRoutine showHint) {
    const uint16_t entryFormat = format;
    const int c = column, r = row;
    if (!SaveDialogRows(row, uint8_t(row + BoxHeight))) return;
    screen::ShowMessage(SelectText);
    int choice = format >= 1 && format <= Choices ? format : 1;
    DrawList(c, r);
    uint8_t hotKey = 0;   // hot keys stay off
    uint8_t exitCode = iolib::ExitNone;
    do {
        const int startChoice = choice;
        Highlight(c, r, choice);
        screen::WaitMouseRelease();
        uint8_t key = 0;
        iolib::ReadMenuKey(key, hotKey, exitCode);
        FilterExitCode(key, exitCode);
        if (exitCode == iolib::ExitMouse && screen::Mouse.LastMouseButtons == screen::LeftButtonState) {
            ActOnClick(c, r, startChoice, choice, key, exitCode);
        }
        if (key >= '1' && key <= '3') {
            choice = key - '0';
            Highlight(c, r, choice);
            exitCode = iolib::ExitAccept;
        }
        ActOnExit(exitCode, choice, format, showHint);
    } while (exitCode != iolib::ExitAccept && exitCode != iolib::ExitEscape);
    screen::RestoreScreen();
    if (exitCode != iolib::ExitAccept) format = entryFormat;
}

}  // namespace kestryn::settings
