#include "screens/text_field_dialog.h"

#include "iolib/field_editors.h"
#include "iolib/help_window.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/dialog_fields.h"
#include "screens/no_room.h"

namespace kestryn::screens {

namespace {

// The layout's fields over the texts.
std::vector<DialogField> FieldsOver(const TextDialogLayout& l, std::vector<std::string>& texts) {
    std::vector<DialogField> fields;
    for (size_t i = 0; i < l.Fields.size(); ++i) {
        const TextDialogField& f = l.Fields[i];
        fields.push_back({f.Row, uint8_t(l.LabelColumn), uint8_t(l.ValueColumn), uint8_t(l.ValueWidth), f.HotKey,
                          f.Label, f.Prompt, &texts[i]});
    }
    return fields;
}

// The lines, each too long for the width broken where a blank stands before it.
std::vector<std::string> WrappedLines(const std::vector<std::string>& lines, size_t width) {
    std::vector<std::string> wrapped;
    for (std::string line : lines) {
        while (line.size() > width) {
            const size_t blank = line.rfind(' ', width);
            const size_t cut = blank == std::string::npos || blank == 0 ? width : blank;
            wrapped.push_back(line.substr(0, cut));
            line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
        }
        wrapped.push_back(line);
    }
    return wrapped;
}

void DrawDialog(const TextDialogLayout& l, const std::vector<DialogField>& fields, int current,
                const std::vector<std::string>& texts, const TextDialogCalls& calls) {
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(l.Box.Column, l.Box.Row, l.Box.Height, l.Box.Width, palette.AttrDialog, palette.AttrDialog);
    screen::WriteAt(l.Box.Column + (l.Box.Width - int(std::string_view(l.Title).size())) / 2, l.Box.Row,
                    palette.AttrDialog, l.Title);
    for (size_t i = 0; i < fields.size(); ++i) DrawDialogField(fields[i], int(i) == current);
    const size_t width = size_t(l.Box.Width - 4);
    const std::vector<std::string> lines = WrappedLines(calls.Figures(texts), width);
    for (int r = 0; r < l.FiguresRows; ++r) {
        std::string line = size_t(r) < lines.size() ? lines[size_t(r)] : "";
        line.resize(width, ' ');
        screen::WriteAt(l.LabelColumn, l.FiguresRow + r, palette.AttrDialog, line);
    }
    screen::WriteAt(l.LabelColumn, l.Box.Bottom() - 1, palette.AttrDialog, l.KeysText);
}

}  // namespace

bool RunTextDialog(const TextDialogLayout& layout, std::vector<std::string>& texts, const TextDialogCalls& calls) {
    uint16_t status = 0;
    screen::SaveRows(layout.Box.Row, layout.Box.Bottom(), status);
    if (!SavedOrReported(status, layout.NoRoomText)) return false;
    texts.resize(layout.Fields.size());
    const std::vector<DialogField> fields = FieldsOver(layout, texts);
    int current = 0;
    bool keepError = false, accepted = false;
    for (;;) {
        DrawDialog(layout, fields, current, texts, calls);
        const uint8_t exitCode = EditAmongFields(fields, current, keepError, layout.Box);
        if (exitCode == iolib::ExitEscape) break;
        if (exitCode == iolib::ExitAccept) {
            const std::string problem = calls.Problem(texts);
            if (!problem.empty()) {
                screen::ShowError(problem);
                keepError = true;
                continue;
            }
            if (layout.EnterAccepts) {
                accepted = true;
                break;
            }
            MovedAmongFields(current, int(fields.size()), iolib::ExitTab);
            continue;
        }
        if (exitCode == iolib::ExitHelp) iolib::ShowHelp(layout.HelpTopic);
        MovedAmongFields(current, int(fields.size()), exitCode);
    }
    screen::RestoreScreen();
    return accepted;
}

}  // namespace kestryn::screens
