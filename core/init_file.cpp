#include "core/init_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/real6.h"
#include "base/version.h"
#include "core/dispatch_state.h"
#include "core/screen_routines.h"
#include "loan/default_loan.h"
#include "platform/console.h"
#include "screen/message_lines.h"

namespace kestryn::core {

namespace {

constexpr char SearchMessage[] = "Searching for KSTNINIT.KLD . . .";
constexpr int InitPauseMs = 250;
constexpr uint8_t LoanFileTag = 26;      // passed to OpenLoanFile by reference
constexpr int OpenForReading = 1;

namespace fs = std::filesystem;

bool IsInitFile(const fs::path& candidate) {
    std::error_code error;
    return fs::is_regular_file(candidate, error);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The init file of a directory, its name matched without regard to case as DOS matched it (a
// "kstninit.KLD" saved from the program counts); the exact name first, then the first in name
// order. Empty when the directory holds none.
fs::path InitFileIn(const fs::path& directory) {
    if (IsInitFile(directory / InitFileName)) return directory / InitFileName;
    std::error_code error;
    fs::path found;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (SameNameIgnoringCase(name.string(), InitFileName) && IsInitFile(it->path()) &&
            (found.empty() || name < found.filename()))
            found = it->path();
    }
    return found;
}

// The user's own folder of settings: kestryn/ in $XDG_CONFIG_HOME, or in ~/.config when that is
// not set (or not an absolute path, which the XDG base directories leave out). Empty without
// either.
fs::path ConfigDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return fs::path(config) / "kestryn";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return fs::path(home) / ".config" / "kestryn";
    return {};
}

// The current directory, then each directory of PATH (":"-separated; an empty entry is the current
// directory), then the user's folder of settings. The first directory holding the init file wins;
// the result is its full path.
std::string FindInitFile() {
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (!error) {
        const fs::path here = InitFileIn(current);
        if (!here.empty()) return here.string();
    }
    const char* pathVariable = std::getenv("PATH");
    std::string list = pathVariable ? pathVariable : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        fs::path directory = list.substr(start, end - start);
        if (directory.empty()) directory = current;
        const fs::path candidate = InitFileIn(directory);
        if (!candidate.empty()) return fs::absolute(candidate, error).lexically_normal().string();
        start = end + 1;
    }
    const fs::path config = ConfigDirectory();
    const fs::path candidate = config.empty() ? fs::path() : InitFileIn(config);
    return candidate.empty() ? std::string() : fs::absolute(candidate, error).lexically_normal().string();
}

// Reads the init file through the loan-file screen routines into a scratch copy, which is taken
// with the extension they read only when they say so: a damaged file never leaves half a loan
// behind.
void ReadInitFile(const std::string& path, loan::LoanRecord& loan, loan::LoanExtension& extension,
                  uint16_t& useDefaults) {
    loan::LoanRecord scratch = loan;
    LoanFile file;
    uint8_t tag = LoanFileTag;
    uint8_t failure = 0;
    const ScreenRoutines& routines = Routines();
    routines.OpenLoanFile(path, file, scratch, OpenForReading, tag, useDefaults, failure);
    routines.ReadLoanFile(file, scratch, failure, useDefaults);
    routines.CloseLoanFile(file, failure);
    if (useDefaults == 0) {
        loan = scratch;
        extension = file.Extension;
    }
    loan.ProgramVersion = calc::ToReal6(ProgramVersionNumber);
}

}  // namespace

void LoadInitFile(loan::LoanRecord& loan, loan::LoanExtension& extension) {
    screen::ShowMessage(SearchMessage);
    std::string path = FindInitFile();
    uint16_t useDefaults = path.empty() ? 1 : 0;
    if (!path.empty()) ReadInitFile(path, loan, extension, useDefaults);
    platform::TheConsole().Delay(InitPauseMs);
    if (useDefaults != 0) {
        loan::SetDefaultLoan(loan, Dispatch.Today);
        extension = loan::LoanExtension{};
    }
    loan::LoanGlobals.RecheckDurationUnit = 1;
    Dispatch.HintText = loan::PString<80>{};
}

}  // namespace kestryn::core
