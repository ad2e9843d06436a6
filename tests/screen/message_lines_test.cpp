/*
 * Writes prompts and errors to row 25 and checks text, colour and beeps. ShowMessage() centres its
 * text silently, and ShowError() beeps and uses the error colour; both take over the whole row, so
 * a later message leaves nothing of an earlier one.
 */
#include <string>

#include "screen/message_lines.h"
#include "screen_fixture.h"

namespace kestryn::screen {
namespace {

using MessageLinesTest = ScreenTest;

bool RowAttrIs(platform::TestConsole& console, int row, uint8_t attr) {
    for (int col = 1; col <= 80; ++col)
        if (console.AttrAt(col, row) != attr) return false;
    return true;
}

TEST_F(MessageLinesTest, MessageLineCentresPromptsAndBlanksForEmpty) {
    ShowMessage("Press a key");
    // 80 - 11 leaves 69 blanks; the odd one goes to the right, giving 34 and 35.
    EXPECT_EQ(Console.RowText(25), std::string(34, ' ') + "Press a key" + std::string(35, ' '));
    EXPECT_TRUE(RowAttrIs(Console, 25, Palette.AttrDialog));

    ShowMessage(std::string(79, 'm'));
    EXPECT_EQ(Console.RowText(25), std::string(79, 'm') + " ");

    // A single space and an empty text both blank the row, but the space keeps the dialog colour
    // while the empty text returns the row to the normal one.
    ShowMessage(" ");
    EXPECT_EQ(Console.RowText(25), std::string(80, ' '));
    EXPECT_TRUE(RowAttrIs(Console, 25, Palette.AttrDialog));

    ShowMessage("");
    EXPECT_EQ(Console.RowText(25), std::string(80, ' '));
    EXPECT_TRUE(RowAttrIs(Console, 25, Palette.AttrNormal));
    EXPECT_EQ(Console.Beeps, 0);
}

TEST_F(MessageLinesTest, ErrorLineBeepsAlwaysAndCutsAt80) {
    // Even an empty error beeps and colours the row.
    ShowError("");
    EXPECT_EQ(Console.Beeps, 1);
    EXPECT_TRUE(RowAttrIs(Console, 25, Palette.AttrError));

    // 88 characters go in and the last 8 are dropped.
    ShowError(std::string(80, 'e') + "overflow");
    EXPECT_EQ(Console.Beeps, 2);
    EXPECT_EQ(Console.RowText(25), std::string(80, 'e'));
    EXPECT_EQ(Console.RowText(24), std::string(80, ' '));   // nothing spilled onto another row
    EXPECT_EQ(Console.RowText(1), std::string(80, ' '));

    ShowMessage("next prompt");   // a prompt replaces the error
    EXPECT_TRUE(RowAttrIs(Console, 25, Palette.AttrDialog));
}

}  // namespace
}  // namespace kestryn::screen
