// Keys on the Linux console, which sends the same bytes for a key whatever modifier is held: the
// live shift state the console reports decides the BIOS code and the shift byte.
#include <gtest/gtest.h>
#include <linux/keyboard.h>

#include "platform/console.h"
#include "platform/terminal_console.h"

namespace kestryn::platform {
namespace {

constexpr uint8_t Held(int kernelBit) { return static_cast<uint8_t>(1u << kernelBit); }

TEST(ConsoleShiftBits, KernelShiftStateBecomesTheShiftByte) {
    struct Case {
        uint8_t Kernel;
        uint8_t Expected;
    };
    const Case cases[] = {
        {0, 0},
        {Held(KG_SHIFT), LeftShiftBit},                       // the usual keymap: one Shift for both keys
        {Held(KG_SHIFT) | Held(KG_SHIFTR), RightShiftBit},
        {Held(KG_SHIFTL) | Held(KG_SHIFTR), LeftShiftBit | RightShiftBit},
        {Held(KG_CTRL), CtrlBit},
        {Held(KG_CTRLR), CtrlBit},
        {Held(KG_ALT), AltBit},
        {Held(KG_ALTGR), 0},                                  // AltGr types characters
        {Held(KG_SHIFT) | Held(KG_CTRL) | Held(KG_ALT), LeftShiftBit | CtrlBit | AltBit},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleShiftBits(c.Kernel), c.Expected) << "kernel state " << int(c.Kernel);
}

InputEvent Extended(uint8_t scan, uint8_t shift = 0) {
    InputEvent e;
    e.What = InputEvent::Kind::Key;
    e.Scan = scan;
    e.Shift = shift;
    return e;
}

InputEvent Character(uint8_t ch, uint8_t shift) {
    InputEvent e = Extended(0, shift);
    e.Char = ch;
    return e;
}

TEST(ApplyLiveShift, PlainCursorEditingAndFunctionKeysTakeTheCodeOfTheHeldModifiers) {
    struct Case {
        uint8_t Scan, Live, ExpectedScan;
    };
    const Case cases[] = {
        {75, CtrlBit, 115}, {77, CtrlBit, 116},               // word moves in text fields
        {72, CtrlBit, 141}, {80, CtrlBit, 145}, {71, CtrlBit, 119}, {79, CtrlBit, 117},
        {73, CtrlBit, 132}, {81, CtrlBit, 118}, {82, CtrlBit, 146}, {83, CtrlBit, 147},
        {72, AltBit, 152}, {80, AltBit, 160}, {75, AltBit, 155}, {77, AltBit, 157}, {71, AltBit, 151},
        {79, AltBit, 159}, {73, AltBit, 153}, {81, AltBit, 161}, {82, AltBit, 162}, {83, AltBit, 163},
        {75, AltBit | CtrlBit, 155},                          // Alt wins, as with reported modifiers
        {75, LeftShiftBit, 75},                               // Shift+arrow has the plain code
        {75, 0, 75},
        {133, CtrlBit, 137},                                  // Ctrl+F11
        {134, LeftShiftBit, 136},                             // Shift+F12
        {133, AltBit, 139}, {134, CtrlBit, 138},
        {59, CtrlBit, 94}, {68, CtrlBit, 103}, {59, AltBit, 104}, {68, RightShiftBit, 93},
        {59, 0, 59},
        {115, CtrlBit, 115},                                  // already a Ctrl code: kept
        {15, LeftShiftBit, 15},                               // Shift+Tab: no such key
        {33, AltBit, 33},                                     // Alt+F: its own code
    };
    for (const Case& c : cases) {
        InputEvent key = Extended(c.Scan);
        ApplyLiveShift(c.Live, key);
        EXPECT_EQ(key.Scan, c.ExpectedScan) << "scan " << int(c.Scan) << " live " << int(c.Live);
        EXPECT_EQ(key.Char, 0);
        EXPECT_EQ(key.Shift, c.Live) << "scan " << int(c.Scan);
    }
}

TEST(ApplyLiveShift, LiveShiftReplacesTheGuessAndCtrlAndAltAddToTheBytes) {
    struct Case {
        InputEvent Key;
        uint8_t Live;
        uint8_t ExpectedShift;
    };
    const Case cases[] = {
        {Extended(33, AltBit | LeftShiftBit), 0, AltBit},                // ESC F with Caps Lock: Alt+F
        {Character('A', LeftShiftBit), 0, 0},                            // a capital typed with Caps Lock
        {Character('A', LeftShiftBit), RightShiftBit, RightShiftBit},
        {Character('a', 0), LeftShiftBit, LeftShiftBit},
        {Character(1, CtrlBit), 0, CtrlBit},                             // ^A: the byte says Ctrl
        {Extended(120, AltBit), CtrlBit, AltBit | CtrlBit},
    };
    for (const Case& c : cases) {
        InputEvent key = c.Key;
        ApplyLiveShift(c.Live, key);
        EXPECT_EQ(key.Shift, c.ExpectedShift) << "char " << int(c.Key.Char) << " scan " << int(c.Key.Scan);
        EXPECT_EQ(key.Char, c.Key.Char);
        EXPECT_EQ(key.Scan, c.Key.Scan);
    }
}

TEST(ApplyLiveShift, LeavesMouseReportsAlone) {
    InputEvent report;
    report.What = InputEvent::Kind::Mouse;
    report.Shift = LeftShiftBit;
    ApplyLiveShift(CtrlBit, report);
    EXPECT_EQ(report.Shift, LeftShiftBit);
}

}  // namespace
}  // namespace kestryn::platform
