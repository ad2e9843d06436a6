/*
 * Runs the start-up steps from chosen working directories and checks the recorded start directory
 * and the drive list. StartIn() does the switching; the tests then look at Video.StartDirectory
 * and the single list node. The cases cover an ordinary directory, the root, and paths too long
 * for their text.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "screen/drives.h"
#include "screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestryn::screen {
namespace {

namespace fs = std::filesystem;

// Runs the start-up steps with the working directory at dir and puts it back afterwards.
class WorkingDirectoryTest : public ScreenTest {
protected:
    // Both start-up steps must run while dir is current, since their results depend on it. The
    // working directory belongs to the whole process, so it is put back for later tests.
    void StartIn(const fs::path& dir) {
        const fs::path previous = fs::current_path();
        fs::current_path(dir);
        InitVideo();
        BuildDriveList();
        fs::current_path(previous);
    }
    void TearDown() override {
        FreeDriveList();
        ScreenTest::TearDown();
    }
};

TEST_F(WorkingDirectoryTest, OneDriveHoldingTheStartDirectory) {
    const fs::path tmp = fs::temp_directory_path();
    StartIn(tmp);
    // The temporary directory may be a symbolic link, and the current directory is reported with
    // links resolved.
    const std::string expected = fs::canonical(tmp).string() + "/";
    EXPECT_EQ(Video.StartDirectory, expected);
    ASSERT_NE(DriveList.First, nullptr);
    EXPECT_EQ(DriveList.First->Path, expected);
    EXPECT_EQ(DriveList.First->Next, nullptr);
    // Of the 26 drive numbers, StartDrive alone exists.
    for (int d = 0; d < 26; ++d) EXPECT_EQ(DriveExists(uint8_t(d)), d == StartDrive) << d;
}

TEST_F(WorkingDirectoryTest, TheRootKeepsItsOneSlash) {
    StartIn("/");
    EXPECT_EQ(Video.StartDirectory, "/");
    ASSERT_NE(DriveList.First, nullptr);
    EXPECT_EQ(DriveList.First->Path, "/");
}

// A directory too long for its text is reached through "./" instead of being cut to another
// directory's name.
TEST_F(WorkingDirectoryTest, ALongDirectoryIsNotCut) {
    testsupport::TempDir temp;
    const fs::path base = temp.Path;
    // The slash that joins the parts adds one: base + 1 + (66 - base) = 67. The base path must not
    // be longer than 66 characters, or the unsigned subtraction wraps.
    const fs::path mid = base / std::string(66 - base.string().size(), 'm');   // 67 characters
    // 67 + 1 + 40 = 108 characters.
    const fs::path deep = mid / std::string(40, 'd');     // beyond 80
    fs::create_directories(deep);
    StartIn(mid);
    // With its slash the path has 68 characters: it still fits the start directory but not the
    // list node, which falls back to SameDirectory.
    EXPECT_EQ(Video.StartDirectory, mid.string() + "/");
    EXPECT_EQ(DriveList.First->Path, SameDirectory);
    StartIn(deep);
    EXPECT_EQ(Video.StartDirectory, SameDirectory);
}

TEST_F(WorkingDirectoryTest, FreeEmptiesTheList) {
    StartIn("/");
    FreeDriveList();
    EXPECT_EQ(DriveList.First, nullptr);
    EXPECT_TRUE(DriveList.Nodes.empty());
}

}  // namespace
}  // namespace kestryn::screen
