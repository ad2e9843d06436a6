#pragma once
// The drives that exist, each with its directory to start from. On Linux there is one drive:
// the start-up working directory, written with "/" and ending in exactly one "/".
#include <cstdint>
#include <list>
#include <string>

namespace kestryn::screen {

constexpr uint8_t StartDrive = 2;       // the one drive, "C"
constexpr int DrivePathMax = 67;

struct DriveNode {
    std::string Path;
    const DriveNode* Next = nullptr;
};

struct DriveListState {
    const DriveNode* First = nullptr;   // none before start-up
    std::list<DriveNode> Nodes;         // owns the nodes, in drive order
};

extern DriveListState DriveList;

// The same directory, for a working directory that cannot be read or is too long to hold: a cut
// path would name another directory.
constexpr const char* SameDirectory = "./";

// The current working directory ending in exactly one "/", or SameDirectory when it is longer
// than maxLength.
std::string CurrentDirectoryPath(int maxLength);

void BuildDriveList();
void FreeDriveList();
bool DriveExists(uint8_t drive);

}  // namespace kestryn::screen
