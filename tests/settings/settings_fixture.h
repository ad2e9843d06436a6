/*
 * Gives the dialog tests a common base: input is queued on a scripted console, the dialog runs
 * against it, and the screen cells and a log are read afterwards. The dialogs report through
 * static callbacks, which write to one shared log because they have no fixture object to reach.
 * That log and the screen state outlast a test, so SetUp renews them, and a derived SetUp has to
 * call this one before its own work.
 */
#pragma once
// The screen services and the input library started as the program starts them, on a test
// console; the hints and comparison tables the dialogs open are recorded, and the dialogs' LastKey
// and KeepMessage are the fixture's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/loan_record.h"
#include "base/real6.h"
#include "iolib/library_state.h"
#include "platform/test_console.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/comparison_settings.h"

namespace kestryn::settingstest {

using namespace platform::keys;

struct DialogLog {
    std::vector<int> Hints;
    int Comparisons = 0;
    loan::LoanRecord ComparedLoan{};
    settings::ComparisonSettingsRecord ComparedSettings{};
    int32_t First = 0, Second = 0;
};
// Being inline, the function has one static log for all source files that include it, so callbacks
// and tests see the same object.
inline DialogLog& Log() {
    static DialogLog log;
    return log;
}

class SettingsTest : public ::testing::Test {
protected:
    platform::TestConsole Console;
    uint8_t LastKey = 0, KeepMessage = 0;

    static void RecordHint(uint8_t topic) { Log().Hints.push_back(topic); }
    static void RecordComparisons(const loan::LoanRecord& copy, settings::ComparisonSettingsRecord& s, int32_t a,
                                  int32_t b) {
        ++Log().Comparisons;
        // The records arrive by reference and are copied, so tests can still look at them after
        // the dialog has returned.
        Log().ComparedLoan = copy;
        Log().ComparedSettings = s;
        Log().First = a;
        Log().Second = b;
    }

    void SetUp() override {
        Log() = DialogLog{};
        screen::ResetVideoState();
        screen::InitMouse();
        screen::InitVideo();
        screen::InitScreenSave();
        screen::SetAllocationCheck(nullptr);
        iolib::InitInputLibrary();
    }
    void TearDown() override {
        // The check is not part of the fixture object; left in place, one that refuses memory
        // would also affect whatever runs next.
        screen::SetAllocationCheck(nullptr);
        screen::InitScreenSave();
    }

    static double Value(const calc::Real6& r) { return double(calc::ToExtended(r)); }
    std::string Cells(int col, int row, int length) const { return Console.Text(col, row, length); }
    uint8_t Attr(int col, int row) const { return Console.AttrAt(col, row); }
    std::string BottomLine() const {
        std::string s = Console.RowText(25);
        const size_t first = s.find_first_not_of(' ');
        // A blank row has no first or last character to cut between, so it is answered here.
        // Otherwise text in positions 2 to 5 gives a length of 5 - 2 + 1 = 4.
        if (first == std::string::npos) return "";
        return s.substr(first, s.find_last_not_of(' ') - first + 1);
    }
    // {0, Down, Enter} sends Down as an extended key and Enter as a plain one. A 0 must be
    // followed by a code, because the next element is read without a check for the end.
    void Keys(std::initializer_list<uint8_t> keys) {   // 0: the next one is an extended code
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            if (*it == 0) Console.ExtKey(*++it);
            else Console.Key(*it);
        }
    }
};

}  // namespace kestryn::settingstest
