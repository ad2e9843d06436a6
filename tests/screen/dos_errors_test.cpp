/*
 * Checks the two steps that lead from a failed system call to a message: DosErrorFromErrno() turns
 * an errno into a DOS code, and DosErrorText() turns that code into text. Code 0 stands for
 * success and has an empty text; a code without a text of its own is shown by number.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "screen/dos_errors.h"

namespace kestryn::screen {
namespace {

TEST(DosErrors, TextsForKnownAndUnknownCodes) {
    EXPECT_EQ(DosErrorText(0), "");
    EXPECT_EQ(DosErrorText(2), "File not found!");
    EXPECT_EQ(DosErrorText(18), "No matching filename(s) found!");
    EXPECT_EQ(DosErrorText(150), "Disk is write-protected!");
    EXPECT_EQ(DosErrorText(243), "Too many open files!");
    EXPECT_EQ(DosErrorText(255), "File disappeared!");
    EXPECT_EQ(DosErrorText(240), "Disk write error!");
    // These codes lie next to or between codes that have texts, so a range that is a little too
    // wide shows up here.
    for (int16_t code : {7, 9, 13, 14, 17, 19, 31, 35, 99, 107, 143, 163, 239, 244, 256})
        EXPECT_EQ(DosErrorText(code), "Unknown I/O error: #" + std::to_string(code));
    EXPECT_EQ(DosErrorText(-1), "Unknown I/O error: #-1");
}

TEST(DosErrors, ErrnoMapsToTheDosCodes) {
    EXPECT_EQ(DosErrorFromErrno(0, false), 0);
    EXPECT_EQ(DosErrorFromErrno(ENOENT, false), 2);
    // The second argument decides between a missing file, code 2, and a missing path, code 3, for
    // the same ENOENT.
    EXPECT_EQ(DosErrorFromErrno(ENOENT, true), 3);
    EXPECT_EQ(DosErrorFromErrno(ENOTDIR, false), 3);
    EXPECT_EQ(DosErrorFromErrno(EACCES, false), 5);
    EXPECT_EQ(DosErrorFromErrno(EPERM, false), 5);
    EXPECT_EQ(DosErrorFromErrno(EMFILE, false), 4);
    EXPECT_EQ(DosErrorFromErrno(ENOSPC, false), 101);
    EXPECT_EQ(DosErrorFromErrno(EROFS, false), 150);
    EXPECT_EQ(DosErrorFromErrno(EIO, false), 100);
    // A failed write (fsync, close) says so: EIO is then a write error, not a read error.
    EXPECT_EQ(DosErrorText(DosErrorFromErrno(EIO, false, FileAccess::Read)), "Disk read error!");
    EXPECT_EQ(DosErrorText(DosErrorFromErrno(EIO, false, FileAccess::Write)), "Disk write error!");
    // The access kind changes the outcome for EIO, but a full disk stays 101 on a write.
    EXPECT_EQ(DosErrorFromErrno(ENOSPC, false, FileAccess::Write), 101);
    // An errno with no DOS counterpart is still an error, and its text names it.
    const int16_t other = DosErrorFromErrno(EPROTO, false);
    // A 0 here would give the empty text and hide the failure.
    EXPECT_NE(other, 0);
    EXPECT_EQ(DosErrorText(other), "Unknown I/O error: #" + std::to_string(other));
}

}  // namespace
}  // namespace kestryn::screen
