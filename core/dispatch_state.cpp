/*
 * Holds the one dispatch record; a reset assigns a freshly initialised one.
 */
#include "core/dispatch_state.h"

namespace kestryn::core {

DispatchState Dispatch;

void ResetDispatch() { Dispatch = DispatchState{}; }

}  // namespace kestryn::core
