#pragma once
// The colour roles of the main form. They are chosen once at start-up (SetFormColours, in
// loan/main_form.h) for a colour or a monochrome screen; the engine's value lines and the screen
// routines draw with them too.
#include <cstdint>

namespace kestryn::loan {

struct FormColourRoles {
    uint8_t AttrLabel = 0x1E;          // frame, labels, currency symbols, blanked rows
    uint8_t AttrLabelCurrent = 0x70;   // label of the field being edited
    uint8_t AttrHotKeyCurrent = 0x7C;  // hot letter of that label
    uint8_t AttrComputed = 0x6E;       // label of the computed field
    uint8_t AttrTitle = 0x5E;          // title on row 2
    uint8_t AttrMenuHotKey = 0x74;     // hot letters of the menu bar
    // Used only by the screen routines.
    uint8_t AttrRoutine1 = 0x7A;
    uint8_t AttrRoutine2 = 0x7F;
    uint8_t AttrRoutine3 = 0x30;
    uint8_t AttrRoutine4 = 0x3E;
    uint8_t AttrRoutine5 = 0x3F;
    uint8_t AttrRoutine6 = 0x24;
    uint8_t AttrRoutine7 = 0x20;
};
extern FormColourRoles FormColours;
void ResetFormColours();

}  // namespace kestryn::loan
