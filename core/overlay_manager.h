#pragma once
// The overlay manager: loads the screen routines from the module KESTRYN.OVR, first from the
// current directory, then from beside the program file, then from the install location
// ../lib/kestryn/ relative to the program file's real path. A module is loaded only when its SHA-256
// equals the expected digest (the one this build compiled in); any other file is refused and
// never executed. The module's one C entry, KestrynScreenRoutines, gives the table of routines;
// a table of another version, or with a missing routine, is refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/loan_record.h"

namespace kestryn::core {

// Result codes of the overlay manager.
enum OverlayResult : int16_t {
    OverlayOk = 0,
    OverlayGeneralError = -1,   // refused (digest, version, missing routine) or not loadable
    OverlayNotFound = -2,
    OverlayNoMemory = -3,
    OverlayIoError = -4,        // the file exists but cannot be read
    OverlayNoEmsDriver = -5,
    OverlayNoEmsMemory = -6,
};

constexpr const char OverlayFileName[] = "KESTRYN.OVR";
// Where an installed module lies, relative to the folder of the installed program.
constexpr const char InstalledOverlayDir[] = "../lib/kestryn";

struct OverlayManagerState {
    uint8_t OverlaysReady = 0;      // the screen routines can be called
    uint8_t OverlaysInEms = 0;      // moved to expanded memory: the file is not read any more
    int16_t FirstAttemptResult = OverlayNotFound;
    int16_t LastResult = OverlayNotFound;
    std::string LoadedPath;         // absolute path of the module that was loaded
    std::string ExpectedDigest;     // lower-case hex SHA-256 a module must have
    void* Handle = nullptr;         // dlopen handle of the loaded module
    std::string ProgramFile;        // the running program's real path (symbolic links resolved)
    // Expanded-memory services behind the driver test (TheConsole().EmsDriverPresent()). Linux has
    // no driver, so they are reached only in tests, which replace them.
    uint8_t (*EmsStatus)() = nullptr;     // 0 = working
    int16_t (*MoveToEms)() = nullptr;     // result code
};
extern OverlayManagerState Overlay;
// Back to the start-up values (the expected digest is kept; a loaded module stays loaded), with
// ProgramFile read from the system.
void ResetOverlayManager();

// The digest a module must have to be loaded (lower-case or upper-case hex).
void SetOverlayDigest(std::string_view hexDigest);

// Starts the overlay manager on a file name or path: on success the module's table is installed
// (SetScreenRoutines) and its path kept in Overlay.LoadedPath. Returns the result code.
int16_t StartOverlayManager(const std::string& path);

// First attempt at program start, on the bare name in the current directory; only recorded.
void StartOverlaysFirstAttempt();

// The rest of the start-up, run by OpenMainForm after the form is drawn: the attempts beside the
// program file and at the install location, the expanded-memory branch, and the start-up message.
void CompleteOverlayStartup(loan::PString<80>& message);

// Full path of the running program file (empty when it cannot be read).
std::string ProgramPath();

// The fatal error screen: the message in its box, then a wait for one key or left click.
void ShowFatalError(std::string_view message);

}  // namespace kestryn::core
