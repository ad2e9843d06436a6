#pragma once
// A test console with the screen services and the input library started as the program starts
// them, and a help-text routine that records the topics it is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iolib/library_state.h"
#include "platform/test_console.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"

namespace kestryn::iolib::testing {

using namespace platform::keys;

// One scripted keystroke: a character, or an extended key's code.
struct Step {
    bool Extended;
    uint8_t Code;
};
inline Step K(uint8_t c) { return {false, c}; }
inline Step X(uint8_t c) { return {true, c}; }

struct HelpLog {
    std::vector<int> Topics;
    std::string StatusPrefix;   // status row columns 9-11 when the first topic was drawn
    uint8_t StatusPrefixAttr = 0;
};
HelpLog& Help();

class IolibTest : public ::testing::Test {
protected:
    platform::TestConsole Console;

    void SetUp() override;
    void TearDown() override;

    // The characters of a run of cells and one cell's attribute.
    std::string Cells(int col, int row, int length) const { return Console.Text(col, row, length); }
    uint8_t Attr(int col, int row) const { return Console.AttrAt(col, row); }
    const screen::PaletteSet& P() const { return screen::Palette; }
    // Scripts keystrokes: steps, or key bytes where 0 announces an extended code.
    void Press(std::initializer_list<Step> steps);
    void Press(std::initializer_list<uint8_t> keys);
    // True when the script was used up and the program is back from the input.
    void ExpectScriptDone() const { EXPECT_TRUE(Console.ScriptDone()); }
};

}  // namespace kestryn::iolib::testing
