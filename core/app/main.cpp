// Entry point of kestryn: the command line (--help and --version need no terminal), then the
// terminal console, the program, and the sign-off line on standard output once the terminal is
// back as it was.
#include <cstdio>
#include <string>

#include "core/command_line.h"
#include "core/main_loop.h"
#include "core/overlay_manager.h"
#include "overlay_digest.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
    using kestryn::core::CommandLineAction;
    std::string problem;
    switch (kestryn::core::ReadCommandLine(argc, argv, problem)) {
        case CommandLineAction::Help: std::fputs(kestryn::core::HelpText().c_str(), stdout); return 0;
        case CommandLineAction::Version: std::fputs(kestryn::core::VersionLine().c_str(), stdout); return 0;
        case CommandLineAction::UsageError: std::fprintf(stderr, "%s\n", problem.c_str()); return 2;
        case CommandLineAction::Run: break;
    }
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
