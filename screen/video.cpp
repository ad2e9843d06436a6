/*
 * Draws on the console's cell grid through WriteAt and SetAttrAt, which turn a column and row into
 * a cell index and skip cells outside the grid. While either covers the mouse pointer, a guard
 * hides it. InitVideo chooses the palette and segment from the kind of display and sets the row
 * numbers and start directory. The remaining helpers build texts, classify characters and pass
 * requests to the console.
 */
#include "screen/video.h"

#include "platform/console.h"
#include "screen/drives.h"
#include "screen/mouse.h"

namespace kestryn::screen {

// Values match the fields of PaletteSet by position, so a field added or moved there must change
// in both sets.
const PaletteSet ColourPalette = {
    0x1E, 0x9E, 0x1F, 0x70, 0x7F, 0x07, 0x0F, 0xF0, 0x1C, 0x4E, 0x1E,
    0x1F, 0x70, 0x1C, 0x3F, 0x3E, 0x3F, 0x08, 0x2E, 0x2F, 0x20,
};

const PaletteSet MonochromePalette = {
    0x07, 0x87, 0x0F, 0x70, 0x0F, 0x07, 0x0F, 0xF0, 0x0F, 0x70, 0x07,
    0x0F, 0x70, 0x0F, 0x70, 0x70, 0x0F, 0x00, 0x0F, 0x70, 0x07,
};

PaletteSet Palette = ColourPalette;
VideoState Video;

namespace {

constexpr int MaxWrite = 80;
constexpr int ScreenCells = platform::ScreenCols * platform::ScreenRows;
constexpr int BeepFrequency = 1750;
constexpr int BeepMilliseconds = 150;

// Hides the mouse cursor while a write covers its cell, and shows it again afterwards.
class MouseGuard {
public:
    MouseGuard(int column, int row, int count) {
        if (!Mouse.MousePresent || count <= 0) return;
        int16_t mouseCol = 0, mouseRow = 0;
        uint8_t buttons = 0;
        // mouseCol is 0 on entry, so ReadMouse does not record this reading; otherwise drawing
        // would replace the last click.
        ReadMouse(mouseCol, mouseRow, buttons);
        if (mouseRow == row && mouseCol >= column && mouseCol <= column + count - 1) {
            HideMouse();
            Hid = true;
        }
    }
    ~MouseGuard() {
        // Shows only what this guard hid, which keeps the hide depth balanced. A copied guard
        // would show twice, hence the deleted copies.
        if (Hid) ShowMouse();
    }
    MouseGuard(const MouseGuard&) = delete;
    MouseGuard& operator=(const MouseGuard&) = delete;

private:
    bool Hid = false;
};

// Runs from 0 at (1, 1) to 1999 at (80, 25); column 81 of a row is the first cell of the next.
int CellIndex(int column, int row) { return (row - 1) * platform::ScreenCols + (column - 1); }

bool OnScreen(int cell) { return cell >= 0 && cell < ScreenCells; }

}  // namespace

void ResetVideoState() {
    Palette = ColourPalette;
    Video = VideoState{};
}

void DetectVideo() {
    bool monochrome = platform::TheConsole().IsMonochrome();
    Video.VideoSegment = monochrome ? MonochromeSegment : ColourSegment;
    Palette = monochrome ? MonochromePalette : ColourPalette;
    Video.SnowCheck = Video.VideoSegment == ColourSegment;
}

void InitVideo() {
    DetectVideo();
    Video.StatusRow = 1;
    Video.ErrorRow = 25;
    Video.MessageRow = 25;
    // A path longer than StartDirectoryMax is stored as "./".
    Video.StartDirectory = CurrentDirectoryPath(StartDirectoryMax);
}

void WriteAt(int column, int row, uint8_t attribute, std::string_view text) {
    if (int(text.size()) > MaxWrite) text = text.substr(0, MaxWrite);
    // Row 0 needs its own test, because a column past 80 there would land on row 1: (81, 0) has
    // index 0.
    if (row == 0) return;
    MouseGuard guard(column, row, int(text.size()));
    auto& cells = platform::Video().Cells;
    int cell = CellIndex(column, row);
    for (char ch : text) {
        // Off-screen cells are skipped but still counted, so a text starting at column 0 of row 1
        // loses only its first character.
        if (OnScreen(cell)) cells[cell] = {static_cast<uint8_t>(ch), attribute};
        ++cell;
    }
}

void SetAttrAt(int column, int row, uint8_t attribute, int count) {
    MouseGuard guard(column, row, count);
    auto& cells = platform::Video().Cells;
    int first = CellIndex(column, row);
    for (int cell = first; cell < first + count; ++cell)
        if (OnScreen(cell)) cells[cell].Attr = attribute;
}

std::string RepeatChar(uint8_t character, int count) {
    // A negative count turned into size_t would ask for an enormous string, so it becomes 0 first.
    return std::string(count > 0 ? size_t(count) : 0, static_cast<char>(character));
}

std::string CentreText(std::string_view text, int width) {
    // A text of 75 in a width of 80 gets 2 spaces on the left and 3 on the right.
    int surplus = width - int(text.size());
    if (surplus <= 0) return std::string(text);
    std::string result(size_t(surplus / 2), ' ');
    result += text;
    result.append(size_t(surplus - surplus / 2), ' ');
    return result;
}

void HideCursor() {
    auto& grid = platform::Video();
    grid.CursorCol = 1;
    // The cursor is hidden by parking it on row 26, below the grid.
    grid.CursorRow = platform::ScreenRows + 1;
}

void SetBorderColour(uint8_t colour) { platform::Video().BorderColour = colour; }

void Beep() { platform::TheConsole().Tone(BeepFrequency, BeepMilliseconds); }

bool IsUpperLetter(uint8_t character) { return character >= 'A' && character <= 'Z'; }

bool IsDigit(uint8_t character) { return character >= '0' && character <= '9'; }

bool IsLetterOrDigit(uint8_t character) {
    // Only a to z are folded, so character codes above 127 count as neither letters nor digits.
    uint8_t upper = (character >= 'a' && character <= 'z') ? uint8_t(character - 'a' + 'A') : character;
    return IsUpperLetter(upper) || IsDigit(character);
}

void UpperCaseText(std::string& text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

}  // namespace kestryn::screen
