/*
 * Draws the status row and turns clicks on it into the keys its items name. The drawing routines
 * write at fixed columns of the row given by Video.StatusRow and share HelpLineShown, InsertMode
 * and LastLockFlags in IOLib. BeginField uses HelpLineShown to choose between redrawing the items
 * and blanking the whole row first. HelpLineClick hands back the key and exit code that the
 * matching keystroke would give.
 */
#include "iolib/status_row.h"

#include <string>

#include "iolib/field_cursor.h"
#include "iolib/library_state.h"
#include "platform/console.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

uint8_t Row() { return screen::Video.StatusRow; }
const screen::PaletteSet& Colours() { return screen::Palette; }

void Put(int column, uint8_t attr, std::string_view text) { screen::WriteAt(column, Row(), attr, text); }
void Spaces(int column, int count) { Put(column, Colours().AttrStatusBack, std::string(size_t(count), ' ')); }
void Lit(int column, std::string_view text) { Put(column, Colours().AttrStatusOn, text); }

// A labelled key of the help line: the key name, then its "=..." text.
struct HelpItem {
    int Column;
    const char* Key;
    const char* Text;
};
// HelpLineClick repeats these positions as click ranges: the 8 cells of F10=Menu from column 13
// give 13 to 20. A moved item needs both changed.
constexpr HelpItem HelpF1{1, "F1", "=HELP"};
constexpr HelpItem HelpF10{13, "F10", "=Menu"};
constexpr HelpItem HelpEsc{53, "ESC", "=QUIT"};

int Width(const HelpItem& item) { return int(std::string_view(item.Key).size() + std::string_view(item.Text).size()); }

void DrawItem(const HelpItem& item) {
    Put(item.Column, Colours().AttrStatusKey, item.Key);
    Put(item.Column + int(std::string_view(item.Key).size()), Colours().AttrStatusText, item.Text);
}

// A click on a labelled key: lit while the button is held, then as the key itself.
void PressItem(const HelpItem& item, uint8_t exitCodeOfKey, uint8_t& key, uint8_t& exitCode) {
    screen::SetAttrAt(item.Column, Row(), Colours().AttrStatusOn, uint8_t(Width(item)));
    key = 13;
    exitCode = exitCodeOfKey;
    screen::WaitMouseRelease();
    int keyLength = int(std::string_view(item.Key).size());
    screen::SetAttrAt(item.Column, Row(), Colours().AttrStatusKey, uint8_t(keyLength));
    // The 5 is the length of =HELP, =Menu and =QUIT; an item with a longer text would stay partly
    // lit.
    screen::SetAttrAt(item.Column + keyLength, Row(), Colours().AttrStatusText, 5);
}

// Every branch writes all 17 cells from 64 to 80, so no earlier indicator is left behind: for CAPS
// alone, 6 lit cells and 11 blanks.
void DrawLockIndicators(uint8_t flags) {
    bool caps = flags & platform::CapsLockBit, num = flags & platform::NumLockBit,
         scroll = flags & platform::ScrollLockBit;
    if (caps && num && scroll) {
        Lit(64, " CAPS NUM SCROLL ");
    } else if (caps && num) {
        Lit(64, " CAPS NUM ");
        Spaces(74, 7);
    } else if (caps && scroll) {
        Lit(64, " CAPS ");
        Spaces(70, 3);
        Lit(73, " SCROLL ");
    } else if (caps) {
        Lit(64, " CAPS ");
        Spaces(70, 11);
    } else if (num && scroll) {
        Spaces(64, 5);
        Lit(69, " NUM SCROLL ");
    } else if (num) {
        Spaces(64, 5);
        Lit(69, " NUM ");
        Spaces(74, 7);
    } else if (scroll) {
        Spaces(64, 9);
        Lit(73, " SCROLL ");
    } else {
        Spaces(64, 17);
    }
}

}  // namespace

void RefreshLockIndicators(bool force) {
    // With flags of 0 the test below still returns without drawing, so force relies on the row
    // having been blanked, as DrawStatusRow does.
    if (force) IOLib.LastLockFlags = 0;
    uint8_t flags = platform::TheConsole().ShiftFlags();
    if (flags == IOLib.LastLockFlags) return;
    // The whole flag byte is kept, so a Shift press also causes a redraw, with the same
    // indicators.
    IOLib.LastLockFlags = flags;
    DrawLockIndicators(flags);
}

void DrawHelpLine(bool insert) {
    DrawItem(HelpF1);
    DrawItem(HelpF10);
    Put(33, insert ? Colours().AttrStatusOn : Colours().AttrStatusBack, "INSERT");
    Put(39, Colours().AttrStatusText, "/");
    Put(40, insert ? Colours().AttrStatusBack : Colours().AttrStatusOn, "OVERWRITE");
    DrawItem(HelpEsc);
    IOLib.HelpLineShown = true;
}

void DrawStatusRow() {
    screen::HideCursor();
    Spaces(1, 80);
    DrawHelpLine(IOLib.InsertMode);
    RefreshLockIndicators(true);
}

void DrawHelpLineOrStatusRow() {
    if (IOLib.HelpLineShown) DrawHelpLine(IOLib.InsertMode);
    else DrawStatusRow();
}

void ToggleInsertMode() {
    IOLib.InsertMode = !IOLib.InsertMode;
    DrawHelpLine(IOLib.InsertMode);
}

void BeginField(uint8_t column, uint8_t row, uint8_t /*width*/, uint8_t hotKeyRequest) {
    if (IOLib.HelpLineShown) {
        DrawHelpLine(IOLib.InsertMode);
        RefreshLockIndicators(false);
    } else {
        DrawStatusRow();
    }
    // Comes after the drawing because DrawStatusRow hides the cursor.
    PlaceCursor(column, row);
    SetHotKeyRequest(hotKeyRequest);
}

void HelpLineClick(uint8_t column, uint8_t& key, uint8_t& exitCode) {
    if (column >= 1 && column <= 7) {
        PressItem(HelpF1, ExitHelp, key, exitCode);
    } else if (column >= 13 && column <= 20) {
        PressItem(HelpF10, ExitF10, key, exitCode);
    } else if (column >= 33 && column <= 38) {
        key = 22;
        // Set to the opposite first, so the toggle ends in insert mode whatever the mode was, and
        // redraws the line.
        IOLib.InsertMode = false;
        ToggleInsertMode();
    } else if (column >= 40 && column <= 48) {
        key = 22;
        IOLib.InsertMode = true;
        ToggleInsertMode();
    } else if (column >= 53 && column <= 60) {
        PressItem(HelpEsc, ExitEscape, key, exitCode);
    }
}

void ShowPrefixIndicator(const char* indicator) { Put(9, Colours().AttrAlert, indicator); }

// Blanks three cells, so an indicator may be at most three characters long.
void ClearPrefixIndicator() { Spaces(9, 3); }

}  // namespace kestryn::iolib
