#include "core/command_line.h"

#include <string_view>

namespace kestryn::core {

namespace {

constexpr char UsageSynopsis[] = "usage: kestryn [--help | --version]";

}  // namespace

CommandLineAction ReadCommandLine(int argc, const char* const argv[], std::string& problem) {
    if (argc <= 1) return CommandLineAction::Run;
    auto known = [](std::string_view arg) { return arg == "--help" || arg == "-h" || arg == "--version"; };
    std::string_view first = argv[1];
    if (argc == 2 && known(first)) return first == "--version" ? CommandLineAction::Version : CommandLineAction::Help;
    // Name the first argument that is wrong: an unknown one, else the one too many.
    std::string_view wrong = known(first) ? std::string_view(argv[2]) : first;
    bool option = wrong.size() > 1 && wrong[0] == '-' && !known(wrong);
    problem = std::string("kestryn: ") + (option ? "unknown option \"" : "unexpected argument \"") +
              std::string(wrong) + "\"; " + UsageSynopsis;
    return CommandLineAction::UsageError;
}

std::string HelpText() {
    return std::string(UsageSynopsis) +
           "\n"
           "\n"
           "KESTRYN is an interactive loan calculator for the text terminal (80 x 25 or larger).\n"
           "Started without arguments it shows the loan form: fill in the fields and the computed\n"
           "field (the payment, at first) follows. F1 gives help on the current field, F10 opens\n"
           "the menus, F2 saves the loan, F3 loads one, Esc leads to the Exit menu.\n"
           "\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "The screens are in the module KESTRYN.OVR, looked for in the current directory, beside\n"
           "the program, then in ../lib/kestryn/ from the program's folder. The default loan is read\n"
           "from KSTNINIT.KLD in the current directory or along PATH. See kestryn(1); the batch\n"
           "calculator is kestryn-calc(1).\n";
}

std::string VersionLine() { return std::string("kestryn ") + VersionText + "\n"; }

}  // namespace kestryn::core
