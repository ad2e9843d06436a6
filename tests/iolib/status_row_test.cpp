// The status row while a field waits: the lock indicators and the INSERT/OVERWRITE highlight.
#include <string>

#include "iolib/field_editors.h"
#include "iolib/status_row.h"
#include "iolib_fixture.h"

namespace kestryn::iolib::testing {
namespace {

class StatusRow : public IolibTest {
protected:
    uint8_t Hot = 0, Exit = 0;
    FieldText Text;
};

TEST_F(StatusRow, LockIndicatorsFollowTheKeyboardWhileAFieldWaits) {
    using platform::CapsLockBit, platform::NumLockBit, platform::ScrollLockBit;
    struct Case {
        uint8_t Flags;
        const char* Shown;   // columns 64-80; lit where not blank
    } cases[] = {
        {0, "                 "},
        {ScrollLockBit, "          SCROLL "},
        {NumLockBit, "      NUM        "},
        {NumLockBit | ScrollLockBit, "      NUM SCROLL "},
        {CapsLockBit, " CAPS            "},
        {CapsLockBit | ScrollLockBit, " CAPS     SCROLL "},
        {CapsLockBit | NumLockBit, " CAPS NUM        "},
        {CapsLockBit | NumLockBit | ScrollLockBit, " CAPS NUM SCROLL "},
    };
    // Every case starts from a lit row so that blanks are really written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        Console.Shift(CapsLockBit | NumLockBit | ScrollLockBit | platform::InsertBit);
        Console.Type("a");
        Console.Shift(c.Flags);
        Console.Type("b");
        Console.Key(Enter);
        EditText(10, 5, Text, 10, Hot, Exit);
        EXPECT_EQ(Cells(64, 1, 17), c.Shown);
        // The lit indicators are their texts with the spaces around them.
        std::string s = c.Shown;
        auto litAt = [&](const char* word) {
            size_t at = s.find(word);
            return at == std::string::npos ? -1 : int(at) + 64 - 1;
        };
        for (const char* word : {"CAPS", "NUM", "SCROLL"}) {
            int from = litAt(word);
            if (from < 0) continue;
            for (int col = from; col <= from + int(std::string(word).size()) + 1; ++col)
                EXPECT_EQ(Attr(col, 1), P().AttrStatusOn) << word << " at " << col;
        }
        for (int col = 64; col <= 80; ++col) {
            if (Attr(col, 1) != P().AttrStatusOn) {
                EXPECT_EQ(Attr(col, 1), P().AttrStatusBack) << col;
            }
        }
        if (c.Flags == (CapsLockBit | ScrollLockBit)) {
            for (int col = 70; col <= 72; ++col) EXPECT_EQ(Attr(col, 1), P().AttrStatusBack);
        }
        ExpectScriptDone();
    }
}

TEST_F(StatusRow, ShiftAloneChangesNothingVisible) {
    Console.Shift(platform::CapsLockBit);
    Console.Type("a");
    Console.Shift(platform::CapsLockBit | platform::LeftShiftBit);
    Console.Type("b");
    Console.Shift(platform::CapsLockBit);
    Console.Key(Enter);
    EditText(10, 5, Text, 10, Hot, Exit);
    EXPECT_EQ(Cells(64, 1, 17), " CAPS            ");
    EXPECT_EQ(Attr(64, 1), P().AttrStatusOn);
}

TEST_F(StatusRow, InsToggleShowsAtOnce) {
    // The script ends while the field still waits: the row shows the new mode already.
    Console.ExtKey(Ins);
    EXPECT_THROW(EditText(10, 5, Text, 10, Hot, Exit), platform::ScriptExhausted);
    EXPECT_TRUE(IOLib.InsertMode);
    EXPECT_EQ(Attr(33, 1), P().AttrStatusOn);
    EXPECT_EQ(Attr(40, 1), P().AttrStatusBack);
}

TEST_F(StatusRow, TheWholeRowIsDrawnOnceThenOnlyTheHelpLine) {
    screen::WriteAt(1, 1, P().AttrError, std::string(80, 'x'));
    Console.Key(Enter);
    EditText(10, 5, Text, 10, Hot, Exit);
    EXPECT_EQ(Console.RowText(1),
              "F1=HELP     F10=Menu            INSERT/OVERWRITE    ESC=QUIT                    ");
    EXPECT_EQ(Attr(8, 1), P().AttrStatusBack);
    EXPECT_EQ(Attr(1, 1), P().AttrStatusKey);
    EXPECT_EQ(Attr(3, 1), P().AttrStatusText);
    EXPECT_EQ(Attr(39, 1), P().AttrStatusText);

    // from now on the cells between the items are left alone
    screen::WriteAt(25, 1, P().AttrError, "x");
    Console.Key(Enter);
    EditText(10, 5, Text, 10, Hot, Exit);
    EXPECT_EQ(Cells(25, 1, 1), "x");

    IOLib.HelpLineShown = false;   // a caller asks for the whole row again
    Console.Key(Enter);
    EditText(10, 5, Text, 10, Hot, Exit);
    EXPECT_EQ(Cells(25, 1, 1), " ");
}

}  // namespace
}  // namespace kestryn::iolib::testing
