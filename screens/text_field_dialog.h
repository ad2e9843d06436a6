#pragma once
// A boxed dialog of typed fields (screens/dialog_fields.h) with lines worked out from the fields
// as typed under them and the keys on the box's last line: the fields' labels with their hot
// letters in one column, their values in another. Tab, Up and Down, PgUp, PgDn, Home and End
// move between the fields; a click selects one, a click outside the box closes it as Esc does.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "screen/boxes.h"

namespace kestryn::screens {

struct TextDialogField {
    uint8_t Row;
    char HotKey;          // shown marked where it first stands in the label
    const char* Label;
    const char* Prompt;
};

struct TextDialogLayout {
    screen::Rect Box;
    const char* Title;
    int LabelColumn, ValueColumn, ValueWidth;
    std::span<const TextDialogField> Fields;
    int FiguresRow, FiguresRows;   // the first row of the lines under the fields, and how many
    const char* KeysText;
    const char* NoRoomText;
    uint8_t HelpTopic;
    bool EnterAccepts;             // Enter accepts the fields; otherwise it moves to the next one
};

struct TextDialogCalls {
    // The lines under the fields, for the texts as typed (a line too long for the box goes on
    // over the next).
    std::function<std::vector<std::string>(const std::vector<std::string>&)> Figures;
    // What is wrong with the texts ("" when nothing is), shown when Enter finds it.
    std::function<std::string(const std::vector<std::string>&)> Problem;
};

// Runs the dialog over texts (one a field, as typed, each trimmed when left) and restores the
// rows under the box; true when Enter accepted them, false after Esc or when there is no room.
bool RunTextDialog(const TextDialogLayout& layout, std::vector<std::string>& texts, const TextDialogCalls& calls);

}  // namespace kestryn::screens
