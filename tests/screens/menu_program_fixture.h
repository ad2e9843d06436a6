#pragma once
// The whole program on a test console: the services started as start-up starts them, this
// module's routines installed as the overlay, the main form drawn with the default loan, and the
// main loop run over a script of keys and clicks until the script is used up. Runs in a fresh
// temporary directory that is also the only PATH entry, so no init file from elsewhere is read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/real6.h"
#include "calc/calc_globals.h"
#include "calc/dates.h"
#include "core/dispatch_state.h"
#include "core/main_loop.h"
#include "core/overlay_manager.h"
#include "core/screen_routines.h"
#include "iolib/library_state.h"
#include "loan/main_form.h"
#include "platform/test_console.h"
#include "screen/drives.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/loan_files.h"
#include "settings/comparison_increments.h"
#include "tests/screens/program_start.h"
#include "tests/support/save_targets.h"
#include "tests/support/temp_dir.h"

namespace kestryn::screenstest {

using namespace platform::keys;

class ProgramTest : public ::testing::Test {
protected:
    platform::TestConsole Console;
    testsupport::TempDir Temp;
    std::filesystem::path Dir = Temp.Path;
    std::string PreviousPath;

    void SetUp() override {
        Temp.Enter();
        const char* path = getenv("PATH");
        PreviousPath = path ? path : "";
        setenv("PATH", Dir.c_str(), 1);
        StartLikeTheProgram();
    }
    void TearDown() override {
        core::SetScreenRoutines(nullptr);
        screen::SetAllocationCheck(nullptr);
        screen::FreeDriveList();
        setenv("PATH", PreviousPath.c_str(), 1);
    }

    // Start-up as the program does it, with the module's table as the loaded overlay.
    void StartLikeTheProgram() { ASSERT_TRUE(StartProgramWithLinkedRoutines()); }

    // Runs the main loop until it ends or waits beyond the script; true when it ended.
    bool Run() {
        try {
            core::RunMainLoop();
            return true;
        } catch (const platform::ScriptExhausted&) {
            return false;
        }
    }

    // The first loan of a new user: principal 10000, APR 12 and 12 payments (the default loan
    // counts its duration in payments); the payment computed is 888.49.
    void EnterFirstLoan() {
        Console.Alt('P');
        TypeEnter("10000");
        Console.Alt('R');
        TypeEnter("12");
        TypeEnter("12");
    }

    // Settings > Computed field, and the entry of that digit (2 the principal, 3 the duration).
    void Compute(char digit) {
        Console.Alt('G');
        Console.Key('C');
        Console.Key(uint8_t(digit));
    }
    // A new value for the field of the hot key (0: the field at hand): it is cleared, typed and
    // left with Enter.
    void Retype(char hotKey, const std::string& text) {
        if (hotKey != 0) Console.Alt(hotKey);
        Console.Key(Ctrl('Y'));
        TypeEnter(text);
    }

    // Types a value into the current field and leaves it with Enter.
    void TypeEnter(const std::string& text) {
        Console.Type(text);
        Console.Key(screenstest::Enter);
    }

    static double Value(const calc::Real6& r) { return double(calc::ToExtended(r)); }
    std::string Row(int row) const { return Console.RowText(row); }
    std::string Cells(int col, int row, int length) const { return Console.Text(col, row, length); }
    uint8_t Attr(int col, int row) const { return Console.AttrAt(col, row); }
    loan::LoanRecord& Loan() { return loan::LoanGlobals.Loan; }
    // Each path a save must not write to, typed into the box that openBox opens: the box refuses
    // it before asking whether to replace it, and nothing in the folder changes.
    void ExpectEveryRefusedTargetRefused(const std::function<void()>& openBox, const std::string& extension) {
        for (const testsupport::RefusedTarget& target : testsupport::MakeRefusedTargets(Dir, extension)) {
            SCOPED_TRACE(target.Name);
            const std::string before = testsupport::FolderState(Dir);
            openBox();
            Console.Key(Ctrl('Y'));
            TypeEnter(target.Name);
            EXPECT_FALSE(Run());
            const std::string refusal = target.Directory ? target.Name + " is a directory: enter a file name."
                                                         : target.Name + target.Refusal + ": enter another name.";
            EXPECT_NE(Row(25).find(refusal), std::string::npos) << Row(25);
            EXPECT_FALSE(ScreenShows("Replace it?"));
            Console.Key(Esc);
            EXPECT_FALSE(Run());
            EXPECT_EQ(testsupport::FolderState(Dir), before);
        }
    }
    bool ScreenShows(const std::string& text) const {
        for (int row = 1; row <= 25; ++row)
            if (Console.RowText(row).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace kestryn::screenstest
