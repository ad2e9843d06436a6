#pragma once
// What the dialogs of typed fields share: each field a label with its hot letter and a value
// cell; drawing them, the field a hot key or a click selects, editing the selected one, moving
// between them with the keys, and reading the numbers typed.
#include <cstdint>
#include <span>
#include <string>

#include "screen/boxes.h"

namespace kestryn::screens {

struct DialogField {
    uint8_t Row = 0;
    uint8_t LabelColumn = 0;   // the label's first cell
    uint8_t Column = 0;        // the value's first cell
    uint8_t Width = 0;
    char HotKey = 0;           // Alt+this letter selects the field (0: none); its first place in the label is marked
    std::string Label;         // "" for none
    std::string Prompt;
    std::string* Text = nullptr;
};

// The label (in the selection colour when selected) and the value, blank to the field's width.
void DrawDialogField(const DialogField& field, bool selected);

// The field of a hot key, or -1.
int DialogFieldOfHotKey(std::span<const DialogField> fields, uint8_t hotKey);
// The field whose label or value lies on the cell, or -1.
int DialogFieldAt(std::span<const DialogField> fields, int column, int row);

// Edits the field's text (its prompt first, unless keepError holds the last error on the
// message line: cleared then). Returns the editor's exit code; hotKey receives the hot key.
uint8_t EditDialogField(const DialogField& field, bool& keepError, uint8_t& hotKey);

// Edits the current one of the fields; returns the exit code, with a hot key or a click on a
// field already acted on (current is then that field, and the exit code ExitNone). A left click
// elsewhere in the box gives ExitMouse (LeftClickCell tells where); outside it ExitEscape; any
// other button ExitNone.
uint8_t EditAmongFields(std::span<const DialogField> fields, int& current, bool& keepError, const screen::Rect& box);

// The cell of the left click that ended the last edit; false for any other button.
bool LeftClickCell(int& column, int& row);

// Tab or Down: the next field; Up or Shift+Tab: the one before (both going round); PgUp or
// Home: the first; PgDn or End: the last. False (current unchanged) for any other exit code.
bool MovedAmongFields(int& current, int count, uint8_t exitCode);

// A number with at most `decimals` decimals from 0 to most, scaled by 10^decimals; -1 when the
// text is not one (an empty text is 0).
int64_t ScaledOfText(const std::string& text, int decimals, int64_t most);
// A scaled number as text, without the zeros that end its decimals: 7250 with 3 decimals is "7.25".
std::string ScaledText(int64_t scaled, int decimals);

}  // namespace kestryn::screens
