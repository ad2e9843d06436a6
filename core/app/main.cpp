// Entry point of kestryn: the terminal console, the program, then the sign-off line on standard
// output once the terminal is back as it was.
#include <cstdio>
#include <string>

#include "core/main_loop.h"
#include "core/overlay_manager.h"
#include "overlay_digest.h"
#include "platform/terminal_console.h"

int main() {
    std::string problem;
    if (!kestryn::platform::StartTerminalConsole(problem)) {
        std::fprintf(stderr, "kestryn: %s\n", problem.c_str());
        return 1;
    }
    kestryn::core::SetOverlayDigest(KestrynOverlaySha256);
    int exitCode = kestryn::core::RunProgram();
    kestryn::platform::RestoreTerminal();
    std::printf("%s\n", kestryn::core::SignOffLine);
    return exitCode;
}
