/*
 * Checks that a loop which polls the mouse cannot miss a click that starts and ends between two
 * readings. MouseReport feeds reports in, and MouseRead both answers with the current state and
 * moves the queue on, so the number and order of readings are part of what is tested. A press is
 * held for two readings before a waiting release shows. Calls that tell the queue about the
 * keyboard can renew that hold or end a press.
 */
#include "platform/mouse_queue.h"

#include <gtest/gtest.h>

#include "platform/console.h"

using namespace kestryn::platform;

namespace {

InputEvent Report(InputEvent::MouseAction action, uint8_t button, int col, int row) {
    InputEvent e;
    e.What = InputEvent::Kind::Mouse;
    e.Action = action;
    e.Button = button;
    e.Col = col;
    e.Row = row;
    return e;
}

using A = InputEvent::MouseAction;

TEST(MouseQueue, AFastClickIsSeenPressedByTwoReadingsThenReleased) {
    MouseQueue q;
    MouseReport(q, Report(A::Press, 1, 10, 5));
    MouseReport(q, Report(A::Release, 1, 10, 5));
    // A polling loop: one reading notices the press, the next records it, a later one sees it end.
    EXPECT_EQ(MouseRead(q).Buttons, 1);
    EXPECT_EQ(MouseRead(q).Buttons, 1);
    EXPECT_EQ(MouseRead(q).Buttons, 0);
    EXPECT_EQ(q.Current.Col, 10);
    EXPECT_EQ(q.Current.Row, 5);
}

TEST(MouseQueue, APressGlancedAtBeforeTheKeyboardPollStaysForTheLoop) {
    MouseQueue q;
    MouseReport(q, Report(A::Press, 1, 10, 5));
    MouseReport(q, Report(A::Release, 1, 10, 5));
    EXPECT_EQ(MouseRead(q).Buttons, 1);   // a write checks where the pointer is
    // The poll comes after only one of the two readings, so the hold starts again: two more
    // readings give 1, three in all, before the release shows.
    MouseKeyboardPolled(q);               // no key: the loop turns to the mouse
    EXPECT_EQ(MouseRead(q).Buttons, 1);   // button held?
    EXPECT_EQ(MouseRead(q).Buttons, 1);   // recorded reading
    EXPECT_EQ(MouseRead(q).Buttons, 0);
    MouseKeyboardPolled(q);               // a press already seen twice is not held longer
    EXPECT_EQ(MouseRead(q).Buttons, 0);
}

TEST(MouseQueue, ALoopOfOneReadingPerKeyboardPollStillSeesTheRelease) {
    MouseQueue q;
    MouseReport(q, Report(A::Press, 1, 2, 2));
    MouseReport(q, Report(A::Release, 1, 2, 2));
    int readings = 0;
    // The limit of 10 stops the test from hanging. If every poll renewed the hold, no reading
    // would ever be 0, and the check below would fail instead.
    while (readings < 10) {
        MouseKeyboardPolled(q);
        ++readings;
        if (MouseRead(q).Buttons == 0) break;
    }
    EXPECT_LT(readings, 10);
}

TEST(MouseQueue, TwoQuickClicksAreTwoPresses) {
    MouseQueue q;
    for (int i = 0; i < 2; ++i) {
        MouseReport(q, Report(A::Press, 1, 3, 3));
        MouseReport(q, Report(A::Release, 1, 3, 3));
    }
    int presses = 0, last = 0;
    for (int i = 0; i < 10; ++i) {
        int b = MouseRead(q).Buttons;
        // Counts changes from 0 to pressed. Without a reading of 0 between the clicks, both would
        // merge into one press.
        if (b && !last) ++presses;
        last = b;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(last, 0);
}

TEST(MouseQueue, ReportsAreClampedToTheGrid) {
    MouseQueue q;
    MouseReport(q, Report(A::Press, 2, 200, 60));
    const MouseReading& r = MouseRead(q);
    EXPECT_EQ(r.Buttons, 2);
    EXPECT_EQ(r.Col, ScreenCols);
    EXPECT_EQ(r.Row, ScreenRows);
}

TEST(MouseQueue, ALostReleaseEndsAtTheNextKeyOrPress) {
    MouseQueue q;
    MouseReport(q, Report(A::Press, 1, 4, 4));
    MouseRead(q);
    MouseRead(q);
    MouseKeyArrived(q);
    EXPECT_EQ(MouseRead(q).Buttons, 0);

    MouseReport(q, Report(A::Press, 1, 4, 4));
    MouseRead(q);
    MouseRead(q);
    MouseReport(q, Report(A::Press, 1, 9, 9));      // pressed again: the release in between was lost
    // One report causes two changes here: a reading of 0 that ends the old press, then the new
    // press at its own position.
    EXPECT_EQ(MouseRead(q).Buttons, 0);
    EXPECT_EQ(MouseRead(q).Buttons, 1);
    EXPECT_EQ(q.Current.Col, 9);
}

TEST(MouseQueue, DragMovesWithoutQueueingAndReleaseAllEndsEveryButton) {
    MouseQueue q;
    MouseReport(q, Report(A::Press, 1, 1, 1));
    MouseRead(q);
    MouseRead(q);
    // These 48 moves each replace the position, so only the last column, 49, is read.
    for (int c = 2; c < 50; ++c) MouseReport(q, Report(A::Move, 1, c, 2));
    EXPECT_TRUE(q.Pending.empty());
    EXPECT_EQ(MouseRead(q).Col, 49);
    MouseReport(q, Report(A::Press, 4, 49, 2));
    MouseReport(q, Report(A::ReleaseAll, 0, 49, 2));
    // Buttons combine as bits, 1 | 4 = 5, and this state also gets its two readings before
    // ReleaseAll clears both.
    EXPECT_EQ(MouseRead(q).Buttons, 5);
    EXPECT_EQ(MouseRead(q).Buttons, 5);
    EXPECT_EQ(MouseRead(q).Buttons, 0);
}

}  // namespace
