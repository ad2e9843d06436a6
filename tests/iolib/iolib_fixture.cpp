/*
 * Puts the test console, the palette and the input library into a known state before each test and
 * turns key lists into scripted keystrokes. SetUp installs RecordHelpText as the help-text
 * routine, so the topics a test opens land in the one log that Help() shares between that routine
 * and the tests. TearDown takes the routine and the allocation check out again.
 */
#include "iolib_fixture.h"

#include "iolib/help_window.h"
#include "platform/console.h"

namespace kestryn::iolib::testing {

HelpLog& Help() {
    static HelpLog log;
    return log;
}

namespace {
void RecordHelpText(uint8_t topic) {
    HelpLog& log = Help();
    // A test that clears only Topics makes the next topic count as the first, and the status cells
    // are captured anew.
    if (log.Topics.empty()) {
        std::string s;
        for (int c = 9; c <= 11; ++c) s += char(platform::Video().At(c, 1).Char);
        log.StatusPrefix = s;
        log.StatusPrefixAttr = platform::Video().At(9, 1).Attr;
    }
    log.Topics.push_back(topic);
}
}  // namespace

void IolibTest::SetUp() {
    Help() = HelpLog{};
    screen::ResetVideoState();
    screen::InitMouse();
    screen::InitVideo();
    // The main form's colours, in force while the program runs (and distinct for every role).
    screen::Palette.AttrNormal = 0x1F;
    screen::Palette.AttrStatusBack = 0x78;
    screen::Palette.AttrStatusText = 0x7F;
    screen::Palette.AttrStatusOn = 0x30;
    screen::Palette.AttrStatusKey = 0x74;
    screen::InitScreenSave();
    screen::SetAllocationCheck(nullptr);
    InitInputLibrary();
    SetHelpTextRoutine(RecordHelpText);
}

void IolibTest::Press(std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        if (s.Extended) Console.ExtKey(s.Code);
        else Console.Key(s.Code);
    }
}

void IolibTest::Press(std::initializer_list<uint8_t> keys) {
    bool extended = false;
    for (uint8_t k : keys) {
        // The 0 itself is not scripted: {0, F1, Esc} becomes the extended key F1, then a plain
        // Esc.
        if (k == 0) {
            extended = true;
        } else {
            if (extended) Console.ExtKey(k);
            else Console.Key(k);
            extended = false;
        }
    }
}

void IolibTest::TearDown() {
    SetHelpTextRoutine(nullptr);
    screen::SetAllocationCheck(nullptr);
    screen::InitScreenSave();
}

}  // namespace kestryn::iolib::testing
