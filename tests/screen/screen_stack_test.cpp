/*
 * Saves parts of the screen, draws over them and checks that restoring brings the old contents
 * back. SaveRows() and SaveScreen() push a copy onto ScreenStack and report through a status, and
 * RestoreScreen() takes the newest one off, so restores have to run in the reverse order of the
 * saves. Sizes and offsets are in bytes: a row is 80 cells of 2 bytes, 160 in all.
 */
#include <string>

#include "screen/boxes.h"
#include "screen_fixture.h"

namespace kestryn::screen {
namespace {

class ScreenStackTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Row 1 is filled with B, row 2 with C and so on, each in its own attribute, so a row
        // restored to the wrong place is noticed.
        for (int row = 1; row <= 25; ++row) WriteAt(1, row, uint8_t(row), std::string(80, char('A' + row)));
        platform::Video().CursorCol = 12;
        platform::Video().CursorRow = 9;
        // Cleared last, so that the tests count just their own hide and show calls.
        Console.MouseHideCalls = Console.MouseShowCalls = 0;
    }
};

// Stands in for the allocation check and turns down whatever size is asked for.
bool RefuseAll(uint16_t) { return false; }

TEST_F(ScreenStackTest, SaveRowsCopiesTheBandAndRestoresCellsAndCursor) {
    const platform::VideoGrid before = platform::Video();
    uint16_t status = 99;
    SaveRows(7, 11, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(ScreenStack.Depth, 1);
    // Rows 7 to 11 are 5 rows of 160 bytes, and 6 rows lie above them.
    EXPECT_EQ(ScreenStack.Entries[0].Size, 800);
    EXPECT_EQ(ScreenStack.Entries[0].ScreenOffset, 6 * 160);

    // The box itself ends on row 10, so the saved band needs one more row for the shadow.
    DrawDoubleBox(5, 7, 4, 30, 0x4E, 0x70);   // its shadow reaches row 11
    WriteAt(1, 11, 0x70, std::string(80, '#'));
    platform::Video().CursorCol = 40;
    platform::Video().CursorRow = 20;
    RestoreScreen();
    EXPECT_EQ(ScreenStack.Depth, 0);
    EXPECT_EQ(platform::Video().Cells, before.Cells);
    EXPECT_EQ(platform::Video().CursorCol, 12);
    EXPECT_EQ(platform::Video().CursorRow, 9);
}

TEST_F(ScreenStackTest, ABandRestoresOnlyItsRows) {
    uint16_t status = 99;
    SaveRows(2, 24, status);
    ASSERT_EQ(status, 0);
    // Rows 2 to 24 are 23 rows: 23 * 160 = 3680.
    EXPECT_EQ(ScreenStack.Entries[0].Size, 3680);
    EXPECT_EQ(ScreenStack.Entries[0].ScreenOffset, 160);
    WriteAt(1, 1, 0x70, "top");
    WriteAt(1, 2, 0x70, "band");
    RestoreScreen();
    // Row 1 lies outside the band and keeps the new text, while row 2 gets its C's back.
    EXPECT_EQ(Console.Text(1, 1, 3), "top");
    EXPECT_EQ(Console.Text(1, 2, 4), "CCCC");
}

TEST_F(ScreenStackTest, NestedSavesRestoreInReverseOrder) {
    const platform::VideoGrid original = platform::Video();
    uint16_t status = 99;
    SaveScreen(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ScreenStack.Entries[0].Size, 4000);
    WriteAt(1, 5, 0x70, "first dialog");
    // Taken with the first dialog showing, because that is what the inner restore must bring back.
    const platform::VideoGrid withFirst = platform::Video();
    SaveRows(5, 6, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ScreenStack.Depth, 2);
    WriteAt(1, 5, 0x4E, "second dialog");
    RestoreScreen();
    EXPECT_EQ(platform::Video().Cells, withFirst.Cells);
    RestoreScreen();
    EXPECT_EQ(platform::Video().Cells, original.Cells);
    EXPECT_EQ(ScreenStack.Depth, 0);
}

TEST_F(ScreenStackTest, EveryCopyKeepsTheMouseCursorBalanced) {
    const uint16_t depth = Mouse.MouseHideDepth;
    uint16_t status = 99;
    SaveScreen(status);
    EXPECT_EQ(Console.MouseHideCalls, 1);
    EXPECT_EQ(Console.MouseShowCalls, 1);
    RestoreScreen();
    EXPECT_EQ(Console.MouseHideCalls, 2);
    EXPECT_EQ(Console.MouseShowCalls, 2);
    // The copy hides and shows the mouse once, so the depth ends where it began.
    EXPECT_EQ(Mouse.MouseHideDepth, depth);
}

TEST_F(ScreenStackTest, RestoreOnAnEmptyStackDoesNothing) {
    const platform::VideoGrid before = platform::Video();
    RestoreScreen();
    EXPECT_EQ(platform::Video().Cells, before.Cells);
    // With nothing to restore, the mouse is not even hidden.
    EXPECT_EQ(Console.MouseHideCalls + Console.MouseShowCalls, 0);
    EXPECT_EQ(ScreenStack.Depth, 0);
}

TEST_F(ScreenStackTest, NoMemoryGives203AndPushesNothing) {
    uint16_t status = 0;
    SaveScreen(status);
    ASSERT_EQ(status, 0);
    // Installed after one save has succeeded, so the test can show that a refusal leaves that copy
    // in place.
    SetAllocationCheck(RefuseAll);
    SaveRows(3, 4, status);
    EXPECT_EQ(status, StatusNoMemory);
    SaveScreen(status);
    EXPECT_EQ(status, StatusNoMemory);
    EXPECT_EQ(ScreenStack.Depth, 1);
    // A refused save must also leave hides and shows equal, or the cursor would stay hidden.
    EXPECT_EQ(Console.MouseHideCalls, Console.MouseShowCalls);
    SetAllocationCheck(nullptr);
    WriteAt(1, 1, 0x70, "changed");
    RestoreScreen();   // the copy taken before the shortage comes back
    EXPECT_EQ(Console.Text(1, 1, 7), "BBBBBBB");
    EXPECT_EQ(ScreenStack.Depth, 0);
}

TEST_F(ScreenStackTest, AFullStackRefusesTheNextCopy) {
    uint16_t status = 0;
    for (int i = 0; i < ScreenStackMax; ++i) SaveRows(1, 1, status);
    // The loop overwrites the status, so this sees just the last save; the depth check below
    // confirms that the earlier ones were pushed.
    ASSERT_EQ(status, 0);
    ASSERT_EQ(ScreenStack.Depth, ScreenStackMax);
    SaveRows(1, 1, status);
    // A full stack reports the same status as a lack of memory, so a caller needs a single check
    // for both.
    EXPECT_EQ(status, StatusNoMemory);
    EXPECT_EQ(ScreenStack.Depth, ScreenStackMax);
}

TEST_F(ScreenStackTest, RowsOffTheScreenAreBroughtOntoIt) {
    uint16_t status = 99;
    // Row 30 is brought back to 25, leaving rows 20 to 25, which is 6 rows.
    SaveRows(20, 30, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ScreenStack.Entries[0].Size, 6 * 160);
    // Row 0 becomes row 1: offset 0 and one row of 160 bytes.
    SaveRows(0, 0, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ScreenStack.Entries[1].ScreenOffset, 0);
    EXPECT_EQ(ScreenStack.Entries[1].Size, 160);
}

}  // namespace
}  // namespace kestryn::screen
