#include "platform/console.h"

namespace kestryn::platform {

namespace {
// Until start-up installs a real console, a silent one that has no input: nothing crashes, and a
// program that waits for input here sees a key waiting never.
class NullConsole : public Console {
public:
    bool IsMonochrome() override { return false; }
    void Present() override {}
    bool KeyPressed() override { return false; }
    uint8_t ReadKey() override { return 27; }
    uint8_t ShiftFlags() override { return 0; }
    bool MouseReset(int& buttons) override { buttons = 0; return false; }
    void MouseShow() override {}
    void MouseHide() override {}
    void MouseState(int& buttons, int& x, int& y) override { buttons = x = y = 0; }
    uint32_t Ticks() override { return 0; }
    void Delay(int) override {}
    void Tone(int, int) override {}
    void Today(int& year, int& month, int& day) override { year = 2000; month = 1; day = 1; }
};

struct ConsoleState {
    VideoGrid Grid;
    NullConsole Null;
    Console* Active = &Null;
};
ConsoleState State;
}  // namespace

VideoGrid& Video() { return State.Grid; }
Console& TheConsole() { return *State.Active; }
void SetConsole(Console* console) { State.Active = console ? console : &State.Null; }

}  // namespace kestryn::platform
