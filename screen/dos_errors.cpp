/*
 * Translates in two directions: a DOS code becomes the sentence to show, and a Linux errno becomes
 * a DOS code. Both are linear searches through constant tables, with the special cases settled
 * before the search and a fallback after it. A caller with a failed system call passes its errno
 * to DosErrorFromErrno first and may hand the result to DosErrorText.
 */
#include "screen/dos_errors.h"

#include <cerrno>

#include "screen/conversions.h"

namespace kestryn::screen {

namespace {

struct ErrorText {
    int16_t Code;
    const char* Text;
};

// Codes missing here reach the user through UnknownErrorText with their number, so a gap in the
// table is not an error.
constexpr ErrorText ErrorTexts[] = {
    {1, "Invalid function number!"},
    {2, "File not found!"},
    {3, "Path not found!"},
    {4, "Too many open files!"},
    {5, "File access denied!"},
    {6, "Invalid file handle!"},
    {8, "Not enough memory!"},
    {10, "Invalid environment!"},
    {11, "Invalid format!"},
    {12, "Invalid file access code!"},
    {15, "Invalid drive number!"},
    {16, "Error in numeric format!"},
    {18, "No matching filename(s) found!"},
    {32, "Operation not allowed on logical device!"},
    {33, "Not allowed in direct mode!"},
    {34, "Assign to standard files not allowed!"},
    {100, "Disk read error!"},
    {101, "Disk write error!"},
    {102, "File not assigned!"},
    {103, "File not open!"},
    {104, "File not open for input!"},
    {105, "File not open for output!"},
    {106, "Invalid numeric format!"},
    {144, "Record length mismatch!"},
    {145, "Seek beyond end of file!"},
    {150, "Disk is write-protected!"},
    {151, "Unknown unit!"},
    {152, "Drive not ready!"},
    {153, "Unexpected end-of-file!"},
    {154, "CRC error in data!"},
    {155, "Bad drive request structure length!"},
    {156, "Disk seek error!"},
    {157, "Unknown media type!"},
    {158, "Sector not found!"},
    {159, "Printer out of paper!"},
    {160, "Device write fault!"},
    {161, "Device read fault!"},
    {162, "Hardware failure!"},
    {240, "Disk write error!"},
    {241, "Directory is full!"},
    {242, "File size overflow!"},
    {243, "Too many open files!"},
    {255, "File disappeared!"},
};

constexpr const char* UnknownErrorText = "Unknown I/O error: #";

struct ErrnoCode {
    int Errno;
    int16_t Code;
};

// ENOENT is decided by the caller (file or path not found), and EIO by the access (read or write);
// every other errno is here.
constexpr ErrnoCode ErrnoCodes[] = {
    {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},    {EACCES, 5},  {EPERM, 5},    {EISDIR, 5},
    {EEXIST, 5},   {EBUSY, 5},        {ETXTBSY, 5},  {EMFILE, 4},  {ENFILE, 4},   {EBADF, 6},
    {ENOMEM, 8},   {EINVAL, 1},       {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 242}, {EROFS, 150},
    {EIO, 100},    {ENXIO, 152},      {ENODEV, 152}, {EXDEV, 5},
};

constexpr int16_t DiskWriteError = 101;

// An errno with no DOS counterpart keeps its own number, clear of every DOS code.
constexpr int16_t UnmappedErrnoBase = 1000;

}  // namespace

// The fallback converts with width 1, so no blanks come between "#" and the number: code 7 gives
// "Unknown I/O error: #7".
std::string DosErrorText(int16_t code) {
    if (code == 0) return "";
    for (const auto& entry : ErrorTexts)
        if (entry.Code == code) return entry.Text;
    return std::string(UnknownErrorText) + IntToText(code, 1);
}

// The order of the tests matters. A write EIO must be caught before the search, because the
// table's EIO entry is the read code 100.
int16_t DosErrorFromErrno(int error, bool directoryMissing, FileAccess access) {
    if (error == 0) return 0;
    if (error == ENOENT) return directoryMissing ? 3 : 2;
    if (error == EIO && access == FileAccess::Write) return DiskWriteError;
    for (const auto& entry : ErrnoCodes)
        if (entry.Errno == error) return entry.Code;
    // EPIPE, 32 on Linux, becomes 1032. Without the base it would be taken for DOS code 32 and
    // show that code's sentence.
    return int16_t(UnmappedErrnoBase + error);
}

}  // namespace kestryn::screen
