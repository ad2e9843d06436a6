/*
 * Scripts keys and a click, then reads them back through the global console one byte or one mouse
 * state at a time.
 */
#include "platform/test_console.h"

#include <gtest/gtest.h>

using namespace kestryn::platform;

TEST(TestConsole, DeliversExtendedKeysAsZeroThenScanCode) {
    TestConsole tc;
    tc.ExtKey(keys::F1);
    tc.Key('a', LeftShiftBit);
    ASSERT_TRUE(TheConsole().KeyPressed());
    EXPECT_EQ(TheConsole().ReadKey(), 0);
    EXPECT_EQ(TheConsole().ReadKey(), 59);
    EXPECT_EQ(TheConsole().ReadKey(), 'a');
    EXPECT_EQ(TheConsole().ShiftFlags(), LeftShiftBit);
    // The script held three bytes, so a fourth read throws.
    EXPECT_THROW(TheConsole().ReadKey(), ScriptExhausted);
}

TEST(TestConsole, MousePressIsSeenBeforeItsRelease) {
    TestConsole tc;
    tc.Click(10, 3);
    int b, x, y;
    EXPECT_FALSE(TheConsole().KeyPressed());
    TheConsole().MouseState(b, x, y);
    EXPECT_EQ(b, 1);
    // Cell (10, 3) reads as x = (10 - 1) * 8 = 72 and y = (3 - 1) * 8 = 16.
    EXPECT_EQ(x, 72);
    EXPECT_EQ(y, 16);
    // This poll moves the script on from the press to the release.
    EXPECT_FALSE(TheConsole().KeyPressed());
    TheConsole().MouseState(b, x, y);
    EXPECT_EQ(b, 0);
}
