#pragma once
// The text screen: the palette every part draws with, the video state, and the primitive output
// operations on the 80 x 25 cell grid. Columns and rows count from 1; the column comes first.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestryn::screen {

// The named colour attributes (PC text attribute bytes), filled by DetectVideo.
struct PaletteSet {
    uint8_t AttrNormal;
    uint8_t AttrNormalBlink;
    uint8_t AttrBright;
    uint8_t AttrDialog;
    uint8_t AttrDialogMark;
    uint8_t AttrSelect;
    uint8_t AttrSelectMark;
    uint8_t AttrAlert;
    uint8_t AttrHotKey;
    uint8_t AttrError;
    uint8_t AttrStatusBack;
    uint8_t AttrStatusText;
    uint8_t AttrStatusOn;
    uint8_t AttrStatusKey;
    uint8_t AttrHelp;
    uint8_t AttrHelpHigh;
    uint8_t AttrHelpBright;
    uint8_t AttrShadow;
    uint8_t AttrButtonKey;
    uint8_t AttrButtonSel;
    uint8_t AttrButton;
};

// The two sets DetectVideo chooses between.
extern const PaletteSet ColourPalette;
extern const PaletteSet MonochromePalette;

extern PaletteSet Palette;

constexpr uint16_t ColourSegment = 0xB800;
constexpr uint16_t MonochromeSegment = 0xB000;
constexpr int StartDirectoryMax = 80;

struct VideoState {
    uint16_t VideoSegment = ColourSegment;
    bool SnowCheck = true;          // kept for its meaning; a terminal has no retrace to wait for
    uint8_t StatusRow = 1;
    uint8_t ErrorRow = 25;
    uint8_t MessageRow = 25;
    std::string StartDirectory;     // start-up working directory, always ending in "/"
};

extern VideoState Video;

// Puts the video state and the palette back to their values before start-up (for tests).
void ResetVideoState();

void InitVideo();
void DetectVideo();

// Writes at most 80 characters from (column, row), continuing on the next row past column 80;
// row 0 writes nothing. Every byte is stored as a character.
void WriteAt(int column, int row, uint8_t attribute, std::string_view text);
// Recolours count cells from (column, row), leaving their characters.
void SetAttrAt(int column, int row, uint8_t attribute, int count);

std::string RepeatChar(uint8_t character, int count);
// The text padded with spaces to width; an odd surplus goes to the right.
std::string CentreText(std::string_view text, int width);

void HideCursor();
void SetBorderColour(uint8_t colour);
void Beep();

bool IsUpperLetter(uint8_t character);
bool IsDigit(uint8_t character);
bool IsLetterOrDigit(uint8_t character);
void UpperCaseText(std::string& text);

}  // namespace kestryn::screen
