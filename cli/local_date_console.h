#pragma once
// kestryn-calc has no terminal: a console with no input and no screen whose date is the local one.
#include "platform/console.h"

namespace kestryn::cli {

class LocalDateConsole : public platform::Console {
public:
    bool IsMonochrome() override { return false; }
    void Present() override {}
    bool KeyPressed() override { return false; }
    uint8_t ReadKey() override { return 27; }
    uint8_t ShiftFlags() override { return 0; }
    bool MouseReset(int& buttons) override;
    void MouseShow() override {}
    void MouseHide() override {}
    void MouseState(int& buttons, int& x, int& y) override;
    uint32_t Ticks() override { return 0; }
    void Delay(int) override {}
    void Tone(int, int) override {}
    void Today(int& year, int& month, int& day) override;
};

}  // namespace kestryn::cli
