#pragma once
// The mouse as the program polls it: button mask and cell from the terminal's reports, handed
// out so that a polling program sees every press before its release, however fast the click.
#include <cstdint>
#include <deque>

#include "platform/key_decoder.h"

namespace kestryn::platform {

struct MouseReading {
    int Buttons = 0;                 // bit 0 left, bit 1 right, bit 2 middle
    int Col = 1, Row = 1;            // cell, within 80 x 25
    uint8_t Shift = 0;               // modifiers held with the report
};

struct MouseQueue {
    MouseReading Current;            // what the program sees now
    std::deque<MouseReading> Pending;   // button changes not yet shown, oldest first
    int PressHold = 0;               // readings that must still show the current press
    bool HoldRenewed = false;        // the keyboard poll renewed the hold of this press already
};

// Takes one mouse report from the decoder.
void MouseReport(MouseQueue& q, const InputEvent& report);

// A key arrived: a button still held then lost its release (let go outside the window), so the
// hold ends here.
void MouseKeyArrived(MouseQueue& q);

// One reading by the program: shows the next pending change unless the current press has not
// been seen twice yet (a polling loop looks once to notice the press and once to record it).
const MouseReading& MouseRead(MouseQueue& q);

// The program polls the keyboard, then (no key) the mouse: a press that not two readings have
// seen yet (one may have been a write's glance at the pointer) stays for the next two, once.
void MouseKeyboardPolled(MouseQueue& q);

// Forgets all buttons (mouse reset).
void MouseClear(MouseQueue& q);

}  // namespace kestryn::platform
