/*
 * Draws the fatal error box, with the caller's message between a fixed title and fixed advice, and
 * returns once a key has been read. It only shows the error: ending the program is left to the
 * caller.
 */
#include <string>

#include "core/overlay_manager.h"
#include "iolib/input_loop.h"
#include "screen/boxes.h"
#include "screen/video.h"

namespace kestryn::core {

namespace {

constexpr char FatalTitle[] = "Fatal Error!";
struct FatalLine {
    int Row;
    const char* Text;
};
constexpr FatalLine FatalLines[] = {
    {12, "       The KESTRYN overlay manager has failed initialization."},
    {13, "  KESTRYN cannot run without the overlay manager."},
    {15, "       Refer to the \"Overlay Manager\" section in the KESTRYN"},
    {16, "  manual for help in resolving this error."},
};
constexpr char FatalPrompt[] = " <Press any key or left-click the mouse to terminate KESTRYN> ";
constexpr int TextColumn = 7, TextWidth = 68;

}  // namespace

void ShowFatalError(std::string_view message) {
    const uint8_t attr = screen::Palette.AttrError;
    // The message is cut to 80 characters here and to 68 when it is drawn, so a 75-character one
    // loses its last 7.
    std::string_view text = message.substr(0, 80);
    screen::DrawSingleBox(6, 7, 13, 70, attr, attr);
    screen::WriteAt(TextColumn, 8, attr, screen::CentreText(FatalTitle, TextWidth));
    screen::WriteAt(TextColumn, 10, attr, screen::CentreText(text.substr(0, TextWidth), TextWidth));
    for (const FatalLine& line : FatalLines) screen::WriteAt(TextColumn, line.Row, attr, line.Text);
    screen::WriteAt(10, 18, screen::Palette.AttrButton, FatalPrompt);
    // Whatever is pressed ends the wait, punctuation and function keys included.
    iolib::WaitForAnyKey();
}

}  // namespace kestryn::core
