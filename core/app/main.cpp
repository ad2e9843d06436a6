// Entry point of kestryn: the command line (--help and --version need no terminal), then the
// terminal console, the program, and the sign-off line on standard output once the terminal is
// back as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/command_line.h"
#include "core/main_loop.h"
#include "core/overlay_manager.h"
#include "overlay_digest.h"
#include "platform/terminal_console.h"

// --help and --version: the text must have reached standard output (a full disk is an error).
int Written() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "kestryn: the output could not be written: %s\n", std::strerror(errno));
    return 2;
}

int main(int argc, char** argv) {
    using kestryn::core::CommandLineAction;
    std::string problem;
    switch (kestryn::core::ReadCommandLine(argc, argv, problem)) {
        case CommandLineAction::Help: std::fputs(kestryn::core::HelpText().c_str(), stdout); return Written();
        case CommandLineAction::Version: std::fputs(kestryn::core::VersionLine().c_str(), stdout); return Written();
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
