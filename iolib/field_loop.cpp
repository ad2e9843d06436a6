#include "iolib/field_loop.h"

#include <string>

#include "iolib/edit_commands.h"
#include "iolib/input_loop.h"
#include "screen/video.h"

namespace kestryn::iolib {

void RunFieldPass(FieldEdit& edit, uint8_t column, uint8_t row, uint8_t& hotKey, uint8_t& exitCode, TypingRule rule) {
    StartField(column, row, edit.Position, edit.Key, *edit.Text, edit.Width, exitCode);
    do {
        if (PollInput(edit.Position, edit.PointPosition, *edit.Text, edit.Width, edit.Key, hotKey, exitCode,
                      edit.PointFlag) &&
            !InCommandKeySet(edit.Key))
            rule(edit, edit.Key);
    } while (edit.Key != 13);
}

void TypeChar(FieldEdit& edit, uint8_t ch) {
    if (!IOLib.InsertMode) {
        OverwriteChar(edit.Position, ch, *edit.Text, edit.Width);
    } else if (edit.Text->Length < edit.Width) {
        InsertChar(edit.Position, ch, *edit.Text, edit.Width);
    }
}

uint8_t FieldWidth(uint8_t width) { return width < 1 ? 1 : width > 80 ? 80 : width; }

void WriteField(uint8_t column, uint8_t row, std::string_view text, uint8_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    screen::WriteAt(column, row, screen::Palette.AttrNormal, s);
}

}  // namespace kestryn::iolib
