// Loading the overlay module: only a file with the expected digest is run, and the start-up
// message says how the manager started.
#include "core/overlay_manager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/overlay_module.h"
#include "screen/message_lines.h"
#include "tests/core/core_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestryn::coretest {
namespace {

using testsupport::TempDir;

namespace fs = std::filesystem;

// The path is put together from the folder macro and a variant name, so Module("good") ends in
// "/test_overlay_good.OVR". Other variants are modules that must be turned down.
std::string Module(const std::string& variant) {
    return std::string(KESTRYN_TEST_OVERLAYS) + "/test_overlay_" + variant + ".OVR";
}

// Each test gets its own temporary folder as the current directory and a program path in its "bin"
// folder, so where a test puts KESTRYN.OVR decides which search place can find it.
class OverlayManagerTest : public CoreTest {
protected:
    TempDir Dir;
    std::string Good = Module("good");

    void SetUp() override {
        CoreTest::SetUp();
        // core::Overlay is shared by the whole process, so flags left by an earlier test would
        // otherwise show up as results of this one.
        core::Overlay.OverlaysReady = 0;
        core::Overlay.OverlaysInEms = 0;
        core::SetOverlayDigest(core::FileSha256(Good));
        // No program file is created here; the path matters for its folder, from which the tests
        // expect the later search places to be worked out.
        core::Overlay.ProgramFile = (Dir / "bin/kestryn").string();
        Dir.Enter();
    }
    // Marks which table is installed: the test module writes "test module".
    static std::string InstalledMark() {
        loan::PString<80> text;
        uint8_t k = 0, s = 0, f = 0;
        // The scripted EditLoanCompany throws when no step is queued, so one is supplied. It
        // leaves the text untouched, which is why an empty result means the scripted table is in
        // use.
        Screens.Steps.push_back({});
        core::Routines().EditLoanCompany(text, k, s, f);
        // A module's routine need not take the queued step; left behind, it would be handed to the
        // next scripted screen that is called.
        Screens.Steps.clear();
        return text.Str();
    }
    void ExpectText(int col, int row, const std::string& text) {
        // Only as many cells as the text has are compared, leading spaces included; whatever
        // stands to the right of it is not checked.
        EXPECT_EQ(Console.Text(col, row, int(text.size())), text) << "row " << row;
    }
    // Runs both halves of the start-up in their required order. The outcome of the first attempt
    // is kept inside core, and the second half turns it into the message returned here.
    std::string Complete() {
        core::StartOverlaysFirstAttempt();
        loan::PString<80> message;
        core::CompleteOverlayStartup(message);
        return message.Str();
    }
};

TEST(FileSha256, IsTheDigestOfTheBytes) {
    TempDir dir;
    TempDir::Write(dir / "abc", "abc");
    EXPECT_EQ(core::FileSha256((dir / "abc").string()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file that cannot be found gives an empty string, not an exception.
    EXPECT_EQ(core::FileSha256((dir / "none").string()), "");
}

TEST_F(OverlayManagerTest, LoadsAModuleWithTheExpectedDigest) {
    fs::copy_file(Good, "KESTRYN.OVR");
    EXPECT_EQ(core::StartOverlayManager("KESTRYN.OVR"), 0);
    EXPECT_EQ(InstalledMark(), "test module");
    // The module was asked for by a relative name, but the recorded path is absolute.
    EXPECT_EQ(core::Overlay.LoadedPath, (fs::current_path() / "KESTRYN.OVR").string());
}

TEST_F(OverlayManagerTest, TheDigestMayBeGivenInCapitals) {
    std::string digest = core::FileSha256(Good);
    // The cast keeps the argument in the range toupper accepts, since a plain char may be
    // negative. Digits pass through unchanged, so only a to f differ from the computed digest.
    for (char& c : digest) c = char(std::toupper(static_cast<unsigned char>(c)));
    core::SetOverlayDigest(digest);
    EXPECT_EQ(core::StartOverlayManager(Good), 0);
}

TEST_F(OverlayManagerTest, RefusesWhatItCannotOrMustNotRun) {
    fs::create_directory("a directory");
    TempDir::Write("not a module", "not an ELF file");
    struct Case {
        const char* What;
        std::string Path;
        std::string Digest;
        int16_t Result;
    };
    // The result is -2 when nothing is found, -4 for a directory and -1 for a file that was found
    // but rejected. The last three rows give the file's own digest, so the digest check passes and
    // the refusal has to come from a later step: loading, the table version or the completeness of
    // the table.
    const Case cases[] = {
        {"missing", "KESTRYN.OVR", core::FileSha256(Good), -2},
        {"missing directory", "nowhere/KESTRYN.OVR", core::FileSha256(Good), -2},
        {"a directory", "a directory", core::FileSha256(Good), -4},
        {"another digest", Good, std::string(64, '0'), -1},
        {"no digest at all", Good, "", -1},
        {"matching bytes that are no module", "not a module", core::FileSha256("not a module"), -1},
        {"another table version", Module("other_version"), core::FileSha256(Module("other_version")), -1},
        {"a routine missing", Module("missing_routine"), core::FileSha256(Module("missing_routine")), -1},
    };
    for (const Case& c : cases) {
        core::SetOverlayDigest(c.Digest);
        EXPECT_EQ(core::StartOverlayManager(c.Path), c.Result) << c.What;
        EXPECT_EQ(InstalledMark(), "") << c.What;   // the scripted table is still the one in use
        EXPECT_EQ(core::Overlay.LoadedPath, "") << c.What;
    }
}

// A named pipe of that name has no writer: opening it must not wait for one (in a child process,
// which an alarm ends if it does).
TEST_F(OverlayManagerTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(mkfifo("KESTRYN.OVR", 0600), 0);
    // If the open blocks, the alarm's signal kills the child, which then does not count as an exit
    // with code 0. _exit leaves without running the parent's exit handlers or flushing its copied
    // buffers.
    EXPECT_EXIT(
        {
            alarm(5);
            _exit(core::StartOverlayManager("KESTRYN.OVR") == core::OverlayIoError ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OverlayManagerTest, StartsFromTheCurrentDirectoryFirst) {
    fs::copy_file(Good, "KESTRYN.OVR");
    EXPECT_EQ(Complete(), "Overlay manager initialized to disk!");
    EXPECT_EQ(core::Overlay.OverlaysReady, 1);
    EXPECT_EQ(core::Overlay.OverlaysInEms, 0);
    EXPECT_EQ(core::Overlay.LoadedPath, (fs::current_path() / "KESTRYN.OVR").string());
}

TEST_F(OverlayManagerTest, ThenBesideTheProgramFile) {
    fs::copy_file(Good, Dir.Sub("bin") / "KESTRYN.OVR");
    EXPECT_EQ(Complete(), "Overlay manager initialized to disk!");
    EXPECT_EQ(core::Overlay.OverlaysReady, 1);
    EXPECT_EQ(core::Overlay.LoadedPath, (Dir / "bin/KESTRYN.OVR").string());
}

// An installed program finds its module in the prefix's library folder, with the same digest
// check; the places before it still come first.
TEST_F(OverlayManagerTest, ThenAtTheInstallLocation) {
    // The prefix is the folder above the program's: bin/kestryn leads to lib/kestryn/KESTRYN.OVR
    // beside "bin".
    fs::create_directories(Dir / "lib/kestryn");
    fs::copy_file(Good, Dir / "lib/kestryn/KESTRYN.OVR");
    EXPECT_EQ(Complete(), "Overlay manager initialized to disk!");
    EXPECT_EQ(core::Overlay.LoadedPath, (Dir / "lib/kestryn/KESTRYN.OVR").string());

    // Now both places hold a good module and the one in "bin" must win. This also shows that a
    // second start-up searches afresh instead of keeping the path already loaded.
    fs::copy_file(Good, Dir.Sub("bin") / "KESTRYN.OVR");
    EXPECT_EQ(Complete(), "Overlay manager initialized to disk!");
    EXPECT_EQ(core::Overlay.LoadedPath, (Dir / "bin/KESTRYN.OVR").string());
}

TEST_F(OverlayManagerTest, AChangedInstalledModuleIsRefused) {
    fs::create_directories(Dir / "lib/kestryn");
    TempDir::Write(Dir / "lib/kestryn/KESTRYN.OVR", "changed");
    EXPECT_EQ(Complete(), "OVERLAY MANAGER ERROR (KESTRYN.OVR unavailable)!");
    EXPECT_EQ(core::Overlay.OverlaysReady, 0);
    EXPECT_EQ(core::Overlay.LoadedPath, "");
    // Nothing at the install location: the report of the place beside the program stands.
    fs::remove(Dir / "lib/kestryn/KESTRYN.OVR");
    // The last place searched now has no file, yet the message must not become "not found": a
    // rejected file found earlier outweighs a later absence.
    TempDir::Write(Dir.Sub("bin") / "KESTRYN.OVR", "foreign");
    EXPECT_EQ(Complete(), "OVERLAY MANAGER ERROR (KESTRYN.OVR unavailable)!");
}

TEST_F(OverlayManagerTest, FailureMessages) {
    EXPECT_EQ(Complete(), "FILE: KESTRYN.OVR not found!");
    EXPECT_EQ(core::Overlay.OverlaysReady, 0);
    TempDir::Write(Dir.Sub("bin") / "KESTRYN.OVR", "foreign");
    EXPECT_EQ(Complete(), "OVERLAY MANAGER ERROR (KESTRYN.OVR unavailable)!");
    // The file has to go first, because a directory cannot be created under a name that is taken.
    fs::remove(Dir / "bin/KESTRYN.OVR");
    fs::create_directory(Dir / "bin/KESTRYN.OVR");
    EXPECT_EQ(Complete(), "OVERLAY I/O ERROR (KESTRYN.OVR unavailable)!");
    EXPECT_EQ(core::Overlay.OverlaysReady, 0);
}

// One row of the expanded memory test: what the driver, the status call and the move report, then
// the expected message, flag and whether the move was attempted at all.
struct EmsCase {
    bool Driver;
    uint8_t Status;
    int16_t Move;
    const char* Message;
    uint8_t InEms;
    bool Tried;
};
// The hooks below capture nothing, so they reach the current row and report their call through
// these two variables.
EmsCase Ems;
bool MoveTried;

TEST_F(OverlayManagerTest, ExpandedMemoryBranch) {
    fs::copy_file(Good, "KESTRYN.OVR");
    // A move is tried only with a driver present and status 0; status 0x80 goes straight to disk.
    // Of the failed moves, -4 has a message of its own, while -5 and -6 give the plain disk
    // message.
    const EmsCase cases[] = {
        {false, 0, 0, "Overlay manager initialized to disk!", 0, false},
        {true, 0, 0, "KESTRYN.OVR loaded to EMS.", 1, true},
        {true, 0x80, 0, "Overlay manager initialized to disk!", 0, false},
        {true, 0, -4, "Overlay EMS init failed, but DISK init OK!", 0, true},
        {true, 0, -5, "Overlay manager initialized to disk!", 0, true},
        {true, 0, -6, "Overlay manager initialized to disk!", 0, true},
    };
    for (const EmsCase& c : cases) {
        Ems = c;
        MoveTried = false;
        Console.EmsDriver = c.Driver;
        core::Overlay.EmsStatus = [] { return Ems.Status; };
        core::Overlay.MoveToEms = [] {
            MoveTried = true;
            return Ems.Move;
        };
        // Blanks row 25. Without this, the third row, which tries no move, would still find the
        // "Initializing" text left by the second and fail.
        screen::ShowMessage("");
        EXPECT_EQ(Complete(), c.Message);
        // SetUp does not run between rows, so after the second row sets the flag to 1, the
        // start-up itself must bring it back to 0 for the third.
        EXPECT_EQ(core::Overlay.OverlaysInEms, c.InEms) << c.Message;
        EXPECT_EQ(MoveTried, c.Tried) << c.Message;
        std::string shown = c.Tried ? screen::CentreText("Initializing overlay manager to EMS", 80) : std::string(80, ' ');
        EXPECT_EQ(Console.RowText(25), shown) << c.Message;
    }
}

TEST_F(OverlayManagerTest, FatalErrorScreenWaitsForOneKey) {
    Console.Key('x');
    core::ShowFatalError("FILE: KESTRYN.OVR not found!");
    EXPECT_TRUE(Console.ScriptDone());
    const uint8_t err = P().AttrError;
    // The frame is 70 cells wide, 1 + 68 + 1, from column 6, so text inside it starts at column 7
    // and is centred over 68.
    EXPECT_EQ(Console.Text(6, 7, 70), char(218) + std::string(68, char(196)) + char(191));
    EXPECT_EQ(Console.Text(6, 19, 70), char(192) + std::string(68, char(196)) + char(217));
    EXPECT_EQ(Console.Text(7, 8, 68), screen::CentreText("Fatal Error!", 68));
    EXPECT_EQ(Console.Text(7, 10, 68), screen::CentreText("FILE: KESTRYN.OVR not found!", 68));
    ExpectText(7, 12, "       The KESTRYN overlay manager has failed initialization.");
    ExpectText(7, 13, "  KESTRYN cannot run without the overlay manager.");
    ExpectText(7, 15, "       Refer to the \"Overlay Manager\" section in the KESTRYN");
    ExpectText(7, 16, "  manual for help in resolving this error.");
    ExpectText(10, 18, " <Press any key or left-click the mouse to terminate KESTRYN> ");
    EXPECT_EQ(Console.AttrAt(10, 18), P().AttrButton);
    EXPECT_EQ(Console.AttrAt(7, 8), err);
    // Row 17 holds no text, so this cell shows that the box is filled with the error colour and
    // not just coloured under its words.
    EXPECT_EQ(Console.AttrAt(40, 17), err);
}

// Every key ends the wait, not only those a menu takes: punctuation, function keys, Ctrl keys.
TEST_F(OverlayManagerTest, FatalErrorScreenEndsOnAnyKey) {
    namespace k = platform::keys;
    for (uint8_t key : {uint8_t('-'), uint8_t(','), uint8_t('/'), uint8_t('='), k::Esc, k::Enter, k::Ctrl('C')}) {
        Console.Key(key);
        Console.Key('z');   // must stay for the next reader
        EXPECT_NO_THROW(core::ShowFatalError("x")) << int(key);
        EXPECT_FALSE(Console.ScriptDone()) << int(key);
        // Besides proving that 'z' was left alone, this read empties the script for the next key
        // in the loop.
        EXPECT_EQ(Console.ReadKey(), 'z') << int(key);
    }
    // An extended key arrives as two reads, 0 and then its scan code. If the screen took only the
    // 0, the next read would return the scan code instead of 'z'.
    Console.ExtKey(k::F5);
    Console.Key('z');
    core::ShowFatalError("x");
    EXPECT_EQ(Console.ReadKey(), 'z');   // the scan code went with its key
}

TEST_F(OverlayManagerTest, FatalErrorScreenEndsOnALeftClick) {
    // The click lands inside the box but away from the button text on row 18, so a click need not
    // hit the button to end the wait.
    Console.Press(40, 12);
    EXPECT_NO_THROW(core::ShowFatalError("x"));   // it would wait beyond the script otherwise
}

}  // namespace
}  // namespace kestryn::coretest
