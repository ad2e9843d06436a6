#pragma once
// The mouse in character cells: show/hide balance, the last recorded reading for the parts that
// act on a click, and the double-click rule in timer ticks.
#include <array>
#include <cstdint>

namespace kestryn::screen {

// The button state of the left button alone.
constexpr uint8_t LeftButtonState = 1;

struct MouseServiceState {
    bool MousePresent = false;
    uint8_t MouseButtonCount = 0;
    uint16_t MouseHideDepth = 0;
    int16_t LastMouseCol = 0;
    int16_t LastMouseRow = 0;
    uint8_t LastMouseButtons = 0;
    uint16_t LastMouseTick = 0;
    std::array<uint16_t, 8> PressTicks{};   // indexed by button state 1..7; entry 0 unused
    uint16_t DoubleClickTicks = 6;
    // What the pointer was over changes (a screen closes, a list is replaced): a press that ends
    // a double click begun before the change belongs to the old view and is held back.
    uint16_t ViewChanges = 0;
    uint16_t PressViewChanges = 0;
    bool LeftoverPress = false;   // the last recorded press is such a second half
    bool ButtonsLetGo = true;     // a reading without buttons came after the last recorded press
};

extern MouseServiceState Mouse;

// The low 16 bits of the timer tick count.
uint16_t CurrentTick();

void InitMouse();
bool ResetMouse(uint8_t& buttonCount);
void ShowMouse();
void HideMouse();
// Cell position and buttons; records the reading when column is above 0 on entry.
void ReadMouse(int16_t& column, int16_t& row, uint8_t& buttons);
bool MouseButtonsDown(uint8_t& buttons);
void WaitMouseRelease();
bool IsDoubleClick(uint8_t buttonState);
// The view under the pointer changed: the second click of a double click begun before it is not
// for what shows now.
void NoteViewChanged();
void SetDoubleClickTime(uint16_t milliseconds);

}  // namespace kestryn::screen
