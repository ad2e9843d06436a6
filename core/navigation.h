#pragma once
// Where the main loop goes after a field screen, the menu or a load: to the field chosen with an
// Alt hot key or a click, to the next or previous field, to the menu, to saving or loading, or
// nowhere with a hint shown (the NO SOLUTION marker itself is the main form's, loan/value_lines.h),
// and two small helpers.
#include <cstdint>

#include "base/real6.h"
#include "core/dispatch_state.h"

namespace kestryn::core {

// Sets mainState and afterCalcState (and possibly previousField, menuItem, screenStatus and
// Dispatch.KeepMessage) from how the screen ended: key is the hot key (LastKey) or 0.
void ChooseNextState(uint8_t& previousField, uint8_t& mainState, uint8_t& afterCalcState, uint8_t& computedField,
                     uint8_t& menuItem, uint8_t key, uint8_t& screenStatus, uint8_t hintTopic, uint8_t skip);

// The hot key of the field whose label or value a click on the form's rows 6-18 hit; 0 elsewhere.
uint8_t FieldKeyOfClick(int col, int row, uint8_t computedField);

// The next field state: 0 after 12 (any value above 11 gives 0), else state + 1.
uint8_t FieldAfter(int state);
// The previous field state: 12 before 0 (any value of 0 or below gives 12), else state - 1.
uint8_t FieldBefore(int state);
// Trunc(x * 10), plus 1 when the fraction of x * 10 is at least 0.89; the low 8 bits.
uint8_t TenthsOf(const calc::Real6& x);

// The hint topic of a main state (the topic ShowHint gets after F1); 0 for states without one.
uint8_t HintTopicOf(uint8_t mainState);

}  // namespace kestryn::core
