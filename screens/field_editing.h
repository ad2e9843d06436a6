#pragma once
// What the field screens share: the prompt that KeepMessage skips once, the hand-over of a hot
// key left pending by a failed calculation, the check-and-edit-again loop of the number fields,
// and the bookkeeping of statuses, hot key and SkipCalculation when a screen ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/loan_fields.h"
#include "base/real6.h"

namespace kestryn::screens {

// The value cells of a field on the main form.
struct FieldPlace {
    uint8_t Column;
    uint8_t Row;
    uint8_t Width;
};
// Where a field's screen edits: from its value's first cell, as wide as its row says.
constexpr FieldPlace PlaceOf(const loan::LoanField& field) {
    return FieldPlace{field.Value.Col, field.Value.Row, field.EditWidth};
}

// After a field editor that refused a key and said so: the word stays on the message line past
// the next field's prompt (typed fast or pasted, 2,5 and Enter would otherwise leave 25 with no
// word on the screen).
void KeepRefusalSaid();

// The prompt of an attempt: shown unless the message line must keep what it holds (KeepMessage,
// cleared here) or the last attempt's error is still there (skipOnce, cleared here).
// holdsValue: the field opens on a value that typing over in overwrite mode would only partly
// replace; the prompt then says how to clear it (unless typing replaces the whole value anyway).
void ShowFieldPrompt(std::string_view prompt, bool& skipOnce, bool holdsValue);

// When a calculation failed (status 25) and left another field's hot key in lastKey, the screen
// hands it on at once so that the user lands on that field; returns true then. At most one
// hand-over in a row, so a key can never bounce between screens.
bool HandOverPendingKey(uint8_t ownHotKey, uint8_t& lastKey, uint8_t& status);

// Sets status, lastKey and skipCalculation when a screen whose value feeds the calculation ends.
// A change clears NoSolution (the next calculation step runs again) and marks the loan unsaved. A
// change made by a screen that ends without a calculation (Escape, F1) is remembered, so that the
// next such screen runs it.
void EndCalculatedFieldScreen(bool changed, uint8_t exitCode, uint8_t hotKey, uint8_t& lastKey, uint8_t& status,
                              uint8_t& skipCalculation);

// Blanks the field's cells and writes the text there, in AttrNormal.
void WriteFieldText(const FieldPlace& place, std::string_view text);
void WriteFieldValue(const FieldPlace& place, const calc::Real6& value, uint8_t decimals);

// A real-number field: its place and prompt, and its check: from 0 to Highest (Range names the
// range in the message) with at most MostDecimals decimal places.
struct RealField {
    FieldPlace Place;
    std::string_view Prompt;
    std::string_view What;          // "The loan principal", in the range message
    calc::Extended Highest;
    std::string Range;              // "0 to 10,000,000.00"
    uint8_t MostDecimals;
    std::string_view DecimalsWhat;  // "an amount of money", in the decimals message
};

// The problem with a value for the field, or "" when it passes.
std::string RealFieldProblem(const RealField& field, const calc::Real6& value, uint8_t decimals);

// Edits the value until it passes its check; Escape puts back the value on entry (and its
// decimals). Returns the editor's exit code; hotKey receives the hot key. changed tells whether
// value or decimals differ from what they were.
uint8_t EditCheckedReal(const RealField& field, calc::Real6& value, uint8_t& decimals, uint8_t& hotKey,
                        bool& changed);

// For tests: forgets a pending hand-over and a change waiting for its calculation.
void ResetFieldScreensState();

}  // namespace kestryn::screens
