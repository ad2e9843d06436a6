// The list of loan files with the directories to move through.
#include "field_fixture.h"
#include "screens/file_picker.h"

namespace kestryn::screenstest {
namespace {

namespace fs = std::filesystem;

class FilePicker : public FieldTest {
protected:
    std::string Path = "unchanged";

    void SetUp() override {
        FieldTest::SetUp();
        fs::create_directories(Dir / "sub" / "deeper");
        fs::create_directory(Dir / ".hidden");
        for (const char* name : {"car.KLD", "house.kld", "notes.txt", "sub/boat.KLD", ".secret.KLD"}) Write(name, "");
    }
    bool Pick(const std::string& pattern = "*.KLD") { return screens::PickLoanFile("Load loan", pattern, Path); }
    // The text of a list line (rows 6 to 20), without the padding.
    std::string Line(int row) const {
        std::string s = Cells(18, row, 44);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

TEST_F(FilePicker, ListsDirectoriesThenMatchingFiles) {
    EXPECT_THROW(Pick(), platform::ScriptExhausted);
    EXPECT_EQ(Line(6), "../");
    EXPECT_EQ(Line(7), "sub/");
    EXPECT_EQ(Line(8), "car.KLD");
    EXPECT_EQ(Line(9), "house.kld");   // matching ignores case
    EXPECT_EQ(Line(10), "");           // no notes.txt, no hidden entries
    EXPECT_EQ(Attr(18, 8), screen::Palette.AttrSelect);   // the first file is marked
    EXPECT_EQ(Attr(18, 7), screen::Palette.AttrDialog);
}

TEST_F(FilePicker, KeysChooseAFile) {
    struct Case {
        std::initializer_list<uint8_t> Keys;   // 0: the next one is an extended code
        const char* Path;
    } cases[] = {
        {{Enter}, "car.KLD"},
        {{0, Down, Enter}, "house.kld"},
        {{0, End, Enter}, "house.kld"},
        {{'h', Enter}, "house.kld"},
        {{0, Up, Enter, Enter}, "sub/boat.KLD"},
        {{0, Up, Enter, 0, Home, Enter, Enter}, "car.KLD"},   // into sub/ and back
    };
    for (const Case& c : cases) {
        for (auto it = c.Keys.begin(); it != c.Keys.end(); ++it) {
            if (*it == 0) Console.ExtKey(*++it);
            else Console.Key(*it);
        }
        SCOPED_TRACE(c.Path);
        EXPECT_TRUE(Pick());
        EXPECT_EQ(Path, c.Path);
        EXPECT_TRUE(Console.ScriptDone());
    }
}

TEST_F(FilePicker, ChosenPathFromAnotherDirectory) {
    Console.Key(Enter);
    EXPECT_TRUE(Pick("sub/*.KLD"));
    EXPECT_EQ(Path, "sub/boat.KLD");
    Console.Key(Enter);   // "deeper/" (no files there)
    Console.Key(Enter);   // its ".." back to sub/
    Console.Key(Enter);
    EXPECT_TRUE(Pick((Dir / "sub" / "deeper" / "*").string()));
    EXPECT_EQ(Path, (Dir / "sub" / "boat.KLD").string());
}

TEST_F(FilePicker, ClicksMarkThenChoose) {
    Console.Click(30, 9);   // house.kld: marked
    Console.Click(30, 9);   // chosen
    EXPECT_TRUE(Pick());
    EXPECT_EQ(Path, "house.kld");
}

TEST_F(FilePicker, EscapeOrAClickOutsideCancels) {
    Console.Key(Esc);
    EXPECT_FALSE(Pick());
    Console.Click(5, 12);
    EXPECT_FALSE(Pick());
    EXPECT_EQ(Path, "unchanged");
    EXPECT_EQ(Cells(16, 4, 1), " ");   // the screen under the list is back
}

TEST_F(FilePicker, LongListScrolls) {
    for (int i = 0; i < 30; ++i) Write("loan" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".KLD", "");
    Console.ExtKey(End);
    EXPECT_THROW(Pick(), platform::ScriptExhausted);
    EXPECT_EQ(Line(20), "loan29.KLD");
    EXPECT_EQ(Attr(18, 20), screen::Palette.AttrSelect);
    EXPECT_EQ(Cells(63, 6, 1), "\x1E");    // more above
    EXPECT_EQ(Cells(63, 20, 1), "\xB3");   // nothing below
}

TEST_F(FilePicker, MissingDirectoryIsReported) {
    EXPECT_FALSE(Pick("nowhere/*.KLD"));
    EXPECT_EQ(BottomLine(), "Path not found!");
}

}  // namespace
}  // namespace kestryn::screenstest
