// EditReal's typing rules and its Delete and Backspace, typed at column 10 of row 5.
#include <cmath>
#include <string>

#include "base/real6.h"
#include "iolib/field_editors.h"
#include "iolib_fixture.h"
#include "screen/message_lines.h"

namespace kestryn::iolib::testing {
namespace {

constexpr int Col = 10, Row = 5;


struct RealCase {
    const char* Start;   // the value shown at the start ("" = an empty field)
    uint8_t StartDecimals;
    int Width;
    bool Insert;
    std::initializer_list<Step> Steps;
    const char* Typed;
    const char* Shown;   // the field's text at the end
    double Value;
    int Decimals;
    int Beeps;
};

class RealEditor : public IolibTest {
protected:
    uint8_t Hot = 0, Exit = 0;

    void Run(const RealCase& c) {
        SCOPED_TRACE(std::string("start '") + c.Start + "' typed '" + c.Typed + "' -> " + c.Shown);
        IOLib.InsertMode = c.Insert;
        IOLib.ShowCurrentValue = *c.Start != 0;
        calc::Real6 value = calc::ToReal6(std::strtold(c.Start, nullptr));
        uint8_t decimals = c.StartDecimals;
        Press(c.Steps);
        Console.Type(c.Typed);
        Console.Key(Enter);
        int beeps = Console.Beeps;
        EditReal(Col, Row, value, uint8_t(c.Width), decimals, Hot, Exit);
        EXPECT_EQ(Exit, ExitAccept);
        EXPECT_EQ(Cells(Col, Row, c.Width), (std::string(c.Shown) + std::string(40, ' ')).substr(0, size_t(c.Width)));
        EXPECT_EQ(value, calc::ToReal6(c.Value));
        EXPECT_EQ(decimals, c.Decimals);
        EXPECT_EQ(Console.Beeps - beeps, c.Beeps);
        ExpectScriptDone();
    }
};

TEST_F(RealEditor, Typing) {
    const RealCase cases[] = {
        {"", 0, 10, false, {}, "12.50", "12.50", 12.5, 2, 0},
        {"", 0, 10, false, {}, "7.", "7", 7, 0, 0},
        {"", 0, 10, false, {}, ".", "0", 0, 0, 0},
        {"", 0, 10, false, {}, ".5", "0.5", 0.5, 1, 0},
        {"", 0, 10, false, {}, "-.5", "-0.5", -0.5, 1, 0},
        {"", 0, 10, true, {}, ".25", "0.25", 0.25, 2, 0},
        {"", 0, 10, true, {}, "-.25", "-0.25", -0.25, 2, 0},
        {"", 0, 10, false, {}, "-", "0", 0, 0, 0},
        {"", 0, 10, false, {}, "", "0", 0, 0, 0},
        {"", 0, 10, false, {}, "1.2.3", "1.23", 1.23, 2, 0},       // a second point is refused
        {"", 0, 10, false, {}, "1a-2", "12", 12, 0, 0},            // letters and a later minus too
        {"", 0, 3, false, {}, "12345", "125", 125, 0, 0},          // overwrite keeps the last cell
        {"", 0, 3, true, {}, "12345", "123", 123, 0, 0},           // insert stops at the width
        // insert mode on a shown value
        {"12.5", 1, 10, true, {X(Right), X(Right)}, "3", "123.5", 123.5, 1, 0},
        {"12.5", 1, 10, true, {X(End)}, "67", "12.567", 12.567, 3, 0},
        {"-3", 0, 10, true, {}, "5", "-3", -3, 0, 1},              // in front of the sign: beep
        {"-3", 0, 10, true, {}, "-", "-3", -3, 0, 0},              // a second sign: silently refused
        {"3", 0, 10, true, {}, "-", "-3", -3, 0, 0},
        {"12", 0, 3, true, {}, ".", "12", 12, 0, 1},               // no room for "0.": beep
        {"12", 0, 4, true, {}, ".", "0.12", 0.12, 2, 0},
        // overwrite mode on a shown value
        {"12", 0, 10, false, {}, ".", "0.12", 0.12, 2, 0},         // "0." goes in front
        {"-5", 0, 10, false, {}, ".", "0.5", 0.5, 1, 0},           // the sign goes first
        {"-5", 0, 10, false, {X(Right)}, ".", "-0.5", -0.5, 1, 0},
        {"5.2", 1, 10, false, {}, "-", "-5.2", -5.2, 1, 0},        // the sign is inserted
        {"1.25", 2, 5, false, {}, "-", "-1.25", -1.25, 2, 0},
        {"1.25", 2, 4, false, {}, "-", "1.25", 1.25, 2, 1},       // no room for it: beep, no digit lost
        {"52", 0, 10, false, {}, "-", "-2", -2, 0, 0},
        {"1.5", 1, 10, false, {X(Right)}, "7", "175", 175, 0, 0},  // a digit replaces the point
        {"1.5", 1, 10, false, {X(Right)}, ".", "1.5", 1.5, 1, 0},  // a point keeps it
        {"1.5", 1, 10, false, {X(Right)}, "x", "1.5", 1.5, 1, 0},
        {"123", 0, 4, false, {}, ".", "123", 123, 0, 1},           // "0.123" would not fit: beep
        // the shown value is cut to the field
        {"123.45", 2, 4, false, {}, "", "123", 123, 0, 0},
        {"2.5", 3, 10, false, {}, "", "2.500", 2.5, 3, 0},
    };
    for (const RealCase& c : cases) Run(c);
}

TEST_F(RealEditor, DeleteAndBackspace) {
    const RealCase cases[] = {
        {"5.25", 2, 10, false, {X(Del)}, "", "0.25", 0.25, 2, 0},
        {"0.25", 2, 10, false, {X(Del)}, "", "25", 25, 0, 0},
        {"5.25", 2, 10, false, {X(Del), X(Del)}, "", "25", 25, 0, 0},
        {"-5.25", 2, 10, false, {X(Right), X(Del)}, "", "-0.25", -0.25, 2, 0},
        {"-0.25", 2, 10, false, {X(Right), X(Del)}, "", "-25", -25, 0, 0},
        {"5.25", 2, 10, false, {X(Right), X(Del)}, "", "525", 525, 0, 0},    // the point itself
        {"5.25", 2, 10, false, {X(End), X(Del)}, "", "5.25", 5.25, 2, 0},    // after the text
        {"5.25", 2, 10, false, {K(Ctrl('G'))}, "", "0.25", 0.25, 2, 0},
        {"-0.25", 2, 10, false, {X(Right), X(Right), K(Backspace)}, "", "-25", -25, 0, 0},
        {"-5.25", 2, 10, false, {X(Right), X(Right), K(Backspace)}, "", "-0.25", -0.25, 2, 0},
        {"0.25", 2, 10, false, {X(Right), K(Backspace)}, "", "25", 25, 0, 0},
        {"5.25", 2, 10, false, {X(Right), K(Backspace)}, "", "0.25", 0.25, 2, 0},
        {"5.25", 2, 10, false, {X(End), K(Backspace)}, "", "5.2", 5.2, 1, 0},
        {"5.25", 2, 10, false, {K(Backspace)}, "", "5.25", 5.25, 2, 0},      // at the first cell
        {"12.5", 1, 10, false, {X(End), K(Backspace), K(Backspace)}, "", "12", 12, 0, 0},
        // after the point is gone a new one may be typed
        {"1.5", 1, 10, false, {K(Ctrl('Y'))}, "2.5", "2.5", 2.5, 1, 0},
        {"12.34", 2, 10, false, {X(Right), K(Ctrl('Q')), K('y')}, ".5", "1.5", 1.5, 1, 0},
        {"12.34", 2, 10, false, {X(End), X(Left), K(Ctrl('Q')), K('Y')}, "9", "12.39", 12.39, 2, 0},
        {"5.25", 2, 10, false, {X(Right), X(Del)}, ".", "5.5", 5.5, 1, 0},
    };
    for (const RealCase& c : cases) Run(c);
}

TEST_F(RealEditor, ANumberBeyondTheRealRangeIsReEntered) {
    calc::Real6 value{};
    uint8_t decimals = 0;
    IOLib.ShowCurrentValue = false;
    Console.Type(std::string(40, '9'));
    Console.Key(Enter);        // fails: the field is entered again, the text kept
    Console.ExtKey(Del);       // the cursor is back on the first cell
    Console.Key(Ctrl('Y'));
    Console.Type("1.5");
    Console.Key(Esc);
    EditReal(Col, Row, value, 45, decimals, Hot, Exit);
    EXPECT_EQ(Exit, ExitEscape);
    EXPECT_EQ(value, calc::ToReal6(1.5));
    EXPECT_EQ(decimals, 1);
    EXPECT_NE(Console.RowText(25).find("IOLib ERROR in procedure \"Val\" -- Re-Enter last value!"), std::string::npos);
    EXPECT_EQ(Console.Beeps, 1);
    ExpectScriptDone();
}

TEST_F(RealEditor, HotKeyEndsWithTheConvertedValue) {
    calc::Real6 value = calc::ToReal6(1);
    uint8_t decimals = 0;
    IOLib.ShowCurrentValue = false;
    Console.Type("42.");
    Console.Alt('S');
    Hot = HotKeyRequest;
    EditReal(Col, Row, value, 8, decimals, Hot, Exit);
    EXPECT_EQ(Exit, ExitAccept);
    EXPECT_EQ(Hot, 'S');
    EXPECT_EQ(value, calc::ToReal6(42));
    EXPECT_EQ(Cells(Col, Row, 8), "42      ");
}

}  // namespace
}  // namespace kestryn::iolib::testing
