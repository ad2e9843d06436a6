/*
 * Draws prompts and errors as full-width centred rows, so that the padding wipes out whatever the
 * row held before.
 */
#include "screen/message_lines.h"

#include "screen/video.h"

namespace kestryn::screen {

namespace {

constexpr int LineWidth = 80;

// Clipping comes before centring, because CentreText returns a text wider than the row unchanged.
std::string_view Clip(std::string_view text) { return text.substr(0, LineWidth); }

}  // namespace

void ShowMessage(std::string_view text) {
    text = Clip(text);
    if (text.empty())
        WriteAt(1, Video.MessageRow, Palette.AttrNormal, RepeatChar(' ', LineWidth));
    else
        WriteAt(1, Video.MessageRow, Palette.AttrDialog, CentreText(text, LineWidth));
}

void ShowError(std::string_view text) {
    WriteAt(1, Video.ErrorRow, Palette.AttrError, CentreText(Clip(text), LineWidth));
    Beep();
}

}  // namespace kestryn::screen
