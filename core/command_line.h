#pragma once
// kestryn's command line. The program itself takes no arguments; --help and --version answer on
// standard output without touching the terminal, anything else is a usage error.
#include <string>

#include "base/version.h"

namespace kestryn::core {

enum class CommandLineAction { Run, Help, Version, UsageError };

// What the arguments ask for; for UsageError, problem holds the one line to print.
CommandLineAction ReadCommandLine(int argc, const char* const argv[], std::string& problem);

// The text of --help and the line of --version, each ending in a line break.
std::string HelpText();
std::string VersionLine();

}  // namespace kestryn::core
