#include "core/screen_routines.h"

#include "core/stand_in_routines.h"

namespace kestryn::core {

namespace {

struct RoutinesState {
    ScreenRoutines StandIns = StandInRoutines();
    const ScreenRoutines* Active = &StandIns;
};
RoutinesState State;
}  // namespace

const ScreenRoutines& Routines() { return *State.Active; }
void SetScreenRoutines(const ScreenRoutines* routines) { State.Active = routines ? routines : &State.StandIns; }

}  // namespace kestryn::core
