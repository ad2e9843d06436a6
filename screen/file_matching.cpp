/*
 * Runs a DOS-style file search over a Linux directory. The pattern is split into directory and
 * name part, the directory is read and sorted, and each name that matches is turned into an entry
 * with DOS attributes, time and size. Two attribute filters follow: the first decides what the
 * search finds and so whether it reports NoMoreFiles, the second which finds reach the caller's
 * routine.
 */
#include "screen/file_matching.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "screen/dos_errors.h"

namespace kestryn::screen {

namespace {

constexpr uint16_t DirectoryMask = FileDirectory;
// A search for directories alone also asks for hidden entries, otherwise directories whose names
// start with a point would be dropped by Found.
constexpr uint16_t DirectorySearch = FileDirectory | FileHidden;
// Entries with these bits are found only when the search attribute asks for them.
constexpr uint8_t SearchedBits = FileHidden | FileSystem | FileDirectory;

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }

// "*" and "?" matching, case-insensitive, with backtracking over the last "*".
bool GlobMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Seconds are halved to fit five bits: 13:45:30 packs to 13 << 11 | 45 << 5 | 15 = 0x6DAF. The
// year field counts from 1980, so earlier times give 0.
uint32_t PackedDosTime(time_t when) {
    tm local{};
    if (!localtime_r(&when, &local) || local.tm_year < 80) return 0;
    uint32_t date = uint32_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    uint32_t time = uint32_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return date << 16 | time;
}

// The entry as a DOS search reports it: dot-files are hidden, files the user cannot write are
// read-only, ordinary files carry the archive bit.
DirEntry EntryFor(const std::string& directory, const std::string& name) {
    DirEntry entry;
    entry.Name = name;
    const std::string path = directory + name;
    struct stat info {};
    // stat follows a symbolic link, and lstat describes the link itself when its target is gone.
    // If both fail, the entry keeps its name with zero attributes, time and size.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return entry;
    const bool isDirectory = S_ISDIR(info.st_mode);
    if (isDirectory) entry.Attr |= FileDirectory;
    else entry.Attr |= FileArchive;
    if (name[0] == '.' && name != "." && name != "..") entry.Attr |= FileHidden;
    if (!isDirectory && access(path.c_str(), W_OK) != 0) entry.Attr |= FileReadOnly;
    entry.Time = PackedDosTime(info.st_mtime);
    entry.Size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(info.st_size);
    return entry;
}

// A hidden file (0x22) searched with 0x20 leaves the bit 0x02 and is not found. Read-only and
// archive bits never exclude an entry here.
bool Found(const DirEntry& entry, uint16_t searchAttr) { return (entry.Attr & SearchedBits & ~searchAttr) == 0; }

// A mask of several bits needs all of them set in the entry.
bool Wanted(const DirEntry& entry, uint16_t mask) { return mask == AnyFileMask || (entry.Attr & mask) == mask; }

// The names in the directory, "." and ".." included as a DOS search lists them; status is the
// DOS code of a failure to read it.
std::vector<std::string> DirectoryNames(const std::string& directory, uint8_t& status) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) {
        // ENOENT from opendir means the directory itself is missing, hence "Path not found".
        status = uint8_t(DosErrorFromErrno(errno, true));
        return names;
    }
    // readdir returns null both at the end and on failure. Only errno tells them apart, so it is
    // cleared first and read before closedir can change it.
    errno = 0;
    while (const dirent* item = readdir(dir)) names.emplace_back(item->d_name);
    status = errno ? uint8_t(DosErrorFromErrno(errno, false)) : 0;
    closedir(dir);
    if (directory == "/") std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
    // readdir promises no order; sorting gives the routine its entries in byte order of their
    // names.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (GlobMatch(pattern, name)) return true;
    // A pattern ending in ".*" or "." also takes names without a point.
    if (name.find('.') != std::string_view::npos) return false;
    // "*.*" fails on "README" for want of a point, then its shortened form "*" matches.
    if (pattern.ends_with(".*")) return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
    if (pattern.ends_with('.')) return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

void ForEachMatchingFile(std::string_view pattern, uint16_t mask, const FileRoutine& routine, uint8_t& status) {
    const size_t slash = pattern.rfind('/');
    const std::string directory(slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash + 1));
    const std::string_view namePattern = pattern.substr(directory.size());
    const uint16_t searchAttr = mask == DirectoryMask ? DirectorySearch : mask;

    std::vector<DirEntry> found;
    for (const std::string& name : DirectoryNames(directory, status)) {
        if (!WildcardMatch(namePattern, name)) continue;
        DirEntry entry = EntryFor(directory, name);
        if (Found(entry, searchAttr)) found.push_back(std::move(entry));
    }
    // A failed read passes nothing on, not even the names read before the failure.
    if (status != 0) return;
    if (found.empty()) {
        status = NoMoreFiles;
        return;
    }
    // The routine runs only after the directory is read and closed, so it may create or delete
    // files without disturbing the search.
    for (DirEntry& entry : found)
        if (Wanted(entry, mask)) routine(entry, directory);
}

}  // namespace kestryn::screen
