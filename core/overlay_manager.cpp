/*
 * Finds and loads the overlay module, installs its table of screen routines and chooses the
 * start-up message. StartOverlaysFirstAttempt comes first; CompleteOverlayStartup reads the result
 * it recorded and tries two more places, stopping at the first success. Each attempt goes through
 * StartOverlayManager, which keeps its outcome in the shared Overlay state. Once a module is
 * loaded, the expanded-memory branch may replace the disk message.
 */
#include "core/overlay_manager.h"

#include <filesystem>
#include <system_error>

#include "core/overlay_module.h"
#include "core/screen_routines.h"
#include "platform/console.h"
#include "screen/message_lines.h"

namespace kestryn::core {

namespace {

constexpr char MessageDisk[] = "Overlay manager initialized to disk!";
constexpr char MessageEmsStart[] = "Initializing overlay manager to EMS";
constexpr char MessageEms[] = "KESTRYN.OVR loaded to EMS.";
constexpr char MessageEmsFailed[] = "Overlay EMS init failed, but DISK init OK!";
constexpr char MessageGeneral[] = "OVERLAY MANAGER ERROR (KESTRYN.OVR unavailable)!";
constexpr char MessageNotFound[] = "FILE: KESTRYN.OVR not found!";
constexpr char MessageNoMemory[] = "Not enough memory for Overlay files!";
constexpr char MessageIoError[] = "OVERLAY I/O ERROR (KESTRYN.OVR unavailable)!";

// Without a driver there is no expanded memory to report on or move into.
uint8_t NoEmsStatus() { return 1; }
int16_t NoEmsMove() { return OverlayNoEmsDriver; }

// The result stays valid if the current directory changes later. Normalizing works on the text
// alone: /opt/k/bin/../lib/kestryn/KESTRYN.OVR becomes /opt/k/lib/kestryn/KESTRYN.OVR. On an error
// the path is used as given.
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The expanded-memory branch after a start from disk: the message says where the overlays are.
void TryExpandedMemory(loan::PString<80>& message) {
    // EmsStatus is called only when a driver is present; otherwise the 1 ends the branch and the
    // disk message stands.
    uint8_t status = platform::TheConsole().EmsDriverPresent() ? Overlay.EmsStatus() : 1;
    if (status != 0) return;
    screen::ShowMessage(MessageEmsStart);
    int16_t result = Overlay.MoveToEms();
    // Results other than the two tested here, such as OverlayNoEmsMemory, also leave the disk
    // message standing.
    if (result == OverlayOk) {
        Overlay.OverlaysInEms = 1;
        message.Set(MessageEms);
    } else if (result == OverlayIoError) {
        message.Set(MessageEmsFailed);
    }
}

// Call this only with a failure code: OverlayOk would reach the default and read as an I/O error.
const char* FailureMessage(int16_t result) {
    switch (result) {
        case OverlayGeneralError: return MessageGeneral;
        case OverlayNotFound: return MessageNotFound;
        case OverlayNoMemory: return MessageNoMemory;
        default: return MessageIoError;
    }
}

OverlayManagerState StartValues() {
    OverlayManagerState start;
    start.EmsStatus = NoEmsStatus;
    start.MoveToEms = NoEmsMove;
    start.ProgramFile = ProgramPath();
    return start;
}

}  // namespace

OverlayManagerState Overlay = StartValues();

void ResetOverlayManager() {
    OverlayManagerState fresh = StartValues();
    fresh.ExpectedDigest = Overlay.ExpectedDigest;
    // The handle is carried over because the module stays mapped and the installed table may still
    // point into it.
    fresh.Handle = Overlay.Handle;
    Overlay = fresh;
}

void SetOverlayDigest(std::string_view hexDigest) { Overlay.ExpectedDigest = std::string(hexDigest); }

int16_t StartOverlayManager(const std::string& path) {
    std::string absolute = AbsolutePath(path);
    void* handle = nullptr;
    const ScreenRoutines* table = nullptr;
    int16_t result = LoadOverlayModule(absolute, Overlay.ExpectedDigest, handle, table);
    // A failed attempt changes only LastResult; handle, path and table from an earlier success
    // remain in use.
    if (result == OverlayOk) {
        Overlay.Handle = handle;
        Overlay.LoadedPath = absolute;
        SetScreenRoutines(table);
    }
    Overlay.LastResult = result;
    return result;
}

void StartOverlaysFirstAttempt() { Overlay.FirstAttemptResult = StartOverlayManager(OverlayFileName); }

std::string ProgramPath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

void CompleteOverlayStartup(loan::PString<80>& message) {
    Overlay.OverlaysReady = 0;
    Overlay.OverlaysInEms = 0;
    int16_t result = Overlay.FirstAttemptResult;
    const std::filesystem::path programDir = std::filesystem::path(Overlay.ProgramFile).parent_path();
    // An empty ProgramFile gives an empty folder, so this becomes the bare name in the current
    // directory again.
    if (result != OverlayOk) result = StartOverlayManager((programDir / OverlayFileName).string());
    // Installed: the module in the library folder of the prefix. Finding nothing there keeps the
    // report of the places before it.
    if (result != OverlayOk) {
        int16_t installed = StartOverlayManager((programDir / InstalledOverlayDir / OverlayFileName).string());
        // With -1 beside the program and -2 here, -1 is reported although LastResult holds -2; a
        // -4 here would replace the -1.
        if (installed != OverlayNotFound) result = installed;
    }
    if (result != OverlayOk) {
        message.Set(FailureMessage(result));
        return;
    }
    Overlay.OverlaysReady = 1;
    message.Set(MessageDisk);
    TryExpandedMemory(message);
}

}  // namespace kestryn::core
