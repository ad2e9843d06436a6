/*
 * Fills a temporary directory with known files and folders and checks which of them a wildcard
 * search passes to its callback. Search() runs ForEachMatchingFile() and gathers names and
 * attributes into a map, and Names() flattens the map into one string to compare. The status tells
 * a search that found nothing from one whose directory could not be read. WildcardMatch() is also
 * tested directly, without files.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "screen/dos_errors.h"
#include "screen/file_matching.h"
#include "tests/support/temp_dir.h"

namespace kestryn::screen {
namespace {

namespace fs = std::filesystem;

class FileMatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = Temp.Path.string() + "/";
        // The names mix upper and lower case, a missing extension, a leading dot, two dots and a
        // base name longer than 8 characters. Each file holds 5 bytes, the size checked later.
        for (const char* name : {"CAR.LON", "house.lon", "boat.Lon", "notes.txt", "README", ".hidden.lon",
                                 "verylongname.lon", "a.b.lon"})
            std::ofstream(Dir + name) << "12345";
        fs::create_directory(Dir + "LOANS");
        fs::create_directory(Dir + ".cache");
    }

    // Every name the routine received, with its attribute, and the status.
    std::map<std::string, uint8_t> Search(const std::string& pattern, uint16_t mask, uint8_t& status) {
        std::map<std::string, uint8_t> names;
        // 99 is none of the statuses the tests expect, so a search that forgets to set it is
        // noticed.
        status = 99;
        ForEachMatchingFile(pattern, mask,
                            [&](DirEntry& entry, const std::string& directory) {
                                // The directory handed over keeps its trailing slash. For a
                                // pattern without a slash, rfind() gives npos, adding 1 wraps to
                                // 0, and an empty directory is expected.
                                EXPECT_EQ(directory, pattern.substr(0, pattern.rfind('/') + 1));
                                // emplace() refuses a name already present, so an entry delivered
                                // twice fails here.
                                EXPECT_TRUE(names.emplace(entry.Name, entry.Attr).second) << entry.Name;
                            },
                            status);
        return names;
    }
    // The map sorts by byte value, which puts capitals before small letters: "README" comes before
    // "a.b.lon" whatever order the directory was read in.
    std::string Names(const std::map<std::string, uint8_t>& found) {
        std::string all;
        for (const auto& [name, attr] : found) all += name + " ";
        return all;
    }
    testsupport::TempDir Temp;
    std::string Dir;
};

TEST_F(FileMatchingTest, PatternsMatchCaseInsensitivelyWithoutCuttingNames) {
    uint8_t status = 0;
    // With mask 0 the plain files are delivered; .hidden.lon matches the pattern but is held back.
    EXPECT_EQ(Names(Search(Dir + "*.LON", 0, status)), "CAR.LON a.b.lon boat.Lon house.lon verylongname.lon ");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Names(Search(Dir + "verylongname.lon", 0, status)), "verylongname.lon ");
    // The long name is not shortened to fit, and finding nothing gives NoMoreFiles.
    EXPECT_EQ(Names(Search(Dir + "verylong.lon", 0, status)), "");
    EXPECT_EQ(status, NoMoreFiles);
    EXPECT_EQ(Names(Search(Dir + "?OAT.*", 0, status)), "boat.Lon ");
    EXPECT_EQ(Names(Search(Dir + "*.*", 0, status)),
              "CAR.LON README a.b.lon boat.Lon house.lon notes.txt verylongname.lon ");
    // A pattern ending in a dot picks names without an extension.
    EXPECT_EQ(Names(Search(Dir + "*.", 0, status)), "README ");
}

TEST_F(FileMatchingTest, MasksChooseTheKindsOfEntry) {
    uint8_t status = 0;
    // The directory mask delivers directories alone, with "." and ".." among them, and a hidden
    // one such as .cache needs no hidden bit in the mask.
    auto dirs = Search(Dir + "*.*", FileDirectory, status);
    EXPECT_EQ(Names(dirs), ". .. .cache LOANS ");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dirs[".cache"], FileDirectory | FileHidden);
    EXPECT_EQ(dirs["LOANS"], FileDirectory);

    auto all = Search(Dir + "*", AnyFileMask, status);
    // 8 files, 2 directories, "." and ".." make 12.
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(all[".hidden.lon"], FileHidden | FileArchive);
    EXPECT_EQ(all["notes.txt"], FileArchive);

    // .cache is hidden too, but it is a directory and the mask does not ask for those.
    auto hidden = Search(Dir + "*", FileHidden, status);
    EXPECT_EQ(Names(hidden), ".hidden.lon ");
}

TEST_F(FileMatchingTest, EntriesCarrySizeTimeAndReadOnly) {
    chmod((Dir + "CAR.LON").c_str(), 0444);
    uint8_t status = 0;
    DirEntry car;
    // The lower-case pattern finds CAR.LON; the entry is copied out so that it can be checked
    // after the search.
    ForEachMatchingFile(Dir + "car.lon", 0, [&](DirEntry& entry, const std::string&) { car = entry; }, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(car.Size, 5u);
    EXPECT_NE(car.Time >> 16, 0u);   // a packed date after 1980
    // Root may write to a file whatever its mode says, so the read-only bit is checked just for
    // other users.
    if (geteuid() != 0) {
        EXPECT_TRUE(car.Attr & FileReadOnly);
    }
}

TEST_F(FileMatchingTest, FailuresLeaveTheRoutineUncalled) {
    uint8_t status = 0;
    EXPECT_TRUE(Search(Dir + "*.xyz", 0, status).empty());
    EXPECT_EQ(status, NoMoreFiles);
    EXPECT_EQ(DosErrorText(status), "No matching filename(s) found!");
    EXPECT_TRUE(Search(Dir + "missing/*.lon", 0, status).empty());
    EXPECT_EQ(status, 3);
    // A file used as a directory gives the same status 3 as a missing directory.
    EXPECT_TRUE(Search(Dir + "notes.txt/*.lon", 0, status).empty());
    EXPECT_EQ(status, 3);
    // Found by the search but not of the kind asked for: the search itself succeeded.
    EXPECT_TRUE(Search(Dir + "notes.txt", FileDirectory, status).empty());
    EXPECT_EQ(status, 0);
}

TEST_F(FileMatchingTest, APatternWithoutDirectorySearchesTheWorkingDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(Dir);
    uint8_t status = 0;
    auto found = Search("*.txt", 0, status);
    // Put back before the checks, since the change affects the whole process.
    fs::current_path(previous);
    EXPECT_EQ(Names(found), "notes.txt ");
    EXPECT_EQ(status, 0);
}

// The pattern has to cover the whole name: "*.LON" rejects "x.lonx", and "x*y" rejects "xaaya"
// because an "a" follows the last "y". A "?" takes exactly one character, so "A?C" rejects "ac".
// "*.*" accepts "README" although it has no dot.
TEST(Wildcards, DosRules) {
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Match;
    } cases[] = {
        {"*", "anything.at.all", true},   {"*.*", "README", true},      {"*.*", "a.b", true},
        {"*.LON", "x.lon", true},         {"*.LON", "x.lonx", false},   {"?.LON", "ab.lon", false},
        {"A?C", "abc", true},             {"A?C", "ac", false},         {"*B*", "aXbY", true},
        {"*.", "README", true},           {"*.", "a.b", false},         {"", "a", false},
        {"LOAN*.*", "loan2024.txt", true}, {"x*y", "xaaya", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.Pattern, c.Name), c.Match) << c.Pattern << " / " << c.Name;
}

}  // namespace
}  // namespace kestryn::screen
