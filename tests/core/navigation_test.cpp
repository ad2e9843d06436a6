// Where the main loop goes after a screen: keys, statuses and clicks on the form.
#include "core/navigation.h"

#include "base/real6.h"
#include "tests/core/core_fixture.h"

namespace kestryn::coretest {
namespace {

using core::ChooseNextState;

// Checks how the next state is derived from the screen just left, its status, the key, the
// computed field and a mouse click. Choose in the fixture calls ChooseNextState once and returns
// the values it changed as a Choice; the tables of cases compare these with the expected ones.
// Where a calculation has to come first, the main state becomes 13 and the real target waits in
// AfterCalc; with the skip flag set, both hold the target. The last two tests cover the stepping
// between fields and the conversion to tenths on their own.
struct Choice {
    uint8_t MainState = 0, AfterCalc = 0, MenuItem = 0, Status = 0, PreviousField = 0;
};

class ChooseNextStateTest : public CoreTest {
protected:
    // Kept in the fixture, not in Choose, because ChooseNextState updates them in place and some
    // tests look at what one call leaves for the next.
    uint8_t PreviousField = 0, MenuItem = 0;
    Choice Choose(uint8_t computedField, uint8_t mainState, uint8_t status, uint8_t key, uint8_t skip = 0,
                  uint8_t topic = 4) {
        loan::LoanGlobals.ComputedField = computedField;
        uint8_t after = 0;
        ChooseNextState(PreviousField, mainState, after, loan::LoanGlobals.ComputedField, MenuItem, key, status, topic,
                        skip);
        // The parameters are local copies that the call has modified, so they are handed back
        // here. Even the status may differ from the one passed in: a click on the F2 label turns
        // the mouse status into the F2 status.
        return {mainState, after, MenuItem, status, PreviousField};
    }
};

// One call and its outcome. MainState is the state just left, and PreviousField matters when that
// state is the menu, 15.
struct StepCase {
    const char* Name;
    uint8_t ComputedField, MainState, PreviousField, Status, Key, Skip;
    uint8_t ExpectMain, ExpectAfter;
};

TEST_F(ChooseNextStateTest, KeysAndStatusesPickTheTarget) {
    // Stepping passes over fields that cannot be edited. From 9 downwards with the payment
    // computed (11), field 10 is left out because it belongs to the balance (14), field 11 because
    // it is computed, and the step ends at 12. With the balance computed, the same key stops at
    // 10.
    const StepCase cases[] = {
        {"down skips 10 and the payment", 11, 9, 0, core::StatusExitDown, 0, 0, 13, 12},
        {"down from 12 wraps to 0", 11, 12, 0, core::StatusAccept, 0, 0, 13, 0},
        {"down reaches 10 when the balance is computed", 14, 9, 0, core::StatusExitDown, 0, 0, 13, 10},
        {"tab with skip goes straight on", 11, 3, 0, core::StatusTab, 0, 1, 4, 4},
        {"up from 0 wraps to 12", 11, 0, 0, core::StatusExitUp, 0, 0, 13, 12},
        {"up from 12 skips the payment and 10", 11, 12, 0, core::StatusBackTab, 0, 0, 13, 9},
        {"up reaches 10 when the balance is computed", 14, 11, 0, core::StatusExitUp, 0, 0, 13, 10},
        {"up from 5 skips a computed principal", 4, 5, 0, core::StatusExitUp, 0, 0, 13, 3},
        {"after the menu, forward returns to the field", 11, 15, 6, core::StatusExitDown, 0, 0, 13, 6},
        {"after the menu, backward leaves state 10", 11, 15, 10, core::StatusExitUp, 0, 0, 13, 9},
        {"escape asks to exit, without a calculation", 11, 4, 0, core::StatusEscape, 0, 0, 18, 18},
        {"F2 saves", 11, 4, 0, core::StatusF2, 0, 0, 13, 16},
        {"F3 loads", 11, 4, 0, core::StatusF3, 0, 1, 17, 17},
        {"F10 opens the menu", 11, 4, 0, core::StatusF10, 0, 0, 13, 15},
        {"another status stays", 11, 4, 0, iolib::ExitHome, 0, 0, 13, 4},
        {"hot key R picks the rate", 11, 2, 0, core::StatusAccept, 'R', 0, 13, 8},
        {"lower-case hot keys count", 11, 2, 0, core::StatusAccept, 'e', 0, 13, 7},
        {"the computed field is never the target", 8, 5, 0, core::StatusAccept, 'R', 0, 13, 5},
        {"N is the balance number only for the balance", 11, 3, 0, core::StatusAccept, 'N', 0, 13, 3},
        {"N with the balance computed", 14, 3, 0, core::StatusAccept, 'N', 0, 13, 10},
        {"an unknown key stays", 11, 3, 0, core::StatusAccept, 'Q', 0, 13, 3},
    };
    for (const StepCase& c : cases) {
        // Has to be set for each case, because a call that starts in a field state stores that
        // state here.
        PreviousField = c.PreviousField;
        Choice got = Choose(c.ComputedField, c.MainState, c.Status, c.Key, c.Skip);
        EXPECT_EQ(got.MainState, c.ExpectMain) << c.Name;
        EXPECT_EQ(got.AfterCalc, c.ExpectAfter) << c.Name;
    }
}

TEST_F(ChooseNextStateTest, MenuHotKeysSetTheMenuItem) {
    // J, K and L share item 2, and the lower-case x shows that the case of the letter does not
    // matter.
    const std::pair<uint8_t, uint8_t> keys[] = {{' ', 0}, {'I', 1}, {'J', 2}, {'K', 2}, {'L', 2},
                                                {'A', 3}, {'G', 4}, {'x', 5}};
    for (auto [key, item] : keys) {
        // The skip flag is 1 so that the menu state appears at once; with 0 the main state would
        // be 13 and the menu would be found in AfterCalc.
        Choice got = Choose(11, 3, core::StatusAccept, key, 1);
        EXPECT_EQ(got.MainState, core::StateMenu) << key;
        EXPECT_EQ(got.MenuItem, item) << key;
    }
}

TEST_F(ChooseNextStateTest, FieldStatesBecomeThePreviousField) {
    PreviousField = core::StateDeferred;
    Choose(11, 4, core::StatusExitDown, 0);
    EXPECT_EQ(PreviousField, core::StatePrincipal);
    // 15 is the menu, not a field, so the principal stored by the call before has to survive. That
    // is how the loop finds its way back from the menu.
    Choose(11, 15, core::StatusExitDown, 0);
    EXPECT_EQ(PreviousField, core::StatePrincipal);
}

TEST_F(ChooseNextStateTest, HelpShowsTheHintOfTheTopicAndStays) {
    // The topic, 9, is passed apart from the state, 8, and it is the topic that reaches ShowHint.
    // Help stays in the field and needs no calculation, so the main state is the rate itself even
    // with the skip flag at 0.
    Choice got = Choose(11, 8, core::StatusHelp, 0, 0, 9);
    EXPECT_EQ(got.MainState, core::StateRate);
    EXPECT_EQ(got.AfterCalc, 8);
    ASSERT_EQ(Screens.Calls.size(), 1u);
    EXPECT_EQ(Screens.Calls[0], "ShowHint:9");
}

TEST_F(ChooseNextStateTest, HelpWithTheOverlayGoneAsksAndQuitLeadsToTheExitRequest) {
    // Enough to make the overlay unavailable without touching a file. The hint is an overlay
    // routine, so the Continue/Quit dialog appears in its place: Escape leads to the exit request,
    // C back to the field.
    core::Overlay.OverlaysReady = 0;
    Console.Key(Esc);
    Choice got = Choose(11, 8, core::StatusHelp, 0);
    EXPECT_EQ(got.MainState, core::StateExitRequest);
    EXPECT_TRUE(Screens.Calls.empty());
    Console.Key('c');
    got = Choose(11, 8, core::StatusHelp, 0);
    EXPECT_EQ(got.MainState, core::StateRate);
}

TEST_F(ChooseNextStateTest, F4ShowsTheHintOnlyWithNoSolution) {
    const std::string before = Console.RowText(25);
    // Without the NO SOLUTION flag, F4 must leave the message row and KeepMessage as they were.
    Choose(11, 4, core::StatusF4, 0);
    EXPECT_EQ(Console.RowText(25), before);
    EXPECT_EQ(core::Dispatch.KeepMessage, 0);

    core::Dispatch.NoSolution = 1;
    Choice got = Choose(11, 4, core::StatusF4, 0);
    EXPECT_EQ(got.AfterCalc, 4);
    EXPECT_EQ(Console.RowText(25), screen::CentreText("No hint found!", 80));
    // The hint stands in the message row, so it has to be marked for keeping or the loop could
    // clear it before it is read.
    EXPECT_EQ(core::Dispatch.KeepMessage, 1);

    // A stored calculation error takes the place of the fallback text.
    core::Dispatch.HintText.Set("CALC ERROR==Payment too small");
    Choose(11, 4, core::StatusF4, 0);
    EXPECT_EQ(Console.RowText(25), screen::CentreText("CALC ERROR==Payment too small", 80));
}

// Column and row count from 1. ExpectAfter is the state the click leads to, or the starting state
// if it hits nothing.
struct ClickCase {
    int Col, Row;
    uint8_t ComputedField, NoSolution;
    uint8_t ExpectAfter, ExpectStatus, ExpectMenuItem;
};

TEST_F(ChooseNextStateTest, ClicksOnTheFormPickTheTarget) {
    // Row 3 is the menu bar, where a gap such as column 11 gives no item. Many of the other cases
    // sit on both sides of a label's edge: on row 11, column 38 still picks the principal while
    // column 39 picks nothing. Column 45 of row 15 counts only with the balance computed, and the
    // F4 label on row 23 only with NO SOLUTION set.
    const ClickCase cases[] = {
        {2, 3, 11, 0, 15, core::StatusMouse, 0},      {8, 3, 11, 0, 15, core::StatusMouse, 1},
        {15, 3, 11, 0, 15, core::StatusMouse, 2},     {30, 3, 11, 0, 15, core::StatusMouse, 3},
        {40, 3, 11, 0, 15, core::StatusMouse, 4},     {75, 3, 11, 0, 15, core::StatusMouse, 5},
        {11, 3, 11, 0, 3, core::StatusStarted, 9},    {60, 3, 11, 0, 3, core::StatusStarted, 9},
        {70, 6, 11, 0, 0, core::StatusMouse, 9},      {1, 7, 11, 0, 1, core::StatusMouse, 9},
        {5, 8, 11, 0, 2, core::StatusMouse, 9},       {80, 9, 11, 0, 3, core::StatusMouse, 9},
        {38, 11, 11, 0, 4, core::StatusMouse, 9},     {39, 11, 11, 0, 3, core::StatusMouse, 9},
        {10, 12, 11, 0, 5, core::StatusMouse, 9},     {10, 13, 11, 0, 6, core::StatusMouse, 9},
        {40, 13, 11, 0, 7, core::StatusMouse, 9},     {80, 13, 11, 0, 7, core::StatusMouse, 9},
        {20, 14, 11, 0, 8, core::StatusMouse, 9},     {20, 15, 11, 0, 9, core::StatusMouse, 9},
        {45, 15, 14, 0, 10, core::StatusMouse, 9},    {45, 15, 11, 0, 3, core::StatusMouse, 9},
        {79, 15, 14, 0, 3, core::StatusMouse, 9},     {30, 17, 14, 0, 11, core::StatusMouse, 9},
        {31, 17, 11, 0, 3, core::StatusMouse, 9},     {48, 18, 11, 0, 12, core::StatusMouse, 9},
        {49, 18, 11, 0, 3, core::StatusMouse, 9},     {5, 20, 11, 0, 3, core::StatusMouse, 9},
        {10, 23, 11, 0, 16, core::StatusF2, 9},       {30, 23, 11, 0, 17, core::StatusF3, 9},
        {50, 23, 11, 0, 3, core::StatusMouse, 9},     {50, 23, 11, 1, 3, core::StatusF4, 9},
    };
    for (const ClickCase& c : cases) {
        // No menu item has the number 9, so finding it afterwards means that the click did not
        // choose one.
        MenuItem = 9;
        core::Dispatch.NoSolution = c.NoSolution;
        RecordClick(c.Col, c.Row);
        Choice got = Choose(c.ComputedField, 3, core::StatusMouse, 0, 1);
        EXPECT_EQ(got.AfterCalc, c.ExpectAfter) << c.Col << "," << c.Row;
        EXPECT_EQ(got.Status, c.ExpectStatus) << c.Col << "," << c.Row;
        EXPECT_EQ(got.MenuItem, c.ExpectMenuItem) << c.Col << "," << c.Row;
    }
}

TEST_F(ChooseNextStateTest, AClickOnAFileKeyLeavesItsLabelInTheFormColours) {
    // Draws the line first, so that its colours are there to be compared after the click.
    loan::ShowFileKeysLine(core::Dispatch.NoSolution);
    RecordClick(10, 23);
    Choice got = Choose(11, 3, core::StatusMouse, 0, 1);
    EXPECT_EQ(got.MainState, core::StateSave);
    for (int col = 2; col <= 20; ++col) {
        // Columns 3 and 4 hold the characters F2, which have the hot-key colour; the loop takes in
        // one column on either side of the label to catch colour that spills over.
        uint8_t expect = (col == 3 || col == 4) ? P().AttrHotKey : P().AttrNormal;
        EXPECT_EQ(Console.AttrAt(col, 23), expect) << col;
    }
}

TEST(FieldStepping, WrapsAtBothEnds) {
    EXPECT_EQ(core::FieldAfter(0), 1);
    EXPECT_EQ(core::FieldAfter(11), 12);
    EXPECT_EQ(core::FieldAfter(12), 0);
    // Values outside 0 to 12 are brought back into range: too large a number steps to 0 and,
    // below, a negative one steps back to 12.
    EXPECT_EQ(core::FieldAfter(200), 0);
    EXPECT_EQ(core::FieldBefore(5), 4);
    EXPECT_EQ(core::FieldBefore(0), 12);
    EXPECT_EQ(core::FieldBefore(-3), 12);
}

TEST(TenthsOf, RoundsUpFromNineTenths) {
    // The value is multiplied by ten and goes up only when the fraction reaches nine tenths: 0.29
    // gives 2.9 and so 3, but 0.288 gives 2.88 and stays at 2. The result fits one byte, so 25.5
    // gives 255 while 25.6 would be 256 and comes back as 0.
    const std::pair<long double, int> cases[] = {{0.125L, 1}, {0.29L, 3}, {0.288L, 2}, {0.0L, 0},
                                                 {25.5L, 255}, {25.6L, 0}, {1.0L, 10}};
    for (auto [x, tenths] : cases) EXPECT_EQ(core::TenthsOf(calc::ToReal6(x)), tenths) << double(x);
}

}  // namespace
}  // namespace kestryn::coretest
