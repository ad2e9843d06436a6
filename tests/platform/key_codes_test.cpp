#include "platform/key_codes.h"

#include <gtest/gtest.h>

using namespace kestryn::platform::keys;

namespace {

// A hot key typed with Alt (or Alt+Shift) must come back as the code whose hot key it is: the
// decoder and the test console find the code, the input library reads the character back.
TEST(KeyCodes, EveryHotKeyCharacterLeadsBackToItsCode) {
    int hotKeys = 0, shiftedHotKeys = 0;
    for (int code = 0; code < 256; ++code) {
        if (uint8_t c = AltHotKey(uint8_t(code))) {
            ++hotKeys;
            EXPECT_EQ(AltScanCode(c), code) << c;
            if (c >= 'A' && c <= 'Z') {
                EXPECT_EQ(AltScanCode(uint8_t(c - 'A' + 'a')), code) << c;
            }
        }
        if (uint8_t s = AltShiftHotKey(uint8_t(code))) {
            ++shiftedHotKeys;
            EXPECT_EQ(AltScanCode(s), code) << s;
            EXPECT_NE(AltHotKey(uint8_t(code)), 0) << code;
        }
    }
    EXPECT_EQ(hotKeys, 44);          // 26 letters, 10 digits, ; ' , . / - = and the space
    EXPECT_EQ(shiftedHotKeys, 17);   // ! @ # $ % ^ & * ( ) : " < > ? _ +
}

TEST(KeyCodes, KeysOutsideTheHotKeyTablesStillHaveTheirAltCode) {
    const std::pair<char, int> cases[] = {{'[', 26}, {'{', 26}, {']', 27}, {'`', 41}, {'~', 41}, {'\\', 43}, {'|', 43}};
    for (auto [typed, code] : cases) {
        EXPECT_EQ(AltScanCode(uint8_t(typed)), code) << typed;
        EXPECT_EQ(AltHotKey(uint8_t(code)), 0) << typed;
        EXPECT_EQ(AltShiftHotKey(uint8_t(code)), 0) << typed;
    }
    for (uint8_t typed : {uint8_t(0), uint8_t(1), uint8_t(13), uint8_t(127), uint8_t(200)}) EXPECT_EQ(AltScanCode(typed), 0) << int(typed);
}

TEST(KeyCodes, FunctionKeysAndControlCharacters) {
    EXPECT_EQ(FunctionKey(1), 59);
    EXPECT_EQ(FunctionKey(10), 68);
    EXPECT_EQ(FunctionKey(11), 133);
    EXPECT_EQ(FunctionKey(12), 134);
    EXPECT_EQ(Ctrl('Y'), 25);
    EXPECT_EQ(Ctrl('y'), 25);
    EXPECT_EQ(Ctrl('A'), 1);
}

}  // namespace
