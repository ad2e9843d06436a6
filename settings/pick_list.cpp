#include "settings/pick_list.h"

#include "base/string_warnings.h"
#include "iolib/input_loop.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/dialog_area.h"

namespace kestryn::settings {

namespace {

int Count(const PickList& list) { return int(list.Entries.size()); }
int Height(const PickList& list) { return Count(list) + 2; }

KESTRYN_STRING_INSERT_WARNING_OFF
void PaintChoice(const PickList& list, int index, bool selected) {
    const auto& palette = screen::Palette;
    std::string text = " " + std::to_string(index + 1) + ") " + list.Entries[size_t(index)];
    text.resize(size_t(list.Width - 2), ' ');
    int row = list.Row + 1 + index;
    screen::WriteAt(list.Column + 1, row, selected ? palette.AttrSelect : palette.AttrDialog, text);
    screen::SetAttrAt(list.Column + 2, row, selected ? palette.AttrSelectMark : palette.AttrDialogMark, 1);
}
KESTRYN_STRING_INSERT_WARNING_ON

// -1: the click chose nothing; close says whether it fell outside the box.
int ClickedChoice(const PickList& list, bool& close) {
    const auto& mouse = screen::Mouse;
    close = false;
    if (mouse.LastMouseButtons != screen::LeftButtonState) return -1;
    int col = mouse.LastMouseCol, row = mouse.LastMouseRow;
    int right = list.Column + list.Width, bottom = list.Row + Height(list);
    bool inside = col >= list.Column && col < right && row >= list.Row && row < bottom;
    if (!inside) close = true;
    if (col > list.Column && col < right - 1 && row > list.Row && row < bottom - 1) return row - list.Row - 1;
    return -1;
}

// The index chosen, or -1 for Escape or a click outside.
int PickChoice(const PickList& list, int selected, ShowHintRoutine showHint) {
    const int count = Count(list);
    for (;;) {
        uint8_t key = 0, hotKey = 0, exitCode = 0;
        iolib::ReadMenuKey(key, hotKey, exitCode);
        int moveTo = selected;
        if (key != 13) {
            if (key >= '1' && key < '1' + count) return key - '1';
            continue;
        }
        switch (exitCode) {
            case iolib::ExitAccept: return selected;
            case iolib::ExitEscape: return -1;
            case iolib::ExitUp: moveTo = selected == 0 ? count - 1 : selected - 1; break;
            case iolib::ExitDown: moveTo = selected == count - 1 ? 0 : selected + 1; break;
            case iolib::ExitHome: case iolib::ExitPageUp: moveTo = 0; break;
            case iolib::ExitEnd: case iolib::ExitPageDown: moveTo = count - 1; break;
            case iolib::ExitHelp: showHint(list.HintTopic); break;
            case iolib::ExitMouse: {
                bool close = false;
                int clicked = ClickedChoice(list, close);
                screen::WaitMouseRelease();
                if (clicked >= 0) return clicked;
                if (close) return -1;
                break;
            }
            default: break;
        }
        if (moveTo != selected) {
            PaintChoice(list, selected, false);
            selected = moveTo;
            PaintChoice(list, selected, true);
        }
    }
}

}  // namespace

int RunPickList(const PickList& list, int current, const SettingsContext& context) {
    uint16_t status = 0;
    screen::SaveRows(uint8_t(list.Row), uint8_t(list.Row + Height(list)), status);
    if (!SavedOrReported(status, list.NoRoomText, context.KeepMessage)) return -1;
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(list.Column, list.Row, Height(list), list.Width, palette.AttrDialog, palette.AttrDialog);
    screen::WriteAt(list.Column + 2, list.Row, palette.AttrDialog, list.Title);
    for (int i = 0; i < Count(list); ++i) PaintChoice(list, i, i == current);
    screen::ShowMessage(list.Prompt);
    int chosen = PickChoice(list, current, context.ShowHint);
    screen::RestoreScreen();
    screen::ShowMessage("");
    return chosen;
}

}  // namespace kestryn::settings
