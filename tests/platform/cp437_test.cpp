/*
 * Checks the code page 437 tables both ways: each byte from 1 to 255 maps to a Unicode character
 * that maps back to the same byte. It also checks the two fallbacks for terminals without UTF-8,
 * the letters of the VT100 line-drawing set and plain printable ASCII.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

using namespace kestryn::platform;

TEST(Cp437, EveryCharacterShowsAsItsOwnGlyphAndTypesBack) {
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    EXPECT_EQ(Cp437ToUnicode(8), U'\u25D8');
    EXPECT_EQ(Cp437ToUnicode(26), U'\u2192');
    EXPECT_EQ(Cp437ToUnicode(27), U'\u2190');
    EXPECT_EQ(Cp437ToUnicode(30), U'\u25B2');
    EXPECT_EQ(Cp437ToUnicode(31), U'\u25BC');
    EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
    EXPECT_EQ(Cp437ToUnicode(0xC9), U'\u2554');
    EXPECT_EQ(Cp437ToUnicode(0xDF), U'\u2580');
    EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
    // Starts at 1 because 0 shows as a space, which belongs to byte 32. 0xFF survives the round
    // trip since its no-break space is a different character.
    for (int b = 1; b < 256; ++b) {
        char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b));
        EXPECT_GE(u, U' ') << b;                       // nothing is ever sent as a control byte
        uint8_t back = 0;
        ASSERT_TRUE(UnicodeToCp437(u, back)) << b;
        EXPECT_EQ(back, b);
    }
}

TEST(Cp437, FallbacksWithoutUtf8) {
    EXPECT_EQ(Cp437ToLineDrawing(0xC9), 'l');    // double top-left corner: the single one
    EXPECT_EQ(Cp437ToLineDrawing(0xCD), 'q');
    EXPECT_EQ(Cp437ToLineDrawing(0xB3), 'x');
    EXPECT_EQ(Cp437ToLineDrawing(0xBC), 'j');
    EXPECT_EQ(Cp437ToLineDrawing(0xB1), 'a');
    // 0 means the byte has no line-drawing form.
    EXPECT_EQ(Cp437ToLineDrawing('A'), 0);
    EXPECT_EQ(Cp437ToAscii(0xC9), '+');
    EXPECT_EQ(Cp437ToAscii(0xC4), '-');
    EXPECT_EQ(Cp437ToAscii(0xCD), '=');
    EXPECT_EQ(Cp437ToAscii(0xBA), '|');
    EXPECT_EQ(Cp437ToAscii(0xB0), '#');
    EXPECT_EQ(Cp437ToAscii(0xDB), '#');
    EXPECT_EQ(Cp437ToAscii(0x1E), '^');
    EXPECT_EQ(Cp437ToAscii(0xF0), '=');          // the system menu's title reads as a menu
    for (int b = 0; b < 256; ++b) {
        char a = Cp437ToAscii(static_cast<uint8_t>(b));
        EXPECT_TRUE(a >= 32 && a < 127) << b;
    }
}
