// The dialog of the comparison-table increments.
#include "settings/comparison_increments.h"
#include "settings_fixture.h"

namespace kestryn::settingstest {
namespace {

// Each test queues its keys and clicks on Console first and then calls Run(), which plays them
// against the dialog. Run() returns only once the script has closed the dialog; a script that ends
// earlier makes it throw platform::ScriptExhausted.
class Increments : public SettingsTest {
protected:
    loan::LoanRecord Loan{};
    settings::ComparisonSettingsRecord Settings{};

    // The base SetUp comes first because it empties the log and starts the screen. The loan gets a
    // recognisable comment so that a test can tell which record reached the comparisons.
    void SetUp() override {
        SettingsTest::SetUp();
        settings::SetComparisonStartValues(Settings);
        Loan.Comment.Set("this loan");
    }
    // 7 and 9 are marker values: they come back as Log().First and Log().Second, which shows that
    // both numbers are passed on in order.
    void Run() {
        settings::EditComparisonIncrements(Loan, Settings, 7, 9,
                                           {LastKey, KeepMessage, RecordHint, RecordComparisons});
    }
    void ClearAndType(const std::string& text) {
        Console.Key(Ctrl('Y'));   // empties the field
        Console.Type(text);
    }
};

TEST_F(Increments, OpensWithBothValuesAndThePrincipalSelected) {
    // With nothing queued, the first wait for input throws and leaves the dialog on the screen, so
    // its cells can be checked below.
    EXPECT_THROW(Run(), platform::ScriptExhausted);
    EXPECT_EQ(Cells(33, 8, 20), "Principal increment:");
    EXPECT_EQ(Cells(35, 9, 18), "    APR increment:");
    EXPECT_EQ(Cells(54, 8, 8), "1000.00 ");
    EXPECT_EQ(Cells(54, 9, 6), "0.125 ");
    EXPECT_EQ(Attr(34, 8), screen::Palette.AttrSelect);
    // The hot-key letter has a colour of its own: P stands in column 33. The APR label starts in
    // column 35 with four blanks, so its A is in column 39.
    EXPECT_EQ(Attr(33, 8), screen::Palette.AttrSelectMark);
    EXPECT_EQ(Attr(39, 9), screen::Palette.AttrDialogMark);
    EXPECT_EQ(BottomLine(), "Enter principal increment value for comparison table.");
    EXPECT_EQ(Settings.ComparisonKind, 2);
}

TEST_F(Increments, EnterOpensTheComparisonsOnACopyOfTheLoan) {
    ClearAndType("2500");
    // Enter in the principal field opens the comparisons directly. The dialog is still open when
    // they return, so Esc is needed to end Run().
    Keys({Enter, Esc});
    Run();
    ASSERT_EQ(Log().Comparisons, 1);
    EXPECT_EQ(Log().ComparedLoan.Comment.Str(), "this loan");
    EXPECT_EQ(Value(Log().ComparedSettings.PrincipalIncrement), 2500.0);
    EXPECT_EQ(Log().First, 7);
    EXPECT_EQ(Log().Second, 9);
    EXPECT_EQ(Cells(33, 8, 20), "                    ");   // the dialog is closed
}

// Each value is checked when the field is left with Enter; a failing one shows its message and
// is edited again (Escape then closes the dialog).
TEST_F(Increments, ValuesAreChecked) {
    struct Case {
        bool Apr;
        const char* Typed;
        const char* Message;   // "" when the value passes
    } cases[] = {
        {false, "1000000", ""},
        {false, "0", ""},
        {false, "1000000.01", "=======ERROR!  Increment must be less than or equal to 1,000,000.00"},
        {false, "-1", "=======ERROR!  Increment must be greater than or equal to 0.00"},
        {false, "12.345", "=======ERROR!  Limit decimal places to a maximum of two digits!"},
        {true, "10", ""},
        {true, "0.001", ""},
        {true, "10.5", "=======ERROR! Please limit increment to 10 or less"},
        {true, "-0.5", "=======ERROR! Please enter increment greater than 0.001"},
        {true, "0", "=======ERROR! Please enter increment greater than 0.001"},
        {true, "0.0625", "=======ERROR!  Limit decimal places to a maximum of three (3) digits!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The log and the settings outlive a single Run(), so both are reset; otherwise a count or
        // value from the previous case would be checked again.
        Log() = DialogLog{};
        settings::SetComparisonStartValues(Settings);
        if (c.Apr) Console.ExtKey(Down);
        ClearAndType(c.Typed);
        Console.Key(Enter);
        // For "12.345", Enter shows the message and stays in the field, Ctrl-Y empties it and Esc
        // closes, so no comparison is recorded. For "0", Enter opens the comparisons and Esc
        // closes the dialog afterwards.
        if (c.Message[0]) Console.Key(Ctrl('Y'));   // after the message: empty the field, which passes
        Console.Key(Esc);
        Run();
        EXPECT_EQ(Log().Comparisons, c.Message[0] ? 0 : 1);
        if (c.Message[0]) {
            // The message has to be on the bottom line even after the dialog has closed.
            EXPECT_EQ(BottomLine(), c.Message);
        }
    }
}

// Escape puts back the value the field had, as it does everywhere else, whatever was typed: out of
// range, too many decimals, or a good value not yet accepted. A value accepted before (Down) stays.
TEST_F(Increments, EscapePutsBackTheValueTheFieldHad) {
    struct Case {
        bool Apr;
        const char* Typed;
    } cases[] = {{false, "-5"}, {false, "12.345"}, {false, "2500"}, {true, "0.0625"}, {true, "20"}, {true, "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        settings::SetComparisonStartValues(Settings);
        if (c.Apr) Console.ExtKey(Down);
        ClearAndType(c.Typed);
        Console.Key(Esc);
        Run();
        EXPECT_EQ(Value(Settings.PrincipalIncrement), 1000.0);
        EXPECT_EQ(Settings.PrincipalIncrementDecimals, 2);
        EXPECT_EQ(Value(Settings.AprIncrement), 0.125);
        EXPECT_EQ(Settings.AprIncrementDecimals, 3);
        EXPECT_EQ(Log().Comparisons, 0);
    }
    ClearAndType("3");
    Console.ExtKey(Down);
    ClearAndType("0.5");
    Console.Key(Esc);
    Run();
    EXPECT_EQ(Value(Settings.PrincipalIncrement), 3.0);
    EXPECT_EQ(Value(Settings.AprIncrement), 0.125);
}

TEST_F(Increments, HotKeysMoveBetweenTheFields) {
    Console.Alt('A');   // to the APR increment, without the comparisons
    ClearAndType("0.25");
    Console.Alt('X');   // ignored
    Console.Alt('P');
    Console.Key(Esc);
    Run();
    EXPECT_EQ(Log().Comparisons, 0);
    EXPECT_EQ(Value(Settings.AprIncrement), 0.25);
    // The number of decimals follows the typed text: 0.25 gives 2, where the start value 0.125
    // shows three.
    EXPECT_EQ(Settings.AprIncrementDecimals, 2);
}

TEST_F(Increments, KeysAndClicksSelectAndClose) {
    // Each 0 makes the next code an extended key, so this is Down, F1, Up, F1: help is asked for
    // on the APR field first and then on the principal, giving topics 33 and 30.
    Keys({0, Down, 0, F1, 0, Up, 0, F1});
    Console.Click(40, 9);   // selects the APR field
    Console.Click(31, 8);   // the frame: nothing
    EXPECT_THROW(Run(), platform::ScriptExhausted);
    EXPECT_EQ((std::vector<int>{33, 30}), Log().Hints);
    EXPECT_EQ(Attr(34, 9), screen::Palette.AttrSelect);
}

// No Esc is queued, so each Run() can return only because its click closed the dialog: the first
// is left of the box, the second on a row below it.
TEST_F(Increments, ClickOutsideCloses) {
    Console.Click(20, 8);
    Run();
    Console.Click(40, 15);
    Run();
    EXPECT_EQ(Log().Comparisons, 0);
    EXPECT_EQ(Cells(33, 8, 20), "                    ");
}

TEST_F(Increments, WithoutMemoryTheDialogDoesNotOpen) {
    // The check refuses every request it is asked about. The base TearDown removes it, so later
    // tests do not inherit it.
    screen::SetAllocationCheck([](uint16_t) { return false; });
    Console.Key(Esc);
    Run();
    EXPECT_EQ(BottomLine(), "");
    EXPECT_EQ(screen::Palette.AttrDialog, Attr(1, 25));   // a blank grey bar
    EXPECT_EQ(Cells(33, 8, 20), "                    ");
}

}  // namespace
}  // namespace kestryn::settingstest
