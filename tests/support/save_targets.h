#pragma once
// Paths a save must not write to, made in a test's folder: a named pipe (which shows the fault of
// a device node without root), a directory, links to them, and links that end at nothing. Each
// comes with the words that refuse it; FolderState shows that a refused save changed nothing.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestryn::testsupport {

struct RefusedTarget {
    std::string Name;      // in the folder, with the extension given
    std::string Refusal;   // what the writer says after the path
    bool Directory;        // a directory, or a link to one: the name boxes have words of their own
};

// Makes the targets in dir, each name ending in extension (".KLD", ".CSV").
inline std::vector<RefusedTarget> MakeRefusedTargets(const std::filesystem::path& dir, const std::string& extension) {
    namespace fs = std::filesystem;
    const std::string pipe = "pipe" + extension, folder = "folder" + extension, dangling = "dangling" + extension;
    mkfifo((dir / pipe).c_str(), 0644);
    fs::create_directory(dir / folder);
    std::ofstream(dir / folder / "inside") << "kept";
    fs::create_symlink(pipe, dir / ("topipe" + extension));
    fs::create_symlink(folder, dir / ("tofolder" + extension));
    fs::create_symlink("missing" + extension, dir / dangling);
    fs::create_symlink(dangling, dir / ("chain" + extension));
    return {
        {pipe, " is a named pipe, not a file", false},
        {folder, " is a directory, not a file", true},
        {"topipe" + extension, " is a link to a named pipe, not a file", false},
        {"tofolder" + extension, " is a link to a directory, not a file", true},
        {dangling, " is a link to a file that does not exist", false},
        {"chain" + extension, " is a link to a file that does not exist", false},
    };
}

// Every entry under dir, in name order, with its kind, a link's target and a file's text.
inline std::string FolderState(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        std::string line = entry.path().lexically_relative(dir).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_fifo(status)) {
            line += " (pipe)";
        } else if (fs::is_directory(status)) {
            line += "/";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            line += ": " + std::string(std::istreambuf_iterator<char>(in), {});
        }
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const std::string& line : entries) text += line + "\n";
    return text;
}

}  // namespace kestryn::testsupport
