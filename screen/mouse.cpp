/*
 * Wraps the console's mouse in one shared state, Mouse. InitMouse must run first, since the other
 * calls do little while MousePresent is false. ReadMouse records readings on request, and each
 * recorded one files the tick of the reading before it, which IsDoubleClick then measures against.
 * MouseButtonsDown polls without recording but still notes that the buttons were let go.
 */
#include "screen/mouse.h"

#include "platform/console.h"

namespace kestryn::screen {

MouseServiceState Mouse;

namespace {

constexpr uint16_t DefaultDoubleClickMs = 333;
constexpr int PointsPerCell = 8;
constexpr uint8_t TwoButtonCount = 0xFF;   // what the driver reports for a two-button mouse
constexpr uint8_t ThreeButtonCount = 3;
constexpr uint8_t HighestButtonState = 7;

bool IsButtonState(uint8_t state) { return state >= 1 && state <= HighestButtonState; }

uint8_t DriverButtonCount(int buttons) {
    if (buttons == 2) return TwoButtonCount;
    if (buttons == 3) return ThreeButtonCount;
    return 0;
}

// Points 0 to 7 are cell 1 and 8 to 15 are cell 2.
int16_t CellOf(int points) { return int16_t(uint16_t(points) / PointsPerCell + 1); }

}  // namespace

uint16_t CurrentTick() { return uint16_t(platform::TheConsole().Ticks()); }

bool ResetMouse(uint8_t& buttonCount) {
    int buttons = 0;
    bool present = platform::TheConsole().MouseReset(buttons);
    buttonCount = present ? DriverButtonCount(buttons) : 0;
    Mouse.MouseHideDepth = 1;
    return present;
}

void InitMouse() {
    Mouse = MouseServiceState{};
    Mouse.MousePresent = ResetMouse(Mouse.MouseButtonCount);
    // ResetMouse sets the depth to 1 even without a mouse; here it is put back to 0 in that case.
    Mouse.MouseHideDepth = Mouse.MousePresent ? 1 : 0;
    SetDoubleClickTime(DefaultDoubleClickMs);
    const uint16_t now = CurrentTick();
    Mouse.PressTicks.fill(now);
    Mouse.LastMouseTick = now;
}

void ShowMouse() {
    if (!Mouse.MousePresent) return;
    platform::TheConsole().MouseShow();
    // The depth stops at 0, so an extra ShowMouse cannot wrap the unsigned count.
    if (Mouse.MouseHideDepth > 0) --Mouse.MouseHideDepth;
}

void HideMouse() {
    if (!Mouse.MousePresent) return;
    platform::TheConsole().MouseHide();
    ++Mouse.MouseHideDepth;
}

void ReadMouse(int16_t& column, int16_t& row, uint8_t& buttons) {
    // column is both the request and the result, so the request must be kept before the reading
    // overwrites it.
    const bool record = column > 0;
    if (Mouse.MousePresent) {
        // The reading about to be replaced is filed under its button state for IsDoubleClick.
        if (record && IsButtonState(Mouse.LastMouseButtons))
            Mouse.PressTicks[Mouse.LastMouseButtons] = Mouse.LastMouseTick;
        int state = 0, x = 0, y = 0;
        platform::TheConsole().MouseState(state, x, y);
        column = CellOf(x);
        row = CellOf(y);
        buttons = uint8_t(state);
        if (state == 0) Mouse.ButtonsLetGo = true;
    } else {
        column = row = 0;
        buttons = 0;
    }
    if (record) {
        // A held button read again is the same press; only a new one can end a double click.
        const bool newPress = IsButtonState(buttons) && Mouse.ButtonsLetGo;
        // Compares with the previous recorded reading, so this must come before the Last fields
        // are replaced below.
        const bool samePlace = column == Mouse.LastMouseCol && row == Mouse.LastMouseRow &&
                               buttons == Mouse.LastMouseButtons;
        // A left press recorded at tick 100 and again at 104, after a release, is a double click
        // within 6 ticks. If NoteViewChanged was called in between, the second press is marked as
        // left over.
        Mouse.LeftoverPress = newPress && samePlace && IsDoubleClick(buttons) &&
                              Mouse.PressViewChanges != Mouse.ViewChanges;
        if (IsButtonState(buttons)) {
            Mouse.PressViewChanges = Mouse.ViewChanges;
            Mouse.ButtonsLetGo = false;
        }
        Mouse.LastMouseCol = column;
        Mouse.LastMouseRow = row;
        Mouse.LastMouseButtons = buttons;
        Mouse.LastMouseTick = CurrentTick();
    }
}

bool MouseButtonsDown(uint8_t& buttons) {
    if (!Mouse.MousePresent) {
        buttons = 0;
        return false;
    }
    int state = 0, x = 0, y = 0;
    platform::TheConsole().MouseState(state, x, y);
    // A state above 7 leaves buttons as it was, though the result still says that something is
    // down.
    if (state >= 0 && state <= HighestButtonState) buttons = uint8_t(state);
    if (state == 0) Mouse.ButtonsLetGo = true;
    return state != 0;
}

void WaitMouseRelease() {
    uint8_t buttons = 0;
    // Each poll waits for the console's next input; a key ends the hold, as it does for the
    // terminal when a release never arrives.
    while (MouseButtonsDown(buttons))
        if (platform::TheConsole().KeyPressed()) return;
}

bool IsDoubleClick(uint8_t buttonState) {
    if (!IsButtonState(buttonState)) return false;
    // The subtraction is cut to 16 bits, so it survives the tick count wrapping: from 65534 to 2
    // is 4 ticks.
    return uint16_t(CurrentTick() - Mouse.PressTicks[buttonState]) <= Mouse.DoubleClickTicks;
}

// ReadMouse tests this count only for being different from the one at the last press.
void NoteViewChanged() { ++Mouse.ViewChanges; }

void SetDoubleClickTime(uint16_t milliseconds) {
    // Counts 18 ticks to the second and rounds to the nearest: 333 ms gives 6494 / 1000 = 6. The
    // 32-bit product is needed because 65535 * 18 does not fit 16 bits.
    Mouse.DoubleClickTicks = uint16_t((uint32_t(milliseconds) * 18 + 500) / 1000);
}

}  // namespace kestryn::screen
