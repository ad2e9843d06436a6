#pragma once
// What the field editors share: the polling loop of one editing pass and the plain typing rule.
#include <cstdint>
#include <string_view>

#include "iolib/library_state.h"

namespace kestryn::iolib {

// The working state of one field editor.
struct FieldEdit {
    FieldText* Text = nullptr;   // the text being edited (the editor's own, or EditText's argument)
    uint8_t Width = 1;
    uint8_t Position = 1;
    uint8_t PointPosition = 0;
    bool PointFlag = false;
    uint8_t Key = 0;
    // Said on the error line, with the beep, when the rule refuses a character (and
    // IOLib.KeyRefused set); empty: refused characters are ignored without a word. A rule may
    // put here the word for the very key it refuses.
    std::string_view Refusal = {};
};

// Decides on a typed character (one that is not a command key): false when the field does not
// take it there; true when it does, typed or not (a full field takes nothing more).
using TypingRule = bool (*)(FieldEdit& edit, uint8_t ch);

// One editing pass: StartField at (column, row), then the polling loop until key 13, offering
// every typed character to the rule. With IOLib.TypingReplaces a character typed before any
// other key or click first empties the field, when the field takes it; a refused one leaves the
// value as it was.
void RunFieldPass(FieldEdit& edit, uint8_t column, uint8_t row, uint8_t& hotKey, uint8_t& exitCode, TypingRule rule);

// Insert mode: InsertChar while the text is shorter than the field; overwrite mode: OverwriteChar.
// Takes every character.
bool TypeChar(FieldEdit& edit, uint8_t ch);

// A field's width kept to 1..80 cells.
uint8_t FieldWidth(uint8_t width);

// The text followed by (width - length) spaces, written at the field in AttrNormal.
void WriteField(uint8_t column, uint8_t row, std::string_view text, uint8_t width);

}  // namespace kestryn::iolib
