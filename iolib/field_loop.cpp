#include "iolib/field_loop.h"

#include <string>

#include "iolib/edit_commands.h"
#include "iolib/field_cursor.h"
#include "iolib/input_loop.h"
#include "screen/message_lines.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

// Offers the first character typed into the field to the rule as if the field were empty; when
// the rule refuses it, the field keeps its text and its cursor.
bool TypeReplacing(FieldEdit& edit, uint8_t column, uint8_t row, TypingRule rule) {
    const FieldEdit kept = edit;
    const FieldText keptText = *edit.Text;
    edit.Text->Set("");
    edit.Position = 1;
    edit.PointFlag = false;
    edit.PointPosition = 0;
    WriteField(column, row, "", edit.Width);
    PlaceCursor(column, row);
    if (rule(edit, edit.Key)) return true;
    *edit.Text = keptText;
    const std::string_view refusal = edit.Refusal;   // the rule's word for the key it refused
    edit = kept;
    edit.Refusal = refusal;
    WriteField(column, row, edit.Text->Str(), edit.Width);
    PlaceCursor(uint8_t(column + edit.Position - 1), row);
    return false;
}

}  // namespace

void RunFieldPass(FieldEdit& edit, uint8_t column, uint8_t row, uint8_t& hotKey, uint8_t& exitCode, TypingRule rule) {
    StartField(column, row, edit.Position, edit.Key, *edit.Text, edit.Width, exitCode);
    // With TypingReplaces the value goes when a character is typed before any other key or click.
    bool replaceOnTyping = IOLib.TypingReplaces;
    do {
        const uint8_t position = edit.Position;
        if (PollInput(edit.Position, edit.PointPosition, *edit.Text, edit.Width, edit.Key, hotKey, exitCode,
                      edit.PointFlag)) {
            if (!InCommandKeySet(edit.Key)) {
                const bool taken = replaceOnTyping ? TypeReplacing(edit, column, row, rule) : rule(edit, edit.Key);
                if (!taken && !edit.Refusal.empty()) {
                    screen::ShowError(edit.Refusal);
                    IOLib.KeyRefused = true;
                }
                // A refused character is no typing: the next one still replaces the value.
                if (!taken) continue;
            }
            replaceOnTyping = false;
        } else if (edit.Position != position) {
            replaceOnTyping = false;   // a click placed the cursor: the user edits where it stands
        }
    } while (edit.Key != 13);
}

bool TypeChar(FieldEdit& edit, uint8_t ch) {
    if (!IOLib.InsertMode) {
        OverwriteChar(edit.Position, ch, *edit.Text, edit.Width);
    } else if (edit.Text->Length < edit.Width) {
        InsertChar(edit.Position, ch, *edit.Text, edit.Width);
    }
    return true;
}

uint8_t FieldWidth(uint8_t width) { return width < 1 ? 1 : width > 80 ? 80 : width; }

void WriteField(uint8_t column, uint8_t row, std::string_view text, uint8_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    screen::WriteAt(column, row, screen::Palette.AttrNormal, s);
}

}  // namespace kestryn::iolib
