#pragma once
// kestryn's command line. The program itself takes no arguments; --help (-h) and --version, or any
// beginning of them, answer on standard output without touching the terminal; "--" ends the
// options; anything else is a usage error.
#include <string>

#include "base/version.h"

namespace kestryn::core {

enum class CommandLineAction { Run, Help, Version, UsageError };

// What the arguments ask for; for UsageError, problem holds the one line to print.
CommandLineAction ReadCommandLine(int argc, const char* const argv[], std::string& problem);

// The texts of --help and of --version (the version, the copyright and the licence), each
// ending in a line break.
std::string HelpText();
std::string VersionLine();

}  // namespace kestryn::core
