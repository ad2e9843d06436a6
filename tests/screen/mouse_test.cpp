/*
 * Drives the mouse service with scripted moves and a settable clock. MoveMouse() from the fixture
 * applies a move, ReadMouse() then reports it, and a recording reading also stores place, buttons
 * and tick in Mouse, where IsDoubleClick() finds them. The tests also cover the hide depth, a
 * machine without a mouse, and waiting for a release.
 */
#include "screen_fixture.h"

namespace kestryn::screen {
namespace {

class MouseTest : public ScreenTest {
protected:
    // A recording reading, as the input library takes one, at the given tick.
    void RecordAt(uint32_t tick) {
        Console.Clock = tick;
        // The position variables are inputs as well: column 1 with row 0 on entry asks for a
        // recording reading, while 0 and 0 ask for the position alone.
        int16_t col = 1, row = 0;
        uint8_t buttons = 0;
        ReadMouse(col, row, buttons);
    }
    // The mouse moved to a cell with buttons, then read and recorded at the given tick.
    void ClickReadingAt(uint32_t tick, int buttons) {
        // The move must be applied first, because the reading records the state the console holds
        // at that moment.
        MoveMouse(20, 7, buttons);
        RecordAt(tick);
    }
};

TEST_F(MouseTest, StartUpWithAMouse) {
    EXPECT_TRUE(Mouse.MousePresent);
    EXPECT_EQ(Mouse.MouseButtonCount, 0xFF);
    // The cursor starts hidden, so one ShowMouse() brings the depth to 0.
    EXPECT_EQ(Mouse.MouseHideDepth, 1);
    EXPECT_EQ(Mouse.DoubleClickTicks, 6);
    EXPECT_EQ(Mouse.LastMouseCol, 0);
    EXPECT_EQ(Mouse.LastMouseButtons, 0);
}

TEST_F(MouseTest, WithoutAMouseEveryOperationReportsNone) {
    Console.HasMouse = false;
    // Start-up already found a mouse, so the service has to look again after HasMouse changes.
    InitMouse();
    EXPECT_FALSE(Mouse.MousePresent);
    EXPECT_EQ(Mouse.MouseButtonCount, 0);
    EXPECT_EQ(Mouse.MouseHideDepth, 0);
    Console.Press(5, 5);
    // The values are not zero on entry, which shows that the call itself clears them.
    int16_t col = 1, row = 9;
    uint8_t buttons = 9;
    ReadMouse(col, row, buttons);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(buttons, 0);
    buttons = 9;
    EXPECT_FALSE(MouseButtonsDown(buttons));
    EXPECT_EQ(buttons, 0);
    // Must return although a press is waiting in the script: without a mouse there is no release
    // to wait for.
    WaitMouseRelease();
    ShowMouse();
    HideMouse();
    EXPECT_EQ(Mouse.MouseHideDepth, 0);
    EXPECT_EQ(Console.MouseHideCalls + Console.MouseShowCalls, 0);
}

TEST_F(MouseTest, PositionsAreCellsCountedFrom1) {
    struct Case {
        int Col, Row;
    } cases[] = {{1, 1}, {80, 25}, {37, 12}};
    for (const auto& c : cases) {
        MoveMouse(c.Col, c.Row, 2);
        int16_t col = 0, row = 0;
        uint8_t buttons = 0;
        ReadMouse(col, row, buttons);
        EXPECT_EQ(col, c.Col);
        EXPECT_EQ(row, c.Row);
        EXPECT_EQ(buttons, 2);
    }
}

TEST_F(MouseTest, ShowAndHideKeepTheBalance) {
    ShowMouse();
    EXPECT_EQ(Mouse.MouseHideDepth, 0);
    // A show at depth 0 still reaches the console, as the two show calls counted below prove, but
    // the depth does not go below 0.
    ShowMouse();
    EXPECT_EQ(Mouse.MouseHideDepth, 0);
    HideMouse();
    HideMouse();
    EXPECT_EQ(Mouse.MouseHideDepth, 2);
    EXPECT_EQ(Console.MouseShowCalls, 2);
    EXPECT_EQ(Console.MouseHideCalls, 2);
}

TEST_F(MouseTest, DoubleClickTimeInTicks) {
    // The results follow ms * 18 / 1000, rounded to the nearest tick: 27 gives 0.486 and so 0, 28
    // gives 0.504 and so 1, and 65535 gives 1179.63 and so 1180. That last product does not fit in
    // 16 bits.
    const std::pair<uint16_t, uint16_t> cases[] = {{333, 6}, {1000, 18}, {0, 0}, {27, 0}, {28, 1}, {65535, 1180}};
    for (auto [ms, ticks] : cases) {
        SetDoubleClickTime(ms);
        EXPECT_EQ(Mouse.DoubleClickTicks, ticks) << ms;
    }
}

TEST_F(MouseTest, RecordingReadingsRememberTheClick) {
    ClickReadingAt(500, 1);
    EXPECT_EQ(Mouse.LastMouseCol, 20);
    EXPECT_EQ(Mouse.LastMouseRow, 7);
    EXPECT_EQ(Mouse.LastMouseButtons, 1);
    EXPECT_EQ(Mouse.LastMouseTick, 500);

    // A reading that only asks for the position changes nothing of it.
    const MouseServiceState before = Mouse;
    MoveMouse(60, 20, 2);
    Console.Clock = 900;
    int16_t col = 0, row = 0;
    uint8_t buttons = 0;
    ReadMouse(col, row, buttons);
    EXPECT_EQ(col, 60);
    EXPECT_EQ(Mouse.LastMouseCol, before.LastMouseCol);
    EXPECT_EQ(Mouse.LastMouseRow, before.LastMouseRow);
    EXPECT_EQ(Mouse.LastMouseButtons, before.LastMouseButtons);
    EXPECT_EQ(Mouse.LastMouseTick, before.LastMouseTick);
    EXPECT_EQ(Mouse.PressTicks, before.PressTicks);
}

// Six ticks, the start-up setting, is the last distance that counts, and two readings on the same
// tick count as well. Across the wrap, 65539 is stored as 3, and 3 - 65533 in 16 bits is 6, still
// a double click; 65540 gives 7.
TEST_F(MouseTest, TwoLeftReadingsWithinSixTicksAreADoubleClick) {
    struct Case {
        uint32_t First, Second;
        bool Double;
    } cases[] = {
        {1000, 1006, true},
        {1000, 1007, false},
        {1000, 1000, true},
        {65533, 65539, true},    // the low 16 bits of the tick wrap between the clicks
        {65533, 65540, false},
    };
    for (const auto& c : cases) {
        // Starts the service afresh so that readings from the previous case do not count.
        InitMouse();
        ClickReadingAt(c.First, 1);
        ClickReadingAt(c.Second, 1);
        EXPECT_EQ(IsDoubleClick(LeftButtonState), c.Double) << c.First << " -> " << c.Second;
    }
}

TEST_F(MouseTest, AReleaseBetweenTheClicksStillCountsAndOtherButtonsDoNot) {
    ClickReadingAt(2000, 1);
    // The reading without buttons does not wipe the left button's earlier tick, so 2004 is
    // measured against 2000.
    ClickReadingAt(2002, 0);
    ClickReadingAt(2004, 1);
    EXPECT_TRUE(IsDoubleClick(1));
    EXPECT_FALSE(IsDoubleClick(2));   // no recent right-button reading
    EXPECT_FALSE(IsDoubleClick(0));
    EXPECT_FALSE(IsDoubleClick(8));
    InitMouse();
    ClickReadingAt(3000, 2);
    // A right click one tick earlier does not make the left click double, since ticks are kept per
    // button and PressTicks is indexed by the button state.
    ClickReadingAt(3001, 1);
    EXPECT_FALSE(IsDoubleClick(1));
    EXPECT_EQ(Mouse.PressTicks[2], 3000);
}

TEST_F(MouseTest, WaitMouseReleaseReturnsOnceTheButtonsAreUp) {
    MoveMouse(10, 10, 1);
    uint8_t buttons = 0;
    EXPECT_TRUE(MouseButtonsDown(buttons));
    EXPECT_EQ(buttons, 1);
    // The release comes after a pause in the script, so WaitMouseRelease() has to keep polling to
    // reach it.
    Console.Wait(3);
    Console.Release(10, 10);
    Console.Key('x');
    WaitMouseRelease();
    EXPECT_FALSE(MouseButtonsDown(buttons));
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(Console.ReadKey(), 'x');   // the key after the release is left for the program
}

TEST_F(MouseTest, AKeyEndsAHoldWhoseReleaseNeverComes) {
    MoveMouse(10, 10, 1);
    Console.Key('y');
    // No release is scripted, so the waiting key ends the wait, and it stays unread for the
    // program.
    WaitMouseRelease();
    EXPECT_EQ(Console.ReadKey(), 'y');
}

}  // namespace
}  // namespace kestryn::screen
