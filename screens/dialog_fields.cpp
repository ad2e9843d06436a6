#include "screens/dialog_fields.h"

#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "screen/conversions.h"
#include "screen/mouse.h"
#include "screen/video.h"
#include "screens/field_editing.h"

namespace kestryn::screens {

void DrawDialogField(const DialogField& field, bool selected) {
    const auto& palette = screen::Palette;
    if (!field.Label.empty()) {
        screen::WriteAt(field.LabelColumn, field.Row, selected ? palette.AttrSelect : palette.AttrDialog, field.Label);
        const size_t hot = field.HotKey != 0 ? field.Label.find(field.HotKey) : std::string::npos;
        if (hot != std::string::npos) {
            screen::SetAttrAt(uint8_t(field.LabelColumn + hot), field.Row,
                              selected ? palette.AttrSelectMark : palette.AttrDialogMark, 1);
        }
    }
    std::string value = *field.Text;
    value.resize(field.Width, ' ');
    screen::WriteAt(field.Column, field.Row, palette.AttrNormal, value);
}

int DialogFieldOfHotKey(std::span<const DialogField> fields, uint8_t hotKey) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (hotKey != 0 && hotKey == uint8_t(fields[i].HotKey)) return int(i);
    return -1;
}

int DialogFieldAt(std::span<const DialogField> fields, int column, int row) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const DialogField& f = fields[i];
        if (row != f.Row) continue;
        const bool onLabel = !f.Label.empty() && column >= f.LabelColumn && column < f.LabelColumn + int(f.Label.size());
        if (onLabel || (column >= f.Column && column < f.Column + f.Width)) return int(i);
    }
    // A click beside every field of its row (between a label and its value): the row's only field.
    int only = -1;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].Row != row) continue;
        if (only >= 0) return -1;
        only = int(i);
    }
    return only;
}

uint8_t EditDialogField(const DialogField& field, bool& keepError, uint8_t& hotKey) {
    ShowFieldPrompt(field.Prompt, keepError, !field.Text->empty());
    iolib::FieldText text;
    text.Set(*field.Text);   // a field holds no more than its width, far within the text's room
    uint8_t exitCode = iolib::ExitNone;
    hotKey = iolib::HotKeyRequest;
    screen::WaitMouseRelease();
    iolib::EditText(field.Column, field.Row, text, field.Width, hotKey, exitCode);
    *field.Text = screen::TrimmedText(text.Str());
    return exitCode;
}

bool LeftClickCell(int& column, int& row) {
    const auto& mouse = screen::Mouse;
    column = mouse.LastMouseCol;
    row = mouse.LastMouseRow;
    return mouse.LastMouseButtons == screen::LeftButtonState;
}

uint8_t EditAmongFields(std::span<const DialogField> fields, int& current, bool& keepError, const screen::Rect& box) {
    uint8_t hotKey = 0;
    const uint8_t exitCode = EditDialogField(fields[size_t(current)], keepError, hotKey);
    if (exitCode == iolib::ExitMouse) {
        int col = 0, row = 0;
        if (!LeftClickCell(col, row)) return iolib::ExitNone;
        if (!box.Contains(col, row)) return iolib::ExitEscape;
        const int clicked = DialogFieldAt(fields, col, row);
        if (clicked < 0) return iolib::ExitMouse;
        current = clicked;
        return iolib::ExitNone;
    }
    if (hotKey != 0) {
        if (const int chosen = DialogFieldOfHotKey(fields, hotKey); chosen >= 0) current = chosen;
        return iolib::ExitNone;
    }
    return exitCode;
}

bool MovedAmongFields(int& current, int count, uint8_t exitCode) {
    switch (exitCode) {
        case iolib::ExitDown: case iolib::ExitTab: current = (current + 1) % count; return true;
        case iolib::ExitUp: case iolib::ExitBackTab: current = (current + count - 1) % count; return true;
        case iolib::ExitPageUp: case iolib::ExitHome: current = 0; return true;
        case iolib::ExitPageDown: case iolib::ExitEnd: current = count - 1; return true;
        default: return false;
    }
}

int64_t ScaledOfText(const std::string& text, int decimals, int64_t most) {
    if (text.empty()) return 0;
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const bool digits = whole.find_first_not_of("0123456789") == std::string::npos &&
                        fraction.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || (whole.empty() && fraction.empty()) || int(fraction.size()) > decimals || whole.size() > 12) {
        return -1;
    }
    int64_t value = whole.empty() ? 0 : std::stoll(whole);
    for (int i = 0; i < decimals; ++i) value = value * 10 + (size_t(i) < fraction.size() ? fraction[size_t(i)] - '0' : 0);
    return value > most ? -1 : value;
}

std::string ScaledText(int64_t scaled, int decimals) {
    int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    std::string text = std::to_string(scaled / unit);
    if (scaled % unit == 0) return text;
    std::string fraction = std::to_string(unit + scaled % unit).substr(1);
    return text + "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
}

}  // namespace kestryn::screens
