/*
 * Keeps a linked list of the existing drives, each node starting from the working directory.
 * BuildDriveList frees the old list first, so it can be repeated.
 */
#include "screen/drives.h"

#include <filesystem>
#include <system_error>

namespace kestryn::screen {

DriveListState DriveList;

std::string CurrentDirectoryPath(int maxLength) {
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    if (error || path.empty()) return SameDirectory;
    if (path.back() != '/') path += '/';
    // The length is tested after the "/" is added, so the slash counts towards maxLength.
    if (int(path.size()) > maxLength) return SameDirectory;
    return path;
}

bool DriveExists(uint8_t drive) { return drive == StartDrive; }

void BuildDriveList() {
    FreeDriveList();
    const std::string current = CurrentDirectoryPath(DrivePathMax);
    DriveNode* last = nullptr;
    for (int drive = 0; drive <= 25; ++drive) {
        if (!DriveExists(uint8_t(drive))) continue;
        // A std::list never moves its nodes, so the raw First and Next pointers stay valid as it
        // grows.
        DriveNode& node = DriveList.Nodes.emplace_back();
        node.Path = current;
        if (last)
            last->Next = &node;
        else
            DriveList.First = &node;
        last = &node;
    }
}

void FreeDriveList() {
    DriveList.First = nullptr;
    DriveList.Nodes.clear();
}

}  // namespace kestryn::screen
