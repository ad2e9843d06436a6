#include "platform/console.h"

namespace kestryn::platform {

namespace {
struct ConsoleState {
    VideoGrid Grid;
    SilentConsole Null;
    Console* Active = &Null;
};
ConsoleState State;
}  // namespace

VideoGrid& Video() { return State.Grid; }
Console& TheConsole() { return *State.Active; }
void SetConsole(Console* console) { State.Active = console ? console : &State.Null; }

}  // namespace kestryn::platform
