#pragma once
// A test console with the screen services started as the program starts them.
#include <gtest/gtest.h>

#include "platform/test_console.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"

namespace kestryn::screen {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetVideoState();
        SetAllocationCheck(nullptr);
        InitMouse();
        InitVideo();
        InitScreenSave();
    }
    void TearDown() override {
        InitScreenSave();
        SetAllocationCheck(nullptr);
    }
    // Moves the mouse to a cell with the given buttons, as the next idle poll sees it.
    void MoveMouse(int col, int row, int buttons = 0) {
        if (buttons) Console.Press(col, row, buttons);
        else Console.Release(col, row);
        Console.Wait(0);   // keeps the script from running dry in the poll that applies the move
        Console.KeyPressed();
    }
    platform::TestConsole Console;
};

}  // namespace kestryn::screen
