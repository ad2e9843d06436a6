// The check that the overlay file is still reachable, and the Continue/Quit dialog.
#include "core/overlay_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/overlay_manager.h"
#include "platform/console.h"
#include "screen/boxes.h"
#include "screen/dos_errors.h"
#include "screen/message_lines.h"
#include "tests/core/core_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestryn::coretest {
namespace {

using testsupport::TempDir;

namespace fs = std::filesystem;

// The statuses the overlay dialogs end with.
constexpr uint8_t Continue = core::StatusAccept, Quit = core::StatusEscape;

// Checks whether the overlay file can still be reached, and the dialog that asks what to do when
// it cannot. SetUp writes a small file and names it as the one the overlay was loaded from;
// Available asks about it, and Report opens the dialog and returns the status it ends with. Keys
// and clicks must be queued before Report is called, since the dialog reads them from the script
// and an empty script ends in an exception. Several tests use that exception on purpose, to look
// at the screen while the dialog is still open.
class OverlayCheckTest : public CoreTest {
protected:
    TempDir Dir;
    void SetUp() override {
        CoreTest::SetUp();
        // With expanded memory in use the check would succeed without looking at the file.
        core::Overlay.OverlaysInEms = 0;
        // The content is no real module. The check asks whether the file can be read, not what is
        // in it.
        TempDir::Write(Dir.Sub("install") / "KESTRYN.OVR", "module");
        core::Overlay.LoadedPath = (Dir / "install/KESTRYN.OVR").string();
    }
    bool Available(uint16_t& code) { return core::OverlayFileAvailable(code); }
    uint8_t Report(uint16_t code = 2) {
        uint8_t status = 0;
        core::ReportOverlayFileMissing(code, status);
        return status;
    }
    // Returns a copy of the cells, so it still holds the old picture after the dialog has drawn
    // over the screen.
    std::array<platform::Cell, 80 * 25> Screen() const { return platform::Video().Cells; }
    // Rows 2 to row - 1 are as they were (row 1 is the status row every input redraws).
    bool SameAbove(const std::array<platform::Cell, 80 * 25>& before, int row) const {
        // Cells are stored row by row from index 0, so row 2 starts at 80 and the comparison ends
        // before (row - 1) * 80. For row 25 that covers indexes 80 to 1919, which are rows 2 to
        // 24.
        return std::equal(before.begin() + 80, before.begin() + (row - 1) * 80, platform::Video().Cells.begin() + 80);
    }
};

TEST_F(OverlayCheckTest, AvailableFromAnyDirectoryWhileTheLoadedFileIsThere) {
    // Starts at a value other than 0, so that the 0 below must have been written by the check.
    uint16_t code = 99;
    EXPECT_TRUE(Available(code));
    EXPECT_EQ(code, 0);
    Dir.Enter();   // a directory without KESTRYN.OVR: the file it was loaded from still counts
    EXPECT_TRUE(Available(code));
}

TEST_F(OverlayCheckTest, MissingFileGivesItsDosCode) {
    uint16_t code = 0;
    // Three stages that build on each other: the file is gone (2, file not found), a directory has
    // its name (5, access denied), and the directory around it is gone too (3, path not found).
    fs::remove(Dir / "install/KESTRYN.OVR");
    EXPECT_FALSE(Available(code));
    EXPECT_EQ(code, 2);
    fs::create_directory(Dir / "install/KESTRYN.OVR");
    EXPECT_FALSE(Available(code));
    EXPECT_EQ(code, 5);
    fs::remove_all(Dir / "install");
    EXPECT_FALSE(Available(code));
    EXPECT_EQ(code, 3);
}

// A named pipe put in the module's place is no readable module, and the check must not wait for a
// writer (in a child process, which an alarm ends if it does).
TEST_F(OverlayCheckTest, ANamedPipeInTheModulesPlaceIsNotWaitedOn) {
    // mkfifo fails if the name already exists, so the regular file has to go first.
    fs::remove(Dir / "install/KESTRYN.OVR");
    ASSERT_EQ(mkfifo(core::Overlay.LoadedPath.c_str(), 0600), 0);
    // The child exits with 0 only if the pipe was refused with code 5. If opening it blocks, the
    // alarm's signal kills the child after five seconds, which counts as a failure instead of
    // hanging the run.
    EXPECT_EXIT(
        {
            alarm(5);
            uint16_t code = 0;
            bool available = Available(code);
            _exit(!available && code == 5 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OverlayCheckTest, NotStartedIsNeverAvailableAndExpandedMemoryAlwaysIs) {
    uint16_t code = 5;
    // An overlay manager that has not started is no file error, so the answer is false with code
    // 0, and the 5 from before must not remain.
    core::Overlay.OverlaysReady = 0;
    EXPECT_FALSE(Available(code));
    EXPECT_EQ(code, 0);
    core::Overlay.OverlaysReady = 1;
    core::Overlay.OverlaysInEms = 1;
    // This path does not exist, which shows that the file is not consulted once the overlay is in
    // expanded memory.
    core::Overlay.LoadedPath = (Dir / "gone").string();
    EXPECT_TRUE(Available(code));
    EXPECT_EQ(code, 0);
}

TEST_F(OverlayCheckTest, TheErrorLineStaysAfterTheDialog) {
    Console.Key('c');
    // Clears beeps counted earlier, so that the single one below belongs to this report.
    Console.Beeps = 0;
    uint8_t status = 0;
    core::ReportOverlayFileMissing(2, status);
    EXPECT_EQ(status, Continue);
    EXPECT_EQ(Console.Beeps, 1);
    EXPECT_EQ(Console.RowText(25), screen::CentreText("\"KESTRYN.OVR\" not found!  Requested program function UNAVAILABLE!", 80));
    EXPECT_EQ(Console.AttrAt(1, 25), P().AttrError);
}

TEST_F(OverlayCheckTest, DialogLayoutInColour) {
    uint8_t focus = 0;
    const uint8_t err = P().AttrError;
    // The buttons' shadows take their background from the dialog beneath, so the box has to be
    // drawn before them.
    screen::DrawDoubleBox(6, 7, 17, 70, err, err);
    core::DrawContinueQuitButtons(focus);
    // Drawing puts the focus on Continue, which is 1; 0 stands for Quit.
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(Console.Text(21, 20, 12), "  Continue  ");
    EXPECT_EQ(Console.Text(49, 20, 12), "    Quit    ");
    // 220 is the lower half block to the right of a button and 223 the upper half block below it,
    // moved one column to the right. Together they make a shadow half a row high.
    EXPECT_EQ(Console.Text(33, 20, 1), std::string(1, char(220)));
    EXPECT_EQ(Console.Text(61, 20, 1), std::string(1, char(220)));
    EXPECT_EQ(Console.Text(22, 21, 12), std::string(12, char(223)));
    EXPECT_EQ(Console.Text(50, 21, 12), std::string(12, char(223)));
    // The mask keeps the background of the error colour and sets the foreground to black, which
    // makes the half block dark on the dialog's own colour.
    EXPECT_EQ(Console.AttrAt(22, 21), err & 0xF0);
    EXPECT_EQ(Console.AttrAt(21, 20), P().AttrButton);
    EXPECT_EQ(Console.AttrAt(23, 20), P().AttrButtonKey);
    EXPECT_EQ(Console.AttrAt(53, 20), P().AttrButtonKey);
    // Columns 24 to 30 are the letters after the C and 54 to 56 those after the Q. The focus shows
    // in these cells; the key letters have a colour of their own.
    for (int col = 24; col <= 30; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrButtonSel) << col;
    for (int col = 54; col <= 56; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrButton) << col;
    core::ToggleContinueQuit(focus);
    EXPECT_EQ(focus, 0);
    for (int col = 24; col <= 30; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrButton) << col;
    for (int col = 54; col <= 56; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrButtonSel) << col;
}

TEST_F(OverlayCheckTest, DialogLayoutInMonochrome) {
    // Must be set before StartScreen, which chooses the attributes for the display it finds.
    Console.Monochrome = true;
    StartScreen();
    uint8_t focus = 0;
    core::DrawContinueQuitButtons(focus);
    // Without colours the focus is shown by the arrows 26 and 27, which point at the button from
    // both sides, and by bright brackets. The other button has blanks in those two cells.
    EXPECT_EQ(Console.Text(20, 20, 14), char(26) + std::string("[ Continue ]") + char(27));
    EXPECT_EQ(Console.Text(48, 20, 14), " [   Quit   ] ");
    EXPECT_EQ(Console.AttrAt(21, 20), P().AttrBright);
    EXPECT_EQ(Console.AttrAt(22, 20), P().AttrNormal);
    EXPECT_EQ(Console.AttrAt(23, 20), P().AttrBright);
    EXPECT_EQ(Console.AttrAt(20, 20), P().AttrDialog);
    EXPECT_EQ(Console.AttrAt(49, 20), P().AttrNormal);
    EXPECT_EQ(Console.AttrAt(53, 20), P().AttrBright);
    core::ToggleContinueQuit(focus);
    EXPECT_EQ(Console.Text(20, 20, 14), " [ Continue ] ");
    EXPECT_EQ(Console.Text(48, 20, 14), char(26) + std::string("[   Quit   ]") + char(27));
    EXPECT_EQ(Console.AttrAt(21, 20), P().AttrNormal);
    EXPECT_EQ(Console.AttrAt(49, 20), P().AttrBright);
    EXPECT_EQ(Console.AttrAt(60, 20), P().AttrBright);
}

TEST_F(OverlayCheckTest, OpenDialogShowsTheCodeAndWhetherTheManagerStarted) {
    for (uint8_t ready : {1, 0}) {
        core::Overlay.OverlaysReady = ready;
        // The exception in the round before skipped the dialog's normal end, where the screen is
        // put back, so the saved screens are reset before the next dialog opens.
        screen::InitScreenSave();
        // With no input queued the dialog draws itself, asks for a key and throws. It is then
        // still on the screen for the checks below.
        EXPECT_THROW(Report(2), platform::ScriptExhausted);   // stops while the dialog waits
        // The top left corner of the box with its close mark. The block sits in column 9 of row 7,
        // the cell that DialogClicks uses to quit.
        const std::string top{char(201), char(205), '[', char(254), ']', char(205)};
        EXPECT_EQ(Console.Text(6, 7, 6), top);
        EXPECT_EQ(Console.Text(7, 8, 68), screen::CentreText("Overlay Manager Error!", 68));
        EXPECT_EQ(Console.Text(7, 9, 68), screen::CentreText(screen::DosErrorText(2), 68));
        EXPECT_EQ(Console.Text(7, 10, 68),
                  screen::CentreText(ready ? "Overlay Manager was initialized, but KESTRYN.OVR not found!"
                                           : "Overlay Manager not initialized!",
                                     68));
        const char* lines[] = {
            "     KESTRYN cannot run without the file KESTRYN.OVR.  Refer to",
            " the \"Overlay Manager\" section in the KESTRYN manual for help in",
            " resolving this error.  If you can fix this error, select",
            " \"CONTINUE\".  Otherwise, select \"QUIT\" to terminate KESTRYN and",
            " return to DOS.",
        };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Console.Text(7, 12 + i, int(std::string(lines[i]).size())), lines[i]) << 12 + i;
        EXPECT_EQ(Console.AttrAt(7, 12), P().AttrError);
    }
}

struct KeyCase {
    const char* What;
    std::vector<std::pair<uint8_t, uint8_t>> Keys;   // (char, scan): char 0 = extended key
    uint8_t Status;
};

TEST_F(OverlayCheckTest, DialogKeys) {
    // A letter decides whatever has the focus: in the case with Down, Tab and Left the focus ends
    // on Quit, yet C still continues. Enter does not choose the focused button either, so a Q has
    // to follow it.
    const KeyCase cases[] = {
        {"c continues", {{'c', 0}}, Continue},
        {"C continues", {{'C', 0}}, Continue},
        {"q quits", {{'q', 0}}, Quit},
        {"Escape quits", {{Esc, 0}}, Quit},
        {"Enter changes nothing", {{Enter, 0}, {Enter, 0}, {'Q', 0}}, Quit},
        {"arrows and tab only move the focus", {{0, Down}, {Tab, 0}, {0, Left}, {'c', 0}}, Continue},
        {"other letters are ignored", {{'x', 0}, {'1', 0}, {'c', 0}}, Continue},
    };
    for (const KeyCase& c : cases) {
        auto before = Screen();
        for (auto [ch, scan] : c.Keys) ch ? Console.Key(ch) : Console.ExtKey(scan);
        EXPECT_EQ(Report(), c.Status) << c.What;
        // Shows that the keys meant to be ignored were really read, and that the dialog did not
        // end before the last one.
        EXPECT_TRUE(Console.ScriptDone()) << c.What;
        EXPECT_TRUE(SameAbove(before, 25)) << c.What;   // the rows under the dialog are back
    }
}

TEST_F(OverlayCheckTest, ArrowsAndTabMoveTheFocus) {
    Console.ExtKey(Down);
    Console.Key(Tab);
    Console.ExtKey(Down);
    // There are two buttons, so each move switches between them: Quit, Continue, Quit.
    EXPECT_THROW(Report(), platform::ScriptExhausted);   // three moves: the focus is on Quit
    EXPECT_EQ(Console.AttrAt(24, 20), P().AttrButton);
    EXPECT_EQ(Console.AttrAt(54, 20), P().AttrButtonSel);
}

struct ClickCase {
    const char* What;
    int Col, Row;
    uint8_t Status;
};

TEST_F(OverlayCheckTest, DialogClicks) {
    const ClickCase cases[] = {
        {"the Continue button", 25, 20, Continue},
        {"the Quit button", 55, 20, Quit},
        {"the close mark", 9, 7, Quit},
    };
    for (const ClickCase& c : cases) {
        Console.Click(c.Col, c.Row);
        EXPECT_EQ(Report(), c.Status) << c.What;
        EXPECT_TRUE(Console.ScriptDone()) << c.What;
    }
}

TEST_F(OverlayCheckTest, ClicksBesideTheButtonsAreIgnored) {
    // In turn: between the buttons, on the top border past the close mark, on the text, below the
    // buttons, and outside the box. The Q afterwards is what ends the dialog.
    const std::pair<int, int> misses[] = {{40, 20}, {12, 7}, {30, 12}, {30, 22}, {3, 5}};
    for (auto [col, row] : misses) Console.Click(col, row);
    Console.Key('q');
    EXPECT_EQ(Report(), Quit);
    EXPECT_TRUE(Console.ScriptDone());
}

TEST_F(OverlayCheckTest, PressingAButtonMovesItOntoItsShadowUntilReleased) {
    uint8_t focus = 0;
    core::DrawContinueQuitButtons(focus);
    Console.Press(25, 20);
    // Takes the press out of the script, so the button counts as held when PressQuitButton starts.
    // The release stays queued and ends its wait.
    Console.KeyPressed();   // the press arrives
    Console.Release(25, 20);
    // The result is the button's letter, so a click can be handled like the key.
    EXPECT_EQ(core::PressQuitButton(focus), 'Q');
    EXPECT_EQ(focus, 0);
    EXPECT_EQ(Console.Text(49, 20, 12), "    Quit    ");   // drawn back in its normal look
    EXPECT_EQ(Console.AttrAt(49, 20), P().AttrButton);
    EXPECT_EQ(Console.Text(50, 21, 12), std::string(12, char(223)));
    for (int col = 54; col <= 56; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrButtonSel) << col;
}

// While the mouse button is held, the pressed button sits on its shadow (colour) or is marked
// (monochrome); the wait for the release ends the script there.
TEST_F(OverlayCheckTest, APressedButtonLooksPressedWhileTheMouseButtonIsHeld) {
    struct Case {
        bool Mono;
        bool Quit;
        int Left;   // the button's first cell
    };
    for (const Case& c : {Case{false, false, 21}, Case{false, true, 49}, Case{true, false, 21}, Case{true, true, 49}}) {
        Console.Monochrome = c.Mono;
        StartScreen();
        uint8_t focus = 0;
        core::DrawContinueQuitButtons(focus);
        // Starts with the focus on the other button, so the check after the press can tell that it
        // moved.
        focus = c.Quit ? 1 : 0;   // the press moves the focus to its button
        Console.Press(c.Left + 3, 20);
        Console.KeyPressed();   // the press arrives
        // No release is queued, so the wait for it runs out of script and leaves the button in its
        // pressed look.
        EXPECT_THROW(c.Quit ? core::PressQuitButton(focus) : core::PressContinueButton(focus), platform::ScriptExhausted);
        EXPECT_EQ(focus, c.Quit ? 0 : 1);
        if (c.Mono) {
            // The ten cells between the brackets change colour; the brackets stay out of it.
            for (int col = c.Left + 1; col <= c.Left + 10; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrDialog) << col;
            continue;
        }
        // The button has moved one column to the right onto its shadow. Its old first cell goes
        // back to the dialog's colour, and the half blocks in the row below are blanked.
        EXPECT_EQ(Console.AttrAt(c.Left, 20), P().AttrError) << c.Left;
        EXPECT_EQ(Console.Text(c.Left + 1, 20, 12), c.Quit ? "    Quit    " : "  Continue  ");
        for (int col = c.Left + 1; col <= c.Left + 12; ++col) EXPECT_EQ(Console.AttrAt(col, 20), P().AttrButtonSel) << col;
        EXPECT_EQ(Console.Text(c.Left + 1, 21, 12), std::string(12, ' '));
        EXPECT_EQ(Console.AttrAt(c.Left + 1, 21), P().AttrError);
    }
}

TEST_F(OverlayCheckTest, WithoutMemoryTheChoiceIsOnTheErrorLine) {
    // Makes memory requests fail, so the screen under a dialog cannot be saved. The question is
    // then asked on row 25, where nothing needs to be put back.
    screen::SetAllocationCheck([](uint16_t) { return false; });
    // The rules differ from the dialog's: Enter, letters and digits continue, Escape quits, and an
    // arrow key is passed over until another key comes.
    const KeyCase cases[] = {
        {"Enter continues", {{Enter, 0}}, Continue},
        {"a letter continues", {{'x', 0}}, Continue},
        {"a digit continues", {{'7', 0}}, Continue},
        {"Escape quits", {{Esc, 0}}, Quit},
        {"arrows are read again", {{0, Down}, {Esc, 0}}, Quit},
    };
    for (const KeyCase& c : cases) {
        auto before = Screen();
        for (auto [ch, scan] : c.Keys) ch ? Console.Key(ch) : Console.ExtKey(scan);
        EXPECT_EQ(Report(), c.Status) << c.What;
        EXPECT_TRUE(Console.ScriptDone()) << c.What;
        EXPECT_EQ(Console.RowText(25),
                  screen::CentreText("\"KESTRYN.OVR\" not found!  Press ENTER to continue or ESC to quit!", 80));
        EXPECT_TRUE(SameAbove(before, 25)) << c.What;   // nothing drawn but the error line
    }
}

}  // namespace
}  // namespace kestryn::coretest
