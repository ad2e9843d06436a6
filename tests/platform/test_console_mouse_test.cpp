/*
 * Plays a scripted mouse through the global console and checks what a polling program reads. A
 * TestConsole is scripted first, a KeyPressed() poll then applies the press, and repeated
 * MouseState() readings carry the script on to a release, a key or its end.
 */
#include <gtest/gtest.h>

#include "platform/test_console.h"

using namespace kestryn::platform;

namespace {

// Reads the mouse until no button is held, as a wait-for-release loop does; false after a bound.
bool ReleasedWithin(int readings) {
    for (int i = 0; i < readings; ++i) {
        int b, x, y;
        TheConsole().MouseState(b, x, y);
        if (b == 0) return true;
    }
    return false;
}

TEST(TestConsoleMouse, AWaitForReleaseEndsAtTheScriptedRelease) {
    TestConsole tc;
    tc.Press(5, 5);
    tc.Release(6, 5);
    EXPECT_FALSE(TheConsole().KeyPressed());
    int b, x, y;
    TheConsole().MouseState(b, x, y);
    ASSERT_EQ(b, 1);
    EXPECT_TRUE(ReleasedWithin(1000));
    TheConsole().MouseState(b, x, y);
    // The release was at column 6, which reads as x = (6 - 1) * 8 = 40.
    EXPECT_EQ(x, 40);
}

TEST(TestConsoleMouse, AKeyEndsAHoldWhoseReleaseNeverCame) {
    TestConsole tc;
    tc.Press(5, 5);
    tc.Wait(1);
    tc.Key('x');
    EXPECT_FALSE(TheConsole().KeyPressed());
    EXPECT_TRUE(ReleasedWithin(1000));
    // The key ended the hold without being consumed, so it can still be read.
    ASSERT_TRUE(TheConsole().KeyPressed());
    EXPECT_EQ(TheConsole().ReadKey(), 'x');
}

TEST(TestConsoleMouse, WaitingForAReleaseBeyondTheScriptFailsTheTest) {
    TestConsole tc;
    tc.Press(5, 5);
    EXPECT_FALSE(TheConsole().KeyPressed());
    EXPECT_THROW(ReleasedWithin(1000), ScriptExhausted);
}

TEST(TestConsoleMouse, WheelNotchesAreArrowKeys) {
    TestConsole tc;
    tc.Wheel(-2);
    tc.Wheel(1);
    // A notch arrives as two bytes, 0 and then the arrow's code: -2 gives two Ups, 1 gives one
    // Down.
    const uint8_t expected[] = {0, keys::Up, 0, keys::Up, 0, keys::Down};
    for (uint8_t code : expected) EXPECT_EQ(TheConsole().ReadKey(), code);
}

}  // namespace
