/*
 * Checks number formatting and parsing against tables of exact texts. Integers and reals are
 * turned into padded text, while IVal_Str() goes the other way and reports a bad number on screen,
 * so its test runs on the screen fixture and inspects row 25 and the beep count as well as the
 * value.
 */
#include <string>

#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/text_to_number.h"
#include "screen_fixture.h"

namespace kestryn::screen {
namespace {

using ConversionsTest = ScreenTest;

TEST(IntegerText, RightAlignedNeverCut) {
    EXPECT_EQ(IntToText(-5, 4), "  -5");
    EXPECT_EQ(IntToText(12345, 2), "12345");
    // Width 15 pads to just 10 characters, while a number longer than its width is shown whole.
    EXPECT_EQ(IntToText(7, 15), "         7");
    EXPECT_EQ(IntToText(-32768, 1), "-32768");
    EXPECT_EQ(IntToText(0, 0), "0");
    EXPECT_EQ(WordToText(65535, 1), "65535");
    EXPECT_EQ(WordToText(42, 6), "    42");
}

// The value is held in extended precision and narrowed by ToReal6() in the loop, so the rounding
// under test works on the narrowed number.
struct RealCase {
    calc::Extended Value;
    int Width, Decimals;
    const char* Text;
};

// A tie moves away from zero for both signs: 0.125 becomes 0.13 and -0.125 becomes -0.13.
TEST(RealText, RoundsHalfUpAtTheLastDigitShown) {
    const RealCase cases[] = {
        {2.5L, 1, 0, "3"},
        {-0.125L, 1, 2, "-0.13"},
        {1234.5L, 10, 2, "   1234.50"},
        {0.125L, 1, 2, "0.13"},
        {1.005L, 1, 2, "1.01"},      // not exact in binary: the 12 digits a Real6 holds decide
        {9.995L, 1, 2, "10.00"},      // the carry adds an integer digit
        {999.5L, 6, 0, "  1000"},
        {0.004L, 1, 2, "0.00"},
        {-0.004L, 1, 2, "0.00"},     // no sign on a value shown as zero
        {0.0L, 5, 2, " 0.00"},
        {12.0L, 1, 0, "12"},
        {0.000123L, 1, 4, "0.0001"},
        {1.0L / 3.0L, 1, 15, "0.33333333333"},   // at most 11 decimals
        {1e15L, 1, 2, "1000000000000000.00"},
        {-7.25L, 8, 1, "    -7.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealToText(calc::ToReal6(c.Value), uint8_t(c.Width), uint8_t(c.Decimals)), c.Text)
            << double(c.Value) << " width " << c.Width << " decimals " << c.Decimals;
}

TEST(RealText, NeverLongerThan20Characters) {
    // Width 30 is held to 20: 15 spaces and the 5 characters of "12.50".
    EXPECT_EQ(RealToText(calc::ToReal6(12.5L), 30, 2), std::string(15, ' ') + "12.50");
    // 1e30 with two decimals would need 34 characters, and the limit applies to the digits too.
    EXPECT_EQ(RealToText(calc::ToReal6(1e30L), 1, 2).size(), 20u);
}

// Leading spaces are skipped, but a space after the first digit counts as a zero: "4 2" gives 402
// and "42  " gives 4200. The reported position counts from 1 and may lie just past the end, as
// with "-", which gives 2. A number that reads well but misses the 16-bit range, such as 32768,
// reports position 0. The result is 0 after an error.
TEST_F(ConversionsTest, IValStrReadsNumbersAndReportsTheFaultPosition) {
    struct Case {
        const char* Text;
        int16_t Value;
        const char* Error;   // the error line's text, or nullptr when there is none
    } cases[] = {
        {"", 0, nullptr},
        {"  42", 42, nullptr},
        {"4 2", 402, nullptr},
        {"42  ", 4200, nullptr},
        {"-32768", -32768, nullptr},
        {"+17", 17, nullptr},
        {"$7fFF", 32767, nullptr},
        {"32768", 0, "IVal_Str conversion error #0"},
        {"-32769", 0, "IVal_Str conversion error #0"},
        {"12a", 0, "IVal_Str conversion error #3"},
        {"1.5", 0, "IVal_Str conversion error #2"},
        {"-", 0, "IVal_Str conversion error #2"},
        {"$", 0, "IVal_Str conversion error #2"},
        {"$1G", 0, "IVal_Str conversion error #3"},
        {"9999999999", 0, "IVal_Str conversion error #10"},
        {"000000001234", 12, nullptr},   // only the first 10 characters are read
    };
    for (const auto& c : cases) {
        // Blanks row 25 first, so that an error left by an earlier case cannot pass for this
        // one's.
        ShowMessage("");
        // The beep count keeps growing over the cases, so the checks compare with its value before
        // the call.
        const int beeps = Console.Beeps;
        EXPECT_EQ(IVal_Str(c.Text), c.Value) << '"' << c.Text << '"';
        if (c.Error) {
            EXPECT_EQ(Console.RowText(25), CentreText(c.Error, 80)) << c.Text;
            EXPECT_EQ(Console.AttrAt(1, 25), Palette.AttrError);
            EXPECT_EQ(Console.Beeps, beeps + 1);
        } else {
            EXPECT_EQ(Console.RowText(25), std::string(80, ' ')) << c.Text;
            EXPECT_EQ(Console.Beeps, beeps);
        }
    }
}

}  // namespace
}  // namespace kestryn::screen
