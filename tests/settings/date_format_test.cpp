// The pick list of the date formats.
#include "settings/date_format.h"
#include "settings_fixture.h"

namespace kestryn::settingstest {
namespace {

constexpr uint8_t C = 30, R = 10;   // the list's top left cell

class DateFormat : public SettingsTest {
protected:
    uint16_t Format = 1;
    // The dialog changes Format in place, so the entry value goes in through it and the result is
    // read from it afterwards.
    void Select(uint16_t entry) {
        Format = entry;
        settings::SelectDateFormat(C, R, Format, RecordHint);
    }
};

TEST_F(DateFormat, ShowsTheThreeFormatsWithTheCurrentMarked) {
    // No key is queued, so the wait for input throws while the list is still displayed.
    EXPECT_THROW(Select(3), platform::ScriptExhausted);
    EXPECT_EQ(Cells(C + 2, R + 1, 11), "1) MM/DD/YY");
    EXPECT_EQ(Cells(C + 2, R + 2, 12), "2) DD-Mon-YY");
    EXPECT_EQ(Cells(C + 2, R + 3, 11), "3) DD.MM.YY");
    EXPECT_EQ(Attr(C + 5, R + 3), screen::Palette.AttrSelect);
    EXPECT_EQ(Attr(C + 2, R + 3), screen::Palette.AttrSelectMark);
    EXPECT_EQ(Attr(C + 2, R + 1), screen::Palette.AttrDialogMark);
    EXPECT_EQ(BottomLine(), "Select date format.");
}

TEST_F(DateFormat, KeysChoose) {
    // A digit chooses at once, without Enter, and keys with no meaning here are skipped. Down from
    // 3 wraps to 1 and Up from 1 wraps to 3. Esc drops a moved mark, and an entry value outside
    // the list, such as 7, starts on the first format.
    struct Case {
        uint16_t Entry;
        std::initializer_list<uint8_t> Keys;
        uint16_t Result;
    } cases[] = {
        {1, {'2'}, 2},
        {1, {'4', 'x', Tab, Enter}, 1},
        {1, {Enter}, 1},
        {3, {0, Down, Enter}, 1},
        {1, {0, Up, Enter}, 3},
        {2, {0, PgUp, Enter}, 1},
        {1, {0, End, Enter}, 3},
        {1, {0, Down, 0, Down, Esc}, 1},
        {7, {Enter}, 1},
    };
    for (const Case& c : cases) {
        Keys(c.Keys);
        Select(c.Entry);
        SCOPED_TRACE(c.Entry);
        EXPECT_EQ(Format, c.Result);
        // An empty script proves that no earlier key closed the list, for example that '4', 'x'
        // and Tab were read before Enter took the choice.
        EXPECT_TRUE(Console.ScriptDone());
        EXPECT_EQ(Cells(C, R, 16), std::string(16, ' '));   // closed
    }
}

TEST_F(DateFormat, HelpKeepsTheListOpen) {
    // The '3' after F1 is accepted only if the list is still open once the hint returns.
    Keys({0, F1, '3'});
    Select(1);
    EXPECT_EQ(Log().Hints, std::vector<int>{2});
    EXPECT_EQ(Format, 3);
}

TEST_F(DateFormat, ClicksMarkChooseOrClose) {
    // The first click on another entry only moves the mark. In the third case the mark has moved
    // to 2, yet the click outside leaves the format at 1.
    struct Case {
        std::vector<std::pair<int, int>> Clicks;
        uint16_t Result;
    } cases[] = {
        {{{C + 5, R + 2}, {C + 5, R + 2}}, 2},       // a second click on the marked choice takes it
        {{{C + 5, R + 3}, {7, 3}}, 3},              // "File" on the menu bar takes the marked choice
        {{{C + 5, R + 2}, {C - 1, R + 2}}, 1},       // left of the box: closed without change
        {{{C, R + 1}, {C + 15, R + 1}, {60, 20}}, 1},  // the frame does nothing; another row closes
    };
    for (const Case& c : cases) {
        for (auto [col, row] : c.Clicks) Console.Click(col, row);
        Select(1);
        EXPECT_EQ(Format, c.Result);
    }
}

TEST_F(DateFormat, WithoutMemoryTheFormatStays) {
    screen::SetAllocationCheck([](uint16_t) { return false; });
    Console.Key(Esc);
    // The entry value is 2 rather than the fixture's 1, so a fall back to the first format would
    // be noticed.
    Select(2);
    EXPECT_EQ(Format, 2);
    EXPECT_EQ(Attr(1, 25), screen::Palette.AttrDialog);
}

}  // namespace
}  // namespace kestryn::settingstest
