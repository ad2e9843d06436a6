#pragma once
// The start of every core test: a test console, the screen services and the input library
// started, the dispatch and loan globals at their start values, the main form's colours, and the
// scripted screen routines installed. The overlay counts as loaded into expanded memory, so the
// availability check passes without a file unless a test says otherwise.
#include <gtest/gtest.h>

#include "core/dispatch_state.h"
#include "core/overlay_manager.h"
#include "core/screen_routines.h"
#include "iolib/library_state.h"
#include "loan/main_form.h"
#include "loan/value_lines.h"
#include "platform/test_console.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "tests/core/scripted_routines.h"

namespace kestryn::coretest {

using namespace platform::keys;

class CoreTest : public ::testing::Test {
protected:
    platform::TestConsole Console;
    core::ScreenRoutines Table = ScriptedRoutines();

    void SetUp() override {
        Screens.Reset();
        core::ResetDispatch();
        // Today as start-up reads it from the console once: the date every new loan takes.
        core::Dispatch.Today = {uint16_t(Console.TodayYear), uint16_t(Console.TodayMonth), uint16_t(Console.TodayDay)};
        loan::ResetLoanGlobals();
        core::ResetOverlayManager();
        screen::ResetVideoState();
        Console.Monochrome = false;
        StartScreen();
        core::SetScreenRoutines(&Table);
        core::Overlay.OverlaysReady = 1;
        core::Overlay.OverlaysInEms = 1;
    }
    void TearDown() override {
        core::SetScreenRoutines(nullptr);
        screen::SetAllocationCheck(nullptr);
    }
    // Screen services as start-up leaves them (call again after changing Console.Monochrome).
    void StartScreen() {
        screen::ResetVideoState();
        screen::InitMouse();
        screen::InitVideo();
        screen::InitScreenSave();
        iolib::InitInputLibrary();
        loan::SetFormColours();
    }
    const screen::PaletteSet& P() const { return screen::Palette; }
    // The recorded reading of a left click at a cell, as an input leaves it on exit code 24.
    static void RecordClick(int col, int row) {
        screen::Mouse.LastMouseCol = int16_t(col);
        screen::Mouse.LastMouseRow = int16_t(row);
        screen::Mouse.LastMouseButtons = 1;
    }
};

}  // namespace kestryn::coretest
