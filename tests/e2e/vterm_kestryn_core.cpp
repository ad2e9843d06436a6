// kestryn seen through a real terminal emulator (libvterm): the main form as start-up shows it,
// every cell's character and colour, and the way out through the Continue/Quit dialog with the
// sign-off line written after the terminal is restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness.h"
#include "platform/cp437.h"
#include "tests/core/expected_form.h"
#include "tests/support/temp_dir.h"

using namespace kestryn::e2e;

namespace {

namespace fs = std::filesystem;

class KestrynInTerminal : public ::testing::Test {
protected:
    kestryn::testsupport::TempDir Temp;   // declared first: removed after the session has ended
    Session S;
    fs::path Work = Temp.Path;

    void SetUp() override {
        ASSERT_FALSE(Work.empty());
        for (const char* f : {"kestryn", "KESTRYN.OVR"}) fs::copy_file(BuildDir() + "/" + f, Work / f);
    }
    void Run(bool monochrome = false) {
        StartOptions o;
        o.Args = {"/bin/sh", "-c", "cd '" + Work.string() + "' && exec ./kestryn"};
        o.Env = {"PATH=/nonexistent"};
        if (monochrome) o.Env.push_back("NO_COLOR=1");
        std::string error;
        ASSERT_TRUE(Start(S, o, error)) << error;
        ASSERT_TRUE(WaitForText(S, "Overlay manager initialized to disk!")) << ScreenText(S);
    }
    // A colour terminal shows the attribute's colours; without colours, a light background is
    // reverse video and a bright foreground bold.
    static bool Shows(const CellLook& got, uint8_t attr, bool monochrome) {
        if (!monochrome) return got.PcAttr == attr;
        return got.Reverse == ((attr & 0x70) != 0) && got.Bold == ((attr & 0x08) != 0);
    }
    // Row 1 belongs to the first field's input, row 6 to its highlighted label, row 18's date to
    // today; the rest is the form as drawn.
    void ExpectForm(const kestryn::coretest::Roles& roles, bool monochrome) {
        const kestryn::coretest::ExpectedScreen e = kestryn::coretest::StartUpForm(roles);
        int faults = 0;
        for (int row = 2; row <= 25; ++row) {
            if (row == 6) continue;
            for (int col = 1; col <= 80; ++col) {
                if (row == 18 && col >= 38 && col <= 48) continue;
                const kestryn::platform::Cell& want = e.Cells[(row - 1) * 80 + col - 1];
                CellLook got = LookAt(S, col, row);
                std::string text = got.Text.empty() ? " " : got.Text;
                bool same = text == Utf8(kestryn::platform::Cp437ToUnicode(want.Char)) && Shows(got, want.Attr, monochrome);
                if (same || ++faults > 10) continue;
                ADD_FAILURE() << "(" << col << "," << row << ") shows \"" << text << "\" in " << std::hex << got.PcAttr
                              << (got.Reverse ? " reverse" : "") << (got.Bold ? " bold" : "") << ", wants "
                              << int(want.Attr);
            }
        }
        EXPECT_EQ(faults, 0);
    }
};

TEST_F(KestrynInTerminal, TheFormHasEveryCharacterAndColour) {
    Run();
    ExpectForm(kestryn::coretest::ColourRoles, false);
}

TEST_F(KestrynInTerminal, TheMonochromeFormHasEveryCharacterAndAttribute) {
    Run(true);
    ExpectForm(kestryn::coretest::MonoRoles, true);
}

TEST_F(KestrynInTerminal, QuitInTheDialogRestoresTheTerminalThenSignsOff) {
    Run();
    EXPECT_TRUE(S.AltScreen);
    fs::remove(Work / "KESTRYN.OVR");
    SendKey(S, VTERM_KEY_TAB);
    ASSERT_TRUE(WaitForText(S, "Overlay Manager Error!")) << ScreenText(S);
    SendChar(S, 'q');
    ASSERT_TRUE(WaitExit(S)) << ScreenText(S);
    EXPECT_EQ(S.Status, 0);
    EXPECT_FALSE(S.AltScreen);
    EXPECT_EQ(S.MouseMode, 0);
    size_t restored = S.Output.rfind("\x1b[?1049l");
    size_t signOff = S.Output.rfind("        KESTRYN Ver 2.10\r\n");
    ASSERT_NE(signOff, std::string::npos) << "no sign-off line";
    ASSERT_NE(restored, std::string::npos);
    EXPECT_LT(restored, signOff);
}

}  // namespace
